/*
 * Turns a recordset into an XML document: a schema describing each column, then one z:row element
 * per row with its values as attributes. saveRecordset opens the target and hands it to
 * writeRecordset, which settles the attribute names first, because the schema and the rows must
 * use the same ones. Text collects in one std::string that the append helpers extend and that goes
 * to the device in chunks. Failures travel as exceptions derived from FormatError, and the file
 * gets its final name only after everything has been written.
 */
#include "common/handover/RecordsetXml.h"
#include "common/handover/RecordsetXmlFormat.h"

#include "common/files/WriteAll.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QStringEncoder>

#include <QSet>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace vdm::handover {
namespace {

using namespace xml;

// The device would not take the data; `cause` in the system's words.
class WriteFailure : public FormatError {
public:
    explicit WriteFailure(const QString& cause)
        : FormatError(QStringLiteral("Не удалось записать данные: %1").arg(cause)), cause_(cause) {}
    // Kept apart from the full message so that saveRecordset can build its own text with the path
    // around the bare cause.
    const QString& cause() const { return cause_; }

private:
    QString cause_;
};

// Letters of any script count, so a column named in Cyrillic can keep its name in the rows.
bool isNameStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'.' || c.category() == QChar::Mark_NonSpacing ||
           c.category() == QChar::Mark_SpacingCombining;
}

// An XML name without a colon that does not begin with the reserved "xml".
bool isAttributeName(const QString& name) {
    if (name.isEmpty() || !isNameStart(name.front())) return false;
    if (name.startsWith(QLatin1String("xml"), Qt::CaseInsensitive)) return false;
    for (QChar c : name) {
        // The loop sees UTF-16 units, not whole characters, so a name with a character outside the
        // basic plane is turned down and its column gets a generated name.
        if (c.isSurrogate() || !isNameChar(c)) return false;
    }
    return true;
}

// The attribute name of each column in the rows: its own name when that is
// usable, otherwise "c" + its index, kept unique.
QStringList attributeNames(const QList<Column>& columns) {
    // Collected before any name is given out, so that a generated name cannot take one that a
    // later column really has. Columns "a b" and "c0" become "c0_1" and "c0".
    QSet<QString> used;
    for (const Column& column : columns) {
        if (isAttributeName(column.name)) used.insert(column.name);
    }
    QStringList names;
    QSet<QString> taken;
    for (int i = 0; i < columns.size(); ++i) {
        QString name = columns[i].name;
        // The first of several columns with the same name keeps it. Columns "ID", "Full name",
        // "ID" become "ID", "c1", "c2".
        if (!isAttributeName(name) || taken.contains(name)) {
            name = QStringLiteral("c%1").arg(i);
            for (int k = 1; used.contains(name) || taken.contains(name); ++k)
                name = QStringLiteral("c%1_%2").arg(i).arg(k);
        }
        taken.insert(name);
        names << name;
    }
    return names;
}

// Which columns hold a text longer than 255 characters, from one pass over the rows.
QList<bool> longTextColumns(const Recordset& recordset) {
    QList<bool> longText(recordset.columns.size(), false);
    for (const QList<Value>& row : recordset.rows) {
        for (qsizetype c = 0; c < row.size() && c < longText.size(); ++c) {
            // Length is counted in UTF-16 units, and exactly 255 still counts as short, matching
            // the maxLength that dataType declares for short text.
            if (row[c].typeId() == QMetaType::QString && row[c].toString().size() > 255) longText[c] = true;
        }
    }
    return longText;
}

// The text is built in a std::string: QByteArray's append is an out-of-line
// insert, which took a third of the writer's work for the short pieces of a row.

// Text for an attribute value between double quotes, in UTF-8.
void appendEscaped(std::string& out, const QString& text) {
    // Start of the stretch not yet copied. Ordinary characters are only passed over and then
    // encoded together when a special one or the end is reached. For "a<b", "a" is flushed at
    // index 1, "&lt;" is added, plain becomes 2, and the last flush copies "b".
    qsizetype plain = 0;
    const qsizetype size = text.size();
    const QChar* chars = text.constData();
    // UTF-8 straight into `out`, without a buffer of its own for each piece.
    QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    auto flush = [&](qsizetype upTo) {
        if (upTo <= plain) return;
        const QStringView piece(chars + plain, upTo - plain);
        const size_t start = out.size();
        // requiredSpace gives an upper bound, so the string is grown to that first and cut back to
        // the bytes really written.
        out.resize(start + static_cast<size_t>(utf8.requiredSpace(piece.size())));
        char* end = utf8.appendToBuffer(out.data() + start, piece);
        out.resize(static_cast<size_t>(end - out.data()));
    };
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t u = chars[i].unicode();
        // The highest character to escape is ">" (0x3E), hence the limit. Surrogates pass here
        // too, so a pair is never split between two pieces.
        if (u >= 0x3F && u != 0xFFFE && u != 0xFFFF) continue;  // nothing to do for most characters
        const char* replacement = nullptr;
        switch (u) {
            case u'&':
                replacement = "&amp;";
                break;
            case u'<':
                replacement = "&lt;";
                break;
            case u'>':
                replacement = "&gt;";
                break;
            case u'"':
                replacement = "&quot;";
                break;
            // Tab and line breaks go out as character references, because an XML parser turns
            // literal ones in an attribute value into spaces.
            case u'\t':
                replacement = "&#9;";
                break;
            case u'\n':
                replacement = "&#10;";
                break;
            case u'\r':
                replacement = "&#13;";
                break;
            default:
                if (u >= 0x20 && u != 0xFFFE && u != 0xFFFF) continue;
                replacement = "";  // characters XML 1.0 cannot carry are dropped
        }
        flush(i);
        out += replacement;
        plain = i + 1;
    }
    flush(size);
}

