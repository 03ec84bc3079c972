// liborcus reads the cells of an .xlsx sheet whose text is in the shared
// strings, numbers, booleans and numeric formula results; cells that carry
// their text themselves (t="inlineStr", and t="str", as some writers store all
// text and text results of formulas), boolean and shared-string formula
// results and ISO dates (t="d") it passes over, and sheets that the
// workbook names by an absolute target it does not find. Those are read here
// from the sheet's XML inside the package.

#include "importexcel/data/ReaderParts.h"

#include "importexcel/data/ExcelDates.h"
#include "importexcel/data/PartXmlReader.h"
#include "importexcel/data/SheetGrid.h"
#include "importexcel/data/XlsxPackage.h"

#include <QXmlStreamReader>

namespace vdm::importexcel::detail {
namespace {

bool hasSkippedCells(const QByteArray& xml) {
    static const char* const markers[] = {"t=\"str\"", "t='str'", "t=\"inlineStr\"", "t='inlineStr'", "t=\"d\"",
                                          "t='d'",     "t=\"b\"", "t='b'",           "t=\"s\"",       "t='s'"};
    for (const char* marker : markers) {
        if (xml.contains(marker)) return true;
    }
    return false;
}

// "BC12" → row 11, column 54; false when it is no cell reference. A
// reference past the sheet's edge gives a place past it, never an overflow.
bool parseReference(QStringView reference, qint64& row, qint64& column) {
    qint64 c = 0;
    qint64 r = 0;
    qsizetype i = 0;
    for (; i < reference.size() && reference[i].isLetter(); ++i)
        c = std::min<qint64>(c * 26 + (reference[i].toUpper().unicode() - u'A' + 1), kMaxSheetColumns + 1);
    for (; i < reference.size() && reference[i].isDigit(); ++i)
        r = std::min<qint64>(r * 10 + (reference[i].unicode() - u'0'), kMaxSheetRows + 1);
    if (c == 0 || r == 0 || i != reference.size()) return false;
    row = r - 1;
    column = c - 1;
    return true;
}

enum class Cells { SkippedOnly, All };

// A cell's value by its type (t) from the text of its <v>.
Cell valueOf(QStringView type, const QString& text, XlsxPackage& package, int style, QDate origin) {
    if (type == u"s") {
        bool ok = false;
        const qulonglong index = text.trimmed().toULongLong(&ok);
        const std::vector<QString>& strings = package.sharedStrings();
        return ok && index < strings.size() ? Cell(strings[index]) : Cell();
    }
    if (type == u"str" || type == u"inlineStr") return decodeEscapes(text);
    if (type == u"b") return text.trimmed() == u"1" || text.trimmed() == u"true";
    if (type == u"e") return Cell();  // an error is an empty cell
    if (type == u"d") return dateFromIso(text);
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (!ok) return Cell();
    const std::vector<bool>& dates = package.dateFormats();
    if (style >= 0 && static_cast<size_t>(style) < dates.size() && dates[static_cast<size_t>(style)])
        return dateFromSerial(number, origin);
    return number;
}

void readCells(const QByteArray& xml, SheetGrid& grid, XlsxPackage& package, Cells which) {
    const QDate origin = package.date1904() ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    PartXmlReader part(xml);
    QXmlStreamReader& in = part.reader();
    qint64 row = -1;
    qint64 column = -1;
    while (!in.atEnd()) {
        if (in.readNext() != QXmlStreamReader::StartElement) continue;
        if (in.name() == u"row") {
            bool ok = false;
            const qint64 r = in.attributes().value(QStringLiteral("r")).toLongLong(&ok);
            row = ok ? r - 1 : row + 1;
            column = -1;
            grid.checkPlace(row, 0);
            continue;
        }
        if (in.name() != u"c") continue;
        const QXmlStreamAttributes a = in.attributes();
        qint64 r = row;
        qint64 c = column + 1;
        if (!parseReference(a.value(QStringLiteral("r")), r, c)) r = row;
        column = c;
        grid.checkPlace(r, c);
        const QString type = a.value(QStringLiteral("t")).toString();
        if (which == Cells::SkippedOnly && type != u"str" && type != u"inlineStr" && type != u"d" && type != u"b" &&
            type != u"s") {
            in.skipCurrentElement();
            continue;
        }
        bool styled = false;
        const int style = a.value(QStringLiteral("s")).toInt(&styled);
        Cell value;
        while (in.readNextStartElement()) {
            if (in.name() == u"v") {
                value = valueOf(type, in.readElementText(), package, styled ? style : -1, origin);
            } else if (in.name() == u"is") {
                value = richText(in);
            } else {
                in.skipCurrentElement();
            }
        }
        if (value.isValid() && grid.isEmpty(static_cast<int>(r), static_cast<int>(c)))
            grid.set(static_cast<int>(r), static_cast<int>(c), value);
    }
}

}  // namespace

void addCellsOrcusSkips(XlsxPackage& package, QList<Sheet>& sheets, qint64* workbookCells, bool mayHaveSkipped) {
    for (Sheet& sheet : sheets) {
        const QString part = package.sheetPart(sheet.name);
        if (part.isEmpty() || !package.hasPart(part)) {
            sheet.damage = QStringLiteral("Лист «%1» не прочитан: его нет в файле (книга повреждена).").arg(sheet.name);
            continue;
        }
        const bool whole = package.sheetTargetIsAbsolute(sheet.name);
        if (!whole && !mayHaveSkipped) continue;
        const QByteArray xml = package.part(part);
        if (!whole && !hasSkippedCells(xml)) continue;
        SheetGrid grid(sheet.name, workbookCells, std::move(sheet.rows));
        readCells(xml, grid, package, whole ? Cells::All : Cells::SkippedOnly);
        sheet.rows = std::move(grid.rows());
    }
}

}  // namespace vdm::importexcel::detail
