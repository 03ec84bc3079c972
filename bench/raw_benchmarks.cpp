// The raw limits of the embedded engine that the other figures compare with:
// 10,000 schedule rows inserted by one prepared statement in one transaction,
// and the same rows read back.

#include "bench/Bench.h"

#include "schema/SchemaScripts.h"
#include "common/db/DbError.h"

#include <QElapsedTimer>
#include <QFile>

namespace vdm::bench {
namespace {

constexpr int kRuns = 3;

}  // namespace

db::ConnectionSettings freshDatabase(Context& context, const QString& name) {
    db::ConnectionSettings settings;
    settings.database = context.scratchFile(name);
    QFile::remove(settings.database);
    schema::createDatabase(settings, false);
    return settings;
}

void insertScheduleRows(db::Database& database) {
    database.change([](db::WriteUnit& unit) {
        db::PreparedStatement insert = unit.prepare(QStringLiteral(
            "INSERT INTO OTP_GRAF_STR (DOCH_ID, SHTAT_ID, AGENT_ID, OTDEL, DOLJN, FIO) VALUES (?, ?, ?, ?, ?, ?)"));
        for (int i = 0; i < kScheduleRows; ++i) {
            insert.execute({1, 1000 + i % 500, 5000 + i, QStringLiteral("Отдел кадров"),
                            QStringLiteral("Специалист по кадрам"),
                            QStringLiteral("Сотрудникова Мария Ивановна %1").arg(i)});
        }
    });
}

Figure rawInsert(Context& context) {
    const double ms = bestOf(kRuns, [&] {
        db::Database database(freshDatabase(context, QStringLiteral("raw_insert.fdb")));
        QElapsedTimer timer;
        timer.start();
        insertScheduleRows(database);
        return timer.nsecsElapsed() / 1e6;
    });
    return Figure{ms};
}

Figure rawRead(Context& context) {
    db::Database database(freshDatabase(context, QStringLiteral("raw_read.fdb")));
    insertScheduleRows(database);
    const double ms = bestOf(kRuns, [&] {
        QElapsedTimer timer;
        timer.start();
        const db::Rows rows = database.query(QStringLiteral("SELECT * FROM OTP_GRAF_STR WHERE DOCH_ID=?"), {1});
        const double elapsed = timer.nsecsElapsed() / 1e6;
        if (rows.size() != kScheduleRows) throw db::DbError(db::ErrorKind::General, QStringLiteral("rows lost"));
        return elapsed;
    });
    return Figure{ms};
}

}  // namespace vdm::bench
