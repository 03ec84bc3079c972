#pragma once

#include "common/db/Rows.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace vdm::orgs {

// The company search of the DaData service: one findById request, waited for
// on the calling thread, and what the user is told about its outcome.

// The most of an answer that is read: a findById answer is a few kilobytes
// per organisation; anything larger is not an answer to the search.
constexpr qint64 kLargestAnswerBytes = 1024 * 1024;
// The most of a raw answer that is shown (a long line freezes a text field).
constexpr qsizetype kShownAnswerBytes = 4096;

struct DaDataService {
    QString url;     // the findById/party address (DadataURL of apidata.ini)
    QString apiKey;  // sent as "Token <key>" to `url` only; never written anywhere
    int timeoutMs = 10000;
    qint64 largestAnswerBytes = kLargestAnswerBytes;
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
    QString rawAnswer;           // the beginning of the answer when one came (at most kShownAnswerBytes)
    bool showRawAnswer = false;  // the answer helps the user (an unexpected one)
};

// Sends {"query": inn} with the headers Content-Type and Authorization and
// waits for the answer at most service.timeoutMs, reading at most
// service.largestAnswerBytes of it. A redirect is not followed (the key goes
// to the configured address only). The HTTP status is checked before the body
// is read: a refused key (401, 403), the request limit (429), a server error
// (5xx), a redirect, another refusal, no connection, a time-out, an answer too
// large, an answer that is not JSON or has no suggestions each give their own
// message.
PartySearch findParties(const DaDataService& service, const QString& inn);

}  // namespace vdm::orgs
