/*
 * Reads an ADO recordset from XML in one forward pass over a stream reader. The schema comes
 * first: its column definitions are put in order and give each row attribute name an index. The
 * data rows then use that index to place and convert their attribute values, so a schema has to
 * stand before the data it describes. XML errors simply end the reading loops and are turned into
 * a FormatError once, after the whole walk. Small hand-written parsers take the common number and
 * date forms, and Qt's general ones take the rest.
 */
#include "common/handover/RecordsetXml.h"
#include "common/handover/RecordsetXmlFormat.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace vdm::handover {
namespace {

using namespace xml;

// Names are matched exactly, case included. An unlisted or missing type makes a String column, so
// its values are kept as written.
ColumnType typeOf(QStringView dataType) {
    static const QStringList numbers = {QStringLiteral("number"), QStringLiteral("float"),     QStringLiteral("r4"),
                                        QStringLiteral("r8"),     QStringLiteral("int"),       QStringLiteral("i1"),
                                        QStringLiteral("i2"),     QStringLiteral("i4"),        QStringLiteral("i8"),
                                        QStringLiteral("ui1"),    QStringLiteral("ui2"),       QStringLiteral("ui4"),
                                        QStringLiteral("ui8"),    QStringLiteral("fixed.14.4")};
    static const QStringList dates = {QStringLiteral("dateTime"), QStringLiteral("dateTime.tz"), QStringLiteral("date"),
                                      QStringLiteral("time"), QStringLiteral("time.tz")};
    if (numbers.contains(dataType)) return ColumnType::Number;
    if (dates.contains(dataType)) return ColumnType::DateTime;
    return ColumnType::String;
}

// The number the digits text[from, from + count) spell, -1 when any is no digit.
std::int64_t digitsAt(QStringView text, qsizetype from, qsizetype count) {
    // The caller vouches that the range lies inside the text and is short enough not to overflow:
    // at most 15 digits are asked for here. A minus sign is no digit either, so a real value is
    // never negative and -1 stays free to mean failure.
    std::int64_t value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// A whole number of at most fifteen digits with an optional minus, as our
// writer and ADO write IDs and day counts: exactly the double toDouble()
// gives, without its general parser. Empty when the text is another form.
std::optional<double> plainWholeNumber(QStringView text) {
    const qsizetype start = !text.isEmpty() && text.front() == u'-' ? 1 : 0;
    const qsizetype digits = text.size() - start;
    // A lone "-" leaves 0 digits and is refused. Fifteen digits stay below 10^15, under the 2^53
    // limit up to which a double holds every whole number. "-12" has start 1 and 2 digits, is read
    // as 12 and returned as -12.
    if (digits < 1 || digits > 15) return std::nullopt;
    const std::int64_t value = digitsAt(text, start, digits);
    if (value < 0) return std::nullopt;
    const auto number = static_cast<double>(value);  // exact below 2^53
    return start == 1 ? -number : number;
}

// yyyy-MM-ddThh:mm:ss, the form our writer and ADO write, read straight as
// UTC (a local time made first asks the system's time zone each time) and
// without Qt's general date parsers. Invalid when the text is another form
// or no real moment.
QDateTime plainDateTime(QStringView text) {
    // The length is tested first, which makes the fixed positions below valid to index.
    if (text.size() != 19 || text[4] != u'-' || text[7] != u'-' || text[10] != u'T' || text[13] != u':' ||
        text[16] != u':')
        return {};
    const auto year = static_cast<int>(digitsAt(text, 0, 4));
    const auto month = static_cast<int>(digitsAt(text, 5, 2));
    const auto day = static_cast<int>(digitsAt(text, 8, 2));
    const auto hour = static_cast<int>(digitsAt(text, 11, 2));
    const auto minute = static_cast<int>(digitsAt(text, 14, 2));
    const auto second = static_cast<int>(digitsAt(text, 17, 2));
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0) return {};
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    // Digits alone are not enough: 2023-02-30 passes the checks above and is stopped here.
    if (!date.isValid() || !time.isValid()) return {};
    return QDateTime(date, time, Qt::UTC);
}

// A value that does not parse as its column's type is kept as text.
Value valueOf(QStringView text, ColumnType type) {
    switch (type) {
        case ColumnType::Number: {
            if (const std::optional<double> whole = plainWholeNumber(text)) return *whole;
            bool ok = false;
            const double number = text.toDouble(&ok);
            if (ok) return number;
            break;
        }
        case ColumnType::DateTime: {
            if (const QDateTime moment = plainDateTime(text); moment.isValid()) return moment;
            QDateTime moment = QDateTime::fromString(text.toString(), Qt::ISODateWithMs);
            if (!moment.isValid()) moment = QDateTime(QDate::fromString(text, Qt::ISODate), QTime(0, 0));
            if (moment.isValid()) {
                // Changes only the time specification: the date and clock time stay as read and
                // are not shifted by a zone offset.
                moment.setTimeSpec(Qt::UTC);
                return moment;
            }
            break;
        }
        case ColumnType::String:
            break;
    }
    return text.toString();
}

// A column as the schema defines it: the attribute name that rows use for it, the column handed to
// the caller, and the ordinal it is sorted by.
struct SchemaColumn {
    QString attribute;
    Column column;
    int number = 0;
};

// Serves one document: parse() moves the result out at its end. The device is only referred to and
// must outlive the parser.
class Parser {
public:
    explicit Parser(QIODevice& device) : in_(&device) {}

