// The DaData company search: the request as sent, the answer as read, and
// every way a search can fail, against a stand-in service on 127.0.0.1.

#include "tests/orgs/LocalHttpServer.h"

#include "orgs/data/DaDataAnswer.h"
#include "orgs/data/DaDataClient.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>

using namespace vdm;
using namespace vdm::orgs;

namespace {

// Used both to build the service address and to check the path the server received.
const QString kPath = QStringLiteral("/suggestions/api/4_1/rs/findById/party");

// Two branches of one company: the head office with a manager and a branch
// without one, whose okpo is empty and whose phones are an array.
const QByteArray kTwoParties = R"({"suggestions": [
  {"value": "ПАО СБЕРБАНК", "data": {
     "inn": "7707083893", "kpp": "773601001", "ogrn": "1027700132195", "okpo": "00032537",
     "okato": "45293554000", "okfs": 41, "phones": null,
     "name": {"full_with_opf": "ПУБЛИЧНОЕ АКЦИОНЕРНОЕ ОБЩЕСТВО \"СБЕРБАНК РОССИИ\"", "short_with_opf": "ПАО СБЕРБАНК"},
     "management": {"name": "Греф Герман Оскарович", "post": "ПРЕЗИДЕНТ, ПРЕДСЕДАТЕЛЬ ПРАВЛЕНИЯ"},
     "address": {"unrestricted_value": "117312, г Москва, ул Вавилова, д 19",
                 "data": {"postal_code": "117312", "country": "Россия", "city": "Москва", "street": "Вавилова",
                          "house": "19", "block": null}}}},
  {"value": "no data here"},
  {"value": "ФИЛИАЛ", "data": {
     "inn": "7707083893", "kpp": "784243001", "okpo": "", "phones": ["+7 812 000-00-00"],
     "name": {"full_with_opf": "СЕВЕРО-ЗАПАДНЫЙ БАНК ПАО СБЕРБАНК", "short_with_opf": null},
     "management": null}}
]})";

// A null value and an empty text both compare equal to QString(), so the checks for empty fields
// below accept either one.
QString field(const db::Row& row, const char* name) { return row[QString::fromLatin1(name)].toString(); }

}  // namespace

// The nested JSON objects of a suggestion become one flat row. The head office shows which JSON
// value lands in which column, the branch shows what happens to values that are null, empty,
// missing or of an unexpected type.
TEST(DaDataAnswer, RowsFieldsAndEmptyValues) {
    const PartyAnswer answer = parsePartyAnswer(kTwoParties);
    ASSERT_EQ(answer.kind, PartyAnswerKind::Parties);
    // ASSERT rather than EXPECT, because the rows are indexed below.
    ASSERT_EQ(answer.parties.size(), 2);  // the element without data adds no row
    ASSERT_EQ(answer.parties.columnNames().size(), 24);
    const db::Row& head = answer.parties[0];
    EXPECT_EQ(field(head, "f_Name"), QStringLiteral("ПУБЛИЧНОЕ АКЦИОНЕРНОЕ ОБЩЕСТВО \"СБЕРБАНК РОССИИ\""));
    EXPECT_EQ(field(head, "f_ShortName"), QStringLiteral("ПАО СБЕРБАНК"));
    EXPECT_EQ(field(head, "f_UrFullAddress"), QStringLiteral("117312, г Москва, ул Вавилова, д 19"));
    EXPECT_EQ(field(head, "postal_code"), QStringLiteral("117312"));
    EXPECT_EQ(field(head, "street"), QStringLiteral("Вавилова"));
    // The key is there with a JSON null, which reads as empty, not as the text "null".
    EXPECT_EQ(field(head, "block"), QString());
    EXPECT_EQ(field(head, "f_Post"), QStringLiteral("ПРЕЗИДЕНТ, ПРЕДСЕДАТЕЛЬ ПРАВЛЕНИЯ"));
    EXPECT_EQ(field(head, "f_FirstName"), QStringLiteral("Греф Герман Оскарович"));
    // The manager's full name goes into f_FirstName as one piece; it is not split over the name
    // columns.
    EXPECT_EQ(field(head, "f_SecondName"), QString());
    EXPECT_EQ(field(head, "f_INN"), QStringLiteral("7707083893"));
    EXPECT_EQ(field(head, "f_KPP"), QStringLiteral("773601001"));
    EXPECT_EQ(field(head, "f_OGNR"), QStringLiteral("1027700132195"));
    // Codes stay text: read as a number, 00032537 would lose its leading zeros.
    EXPECT_EQ(field(head, "f_OKPO"), QStringLiteral("00032537"));
    EXPECT_EQ(field(head, "f_OKSF"), QStringLiteral("41"));  // a number in its decimal text
    EXPECT_EQ(field(head, "f_OKATO"), QStringLiteral("45293554000"));

    const db::Row& branch = answer.parties[1];
    EXPECT_EQ(field(branch, "f_KPP"), QStringLiteral("784243001"));
    EXPECT_EQ(field(branch, "f_ShortName"), QString());  // null
    EXPECT_EQ(field(branch, "f_OKPO"), QString());       // empty
    EXPECT_EQ(field(branch, "f_Phone"), QString());      // an array
    EXPECT_EQ(field(branch, "f_Post"), QString());       // management null
    EXPECT_EQ(field(branch, "f_FirstName"), QString());
    EXPECT_EQ(field(branch, "f_UrFullAddress"), QString());  // no address
}

