#pragma once

#include "common/db/Rows.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace vdm::orgs {

// The DaData findById request for organisations and what is read from its
// answer.

// One field of the result table: its name and the length the result table
// was made for (values are kept whole all the same).
struct PartyField {
    QString name;
    int length;
};
// The 24 fields, f_Name ... f_Phone, in the result table's order.
const QList<PartyField>& partyFields();

// The request body {"query": inn}, built as JSON (the INN escaped).
QByteArray partyRequestBody(const QString& inn);

enum class PartyAnswerKind {
    Parties,        // one row per element of suggestions that has data
    NoParties,      // suggestions is empty
    NotJson,        // the answer is not a JSON object
    NoSuggestions,  // a JSON object without suggestions
};

struct PartyAnswer {
    PartyAnswerKind kind = PartyAnswerKind::NotJson;
    // Columns named after partyFields(), every value text ("" when the answer
    // leaves it out or gives null, an array or an object).
    db::Rows parties;
};

PartyAnswer parsePartyAnswer(const QByteArray& body);

// Which result field goes into which ORGS column of the card when a row is
// loaded (only values that are not empty are copied).
const QList<QPair<QString, QString>>& partyFieldToOrgColumn();

// A value for a text column of ORGS: whole where the column holds it; else cut
// to the column's size, and `shortened` says so for the message.
struct CardValue {
    QString column;
    QString text;
    QString shortened;  // "«Юридический адрес»: 180 знаков, в базе данных помещается 150"; empty when whole
};
CardValue fitToOrgColumn(const QString& column, const QString& value);

// The values of an accepted row that reach the card: the fields that are not
// empty, in the order of partyFieldToOrgColumn().
QList<CardValue> partyValuesForCard(const db::Row& row);

// The message naming the fields that were shortened.
QString shortenedValuesMessage(const QStringList& shortened);

}  // namespace vdm::orgs
