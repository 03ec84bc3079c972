/*
 * Sends one blocking request to the DaData service and turns whatever comes of it into a
 * PartySearch with a message for the user. findParties builds the body and hands it to postJson,
 * which reduces the network events to an HttpReply. A reply that is Answered with a 2xx status
 * goes on to parsePartyAnswer; any other status goes to refusal, and the remaining outcomes get
 * their message in findParties itself. No state is kept between calls: manager, event loop, timer
 * and reply live for one request.
 */
#include "orgs/data/DaDataClient.h"

#include "orgs/data/DaDataAnswer.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace vdm::orgs {
namespace {

// The outcome decides which fields mean something: Answered fills status, body and location,
// TooLarge fills body, NoConnection fills error, and TimedOut fills none of them.
struct HttpReply {
    enum class Outcome { Answered, TimedOut, NoConnection, TooLarge } outcome = Outcome::NoConnection;
    int status = 0;
    QByteArray body;      // TooLarge: its beginning
    QByteArray location;  // of a redirect
    QString error;
};

// Waits in a local event loop, so the call looks synchronous while timers and repaints of the
// calling thread still run. Code triggered by those events can therefore execute before this
// function returns.
HttpReply postJson(const DaDataService& service, const QByteArray& body) {
    QNetworkAccessManager manager;
    QNetworkRequest request{QUrl(service.url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader(QByteArrayLiteral("Authorization"), QByteArrayLiteral("Token ") + service.apiKey.toUtf8());
    // A redirect comes back as the answer: the key and the number never go
    // to another address.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    QNetworkReply* reply = manager.post(request, body);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    bool tooLarge = false;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Qt reports a total of -1 while the length is unknown; that passes the second test, and the
    // bytes received decide alone. With the default limit of 1048576, a declared length of 5000000
    // ends the wait at the first progress signal.
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64 total) {
        if (received <= service.largestAnswerBytes && total <= service.largestAnswerBytes) return;
        tooLarge = true;
        loop.quit();
    });
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    timer.start(service.timeoutMs);
    // A quit() issued before exec() has no effect, so a reply that is already finished must not
    // enter the loop. Excluding user input keeps clicks and keys queued, so the user cannot start
    // a second search from inside the first.
    if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);

    HttpReply result;
    // The size test comes first because an oversized reply may also have finished or met the time
    // limit. Its beginning has to be read before abort(), which closes the reply.
    if (tooLarge) {
        result.outcome = HttpReply::Outcome::TooLarge;
        result.body = reply->read(kShownAnswerBytes);
        reply->abort();
    } else if (timedOut && !reply->isFinished()) {
        // Reached only while the reply is still running; one that finished just as the timer fired
        // is still used as an answer.
        reply->abort();
        result.outcome = HttpReply::Outcome::TimedOut;
    } else {
        // A status code exists as soon as an HTTP response came, even for 401 or 500, which Qt
        // also reports as errors. Testing the code and not reply->error() lets refusal() word
        // those cases; without a code the request never got a response.
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid()) {
            result.outcome = HttpReply::Outcome::Answered;
            result.status = status.toInt();
            result.body = reply->read(service.largestAnswerBytes);
            result.location = reply->rawHeader(QByteArrayLiteral("Location"));
        } else {
            result.outcome = HttpReply::Outcome::NoConnection;
            result.error = reply->errorString();
        }
    }
    // The loop has returned, so no slot of the reply is still running and a plain delete is
    // enough.
    delete reply;
    return result;
}

// The beginning of an answer, as much as a text field shows without freezing.
QString shownAnswer(const QByteArray& body) {
    // The cut counts bytes, not characters, so it can split a Cyrillic letter, which takes two
    // bytes in UTF-8. A body of 10000 bytes gives its first 4096 and a note naming both numbers.
    if (body.size() <= kShownAnswerBytes) return QString::fromUtf8(body);
    return QString::fromUtf8(body.left(kShownAnswerBytes)) +
           QStringLiteral("\n… (показаны первые %1 байт ответа из %2)").arg(kShownAnswerBytes).arg(body.size());
}

// The outcome stays at its default, Failed.
PartySearch failed(const QString& message) {
    PartySearch search;
    search.message = message;
    return search;
}

QString keyHint() {
    return QStringLiteral(
        "Укажите действующий ключ в параметре \"DadataAPIKey\" файла apidata.ini в папке с программой.");
}

