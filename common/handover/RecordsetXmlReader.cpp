/*
 * Reads an ADO recordset from XML in one forward pass: the schema gives the columns and a map from
 * attribute name to column index, and the data rows use both to place and type their values. The
 * schema therefore has to come before the data, or the attributes of the rows find no column.
 * Broken XML or a missing section ends in FormatError, while a single value that does not fit its
 * type is kept as text.
 */
#include "common/handover/RecordsetXml.h"
#include "common/handover/RecordsetXmlFormat.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include <algorithm>
#include <utility>
#include <vector>

namespace vdm::handover {
namespace {

using namespace xml;

// Names are matched exactly, case included. An unknown or missing type counts as String, so its
// values are kept as they stand.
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

// A value that does not parse as its column's type is kept as text.
Value valueOf(QStringView text, ColumnType type) {
    switch (type) {
        case ColumnType::Number: {
            bool ok = false;
            // Parsed in the C locale whatever the system's settings: "1.5" is a number, "1,5"
            // stays text.
            const double number = text.toDouble(&ok);
            if (ok) return number;
            break;
        }
        case ColumnType::DateTime: {
            // The form our writer and ADO write, read straight as UTC: a
            // local time made first asks the system's time zone each time.
            if (text.size() == 19 && text.at(10) == QLatin1Char('T')) {
                // In "2024-03-05T10:20:30" the first 10 characters are the date and those from
                // index 11 the time. If either part is invalid, the slower parsing below gets its
                // turn.
                const QDate day = QDate::fromString(text.left(10), Qt::ISODate);
                const QTime time = QTime::fromString(text.mid(11), Qt::ISODate);
                if (day.isValid() && time.isValid()) return QDateTime(day, time, Qt::UTC);
            }
            QDateTime moment = QDateTime::fromString(text.toString(), Qt::ISODateWithMs);
            // A text that is only a date counts as midnight of that day. An invalid date makes an
            // invalid moment, so the value falls through to text.
            if (!moment.isValid()) moment = QDateTime(QDate::fromString(text, Qt::ISODate), QTime(0, 0));
            if (moment.isValid()) {
                // Relabels the moment without converting it: 10:20 stays 10:20.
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

// A column as defined in the schema, before sorting: the attribute its values stand under in the
// rows, the column handed to the caller, and the number that decides its place.
struct SchemaColumn {
    QString attribute;
    Column column;
    int number = 0;
};

class Parser {
public:
    explicit Parser(QIODevice& device) : in_(&device) {}

    Recordset parse() {
        bool sawSchema = false;
        bool sawData = false;
        if (in_.readNextStartElement()) {  // the root element "xml"
            bool ok = false;
            const int headerRow = in_.attributes().value(kSheetNs, QStringLiteral("headerRow")).toInt(&ok);
            if (ok && headerRow > 0) result_.headerRow = headerRow;
            // Each loop over readNextStartElement() ends at the end tag of its parent, so every
            // branch must consume its element whole, by reading it down or by skipping it.
            // Otherwise the elements inside would be taken for the next ones of this level.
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
        // Asked before the check for missing sections: an XML error also ends the loops early, and
        // its message with the line number says more.
        if (in_.hasError())
            throw FormatError(
                QStringLiteral("Файл данных повреждён (строка %1): %2").arg(in_.lineNumber()).arg(in_.errorString()));
        if (!sawSchema || !sawData) throw FormatError(QStringLiteral("Файл не содержит набора данных ADO"));
        // result_ is a member, so a plain return would copy it. The parser is of no use after
        // this.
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
        // The columns follow their numbers, not their order in the file: definitions numbered 3,
        // 1, 2 get the indexes 2, 0, 1. Equal numbers keep the order of the file.
        std::stable_sort(columns.begin(), columns.end(),
                         [](const SchemaColumn& a, const SchemaColumn& b) { return a.number < b.number; });
        for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
            // Indexes are given after sorting, so that they match result_.columns.
            attributes_.insert(columns[i].attribute, i);
            result_.columns << columns[i].column;
        }
    }

    SchemaColumn readColumn(int position) {
        SchemaColumn column;
        const QXmlStreamAttributes attributes = in_.attributes();
        column.attribute = attributes.value(QStringLiteral("name")).toString();
        // The rows are matched by the attribute's name, while callers see the real one: attribute
        // "c4" with rs:name "Full name" gives a column "Full name" whose values are found under
        // "c4".
        const QStringView realName = attributes.value(kRowsetNs, QStringLiteral("name"));
        column.column.name = realName.isNull() ? column.attribute : realName.toString();
        bool ok = false;
        column.number = attributes.value(kRowsetNs, QStringLiteral("number")).toInt(&ok);
        // Without a usable number the place in the file serves, counted from 1 as rs:number is.
        if (!ok) column.number = position + 1;
        while (in_.readNextStartElement()) {
            if (in_.name() == u"datatype")
                column.column.type = typeOf(in_.attributes().value(kDataTypeNs, QStringLiteral("type")));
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
            QList<Value> row;
            const QXmlStreamAttributes attributes = in_.attributes();
            for (qsizetype i = 0; i < attributes.size(); ++i) {
                const QXmlStreamAttribute& attribute = attributes[i];
                // The values of the columns stand in attributes without a namespace; others are
                // not table data.
                if (!attribute.namespaceUri().isEmpty()) continue;
                const int column = columnOf(i, attribute.name());
                if (column < 0 || column >= width) continue;
                // Grows just far enough for this value: a row with a value in column 5 alone holds
                // 6 values, the first 5 of them invalid, which means empty.
                if (row.size() <= column) row.resize(column + 1);
                row[column] = valueOf(attribute.value(), result_.columns[column].type);
            }
            result_.rows << row;
            in_.skipCurrentElement();
        }
    }

    // The column of the attribute named so, -1 for none. The rows name
    // their attributes in the same order as a rule: the name seen last at
    // the same place answers without a lookup.
    int columnOf(qsizetype place, QStringView name) {
        // The name is compared because an omitted empty cell shifts the later attributes: after a
        // row with A, B, C, a row with A, C finds B remembered at place 1, so C is looked up and
        // takes that place.
        if (place < static_cast<qsizetype>(seen_.size()) && seen_[place].first == name) return seen_[place].second;
        const int column = attributes_.value(name.toString(), -1);
        // Places skipped on the way get an empty name, which no attribute has, so their index 0 is
        // never taken for an answer. An unknown name is remembered too, with -1.
        if (place >= static_cast<qsizetype>(seen_.size())) seen_.resize(place + 1);
        seen_[place] = {name.toString(), column};
        return column;
    }

    QXmlStreamReader in_;
    Recordset result_;
    QHash<QString, int> attributes_;
    std::vector<std::pair<QString, int>> seen_;
};

}  // namespace

Recordset readRecordset(QIODevice& device) { return Parser(device).parse(); }

Recordset loadRecordset(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FormatError(QStringLiteral("Не удалось открыть файл %1: %2").arg(path, file.errorString()));
    return readRecordset(file);
}

}  // namespace vdm::handover