// Tells apart the ways an answer can carry no parties: an empty list, a JSON object without the
// list, and a body that is not a JSON object.
TEST(DaDataAnswer, KindsOfAnswer) {
    struct Case {
        const char* body;
        PartyAnswerKind kind;
    };
    // The array case is well-formed JSON, yet it counts as NotJson because its root is not an
    // object. The empty body ends up in the same kind.
    for (const Case& c :
         {Case{R"({"suggestions": []})", PartyAnswerKind::NoParties},
          Case{R"({"family": "CLIENT_ERROR", "reason": "Bad Request"})", PartyAnswerKind::NoSuggestions},
          Case{"<html>Bad gateway</html>", PartyAnswerKind::NotJson},
          Case{R"([{"suggestions": []}])", PartyAnswerKind::NotJson}, Case{"", PartyAnswerKind::NotJson}}) {
        SCOPED_TRACE(c.body);
        const PartyAnswer answer = parsePartyAnswer(c.body);
        EXPECT_EQ(answer.kind, c.kind);
        EXPECT_TRUE(answer.parties.empty());
    }
}

// Values are taken whole; where an ORGS column cannot hold one, it is cut to
// the column and the message names the field.
TEST(DaDataAnswer, LongValuesAreKeptWholeWhereTheColumnHoldsThem) {
    // The lengths are chosen around the card's columns: 336 characters fit FULL_NAME, while 120
    // and 180 exceed the 50 of DOLJN_RUK and the 150 of JUR_ADR.
    const QString longName(336, QChar(u'Я'));
    const QString longPost(120, QChar(u'П'));
    const QString longAddress(180, QChar(u'А'));
    const QByteArray body =
        QJsonDocument(
            QJsonObject{
                {QStringLiteral("suggestions"),
                 QJsonArray{QJsonObject{
                     {QStringLiteral("data"),
                      QJsonObject{{QStringLiteral("ogrn"), QStringLiteral("1027700132195")},
                                  {QStringLiteral("name"), QJsonObject{{QStringLiteral("full_with_opf"), longName}}},
                                  {QStringLiteral("management"), QJsonObject{{QStringLiteral("post"), longPost}}},
                                  {QStringLiteral("address"),
                                   QJsonObject{{QStringLiteral("unrestricted_value"), longAddress}}}}}}}}})
            .toJson();
    const PartyAnswer answer = parsePartyAnswer(body);
    ASSERT_EQ(answer.parties.size(), 1);
    // Parsing does not cut anything; the shortening is looked for after partyValuesForCard, which
    // knows the card's columns.
    EXPECT_EQ(field(answer.parties[0], "f_Name"), longName);

    // Keyed by column, so the test does not depend on the order in which the values are returned.
    QHash<QString, CardValue> values;
    for (const CardValue& v : partyValuesForCard(answer.parties[0])) values.insert(v.column, v);
    struct Case {
        const char* column;
        int length;      // what reaches the card
        bool shortened;  // and is named in the message
    };
    for (const Case& c : {Case{"FULL_NAME", 336, false}, Case{"OGNR", 13, false}, Case{"DOLJN_RUK", 50, true},
                          Case{"JUR_ADR", 150, true}}) {
        SCOPED_TRACE(c.column);
        // A column that was not returned gives a default CardValue, whose empty text then fails
        // the length check.
        const CardValue v = values.value(QString::fromLatin1(c.column));
        EXPECT_EQ(v.text.size(), c.length);
        // shortened holds the message text itself, and an empty one means the value went in whole.
        EXPECT_EQ(!v.shortened.isEmpty(), c.shortened) << v.shortened.toStdString();
    }
    // The message gives the original length and the limit, 120 and 50, not the number of
    // characters lost.
    EXPECT_EQ(values.value(QStringLiteral("DOLJN_RUK")).shortened,
              QStringLiteral("«Должность руководителя»: 120 знаков, в базе данных помещается 50"));
}

