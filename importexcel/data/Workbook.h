#pragma once

#include "common/core/Error.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <stdexcept>

// A workbook as the import tool reads it: its sheets in tab order, each a grid
// of cells from A1.
namespace vdm::importexcel {

// An empty cell is an invalid QVariant; otherwise a QString, a double, a bool
// or a QDateTime in UTC (a calendar date and time without a zone meaning).
using Cell = QVariant;

// The most rows and columns a sheet has (those of Excel), and the most cells
// a workbook may hold: every row counted from column A to its last value.
inline constexpr int kMaxSheetRows = 1048576;
inline constexpr int kMaxSheetColumns = 16384;
inline constexpr qint64 kMaxWorkbookCells = 10000000;

struct Sheet {
    QString name;
    QList<QList<Cell>> rows;  // row 0 is the sheet's first row; a row may be shorter than others
    QString damage;           // why the sheet could not be read (its part is missing); empty when it was
};

struct Workbook {
    QString path;
    QList<Sheet> sheets;  // in the workbook's tab order

    QStringList sheetNames() const;
    const Sheet* sheet(const QString& name) const;
};

// A workbook file's name as messages show it (without its folder).
QString bookFileName(const QString& path);

// Why a workbook or a sheet cannot be used; the message is for the user.
class WorkbookError : public Error {
public:
    enum class Kind { Unreadable, Protected, NotSpreadsheet, EmptySheet, MissingSheet, Cancelled, TooLarge };
    WorkbookError(Kind kind, const QString& message);
    // The failures every reader reports in the same words.
    static WorkbookError unreadable(const QString& path, const QString& detail);
    static WorkbookError passwordProtected(const QString& path);
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// Told while a workbook is read; returning false stops the reading
// (WorkbookError::Kind::Cancelled).
struct ReadProgress {
    int sheet = 0;  // index of the sheet being read
    int sheetCount = 0;
    QString sheetName;
    qint64 rows = 0;  // rows of that sheet read so far
};
using ProgressCallback = std::function<bool(const ReadProgress&)>;

// Reads every sheet of an .xlsx, .ods or .xls file (told apart by content,
// not by the extension). Throws WorkbookError.
Workbook readWorkbook(const QString& path, const ProgressCallback& progress = {});

}  // namespace vdm::importexcel
