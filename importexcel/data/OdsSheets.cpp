// OpenDocument spreadsheets (.ods): the tables of content.xml read as a
// spreadsheet program shows them. Every kind of value (float, percentage,
// currency, date, time, boolean, string), the text of a cell with its
// paragraphs, line breaks, tabs and runs of spaces, and rows and cells that
// the file writes once with a repeat count.

#include "importexcel/data/ReaderParts.h"

#include "importexcel/data/ExcelDates.h"
#include "importexcel/data/PartXmlReader.h"
#include "importexcel/data/SheetGrid.h"

#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <vector>

namespace vdm::importexcel::detail {
namespace {

// Elements and attributes are matched by namespace URI, because the prefix bound to a namespace is
// the file's own choice.
const QString kTableNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString kOfficeNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString kTextNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");

// Unpacks content.xml into memory; an archive without that entry gives an empty array, which
// readOds reports as an unreadable workbook.
QByteArray contentOf(const QString& path) {
    // The archive works through a pointer to this stream, so the stream is declared first and
    // destroyed last.
    orcus::zip_archive_stream_fd stream(QFile::encodeName(path).constData());
    orcus::zip_archive archive(&stream);
    archive.load();
    std::vector<unsigned char> buffer;
    if (!archive.read_file_entry("content.xml", buffer)) return {};
    return QByteArray(reinterpret_cast<const char*>(buffer.data()), static_cast<qsizetype>(buffer.size()));
}

// The repeat count of a row or cell. A missing, unreadable, zero or negative count means 1, so the
// caller's position moves on by at least one place.
qint64 repeatOf(const QXmlStreamAttributes& a, const QString& name) {
    bool ok = false;
    const qint64 n = a.value(kTableNs, name).toLongLong(&ok);
    return ok && n > 0 ? n : 1;
}

// "PT10H30M00S", "PT34H05M", "PT0.5S": a time of day as 30.12.1899 with that time.
Cell timeOf(QStringView text) {
    // Groups: 1 sign, 2 days, 3 hours, 4 minutes, 5 seconds. A duration with years or months
    // before the T does not match and gives an empty cell.
    static const QRegularExpression duration(
        QStringLiteral("^(-)?P(?:([0-9]+)D)?T?(?:([0-9]+)H)?(?:([0-9]+)M)?(?:([0-9]+(?:[.,][0-9]*)?)S)?$"));
    const QRegularExpressionMatch m = duration.match(text.trimmed().toString());
    if (!m.hasMatch()) return Cell();
    const double seconds = m.captured(2).toDouble() * 86400 + m.captured(3).toDouble() * 3600 +
                           m.captured(4).toDouble() * 60 + m.captured(5).replace(u',', u'.').toDouble();
    // PT34H05M is about 1.42 days and becomes 1 January 1900 10:05, since dateFromSerial moves the
    // origin by a day for serials from 1 up to 60. A negative quarter of a day becomes 29 December
    // 1899 18:00.
    return dateFromSerial((m.captured(1).isEmpty() ? seconds : -seconds) / 86400.0);
}

// The text of one paragraph (<text:p>, <text:h>) on whose start `in` stands.
QString paragraphText(QXmlStreamReader& in) {
    QString text;
    // Counts the open elements, the paragraph included. The branches that call skipCurrentElement
    // consume the end tag themselves, so they must leave the count alone.
    int depth = 1;
    // On broken XML the reader reports atEnd, so the loop stops with the text so far; readOds
    // finds the error afterwards.
    while (depth > 0 && !in.atEnd()) {
        switch (in.readNext()) {
            case QXmlStreamReader::Characters:
                text += in.text();
                break;
            case QXmlStreamReader::StartElement:
                if (in.namespaceUri() == kTextNs && in.name() == u"s") {
                    bool ok = false;
                    const int count = in.attributes().value(kTextNs, QStringLiteral("c")).toInt(&ok);
                    // Without a usable count the element stands for one space. The upper bound
                    // keeps a damaged count from asking for an enormous string.
                    text += QString(ok && count > 0 ? std::min(count, 65535) : 1, u' ');
                    in.skipCurrentElement();
                } else if (in.namespaceUri() == kTextNs && in.name() == u"tab") {
                    text += u'\t';
                    in.skipCurrentElement();
                } else if (in.namespaceUri() == kTextNs && in.name() == u"line-break") {
                    text += u'\n';
                    in.skipCurrentElement();
                } else if (in.namespaceUri() == kOfficeNs && in.name() == u"annotation") {
                    in.skipCurrentElement();  // a comment on the cell, not its text
                } else {
                    ++depth;  // spans, links: their text counts
                }
                break;
            case QXmlStreamReader::EndElement:
                --depth;
                break;
            default:
                break;
        }
    }
    return text;
}

// The value of the cell on whose start `in` stands; reads to its end.
Cell cellValue(QXmlStreamReader& in) {
    // Taken before reading on, because the reader's attributes belong to its current element. The
    // type below is a view into this copy and depends on it staying alive.
    const QXmlStreamAttributes a = in.attributes();
    const QStringView type = a.value(kOfficeNs, QStringLiteral("value-type"));
    bool error = false;
    // Compared by local name whatever the namespace, since the error mark stands in an extension
    // attribute beside the office one.
    for (const QXmlStreamAttribute& attribute : a) {
        if (attribute.name() == u"value-type" && attribute.value() == u"error") error = true;  // calcext:
    }
    QStringList paragraphs;
    // Runs to the cell's end tag for every value type, even where the paragraphs are not needed,
    // so that readTable finds the next cell afterwards.
    while (in.readNextStartElement()) {
        if (in.namespaceUri() == kTextNs && (in.name() == u"p" || in.name() == u"h"))
            paragraphs << paragraphText(in);
        else
            in.skipCurrentElement();
    }
    // An error result: marked so (LibreOffice), or a formula whose text is an
    // error's name (Gnumeric writes errors so).
    static const QStringList errorNames = {
        QStringLiteral("#N/A"),   QStringLiteral("#DIV/0!"), QStringLiteral("#VALUE!"), QStringLiteral("#REF!"),
        QStringLiteral("#NAME?"), QStringLiteral("#NUM!"),   QStringLiteral("#NULL!")};
    // Both conditions matter: a text such as #N/A typed in without a formula stays a text.
    if (a.hasAttribute(kTableNs, QStringLiteral("formula")) && type == u"string" &&
        errorNames.contains(a.value(kOfficeNs, QStringLiteral("string-value"))))
        error = true;
    if (error) return Cell();
    // The number comes from the attribute, not from the displayed text, so a percentage shown as
    // 25% is 0.25. An unreadable number leaves the cell empty.
    if (type == u"float" || type == u"percentage" || type == u"currency") {
        bool ok = false;
        const double number = a.value(kOfficeNs, QStringLiteral("value")).toDouble(&ok);
        return ok ? Cell(number) : Cell();
    }
    if (type == u"date") return dateFromIso(a.value(kOfficeNs, QStringLiteral("date-value")).toString());
    if (type == u"time") return timeOf(a.value(kOfficeNs, QStringLiteral("time-value")));
    if (type == u"boolean") {
        const QStringView flag = a.value(kOfficeNs, QStringLiteral("boolean-value"));
        return flag == u"true" || flag == u"1";
    }
    // The attribute wins over the paragraphs when it is present, even if empty. Cells without a
    // type or with an unknown one end here too.
    if (a.hasAttribute(kOfficeNs, QStringLiteral("string-value")))
        return a.value(kOfficeNs, QStringLiteral("string-value")).toString();
    // A cell without paragraphs gives an empty string, which readTable does not store.
    return paragraphs.join(u'\n');
}

// Reads from the table's start tag through its end tag and places the values in the grid. Repeat
// counts are expanded here, while blank stretches only move the position.
void readTable(QXmlStreamReader& in, SheetGrid& grid, ProgressTicker& ticker) {
    qint64 row = 0;
    // Counts the table and the row containers entered below it. A table-row is not counted,
    // because the cell loop consumes it up to its end tag.
    int depth = 1;
    while (depth > 0 && !in.atEnd()) {
        const QXmlStreamReader::TokenType token = in.readNext();
        if (token == QXmlStreamReader::EndElement) {
            --depth;
            continue;
        }
        if (token != QXmlStreamReader::StartElement) continue;
        if (in.namespaceUri() != kTableNs || in.name() != u"table-row") {
            // Column descriptions are skipped; row groups and headers hold rows.
            if (in.name() == u"table-column" || in.name() == u"table-columns" || in.name() == u"shapes" ||
                in.namespaceUri() != kTableNs)
                in.skipCurrentElement();
            else
                ++depth;
            continue;
        }
        // Read before the cells, as the reader's attributes change with the next element.
        const qint64 rows = repeatOf(in.attributes(), QStringLiteral("number-rows-repeated"));
        // The row's cells: (first column, count, value).
        struct Run {
            qint64 column;
            qint64 count;
            Cell value;
        };
        // The row's XML can be read only once but may have to be placed several times, so its
        // values are collected first.
        std::vector<Run> runs;
        qint64 column = 0;
        while (in.readNextStartElement()) {
            // A cell covered by a merged neighbour still takes up its column; leaving it out would
            // shift the cells after it to the left.
            if (in.namespaceUri() != kTableNs || (in.name() != u"table-cell" && in.name() != u"covered-table-cell")) {
                in.skipCurrentElement();
                continue;
            }
            const qint64 count = repeatOf(in.attributes(), QStringLiteral("number-columns-repeated"));
            Cell value = cellValue(in);
            // Blank cells are not stored, so a long blank run at the end of a row costs one step
            // whatever its count.
            if (value.isValid() && !(value.typeId() == QMetaType::QString && value.toString().isEmpty()))
                runs.push_back(Run{column, count, std::move(value)});
            // Advances for blank cells too: a value in column 0 followed by a blank repeated 3
            // times puts the next cell in column 4.
            column += count;
        }
        // A row without values skips the loop altogether, so a blank row repeated a million times
        // is not walked through.
        for (qint64 r = 0; r < rows && !runs.empty(); ++r) {
            for (const Run& run : runs) {
                for (qint64 c = 0; c < run.count; ++c) {
                    // The check gets the 64-bit position, before the casts to int below could cut
                    // it short.
                    grid.checkPlace(row + r, run.column + c);
                    grid.set(static_cast<int>(row + r), static_cast<int>(run.column + c), run.value);
                }
            }
            ticker.row(row + r);
        }
        // Rows without values count as well, so a row at index 3 repeated twice is followed by
        // index 5.
        row += rows;
    }
}

}  // namespace

// Walks content.xml once and hands each table found to readTable. An error anywhere in the XML
// discards the sheets already read.
QList<Sheet> readOds(const QString& path, const ProgressCallback& progress) {
    const QByteArray content = contentOf(path);
    if (content.isEmpty()) throw WorkbookError::unreadable(path, QStringLiteral("в книге нет части content.xml"));
    ProgressTicker ticker(progress, 0);
    // One counter for the whole workbook: each sheet's grid gets its address.
    qint64 cells = 0;
    QList<Sheet> sheets;
    PartXmlReader xml(content);
    QXmlStreamReader& in = xml.reader();
    // Counts the open elements outside tables. A table's start is not counted, since readTable
    // consumes its end tag; the count therefore returns to 0 exactly when the document element
    // closes.
    int depth = 0;
    while (!in.atEnd()) {
        const QXmlStreamReader::TokenType token = in.readNext();
        // What follows the document element (liborcus' buffer may run on) is no content.
        if (token == QXmlStreamReader::EndElement && --depth == 0) break;
        if (token != QXmlStreamReader::StartElement) continue;
        if (in.namespaceUri() != kTableNs || in.name() != u"table") {
            ++depth;
            continue;
        }
        Sheet sheet{in.attributes().value(kTableNs, QStringLiteral("name")).toString(), {}, {}};
        // The number of tables is not known beforehand, so the total grows as they are found.
        ticker.setSheetCount(static_cast<int>(sheets.size()) + 1);
        ticker.startSheet(static_cast<int>(sheets.size()), sheet.name);
        SheetGrid grid(sheet.name, &cells);
        readTable(in, grid, ticker);
        ticker.finish();
        sheet.rows = std::move(grid.rows());
        sheets << sheet;
    }
    // A syntax error also ends the loop above, as it makes atEnd true; without this check a
    // truncated file would pass as a shorter workbook.
    if (in.hasError()) throw WorkbookError::unreadable(path, QStringLiteral("content.xml: %1").arg(in.errorString()));
    return sheets;
}

}  // namespace vdm::importexcel::detail