TEST(DaDataAnswer, RequestBodyIsJsonWithTheNumberEscaped) {
    // The quote and the backslash would break a body glued together from strings. The space inside
    // the number must arrive as typed too.
    const QString typed = QStringLiteral("77\"07\\08 3893");
    const QJsonDocument sent = QJsonDocument::fromJson(partyRequestBody(typed));
    ASSERT_TRUE(sent.isObject());
    EXPECT_EQ(sent.object().value(QStringLiteral("query")).toString(), typed);
    // Nothing but the query is sent, so an added request field has to be entered here as well.
    EXPECT_EQ(sent.object().size(), 1);
}

// Googletest builds a new fixture for each test, so a test starts with its own server and an empty
// requests list. Within one test the server is shared by all searches.
class DaDataSearch : public ::testing::Test {
protected:
    // The long time limit keeps a slow machine from turning an ordinary search into a time-out;
    // the test of the time-out shortens it in its own copy.
    DaDataService service() const { return {server.url(kPath), QStringLiteral("secret-key-123"), 10000}; }
    test::LocalHttpServer server;
};

TEST_F(DaDataSearch, SendsOneFindByIdRequestAndReadsTheParties) {
    // Set before the search, because findParties returns only once the search has ended and the
    // server replies while it waits.
    server.answer(200, kTwoParties);
    const PartySearch search = findParties(service(), QStringLiteral("7707083893"));
    ASSERT_EQ(search.outcome, PartySearchOutcome::Found);
    EXPECT_EQ(search.parties.size(), 2);
    // One search makes one request; the ASSERT also guards the index below.
    ASSERT_EQ(server.requests.size(), 1);
    const test::LocalHttpServer::Request& r = server.requests[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, kPath.toUtf8());
    // The server stores header names in lower case, so the lookup has to use lower case whatever
    // the client wrote.
    EXPECT_EQ(r.headers.value("content-type"), "application/json");
    EXPECT_EQ(r.headers.value("authorization"), "Token secret-key-123");
    EXPECT_EQ(QJsonDocument::fromJson(r.body).object().value(QStringLiteral("query")).toString(),
              QStringLiteral("7707083893"));
}