// Words an answer outside 2xx; the outcome stays Failed. The raw text is stored in each case but
// flagged for display only in the last branch, for a status such as 400 that has no explanation of
// its own.
PartySearch refusal(const HttpReply& reply) {
    PartySearch search;
    const int s = reply.status;
    if (s >= 300 && s <= 399) {
        search.message =
            QStringLiteral(
                "Сервис DaData перенаправил запрос на другой адрес (ответ %1%2). Запрос туда не "
                "отправлен: API-ключ передаётся только по адресу сервиса из настроек.")
                .arg(s)
                .arg(reply.location.isEmpty() ? QString() : QStringLiteral(", ") + QString::fromUtf8(reply.location));
    } else if (s == 401 || s == 403) {
        search.message = QStringLiteral("Сервис DaData отклонил API-ключ (ответ %1). ").arg(s) + keyHint();
    } else if (s == 429) {
        search.message = QStringLiteral(
            "Превышен лимит запросов к сервису DaData (ответ 429). "
            "Повторите попытку позже.");
    } else if (s >= 500) {
        search.message = QStringLiteral(
                             "Сервис DaData временно не работает: ошибка сервера (ответ %1). "
                             "Повторите попытку позже.")
                             .arg(s);
    } else {
        search.message = QStringLiteral("Сервис DaData не принял запрос (ответ %1).").arg(s);
        search.showRawAnswer = true;
    }
    search.rawAnswer = shownAnswer(reply.body);
    return search;
}

}  // namespace

PartySearch findParties(const DaDataService& service, const QString& inn) {
    if (service.apiKey.isEmpty()) return failed(QStringLiteral("Не задан API-ключ сервиса DaData. ") + keyHint());

    const HttpReply reply = postJson(service, partyRequestBody(inn));
    switch (reply.outcome) {
        case HttpReply::Outcome::TimedOut:
            // Dividing by 1000.0 keeps fractions: 10000 ms reads as 10, 2500 ms as 2.5.
            return failed(QStringLiteral("Сервис DaData не ответил за %1 с. Проверьте подключение к интернету "
                                         "и повторите попытку.")
                              .arg(service.timeoutMs / 1000.0));
        case HttpReply::Outcome::NoConnection:
            return failed(QStringLiteral("Нет связи с сервисом DaData (%1). Проверьте подключение к интернету "
                                         "и повторите попытку.")
                              .arg(reply.error));
        case HttpReply::Outcome::TooLarge: {
            PartySearch search = failed(QStringLiteral("Ответ сервиса DaData больше %1 КБ: это не ответ на поиск по "
                                                       "ИНН. Загрузка прервана; проверьте адрес сервиса (DadataURL в "
                                                       "apidata.ini).")
                                            .arg(service.largestAnswerBytes / 1024));
            // postJson has already cut this body to kShownAnswerBytes, so shownAnswer() would see
            // nothing to shorten and would leave out the note.
            search.rawAnswer = QString::fromUtf8(reply.body) + QStringLiteral("\n… (показано начало ответа)");
            search.showRawAnswer = true;
            return search;
        }
        case HttpReply::Outcome::Answered:
            break;
    }
    if (reply.status < 200 || reply.status > 299) return refusal(reply);

    // Starts as Failed, so the NotJson and NoSuggestions cases below set just a message and the
    // display flag.
    PartySearch search;
    search.rawAnswer = shownAnswer(reply.body);
    PartyAnswer answer = parsePartyAnswer(reply.body);
    switch (answer.kind) {
        case PartyAnswerKind::Parties:
            search.outcome = PartySearchOutcome::Found;
            search.parties = std::move(answer.parties);
            break;
        case PartyAnswerKind::NoParties:
            search.outcome = PartySearchOutcome::NotFound;
            search.message = QStringLiteral("Данные не найдены! Возможно введен не корректный ИНН!");
            break;
        case PartyAnswerKind::NotJson:
            search.message = QStringLiteral("Не удалось загрузить данные! Ответ сервиса не в формате JSON.");
            search.showRawAnswer = true;
            break;
        case PartyAnswerKind::NoSuggestions:
            search.message = QStringLiteral("Не удалось загрузить данные!");
            search.showRawAnswer = true;
            break;
    }
    return search;
}

}  // namespace vdm::orgs
