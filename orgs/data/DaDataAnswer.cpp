/*
 * Builds the JSON request for a company search by INN and turns the JSON answer into text rows for
 * the organisation card. parsePartyAnswer sorts the answer into kinds and makes the rows, taking
 * column names from partyFields and values from fieldPaths at the same index. For a chosen row,
 * partyValuesForCard maps the fields to card columns and cuts each value to the size of its
 * column. The field lists are built on first use and then shared by later calls.
 */
#include "orgs/data/DaDataAnswer.h"

#include "orgs/data/OrgCaptions.h"
#include "orgs/data/OrgCard.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

#include <memory>

namespace vdm::orgs {
namespace {

// Where each field is read from inside one element of suggestions; empty for
// the fields the answer does not fill.
const QList<QPair<QString, QString>>& fieldPaths() {
    // Keep this list in the same order and of the same length as partyFields(): parsePartyAnswer
    // pairs the two by index and does not compare the names. A line added or moved in one list
    // alone would put values under the wrong columns.
    static const QList<QPair<QString, QString>> paths = {
        {QStringLiteral("f_Name"), QStringLiteral("data.name.full_with_opf")},
        {QStringLiteral("f_ShortName"), QStringLiteral("data.name.short_with_opf")},
        {QStringLiteral("f_UrFullAddress"), QStringLiteral("data.address.unrestricted_value")},
        {QStringLiteral("postal_code"), QStringLiteral("data.address.data.postal_code")},
        {QStringLiteral("country"), QStringLiteral("data.address.data.country")},
        {QStringLiteral("region"), QStringLiteral("data.address.data.region")},
        {QStringLiteral("city"), QStringLiteral("data.address.data.city")},
        {QStringLiteral("city_district"), QStringLiteral("data.address.data.city_district")},
        {QStringLiteral("street"), QStringLiteral("data.address.data.street")},
        {QStringLiteral("house"), QStringLiteral("data.address.data.house")},
        {QStringLiteral("block"), QStringLiteral("data.address.data.block")},
        {QStringLiteral("flat"), QStringLiteral("data.address.data.flat")},
        {QStringLiteral("area"), QStringLiteral("data.address.data.area")},
        {QStringLiteral("f_Post"), QStringLiteral("data.management.post")},
        {QStringLiteral("f_FirstName"), QStringLiteral("data.management.name")},
        {QStringLiteral("f_SecondName"), QString()},
        {QStringLiteral("f_patronymic"), QString()},
        {QStringLiteral("f_INN"), QStringLiteral("data.inn")},
        {QStringLiteral("f_KPP"), QStringLiteral("data.kpp")},
        {QStringLiteral("f_OGNR"), QStringLiteral("data.ogrn")},
        {QStringLiteral("f_OKPO"), QStringLiteral("data.okpo")},
        {QStringLiteral("f_OKSF"), QStringLiteral("data.okfs")},
        {QStringLiteral("f_OKATO"), QStringLiteral("data.okato")},
        {QStringLiteral("f_Phone"), QStringLiteral("data.phones")},
    };
    return paths;
}

// A value as text: a string as it is, a number in decimal, anything else
// (null, array, object, absent) empty.
QString textAt(const QJsonObject& element, const QString& path) {
    if (path.isEmpty()) return {};
    QJsonValue value = element;
    // Goes one level down per key: "data.address.data.city" passes through three objects before it
    // reaches the city. If address is null or absent, the object test fails at the next key and
    // the result is empty.
    for (const QString& key : path.split(QLatin1Char('.'))) {
        if (!value.isObject()) return {};
        value = value.toObject().value(key);
    }
    if (value.isString()) return value.toString();
    // Fifteen significant digits keep long whole numbers in plain form: 1234567890 stays
    // "1234567890". A number with 16 digits before the point would come out with an exponent.
    if (value.isDouble()) return QString::number(value.toDouble(), 'g', 15);
    // Booleans are written out as words too, so they do not count as empty.
    if (value.isBool()) return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

}  // namespace

const QList<PartyField>& partyFields() {
    // The names become the columns of the answer table, and partyFieldToOrgColumn uses them to
    // find values again, so a renamed field has to change in both places.
    static const QList<PartyField> fields = {
        {QStringLiteral("f_Name"), 255},
        {QStringLiteral("f_ShortName"), 255},
        {QStringLiteral("f_UrFullAddress"), 500},
        {QStringLiteral("postal_code"), 100},
        {QStringLiteral("country"), 100},
        {QStringLiteral("region"), 100},
        {QStringLiteral("city"), 100},
        {QStringLiteral("city_district"), 100},
        {QStringLiteral("street"), 100},
        {QStringLiteral("house"), 50},
        {QStringLiteral("block"), 50},
        {QStringLiteral("flat"), 50},
        {QStringLiteral("area"), 50},
        {QStringLiteral("f_Post"), 100},
        {QStringLiteral("f_FirstName"), 100},
        {QStringLiteral("f_SecondName"), 100},
        {QStringLiteral("f_patronymic"), 100},
        {QStringLiteral("f_INN"), 50},
        {QStringLiteral("f_KPP"), 50},
        {QStringLiteral("f_OGNR"), 50},
        {QStringLiteral("f_OKPO"), 50},
        {QStringLiteral("f_OKSF"), 50},
        {QStringLiteral("f_OKATO"), 50},
        {QStringLiteral("f_Phone"), 100},
    };
    return fields;
}

QByteArray partyRequestBody(const QString& inn) {
    // The compact form has no indentation or line breaks: for 1234567890 the body is
    // {"query":"1234567890"}.
    return QJsonDocument(QJsonObject{{QStringLiteral("query"), inn}}).toJson(QJsonDocument::Compact);
}

PartyAnswer parsePartyAnswer(const QByteArray& body) {
    PartyAnswer answer;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    // A new PartyAnswer starts as NotJson, so broken JSON and a top-level array can return it
    // unchanged.
    if (error.error != QJsonParseError::NoError || !document.isObject()) return answer;
    const QJsonObject root = document.object();
    if (!root.contains(QStringLiteral("suggestions"))) {
        answer.kind = PartyAnswerKind::NoSuggestions;
        return answer;
    }
    // toArray() gives an empty array for null or any other type, so such a value of suggestions
    // ends as NoParties, not as NoSuggestions.
    const QJsonArray suggestions = root.value(QStringLiteral("suggestions")).toArray();
    if (suggestions.isEmpty()) {
        answer.kind = PartyAnswerKind::NoParties;
        return answer;
    }

    QStringList names;
    for (const PartyField& field : partyFields()) names << field.name;
    // One set of columns is shared by the table and all its rows.
    auto columns = std::make_shared<db::Columns>(names);
    std::vector<db::Row> rows;
    for (const QJsonValue& item : suggestions) {
        const QJsonObject element = item.toObject();
        // An element that is not an object, or has no data object, gives no row. If all elements
        // are skipped, the kind is still Parties but the table is empty, so check for rows before
        // taking the first one.
        if (!element.value(QStringLiteral("data")).isObject()) continue;
        std::vector<db::Value> values;
        for (qsizetype i = 0; i < partyFields().size(); ++i)
            values.emplace_back(textAt(element, fieldPaths()[i].second));
        rows.emplace_back(columns, std::move(values));
    }
    answer.kind = PartyAnswerKind::Parties;
    answer.parties = db::Rows(columns, std::move(rows));
    return answer;
}

const QList<QPair<QString, QString>>& partyFieldToOrgColumn() {
    // A list of pairs lets one field fill several columns: f_FirstName goes into both FIO_RUK_FULL
    // and FIO_RUK_ROD. Its order is also the order of the values in partyValuesForCard.
    static const QList<QPair<QString, QString>> map = {
        {QStringLiteral("f_Name"), QStringLiteral("FULL_NAME")},
        {QStringLiteral("f_ShortName"), QStringLiteral("SMALL_NAME")},
        {QStringLiteral("f_UrFullAddress"), QStringLiteral("JUR_ADR")},
        {QStringLiteral("f_INN"), QStringLiteral("INN")},
        {QStringLiteral("f_KPP"), QStringLiteral("KPP")},
        {QStringLiteral("f_OGNR"), QStringLiteral("OGNR")},
        {QStringLiteral("f_OKATO"), QStringLiteral("OKATO")},
        {QStringLiteral("f_OKPO"), QStringLiteral("OKPO")},
        {QStringLiteral("f_OKSF"), QStringLiteral("OKFS")},
        {QStringLiteral("f_Phone"), QStringLiteral("TEL")},
        {QStringLiteral("f_Post"), QStringLiteral("DOLJN_RUK")},
        {QStringLiteral("f_FirstName"), QStringLiteral("FIO_RUK_FULL")},
        {QStringLiteral("f_FirstName"), QStringLiteral("FIO_RUK_ROD")},
    };
    return map;
}

CardValue fitToOrgColumn(const QString& column, const QString& value) {
    const OrgColumn* c = orgCardColumn(column);
    const int size = c ? c->size : 0;
    // A column that is not found, or has no positive size, leaves the value whole. Lengths are
    // counted in QString's UTF-16 units: with a size of 150, a value of 150 passes unchanged,
    // while one of 180 keeps its first 150 and the message gives both numbers.
    if (size <= 0 || value.size() <= size) return {column, value, {}};
    return {column, value.left(size),
            QStringLiteral("«%1»: %2 знаков, в базе данных помещается %3")
                .arg(orgColumnCaption(column))
                .arg(value.size())
                .arg(size)};
}

QList<CardValue> partyValuesForCard(const db::Row& row) {
    QList<CardValue> values;
    for (const auto& [field, column] : partyFieldToOrgColumn()) {
        const QString value = row[field].toString();
        // An empty value makes no entry, so a field the answer leaves out does not reach the card
        // as a blank.
        if (!value.isEmpty()) values.append(fitToOrgColumn(column, value));
    }
    return values;
}

// Expects just the non-empty `shortened` texts, one for each cut value; the empty text of a value
// kept whole would show as a blank line.
QString shortenedValuesMessage(const QStringList& shortened) {
    return QStringLiteral("Часть значений из DaData длиннее, чем помещается в базе данных, и сокращена:\n") +
           shortened.join(QLatin1Char('\n'));
}

}  // namespace vdm::orgs
