// vdm_server_peer DATABASE LOCK_TIMEOUT: the second user of the server tests.
// It keeps one attachment (with its one read transaction) for its whole run,
// as the program does, and obeys commands read from standard input, one per
// line, fields separated by tabs; it answers each with one line:
//
//   read  SQL PARAM...   -> "ok VALUE" (first column of the first row, "" when none)
//   exec  SQL PARAM...   -> "ok ROWS" (one change)
//   hold  SQL PARAM...   -> "held ROWS": runs the statement in a change and keeps
//                            that change open until the next line, "commit" or
//                            "rollback" -> "ok"
//   add   COUNT TAG      -> "ok COUNT": COUNT schedule rows of schedule 1 with FIO
//                            "TAG I" (I = 1..COUNT), each in a change of its own
//   quit
//
// A data-layer error is answered "error KIND MESSAGE" (the message on one
// line), and the peer goes on with the next command.

#include "tests/support/ServerDatabase.h"

#include "common/db/Database.h"
#include "common/db/DbError.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <iostream>
#include <string>

using namespace vdm::db;

namespace {

QString kindName(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::General:
            return QStringLiteral("General");
        case ErrorKind::Connection:
            return QStringLiteral("Connection");
        case ErrorKind::LockConflict:
            return QStringLiteral("LockConflict");
        case ErrorKind::Encoding:
            return QStringLiteral("Encoding");
    }
    return QStringLiteral("?");
}

void answer(const QString& line) { std::cout << line.toStdString() << std::endl; }

bool readLine(QString& line) {
    std::string raw;
    if (!std::getline(std::cin, raw)) return false;
    line = QString::fromStdString(raw);
    return true;
}

Params paramsOf(const QStringList& fields) {
    Params params;
    for (qsizetype i = 2; i < fields.size(); ++i) params.push_back(fields[i]);
    return params;
}

void obey(Database& db, const QStringList& fields) {
    const QString& verb = fields.value(0);
    if (verb == QStringLiteral("read")) {
        const Rows rows = db.query(fields.value(1), paramsOf(fields));
        answer(QStringLiteral("ok ") + (rows.empty() ? QString() : rows.first().at(0).toString()));
    } else if (verb == QStringLiteral("exec")) {
        answer(QStringLiteral("ok %1").arg(db.execute(fields.value(1), paramsOf(fields))));
    } else if (verb == QStringLiteral("hold")) {
        struct RolledBack {};
        try {
            db.change([&](WriteUnit& unit) {
                answer(QStringLiteral("held %1").arg(unit.execute(fields.value(1), paramsOf(fields))));
                QString next;
                if (!readLine(next) || next != QStringLiteral("commit")) throw RolledBack{};
            });
        } catch (const RolledBack&) {}
        answer(QStringLiteral("ok"));
    } else if (verb == QStringLiteral("add")) {
        const int count = fields.value(1).toInt();
        for (int i = 1; i <= count; ++i) {
            db.execute(QStringLiteral("INSERT INTO OTP_GRAF_STR (DOCH_ID, FIO) VALUES (1, ?)"),
                       {fields.value(2) + QLatin1Char(' ') + QString::number(i)});
        }
        answer(QStringLiteral("ok %1").arg(count));
    } else {
        answer(QStringLiteral("error General unknown command ") + verb);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: vdm_server_peer DATABASE LOCK_TIMEOUT\n");
        return 2;
    }
    ConnectionSettings settings;
    settings.database = args[1];
    const vdm::test::ServerLocation server = vdm::test::ServerLocation::fromEnvironment();
    settings.userName = server.userName;
    settings.password = server.password;
    settings.lockTimeoutSeconds = args[2].toInt();
    try {
        Database db(settings);
        answer(QStringLiteral("ready"));
        QString line;
        while (readLine(line) && line != QStringLiteral("quit")) {
            try {
                obey(db, line.split(QLatin1Char('\t')));
            } catch (const DbError& e) {
                answer(QStringLiteral("error %1 %2").arg(kindName(e.kind()), e.message().simplified()));
            }
        }
    } catch (const DbError& e) {
        answer(QStringLiteral("error %1 %2").arg(kindName(e.kind()), e.message().simplified()));
        return 1;
    }
    return 0;
}
