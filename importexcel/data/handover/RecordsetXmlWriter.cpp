/*
 * Turns a recordset into the XML layout in which ADO persists rows: a schema first, then one z:row
 * element per row with an attribute per column. saveRecordset opens the file and hands it to
 * writeRecordset, which settles the attribute names once and uses that same list for the schema
 * and the rows, so the two agree. The column type decides how a value becomes text, and a null is
 * written by leaving its attribute out. Failures to open, write or rename surface as FormatError.
 */
#include "RecordsetXml.h"
#include "RecordsetXmlFormat.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QSet>
#include <QXmlStreamWriter>

namespace vdm::handover {
namespace {

using namespace xml;

// Letters are judged by their Unicode category, so a Cyrillic heading can serve as an attribute
// name as it stands, while a leading digit, dash or dot is refused.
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
        if (c.isSurrogate() || !isNameChar(c)) return false;
    }
    return true;
}

// The attribute name of each column in the rows: its own name when that is
// usable, otherwise "c" + its index, kept unique.
QStringList attributeNames(const QList<Column>& columns) {
    // used is filled before names are handed out, so that a generated name gives way to a later
    // column's own. With columns "1x" and "c0", the first becomes c0_1 because c0 belongs to the
    // second.
    QSet<QString> used;
    for (const Column& column : columns) {
        if (isAttributeName(column.name)) used.insert(column.name);
    }
    QStringList names;
    QSet<QString> taken;
    for (int i = 0; i < columns.size(); ++i) {
        QString name = columns[i].name;
        // The first column with a name keeps it; later duplicates are named by their zero-based
        // index: "A", "A", "B 1" gives A, c1, c2.
        if (!isAttributeName(name) || taken.contains(name)) {
            name = QStringLiteral("c%1").arg(i);
            for (int k = 1; used.contains(name) || taken.contains(name); ++k) name = QStringLiteral("c%1_%2").arg(i).arg(k);
        }
        taken.insert(name);
        names << name;
    }
    return names;
}

// Characters XML 1.0 cannot carry are dropped.
QString xmlText(const QString& text) {
    QString clean;
    bool dirty = false;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D) || u == 0xFFFE || u == 0xFFFF) {
            dirty = true;
            break;
        }
    }
    if (!dirty) return text;
    clean.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D) || u == 0xFFFE || u == 0xFFFF) continue;
        clean.append(c);
    }
    return clean;
}

// The special formats apply only when the value really holds a double or a QDateTime; anything
// else in such a column goes through textOf, so a stray text cell is still written. Doubles use
// the shortest digits that read back to the same value: 0.1 gives "0.1".
QString valueText(const Value& value, ColumnType type) {
    switch (type) {
    case ColumnType::Number:
        if (value.typeId() == QMetaType::Double)
            return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
        break;
    case ColumnType::DateTime:
        if (value.typeId() == QMetaType::QDateTime) return value.toDateTime().toString(kDateTimeFormat);
        break;
    case ColumnType::String:
        break;
    }
    return xmlText(textOf(value));
}

// One text of 256 or more UTF-16 units marks the whole column as long; exactly 255 still fits.
// Rows too short to reach the column are passed over.
bool hasLongText(const Recordset& recordset, int column) {
    for (const QList<Value>& row : recordset.rows) {
        if (column < row.size() && row[column].typeId() == QMetaType::QString && row[column].toString().size() > 255)
            return true;
    }
    return false;
}

void writeDataType(QXmlStreamWriter& out, const Recordset& recordset, int column) {
    // Attributes written from here on belong to this element until the next one starts, so they
    // must follow it directly.
    out.writeEmptyElement(kSchemaNs, QStringLiteral("datatype"));
    switch (recordset.columns[column].type) {
    case ColumnType::String:
        out.writeAttribute(kDataTypeNs, QStringLiteral("type"), QStringLiteral("string"));
        if (hasLongText(recordset, column)) {
            out.writeAttribute(kDataTypeNs, QStringLiteral("maxLength"), QStringLiteral("536870910"));
            out.writeAttribute(kRowsetNs, QStringLiteral("long"), QStringLiteral("true"));
        } else {
            out.writeAttribute(kDataTypeNs, QStringLiteral("maxLength"), QStringLiteral("255"));
        }
        break;
    case ColumnType::Number:
        out.writeAttribute(kDataTypeNs, QStringLiteral("type"), QStringLiteral("number"));
        out.writeAttribute(kDataTypeNs, QStringLiteral("maxLength"), QStringLiteral("8"));
        out.writeAttribute(kRowsetNs, QStringLiteral("precision"), QStringLiteral("15"));
        out.writeAttribute(kRowsetNs, QStringLiteral("fixedlength"), QStringLiteral("true"));
        break;
    case ColumnType::DateTime:
        out.writeAttribute(kDataTypeNs, QStringLiteral("type"), QStringLiteral("dateTime"));
        out.writeAttribute(kRowsetNs, QStringLiteral("dbtype"), QStringLiteral("variantdate"));
        out.writeAttribute(kDataTypeNs, QStringLiteral("maxLength"), QStringLiteral("16"));
        out.writeAttribute(kRowsetNs, QStringLiteral("fixedlength"), QStringLiteral("true"));
        break;
    }
}