    Recordset parse() {
        bool sawSchema = false;
        bool sawData = false;
        if (in_.readNextStartElement()) {  // the root element "xml"
            bool ok = false;
            const int headerRow = in_.attributes().value(kSheetNs, QStringLiteral("headerRow")).toInt(&ok);
            // A missing, unreadable or non-positive number leaves the default of 1.
            if (ok && headerRow > 0) result_.headerRow = headerRow;
            while (in_.readNextStartElement()) {
                if (in_.name() == u"Schema") {
                    readSchema();
                    sawSchema = true;
                } else if (in_.name() == u"data") {
                    readData();
                    sawData = true;
                } else {
                    in_.skipCurrentElement();
                }
            }
        }
        // readNextStartElement() returns false both at the end of an element and on an error, so
        // the nested loops cannot tell a cut-off file from a finished one. This test comes before
        // the next so that such a file is reported with its line and cause.
        if (in_.hasError())
            throw FormatError(
                QStringLiteral("Файл данных повреждён (строка %1): %2").arg(in_.lineNumber()).arg(in_.errorString()));
        if (!sawSchema || !sawData) throw FormatError(QStringLiteral("Файл не содержит набора данных ADO"));
        return std::move(result_);
    }

private:
    void readSchema() {
        std::vector<SchemaColumn> columns;
        while (in_.readNextStartElement()) {
            if (in_.name() == u"ElementType") {
                while (in_.readNextStartElement()) {
                    if (in_.name() == u"AttributeType") {
                        columns.push_back(readColumn(static_cast<int>(columns.size())));
                    } else {
                        in_.skipCurrentElement();
                    }
                }
            } else {
                in_.skipCurrentElement();
            }
        }
        // Indexes are given out only after sorting: definitions numbered 2, 1 become columns 1 and
        // 0. Equal numbers keep their order in the file.
        std::stable_sort(columns.begin(), columns.end(),
                         [](const SchemaColumn& a, const SchemaColumn& b) { return a.number < b.number; });
        for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
            attributes_.insert(columns[i].attribute, i);
            result_.columns << columns[i].column;
        }
    }