// The name is copied unescaped, so it must already be a valid attribute name; only the value is
// escaped.
void appendAttribute(std::string& out, const char* name, const QString& value) {
    out += ' ';
    out += name;
    out += "=\"";
    appendEscaped(out, value);
    out += '"';
}

// Fills from the right with leading zeros: 7 with width 2 gives "07". The width may be at most 4,
// the size of the buffer, and the value must not be negative.
void appendDigits(std::string& out, int value, int width) {
    char digits[4];
    for (int i = width - 1; i >= 0; --i, value /= 10) digits[i] = static_cast<char>('0' + value % 10);
    out.append(digits, width);
}

void appendDateTime(std::string& out, const QDateTime& moment) {
    const QDate d = moment.date();
    const QTime t = moment.time();
    // appendDigits has room for exactly four year digits and no sign, so other years are formatted
    // by snprintf.
    if (d.year() < 1 || d.year() > 9999) {
        char text[48];
        const int n = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", d.year(), d.month(), d.day(),
                                    t.hour(), t.minute(), t.second());
        out.append(text, static_cast<size_t>(n));
        return;
    }
    appendDigits(out, d.year(), 4);
    out += '-';
    appendDigits(out, d.month(), 2);
    out += '-';
    appendDigits(out, d.day(), 2);
    out += 'T';
    appendDigits(out, t.hour(), 2);
    out += ':';
    appendDigits(out, t.minute(), 2);
    out += ':';
    appendDigits(out, t.second(), 2);
}

// Whole numbers (IDs, day counts) as integers: the same text, without the
// shortest-digits search.
void appendNumber(std::string& out, double number) {
    // Fractions, infinities and NaN take the general route. Below 1e15 a whole double converts to
    // qint64 exactly and needs at most 15 digits and a sign.
    if (std::trunc(number) != number || std::fabs(number) >= 1e15) {
        out += QByteArray::number(number, 'f', QLocale::FloatingPointShortest).toStdString();
        return;
    }
    // The digits from the right, into a buffer of the longest such number.
    char digits[20];
    char* end = digits + sizeof digits;
    char* at = end;
    const auto whole = static_cast<qint64>(number);
    quint64 rest = whole < 0 ? quint64(-whole) : quint64(whole);
    // The body runs at least once, so zero gives "0". For -120 the digits 0, 2, 1 are stored
    // leftwards and the sign goes in front.
    do {
        *--at = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (whole < 0) *--at = '-';
    out.append(at, static_cast<size_t>(end - at));
}

// The short routes need the column type and the value's own type to agree; a string in a number
// column, for example, is written as escaped text. Numbers and dates hold nothing that needs
// escaping.
void appendValue(std::string& out, const Value& value, ColumnType type) {
    if (type == ColumnType::Number && value.typeId() == QMetaType::Double) {
        appendNumber(out, value.toDouble());
    } else if (type == ColumnType::DateTime && value.typeId() == QMetaType::QDateTime) {
        appendDateTime(out, value.toDateTime());
    } else {
        appendEscaped(out, textOf(value));
    }
}

const char* dataType(const Recordset& recordset, int column, bool longText) {
    switch (recordset.columns[column].type) {
        case ColumnType::Number:
            return "<s:datatype dt:type=\"number\" dt:maxLength=\"8\" rs:precision=\"15\" rs:fixedlength=\"true\"/>";
        case ColumnType::DateTime:
            return "<s:datatype dt:type=\"dateTime\" rs:dbtype=\"variantdate\" dt:maxLength=\"16\" "
                   "rs:fixedlength=\"true\"/>";
        case ColumnType::String:
            break;
    }
    // The long-text flag matters only here, since number and date columns have already returned.
    if (longText) return "<s:datatype dt:type=\"string\" dt:maxLength=\"536870910\" rs:long=\"true\"/>";
    return "<s:datatype dt:type=\"string\" dt:maxLength=\"255\"/>";
}

std::string schema(const Recordset& recordset, const QStringList& names) {
    std::string out;
    const QList<bool> longText = longTextColumns(recordset);
    out +=
        "\t<s:Schema id=\"RowsetSchema\">\n"
        "\t\t<s:ElementType name=\"row\" content=\"eltOnly\" rs:updatable=\"true\">\n";
    for (int i = 0; i < recordset.columns.size(); ++i) {
        out += "\t\t\t<s:AttributeType";
        appendAttribute(out, "name", names[i]);
        // A column whose attribute name was replaced carries its real name in rs:name, so a reader
        // can restore it.
        if (names[i] != recordset.columns[i].name) appendAttribute(out, "rs:name", recordset.columns[i].name);
        appendAttribute(out, "rs:number", QString::number(i + 1));
        out += " rs:nullable=\"true\" rs:maydefer=\"true\" rs:write=\"true\">\n\t\t\t\t";
        out += dataType(recordset, i, longText[i]);
        out += "\n\t\t\t</s:AttributeType>\n";
    }
    out += "\t\t\t<s:extends type=\"rs:rowbase\"/>\n\t\t</s:ElementType>\n\t</s:Schema>\n";
    return out;
}

}  // namespace

