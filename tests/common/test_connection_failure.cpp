// The words a clerk reads when the database cannot be opened, for the
// failures a test machine cannot always produce (a server that checks
// logins), and the names refused before the client library is asked. The
// failures that can be produced are run through the module in
// tests/vacplan/test_vacplan_frame.cpp.

#include "common/frame/ConnectionFailure.h"

#include <gtest/gtest.h>

#include <ibase.h>

using namespace vdm;

TEST(ConnectionFailure, ServerFailuresAreNamedAndTheClientsTextFollows) {
    const QString clientText = QStringLiteral("Не удалось подключиться к базе данных «srv:/db/vdm.fdb».\nclient text");
    struct Case {
        const char* name;
        std::vector<long> codes;
        QString words;  // empty: the client's text stands alone
    };
    const Case cases[] = {
        {"wrong login",
         {isc_login},
         QStringLiteral("Сервер базы данных не принял имя пользователя или пароль. Проверьте параметры user_name и "
                        "password в файле options.ini.")},
        {"no server",
         {isc_network_error, isc_net_connect_err},
         QStringLiteral("Нет связи с сервером базы данных. Проверьте, что сервер Firebird запущен и доступен по сети. "
                        "Проверьте путь к базе данных (параметр bdpath в файле options.ini).")},
        {"file on the server", {isc_io_error, isc_io_open_err}, {}},
        {"anything else", {isc_sys_request}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const db::DbError error(db::ErrorKind::Connection, clientText, c.codes);
        const QString expected = c.words.isEmpty() ? clientText : c.words + QStringLiteral("\n\n") + clientText;
        EXPECT_EQ(explainConnectionFailure(QStringLiteral("srv:/db/vdm.fdb"), error).toStdString(),
                  expected.toStdString());
    }
}

TEST(ConnectionFailure, NamesThatCannotWorkHereAreRefusedUpFront) {
    for (const char* name :
         {"", "   ", "C:\\VDMDemo\\ZELT.GDB", "c:/data/vdm.gdb", "D:", "\\\\server\\share\\vdm.fdb"}) {
        SCOPED_TRACE(name);
        try {
            checkDatabaseName(QString::fromUtf8(name));
            ADD_FAILURE() << "not refused";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.kind(), db::ErrorKind::Connection);
            EXPECT_TRUE(e.message().contains(QStringLiteral("bdpath"))) << e.message().toStdString();
        }
    }
    for (const char* name : {"/var/lib/vdm/vdm.fdb", "data/demo.fdb", "localhost:/var/lib/vdm/vdm.fdb",
                             "db.example.org/3051:/srv/vdm.fdb", "inet://db/srv/vdm.fdb"}) {
        SCOPED_TRACE(name);
        EXPECT_NO_THROW(checkDatabaseName(QString::fromUtf8(name)));
    }
}
