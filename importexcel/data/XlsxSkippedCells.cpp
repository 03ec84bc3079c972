// liborcus reads the cells of an .xlsx sheet whose text is in the shared
// strings, numbers, booleans and formula results; cells that carry their text
// themselves (t="inlineStr", and t="str" without a formula, as some writers
// store all text) and ISO dates (t="d") it passes over. They are read here
// from the sheet's XML inside the package.

#include "importexcel/data/ReaderParts.h"

#include "importexcel/data/ExcelDates.h"
#include "importexcel/data/SheetGrid.h"

#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

#include <QHash>
#include <QXmlStreamReader>

#include <vector>

namespace vdm::importexcel::detail {
namespace {

QByteArray entry(const orcus::zip_archive& archive, const QString& name) {
    std::vector<unsigned char> buffer;
    const QByteArray utf8 = name.toUtf8();
    if (!archive.read_file_entry(std::string_view(utf8.constData(), utf8.size()), buffer)) return {};
    return QByteArray(reinterpret_cast<const char*>(buffer.data()), static_cast<qsizetype>(buffer.size()));
}

// "xl/worksheets/../x.xml" → "xl/x.xml"; a target starting with "/" is from the package root.
QString resolvePart(const QString& baseFolder, const QString& target) {
    QStringList parts = target.startsWith(u'/') ? QStringList() : baseFolder.split(u'/', Qt::SkipEmptyParts);
    for (const QString& piece : target.split(u'/', Qt::SkipEmptyParts)) {
        if (piece == u"..") {
            if (!parts.isEmpty()) parts.removeLast();
        } else if (piece != u".") {
            parts << piece;
        }
    }
    return parts.join(u'/');
}

QString folderOf(const QString& part) {
    const qsizetype slash = part.lastIndexOf(u'/');
    return slash < 0 ? QString() : part.left(slash);
}

QString relsOf(const QString& part) {
    const qsizetype slash = part.lastIndexOf(u'/');
    return resolvePart(folderOf(part), QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels"));
}

// Id → target part of a relationships part.
QHash<QString, QString> relationships(const QByteArray& xml, const QString& baseFolder, QString* officeDocument) {
    QHash<QString, QString> targets;
    QXmlStreamReader in(xml);
    while (!in.atEnd()) {
        if (in.readNext() != QXmlStreamReader::StartElement || in.name() != u"Relationship") continue;
        const QXmlStreamAttributes a = in.attributes();
        const QString target = resolvePart(baseFolder, a.value(QStringLiteral("Target")).toString());
        targets.insert(a.value(QStringLiteral("Id")).toString(), target);
        if (officeDocument && a.value(QStringLiteral("Type")).endsWith(u"/officeDocument")) *officeDocument = target;
    }
    return targets;
}

// Sheet name → its XML part.
QHash<QString, QString> sheetParts(const orcus::zip_archive& archive) {
    QString workbook;
    relationships(entry(archive, QStringLiteral("_rels/.rels")), QString(), &workbook);
    if (workbook.isEmpty()) workbook = QStringLiteral("xl/workbook.xml");
    const QHash<QString, QString> targets =
        relationships(entry(archive, relsOf(workbook)), folderOf(workbook), nullptr);
    QHash<QString, QString> parts;
    QXmlStreamReader in(entry(archive, workbook));
    while (!in.atEnd()) {
        if (in.readNext() != QXmlStreamReader::StartElement || in.name() != u"sheet") continue;
        QString id;
        for (const QXmlStreamAttribute& a : in.attributes()) {
            if (a.name() == u"id" && !a.namespaceUri().isEmpty()) id = a.value().toString();
        }
        parts.insert(in.attributes().value(QStringLiteral("name")).toString(), targets.value(id));
    }
    return parts;
}

bool hasSkippedCells(const QByteArray& xml) {
    static const char* const markers[] = {"t=\"str\"",     "t='str'", "t=\"inlineStr\"",
                                          "t='inlineStr'", "t=\"d\"", "t='d'"};
    for (const char* marker : markers) {
        if (xml.contains(marker)) return true;
    }
    return false;
}

// "BC12" → row 11, column 54; false when it is no cell reference.
bool parseReference(QStringView reference, int& row, int& column) {
    int c = 0;
    int r = 0;
    qsizetype i = 0;
    for (; i < reference.size() && reference[i].isLetter(); ++i)
        c = c * 26 + (reference[i].toUpper().unicode() - u'A' + 1);
    for (; i < reference.size() && reference[i].isDigit(); ++i) r = r * 10 + (reference[i].unicode() - u'0');
    if (c == 0 || r == 0 || i != reference.size()) return false;
    row = r - 1;
    column = c - 1;
    return true;
}

// The text of <is>: its <t> elements, also inside rich-text runs <r>.
QString inlineText(QXmlStreamReader& in) {
    QString text;
    int depth = 1;
    while (depth > 0 && !in.atEnd()) {
        switch (in.readNext()) {
            case QXmlStreamReader::StartElement:
                if (in.name() == u"t") {
                    text += in.readElementText(QXmlStreamReader::IncludeChildElements);
                } else if (in.name() == u"rPh") {
                    in.skipCurrentElement();  // phonetic reading, not part of the text
                } else {
                    ++depth;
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

void readSkippedCells(const QByteArray& xml, SheetGrid& grid) {
    QXmlStreamReader in(xml);
    int row = -1;
    int column = -1;
    while (!in.atEnd()) {
        if (in.readNext() != QXmlStreamReader::StartElement) continue;
        if (in.name() == u"row") {
            bool ok = false;
            const int r = in.attributes().value(QStringLiteral("r")).toInt(&ok);
            row = ok ? r - 1 : row + 1;
            column = -1;
            continue;
        }
        if (in.name() != u"c") continue;
        const QXmlStreamAttributes a = in.attributes();
        int r = row;
        int c = column + 1;
        if (!parseReference(a.value(QStringLiteral("r")), r, c)) r = row;
        column = c;
        const QStringView type = a.value(QStringLiteral("t"));
        if (type != u"str" && type != u"inlineStr" && type != u"d") {
            in.skipCurrentElement();
            continue;
        }
        Cell value;
        while (in.readNextStartElement()) {
            if (in.name() == u"v") {
                const QString text = in.readElementText();
                if (type == u"d")
                    value = dateFromIso(text);
                else
                    value = text;
            } else if (in.name() == u"is") {
                value = inlineText(in);
            } else {
                in.skipCurrentElement();
            }
        }
        if (value.isValid() && grid.isEmpty(r, c)) grid.set(r, c, value);
    }
}

}  // namespace

void addCellsOrcusSkips(const QString& path, QList<Sheet>& sheets) {
    orcus::zip_archive_stream_fd stream(path.toUtf8().constData());
    orcus::zip_archive archive(&stream);
    archive.load();
    const QHash<QString, QString> parts = sheetParts(archive);
    for (Sheet& sheet : sheets) {
        const QByteArray xml = entry(archive, parts.value(sheet.name));
        if (!hasSkippedCells(xml)) continue;
        SheetGrid grid(std::move(sheet.rows));
        readSkippedCells(xml, grid);
        sheet.rows = std::move(grid.rows());
    }
}

}  // namespace vdm::importexcel::detail
