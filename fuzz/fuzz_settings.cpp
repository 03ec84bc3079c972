// The settings files (options.ini and its kin): any file is read; saved
// unchanged it keeps its bytes, and a value set is read back.

#include "common/settings/KeyValueFile.h"
#include "fuzz/FuzzInput.h"

#include <QFile>
#include <QStringDecoder>

#include <stdexcept>

namespace {

QByteArray contentOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) vdm::fuzz::fail("a saved settings file cannot be read");
    return file.readAll();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using vdm::KeyValueFile;
    std::optional<KeyValueFile> file = KeyValueFile::load(vdm::fuzz::fileOf(data, size));
    if (!file) vdm::fuzz::fail("a settings file that exists is not read");
    file->value(QStringLiteral("DataBase"));
    const QString saved = vdm::fuzz::scratchFile();
    file->save(saved);
    // Bytes that are no UTF-8 after a UTF-8 byte-order mark come back as U+FFFD.
    const QByteArray bytes = vdm::fuzz::bytesOf(data, size);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString afterMark = utf8.decode(bytes.mid(3));
    const bool damagedUtf8 = file->encoding() == KeyValueFile::Encoding::Utf8WithByteOrderMark && utf8.hasError();
    if (!damagedUtf8 && contentOf(saved) != bytes) vdm::fuzz::fail("an unchanged settings file is saved otherwise");

    const QString key = QStringLiteral("Ключ");
    const QString value = QStringLiteral("Значение 1");
    file->setValue(key, value);
    file->save(saved);
    const std::optional<KeyValueFile> again = KeyValueFile::load(saved);
    if (!again || again->value(key) != value) vdm::fuzz::fail("a value set in a settings file is not read back");
    return 0;
}