    SchemaColumn readColumn(int position) {
        SchemaColumn column;
        const QXmlStreamAttributes attributes = in_.attributes();
        column.attribute = attributes.value(QStringLiteral("name")).toString();
        const QStringView realName = attributes.value(kRowsetNs, QStringLiteral("name"));
        // With name "c3" and rs:name "Start date", rows are matched by "c3" while the caller sees
        // "Start date".
        column.column.name = realName.isNull() ? column.attribute : realName.toString();
        bool ok = false;
        column.number = attributes.value(kRowsetNs, QStringLiteral("number")).toInt(&ok);
        // Without a usable ordinal the place in the file counts, from 1: the third definition gets
        // 3.
        if (!ok) column.number = position + 1;
        while (in_.readNextStartElement()) {
            if (in_.name() == u"datatype")
                column.column.type = typeOf(in_.attributes().value(kDataTypeNs, QStringLiteral("type")));
            // Moves past the child's end tag; otherwise the next readNextStartElement() would stop
            // at it and end the loop early.
            in_.skipCurrentElement();
        }
        return column;
    }

    void readData() {
        const qsizetype width = result_.columns.size();
        while (in_.readNextStartElement()) {
            if (in_.name() != u"row") {
                in_.skipCurrentElement();
                continue;
            }
            // The row ends with its last value: a file with thousands of
            // columns and few values stays small.
            const QXmlStreamAttributes attributes = in_.attributes();
            // The first pass finds each attribute's column and the row's length, the second
            // converts the values. Values in columns 0 and 3 give a row of 4, with invalid
            // variants at 1 and 2.
            rowColumns_.assign(static_cast<size_t>(attributes.size()), -1);
            int end = 0;
            for (qsizetype i = 0; i < attributes.size(); ++i) {
                const QXmlStreamAttribute& attribute = attributes[i];
                if (!attribute.namespaceUri().isEmpty()) continue;
                const int column = columnOf(i, attribute.name());
                if (column < 0 || column >= width) continue;
                rowColumns_[static_cast<size_t>(i)] = column;
                end = std::max(end, column + 1);
            }
            QList<Value> row(end);
            for (qsizetype i = 0; i < attributes.size(); ++i) {
                const int column = rowColumns_[static_cast<size_t>(i)];
                if (column >= 0) row[column] = valueOf(attributes[i].value(), result_.columns[column].type);
            }
            // A row without values is added too, as an empty list, so that row numbers still
            // correspond to sheet rows.
            result_.rows << row;
            in_.skipCurrentElement();
        }
    }

    // The column of the attribute named so, -1 for none. The rows name
    // their attributes in the same order as a rule: the name seen last at
    // the same place answers without a lookup.
    int columnOf(qsizetype place, QStringView name) {
        // If one row has a, b, c and the next a, c, place 1 still holds b: c is looked up and
        // takes that place. Unknown names are remembered as well, with -1.
        if (place < static_cast<qsizetype>(seen_.size()) && seen_[place].first == name) return seen_[place].second;
        const int column = attributes_.value(name.toString(), -1);
        // Skipped namespaced attributes can leave gaps here. Their names are empty, which no XML
        // attribute name is, so a gap never matches.
        if (place >= static_cast<qsizetype>(seen_.size())) seen_.resize(place + 1);
        seen_[place] = {name.toString(), column};
        return column;
    }

    QXmlStreamReader in_;
    Recordset result_;
    // Row attribute name to index in result_.columns.
    QHash<QString, int> attributes_;
    std::vector<std::pair<QString, int>> seen_;
    // A member rather than a local, so its memory is reused from row to row.
    std::vector<int> rowColumns_;  // of the row being read: each attribute's column, -1 for none
};

}  // namespace

// Reads from the device's current position; the device must already be open for reading.
Recordset readRecordset(QIODevice& device) { return Parser(device).parse(); }

Recordset loadRecordset(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FormatError(QStringLiteral("Не удалось открыть файл %1: %2").arg(path, file.errorString()));
    return readRecordset(file);
}

}  // namespace vdm::handover
