#pragma once

#include "common/core/Error.h"
#include "common/core/Progress.h"

// "Импорт" of the rows workspace: the rows of a sheet that the import tool
// hands over as importExcel/data.xml, written into a schedule. A row whose
// ID names a row of that schedule updates it; any other row is added.

#include "common/db/Database.h"
#include "common/handover/Recordset.h"

#include <QString>

#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace vdm::vacplan {

// An import that cannot be done; message() names the row and the column or
// the cause and is shown to the user as it stands. Nothing has been written.
class ImportError : public Error {
public:
    using Error::Error;
};

// A column of data.xml and the schedule row column it feeds.
struct ImportColumn {
    enum class Kind { Key, Text, DayCount, Date };
    QString sheetName;  // "ФИО"
    QString rowColumn;  // FIO
    Kind kind;
    int maxLength = 0;  // Text: the most characters the database column holds
};

// The fifteen columns: ID, SHTAT_ID and AGENT_ID, then those shown in the
// import window, in its order.
const std::vector<ImportColumn>& importColumns();

// One sheet row in the form the database takes it.
struct ImportRow {
    int sheetRow = 0;  // its number on the sheet as the clerk sees it (the header's row + 1 for the first)
    int id = 0;        // the sheet's ID; 0 when empty
    // In this order: SHTAT_ID, AGENT_ID, DOLJN, OTDEL, FIO, COUNT_DAY, DAY_OSN,
    // DAY_DOP, PLAN_DATE, FAKT_DATE, PERENOS_DATE, DOP_DATE, PERENOS_DOC, COMMENT.
    db::Params values;
};

struct PreparedImport {
    std::vector<ImportRow> rows;  // the rows to write, in sheet order
    int skipped = 0;              // rows without SHTAT_ID or without AGENT_ID
};

// Reads every row of the sheet: a row whose SHTAT_ID or AGENT_ID is empty is
// skipped; empty day counts become 0, empty dates NULL, texts are taken as
// they stand. Throws ImportError when a column is missing (naming all that
// are) or for the first value the database cannot take, naming its row and
// column: a key or a day count that is no whole number, a date that is no
// date (dd.MM.yyyy or yyyy-MM-dd), a text too long for its column or with a
// character Windows-1251 lacks.
PreparedImport prepareImport(const handover::Recordset& sheet);

struct ImportCounts {
    int updated = 0;
    int inserted = 0;
    int skipped = 0;
    bool operator==(const ImportCounts&) const = default;
};

// What writeImport would do now, without writing anything.
ImportCounts countImport(db::Database& db, int scheduleId, const PreparedImport& import);

// Called as rows are written: `done` of `total`, first with 0. It may throw
// to cancel; nothing of the import is written then.
// Writes the rows into the schedule as one change: a row whose ID names a row
// the schedule had before the import updates that row, every other row is
// added (the sheet's ID itself is never written; the updates go first).
// When a statement fails, nothing of the import is written and ImportError
// names the row.
ImportCounts writeImport(db::Database& db, int scheduleId, const PreparedImport& import, const Progress& progress = {});

// The rows of the sheet as the import window shows them: the fifteen columns
// as text under their sheet names, a column the sheet lacks empty.
db::Rows importGridRows(const handover::Recordset& sheet);

}  // namespace vdm::vacplan
