#pragma once

#include "common/db/Rows.h"

#include <QByteArray>
#include <QString>

namespace vdm::orgs {

// The company search of the DaData service: one findById request, waited for
// on the calling thread, and what the user is told about its outcome.

struct DaDataService {
    QString url;     // the findById/party address (DadataURL of apidata.ini)
    QString apiKey;  // sent as "Token <key>"; never written anywhere
    int timeoutMs = 10000;
};

enum class PartySearchOutcome {
    Found,     // parties holds one row per organisation
    NotFound,  // the service knows no organisation by this number
    Failed,    // nothing usable came back; message says why
};

struct PartySearch {
    PartySearchOutcome outcome = PartySearchOutcome::Failed;
    db::Rows parties;
    QString message;             // for NotFound and Failed
    QString rawAnswer;           // the answer's text when one came
    bool showRawAnswer = false;  // the answer helps the user (an unexpected one)
};

// Sends {"query": inn} with the headers Content-Type and Authorization and
// waits for the answer at most service.timeoutMs. The HTTP status is checked
// before the body is read: a refused key (401, 403), the request limit (429),
// a server error (5xx), another refusal, no connection, a time-out, an answer
// that is not JSON or has no suggestions each give their own message.
PartySearch findParties(const DaDataService& service, const QString& inn);

}  // namespace vdm::orgs