// Runs a table of replies through the same server and checks what the user would be told. The
// status code and the body both matter: the same empty list means "not found" with 200 and a
// server error with 500.
TEST_F(DaDataSearch, EveryFailureHasItsOwnMessage) {
    struct Case {
        const char* name;
        int status;
        QByteArray body;
        PartySearchOutcome outcome;
        // A fragment of the message, so the wording around it can change without touching the
        // table.
        QString messageHas;
        // Whether the raw answer is offered for display. In this table that holds for 400 and for
        // a 200 whose body cannot be used, and not for a rejected key, the limit or a server
        // error.
        bool showsAnswer;
    };
    const QList<Case> cases = {
        {"not found", 200, R"({"suggestions": []})", PartySearchOutcome::NotFound,
         QStringLiteral("Данные не найдены! Возможно введен не корректный ИНН!"), false},
        {"wrong key", 401, R"({"family":"CLIENT_ERROR"})", PartySearchOutcome::Failed,
         QStringLiteral("отклонил API-ключ (ответ 401)"), false},
        {"forbidden", 403, "", PartySearchOutcome::Failed, QStringLiteral("отклонил API-ключ (ответ 403)"), false},
        {"limit", 429, "", PartySearchOutcome::Failed, QStringLiteral("Превышен лимит запросов"), false},
        {"server error", 500, R"({"suggestions": []})", PartySearchOutcome::Failed,
         QStringLiteral("ошибка сервера (ответ 500)"), false},
        {"bad gateway", 502, "<html/>", PartySearchOutcome::Failed, QStringLiteral("ошибка сервера (ответ 502)"),
         false},
        {"bad request", 400, R"({"reason":"bad"})", PartySearchOutcome::Failed,
         QStringLiteral("не принял запрос (ответ 400)"), true},
        {"not json", 200, "<html>maintenance</html>", PartySearchOutcome::Failed,
         QStringLiteral("Не удалось загрузить данные! Ответ сервиса не в формате JSON."), true},
        {"no suggestions", 200, R"({"data": 1})", PartySearchOutcome::Failed,
         QStringLiteral("Не удалось загрузить данные!"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the reply of the previous case, so the cases do not depend on each other.
        server.answer(c.status, c.body);
        // The number has no effect on the result, since the server replies the same to any query.
        const PartySearch search = findParties(service(), QStringLiteral("1"));
        EXPECT_EQ(search.outcome, c.outcome);
        EXPECT_TRUE(search.message.contains(c.messageHas)) << search.message.toStdString();
        // The message is shown to the user, so the key must not turn up in it, whatever the
        // failure.
        EXPECT_FALSE(search.message.contains(QStringLiteral("secret-key-123")));
        EXPECT_EQ(search.showRawAnswer, c.showsAnswer);
        // No case here ends with Found, so no rows may come back with any of them.
        EXPECT_TRUE(search.parties.empty());
    }
}

// Three failures in which no HTTP answer arrives: the server stays silent, nobody listens on the
// port, and the key is empty so that the search stops before sending.
TEST_F(DaDataSearch, TimeOutNoConnectionAndNoKey) {
    // With no status the server records the request but writes nothing and leaves the connection
    // open, so the client's own time limit has to end the search.
    server.answer(std::nullopt);
    DaDataService quick = service();
    // 300 ms appears in the message as 0.3 seconds, which also proves that the limit of this
    // service value was used and not the usual 10000.
    quick.timeoutMs = 300;
    const PartySearch late = findParties(quick, QStringLiteral("1"));
    EXPECT_EQ(late.outcome, PartySearchOutcome::Failed);
    EXPECT_TRUE(late.message.contains(QStringLiteral("не ответил за 0.3 с"))) << late.message.toStdString();

    // Listening for a moment and closing again yields a port number that was free just now, so a
    // connection to it is refused at once instead of running into the time limit.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    DaDataService nobody = service();
    nobody.url = QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(kPath);
    const PartySearch unreachable = findParties(nobody, QStringLiteral("1"));
    EXPECT_EQ(unreachable.outcome, PartySearchOutcome::Failed);
    EXPECT_TRUE(unreachable.message.startsWith(QStringLiteral("Нет связи с сервисом DaData")))
        << unreachable.message.toStdString();

    // The timed-out search above did reach this server and was recorded, so the count is compared
    // with its earlier value and not with 0.
    const int before = static_cast<int>(server.requests.size());
    DaDataService keyless = service();
    keyless.apiKey.clear();
    const PartySearch noKey = findParties(keyless, QStringLiteral("1"));
    EXPECT_EQ(noKey.outcome, PartySearchOutcome::Failed);
    // The user has to learn from the message which setting to fill in, so its name is part of what
    // is checked.
    EXPECT_TRUE(noKey.message.contains(QStringLiteral("DadataAPIKey")));
    EXPECT_EQ(server.requests.size(), before);  // nothing was sent
}

// Answers of every kind end: a large one is cut off at the stated size, what
// is kept for display is a few kilobytes, and a redirect is never followed,
// so the key and the number go nowhere else.
TEST_F(DaDataSearch, AnyAnswerEndsBoundedAndNothingGoesElsewhere) {
    // The target of the redirects. Any request recorded here means that the client followed one.
    test::LocalHttpServer elsewhere;
    // It holds a good answer, so a followed redirect would also show up as Found with two parties.
    elsewhere.answer(200, kTwoParties);
    const QByteArray there = "Location: " + elsewhere.url(kPath).toUtf8();
    // Valid JSON with an empty list: without the size limit it would read as "not found", so a
    // failure here can come only from the size.
    const QByteArray oneLine = "{\"suggestions\": [], \"pad\": \"" + QByteArray(3 * 1024 * 1024, 'x') + "\"}";
    QByteArray manyLines = "{\"suggestions\": [], \"pad\": [";
    // In UTF-8 a line takes 16 bytes: 12 for the six letters, two quotes, a comma and the line
    // feed. 200000 of them make 3200000 bytes, about three times the limit of 1024 KB.
    for (int i = 0; i < 200000; ++i) manyLines += "\"строка\",\n";
    // The 0 follows the last comma, which keeps the array valid JSON.
    manyLines += "0]}";
    const QByteArray smallJson = R"({"suggestions": []})";
    struct Case {
        const char* name;
        int status;
        QByteArray body;
        QByteArray headers;
        PartySearchOutcome outcome;
        QString messageHas;
    };
    // The 900 KB case, 921600 bytes of padding, stays below the limit of 1048576 and must still be
    // read to its end. The oversized page with status 500 reports the size and not the server
    // error. The redirects carry a usable body, so it is the status that must make them fail.
    const QList<Case> cases = {
        {"3 MB on one line", 200, oneLine, {}, PartySearchOutcome::Failed, QStringLiteral("больше 1024 КБ")},
        {"3 MB in lines", 200, manyLines, {}, PartySearchOutcome::Failed, QStringLiteral("больше 1024 КБ")},
        {"3 MB not json",
         200,
         QByteArray(3 * 1024 * 1024, '<'),
         {},
         PartySearchOutcome::Failed,
         QStringLiteral("больше 1024 КБ")},
        {"3 MB error page",
         500,
         QByteArray(3 * 1024 * 1024, 'e'),
         {},
         PartySearchOutcome::Failed,
         QStringLiteral("больше 1024 КБ")},
        {"900 KB json",
         200,
         "{\"suggestions\": [], \"pad\": \"" + QByteArray(900 * 1024, 'x') + "\"}",
         {},
         PartySearchOutcome::NotFound,
         QStringLiteral("Данные не найдены!")},
        {"302 elsewhere", 302, smallJson, there, PartySearchOutcome::Failed, QStringLiteral("перенаправил")},
        {"307 elsewhere", 307, smallJson, there, PartySearchOutcome::Failed, QStringLiteral("перенаправил")},
        {"301 elsewhere", 301, {}, there, PartySearchOutcome::Failed, QStringLiteral("(ответ 301, http://127.0.0.1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.answer(c.status, c.body, c.headers);
        const PartySearch search = findParties(service(), QStringLiteral("7707083893"));
        EXPECT_EQ(search.outcome, c.outcome);
        EXPECT_TRUE(search.message.contains(c.messageHas)) << search.message.toStdString();
        // Measured in UTF-8 bytes, not characters, with 200 bytes of slack over the display limit.
        EXPECT_LE(search.rawAnswer.toUtf8().size(), kShownAnswerBytes + 200);
        EXPECT_TRUE(search.parties.empty());
        // Checked after each case, so a followed redirect is reported under the name of the case
        // that caused it.
        EXPECT_TRUE(elsewhere.requests.isEmpty());
    }
}