void writeSchema(QXmlStreamWriter& out, const Recordset& recordset, const QStringList& names) {
    out.writeStartElement(kSchemaNs, QStringLiteral("Schema"));
    out.writeAttribute(QStringLiteral("id"), QStringLiteral("RowsetSchema"));
    out.writeStartElement(kSchemaNs, QStringLiteral("ElementType"));
    out.writeAttribute(QStringLiteral("name"), QStringLiteral("row"));
    out.writeAttribute(QStringLiteral("content"), QStringLiteral("eltOnly"));
    out.writeAttribute(kRowsetNs, QStringLiteral("updatable"), QStringLiteral("true"));
    for (int i = 0; i < recordset.columns.size(); ++i) {
        out.writeStartElement(kSchemaNs, QStringLiteral("AttributeType"));
        out.writeAttribute(QStringLiteral("name"), names[i]);
        // A column that could not keep its heading as attribute name carries it in rs:name: "1x"
        // at index 0 gets the name c0, rs:name "1x" and rs:number 1.
        if (names[i] != recordset.columns[i].name)
            out.writeAttribute(kRowsetNs, QStringLiteral("name"), xmlText(recordset.columns[i].name));
        out.writeAttribute(kRowsetNs, QStringLiteral("number"), QString::number(i + 1));
        out.writeAttribute(kRowsetNs, QStringLiteral("nullable"), QStringLiteral("true"));
        out.writeAttribute(kRowsetNs, QStringLiteral("maydefer"), QStringLiteral("true"));
        out.writeAttribute(kRowsetNs, QStringLiteral("write"), QStringLiteral("true"));
        writeDataType(out, recordset, i);
        out.writeEndElement();
    }
    out.writeEmptyElement(kSchemaNs, QStringLiteral("extends"));
    // The value is plain text to the writer, so its prefix must agree with the rs declared in
    // writeRecordset.
    out.writeAttribute(QStringLiteral("type"), QStringLiteral("rs:rowbase"));
    out.writeEndElement();  // ElementType
    out.writeEndElement();  // Schema
}

}  // namespace

void writeRecordset(QIODevice& device, const Recordset& recordset) {
    const QStringList names = attributeNames(recordset.columns);
    QXmlStreamWriter out(&device);
    out.setAutoFormatting(true);
    out.setAutoFormattingIndent(-1);  // one tab per level, as ADO writes it
    out.writeStartDocument();
    out.writeStartElement(QStringLiteral("xml"));
    // The four namespaces are declared on the root before any child is written; otherwise the
    // writer would make up prefixes where they are first used.
    out.writeNamespace(kSchemaNs, QStringLiteral("s"));
    out.writeNamespace(kDataTypeNs, QStringLiteral("dt"));
    out.writeNamespace(kRowsetNs, QStringLiteral("rs"));
    out.writeNamespace(kRowNs, QStringLiteral("z"));
    writeSchema(out, recordset, names);
    out.writeStartElement(kRowsetNs, QStringLiteral("data"));
    for (const QList<Value>& row : recordset.rows) {
        out.writeEmptyElement(kRowNs, QStringLiteral("row"));
        for (int i = 0; i < recordset.columns.size() && i < row.size(); ++i) {
            // A null cell gets no attribute, whereas a valid one gets it even when its text is
            // empty. Cells beyond the last column are ignored.
            if (!row[i].isValid()) continue;
            out.writeAttribute(names[i], valueText(row[i], recordset.columns[i].type));
        }
    }
    out.writeEndElement();  // rs:data
    out.writeEndElement();  // xml
    out.writeEndDocument();
    if (out.hasError()) throw FormatError(QStringLiteral("Не удалось записать данные: %1").arg(device.errorString()));
}

void saveRecordset(const QString& path, const Recordset& recordset) {
    // With the previous file gone first, a later failure leaves no file here instead of an
    // outdated one that could be taken for the new data.
    if (QFile::exists(path) && !QFile::remove(path))
        throw FormatError(QStringLiteral("Не удалось удалить прежний файл %1").arg(QFileInfo(path).fileName()));
    // Written beside the final name and renamed into place when complete.
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        throw FormatError(QStringLiteral("Не удалось создать файл %1: %2").arg(path, file.errorString()));
    // If this throws, the file is destroyed without a commit and its temporary file is discarded.
    writeRecordset(file, recordset);
    if (!file.commit())
        throw FormatError(QStringLiteral("Не удалось записать файл %1: %2").arg(path, file.errorString()));
}

}  // namespace vdm::handover
