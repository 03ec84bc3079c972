#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QXmlStreamReader>

#include <utility>

namespace vdm::importexcel::detail {

// An XML part of a workbook read through a device over its bytes: Qt 6.4's
// QXmlStreamReader takes about a quarter longer over the same bytes handed to
// it whole (a 700 KB shared-strings part: 12.3 ms against 9.7).
class PartXmlReader {
public:
    explicit PartXmlReader(QByteArray xml) : xml_(std::move(xml)), buffer_(&xml_) {
        buffer_.open(QIODevice::ReadOnly);
        reader_.setDevice(&buffer_);
    }
    PartXmlReader(const PartXmlReader&) = delete;
    PartXmlReader& operator=(const PartXmlReader&) = delete;

    QXmlStreamReader& reader() { return reader_; }

private:
    QByteArray xml_;
    QBuffer buffer_;
    QXmlStreamReader reader_;
};

}  // namespace vdm::importexcel::detail
