#pragma once

#include "common/db/Rows.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace vdm::orgs {

// The DaData findById request for organisations and what is read from its
// answer.

// One field of the result table: its name and maximum length.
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

}  // namespace vdm::orgs
