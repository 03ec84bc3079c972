// vdm_peer DATABASE LOCK_TIMEOUT: the other user of the tests with several
// processes (DATABASE "host:/path" through a server, or a file opened with
// the embedded engine). It keeps one attachment (with its one read
// transaction) for its whole run, as the program does, and obeys commands
// read from standard input, one per line, fields separated by tabs; it
// answers each with one line:
//
//   read  SQL PARAM...   -> "ok VALUE" (first column of the first row, "" when none)
//   exec  SQL PARAM...   -> "ok ROWS" (one change)
//   hold  SQL PARAM...   -> "held ROWS": runs the statement in a change and keeps
//                            that change open until the next line, "commit" or
//                            "rollback" -> "ok"
//   add   COUNT TAG      -> "ok COUNT": COUNT schedule rows of schedule 1 with FIO
//                            "TAG I" (I = 1..COUNT), each in a change of its own
//
// The same work as the schedule module's, through its data functions:
//   addrows SCHEDULE AGENT SHTAT FIO COUNT -> "ok ID,ID,...": addEmployee COUNT times
//   rows    SCHEDULE     -> "ok ID,ID,..." the schedule's rows (loadScheduleRows), by ID
//   delete  ID,ID,...    -> "ok N": deleteScheduleRow for each
//   open    ID           -> "ok": the entry editor loads the row
//   save    ID FIELD VALUE -> "ok Saved", "ok Refused" or "ok Gone": saves what was
//                            opened with FIELD (comment, days) set to VALUE
//   edit    FIELD VALUE ID,ID,... -> "ok saved N changed M": open and save each
//   addall  SCHEDULE ORG STOP -> "Добавить всех сотрудников": "progress DONE TOTAL"
//                            lines, then "ok ADDED"; with STOP > 0 the peer
//                            stops at the first progress of at least STOP rows,
//                            in the middle of the change, and waits there for
//                            ever (to be killed)
//   quit
//
// A data-layer error is answered "error KIND MESSAGE" (the message on one
// line), and the peer goes on with the next command.

#include "tests/peer/PeerProtocol.h"
#include "tests/support/ServerDatabase.h"

#include "common/db/Database.h"
#include "common/db/DbError.h"
#include "vacplan/data/AddEmployees.h"
#include "vacplan/data/ScheduleRows.h"
#include "vacplan/data/VacationEntry.h"

#include <QCoreApplication>
#include <QHash>
#include <QStringList>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

using namespace vdm::db;
using namespace vdm::vacplan;
namespace data = vdm::data;
using vdm::test::idsOf;
using vdm::test::joinedIds;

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

QString sortedIds(QList<int> ids) {
    std::sort(ids.begin(), ids.end());
    return joinedIds(ids);
}

// What the entry editors of this peer loaded, by row.
QHash<int, VacationEntry> openedEntries;

void openEntry(Database& db, int rowId) {
    const std::optional<Row> row = loadScheduleRow(db, rowId);
    if (!row) throw DbError(ErrorKind::General, QStringLiteral("row %1 is gone").arg(rowId));
    openedEntries.insert(rowId, vacationEntryFromRow(*row));
}

data::SaveStatus saveEntry(Database& db, int rowId, const QString& field, const QString& value) {
    const VacationEntry loaded = openedEntries.value(rowId);
    VacationEntry edited = loaded;
    if (field == QStringLiteral("comment"))
        edited.comment = value;
    else if (field == QStringLiteral("days"))
        edited.days = value.toInt();
    else
        throw DbError(ErrorKind::General, QStringLiteral("unknown field ") + field);
    return saveVacationEntry(db, rowId, loaded, edited).status;
}

QString outcomeName(data::SaveStatus status) {
    switch (status) {
        case data::SaveStatus::Saved:
            return QStringLiteral("Saved");
        case data::SaveStatus::Refused:
            return QStringLiteral("Refused");
        case data::SaveStatus::Gone:
            return QStringLiteral("Gone");
    }
    return {};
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
    } else if (verb == QStringLiteral("addrows")) {
        QList<int> ids;
        for (int i = fields.value(5).toInt(); i > 0; --i)
            ids << addEmployee(db, fields.value(1).toInt(), fields.value(2).toInt(), fields.value(3).toInt(),
                               fields.value(4));
        answer(QStringLiteral("ok ") + sortedIds(ids));
    } else if (verb == QStringLiteral("rows")) {
        QList<int> ids;
        for (const Row& row : loadScheduleRows(db, fields.value(1).toInt())) ids << row[u"ID"].toInt();
        answer(QStringLiteral("ok ") + sortedIds(ids));
    } else if (verb == QStringLiteral("delete")) {
        const QList<int> ids = idsOf(fields.value(1));
        for (int id : ids) deleteScheduleRow(db, id);
        answer(QStringLiteral("ok %1").arg(ids.size()));
    } else if (verb == QStringLiteral("open")) {
        openEntry(db, fields.value(1).toInt());
        answer(QStringLiteral("ok"));
    } else if (verb == QStringLiteral("save")) {
        answer(QStringLiteral("ok ") +
               outcomeName(saveEntry(db, fields.value(1).toInt(), fields.value(2), fields.value(3))));
    } else if (verb == QStringLiteral("edit")) {
        int saved = 0;
        int changed = 0;
        for (int id : idsOf(fields.value(3))) {
            openEntry(db, id);
            (saveEntry(db, id, fields.value(1), fields.value(2)) == data::SaveStatus::Saved ? saved : changed)++;
        }
        answer(QStringLiteral("ok saved %1 changed %2").arg(saved).arg(changed));
    } else if (verb == QStringLiteral("addall")) {
        const int stopAt = fields.value(3).toInt();
        const int added =
            addAllEmployees(db, fields.value(1).toInt(), fields.value(2).toInt(), [&](qint64 done, qint64 total) {
                answer(QStringLiteral("progress %1 %2").arg(done).arg(total));
                if (stopAt > 0 && done >= stopAt) {
                    QString never;
                    while (readLine(never)) {}
                    std::_Exit(3);  // stdin closed: ended without a word, like a kill
                }
                return true;
            });
        answer(QStringLiteral("ok %1").arg(added));
    } else {
        answer(QStringLiteral("error General unknown command ") + verb);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: vdm_peer DATABASE LOCK_TIMEOUT\n");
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
        vdm::db::shutdownEngine();
        return 1;
    }
    vdm::db::shutdownEngine();
    return 0;
}
