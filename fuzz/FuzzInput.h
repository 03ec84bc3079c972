#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// What the harnesses share: the fuzzer's input as bytes, or as a file for the
// readers that open a path.
namespace vdm::fuzz {

QByteArray bytesOf(const std::uint8_t* data, std::size_t size);

// A file of this process holding the input; rewritten for every input, removed
// when the process ends.
QString fileOf(const std::uint8_t* data, std::size_t size);

// A second file of this process, for what a harness writes itself.
QString scratchFile();

// Ends the process with a message (seen by the fuzzer as a crash) when a
// property of a reader does not hold.
[[noreturn]] void fail(const char* what);

}  // namespace vdm::fuzz