void writeRecordset(QIODevice& device, const Recordset& recordset) {
    const QStringList names = attributeNames(recordset.columns);
    // Escaped once per column rather than again for every row.
    std::vector<std::string> prefixes;  // ` name="` of each column, ready to append
    for (const QString& name : names) {
        std::string prefix(" ");
        appendEscaped(prefix, name);
        prefixes.push_back(prefix + "=\"");
    }
    std::string out;
    out.reserve(1 << 17);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xml xmlns:s=\"";
    out += kSchemaNs.toStdString();
    out += "\" xmlns:dt=\"";
    out += kDataTypeNs.toStdString();
    out += "\" xmlns:rs=\"";
    out += kRowsetNs.toStdString();
    out += "\" xmlns:z=\"";
    out += kRowNs.toStdString();
    out += "\" xmlns:sheet=\"";
    out += kSheetNs.toStdString();
    out += "\" sheet:headerRow=\"";
    out += std::to_string(recordset.headerRow);
    out += "\">\n";
    out += schema(recordset, names);
    out += "\t<rs:data>\n";
    auto write = [&device](std::string& chunk) {
        QString cause;
        // The chunk is emptied only after a successful write; a failure leaves through the
        // exception with the system's cause.
        if (!files::writeAll(device, QByteArrayView(chunk.data(), static_cast<qsizetype>(chunk.size())), &cause))
            throw WriteFailure(cause);
        chunk.clear();
    };
    const int width = static_cast<int>(recordset.columns.size());
    for (const QList<Value>& row : recordset.rows) {
        out += "\t\t<z:row";
        // A row shorter than the column list just lacks the last attributes, and values beyond the
        // columns are ignored.
        for (int i = 0; i < width && i < row.size(); ++i) {
            // A missing value is left out altogether, which keeps it distinct from an empty text,
            // written as name="".
            if (!row[i].isValid()) continue;
            out += prefixes[static_cast<size_t>(i)];
            appendValue(out, row[i], recordset.columns[i].type);
            out += '"';
        }
        out += "/>\n";
        // Checked after a whole row, so the buffer holds at most 64 KB plus one row before it is
        // written.
        if (out.size() > (1 << 16)) write(out);
    }
    out += "\t</rs:data>\n</xml>\n";
    write(out);
}

void saveRecordset(const QString& path, const Recordset& recordset) {
    if (QFile::exists(path) && !QFile::remove(path))
        throw FormatError(QStringLiteral("Не удалось удалить прежний файл %1").arg(QFileInfo(path).fileName()));
    // Written beside the final name and renamed into place when complete.
    QSaveFile file(path);
    // Without this, QSaveFile could write straight into the target when no temporary file can be
    // made beside it; now open fails instead.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        throw FormatError(QStringLiteral("Не удалось создать файл %1: %2").arg(path, file.errorString()));
    try {
        // If an exception leaves from here, commit is never reached and QSaveFile discards the
        // temporary file.
        writeRecordset(file, recordset);
    } catch (const WriteFailure& failure) {
        throw FormatError(QStringLiteral("Не удалось записать файл %1: %2").arg(path, failure.cause()));
    }
    if (!file.commit())
        throw FormatError(QStringLiteral("Не удалось записать файл %1: %2").arg(path, file.errorString()));
}

}  // namespace vdm::handover
