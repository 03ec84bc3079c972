/*
 * Collects cells in memory and turns them into an .xls file. Setting a cell checks its position
 * and appends it to the sheet's list, with text going into a string table shared by all sheets of
 * the workbook. Replaced and emptied cells stay in that list until the sheet is read through its
 * ordered cells or its row and column counts, which sort and prune it. Saving encodes the sheets
 * and strings into one stream, wraps it in a compound file and writes that through a temporary
 * file.
 */
#include "common/xls/XlsWriter.h"

#include "common/files/WriteAll.h"
#include "common/text/DateFormat.h"

#include "common/xls/XlsBiff.h"
#include "common/xls/XlsCompound.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace vdm::xls {

// The number returned is the text's position in texts_, and entries are never removed, so numbers
// already stored in cells stay valid. Adding "A", "B", "A" returns 0, 1, 0.
std::uint32_t SharedStrings::add(const QString& text) {
    const auto found = index_.constFind(text);
    if (found != index_.cend()) return found.value();
    const auto next = static_cast<std::uint32_t>(texts_.size());
    index_.insert(text, next);
    texts_.push_back(text);
    return next;
}

namespace {

// Positions count from 0 in the code but from 1 in the message, so row 65536 is refused and
// reported as row 65537.
void checkPosition(int row, int column) {
    if (row < 0 || row >= Sheet::kMaxRows || column < 0 || column >= Sheet::kMaxColumns)
        throw XlsError(QStringLiteral("Ячейка (строка %1, столбец %2) вне листа Excel 97–2003 (не более %3 строк и "
                                      "%4 столбцов).")
                           .arg(row + 1)
                           .arg(column + 1)
                           .arg(Sheet::kMaxRows)
                           .arg(Sheet::kMaxColumns));
}

// Sorts by row and then column in one comparison. The column fits the low 8 bits because
// checkPosition keeps it under 256: row 2, column 3 gives 2 * 256 + 3 = 515.
std::uint32_t positionKey(const Cell& c) { return (c.row << 8) | c.column; }

}  // namespace

void Sheet::put(int row, int column, CellKind kind, std::uint32_t text, double number) {
    checkPosition(row, column);
    Cell cell;
    cell.row = static_cast<std::uint32_t>(row);
    cell.column = static_cast<std::uint16_t>(column);
    cell.kind = kind;
    cell.text = text;
    cell.number = number;
    // Appending to the right of or below the last cell keeps the list ordered and spares the later
    // sort. An equal key is a replacement and an Empty cell is a deletion; both need the pruning
    // in orderedCells, so they clear the flag too.
    if (ordered_ && (kind == CellKind::Empty || (!cells_.empty() && positionKey(cells_.back()) >= positionKey(cell))))
        ordered_ = false;
    cells_.push_back(cell);
    // These running maxima are final only while ordered_ holds. Otherwise orderedCells recounts
    // them, since the cell that set a maximum may have been cleared.
    if (kind != CellKind::Empty) {
        rowCount_ = std::max(rowCount_, row + 1);
        columnCount_ = std::max(columnCount_, column + 1);
    }
}

void Sheet::setText(int row, int column, const QString& text) {
    // Checked here as well as in put, because strings_->add runs before put and a bad position
    // must not leave its text in the shared table.
    checkPosition(row, column);
    // The length is counted in UTF-16 units, so a character outside the basic plane counts as two.
    if (text.size() > kMaxTextLength)
        throw XlsError(QStringLiteral("Текст ячейки (строка %1, столбец %2) длиннее %3 символов.")
                           .arg(row + 1)
                           .arg(column + 1)
                           .arg(kMaxTextLength));
    if (text.isEmpty())
        clearCell(row, column);
    else
        put(row, column, CellKind::Text, strings_->add(text), 0);
}

void Sheet::setNumber(int row, int column, double value) {
    if (std::isfinite(value))
        put(row, column, CellKind::Number, 0, value);
    else
        clearCell(row, column);
}

double Sheet::dateSerial(const QDate& date) {
    // 1 January 1900 is 2 days after the base and becomes 1; 28 February is 60 and becomes 59; 1
    // March is 61 and stays 61. Serial 60, the day that never was, is not produced for any date.
    const qint64 days = QDate(1899, 12, 30).daysTo(date);
    // Spreadsheets count a 29 February 1900 that never was: days before
    // 1 March 1900 are one less.
    return static_cast<double>(days < 61 ? days - 1 : days);
}

void Sheet::setDate(int row, int column, const QDate& date) {
    if (!date.isValid()) {
        clearCell(row, column);
    } else if (date.year() < 1900) {
        setText(row, column, formatDate(date));
    } else {
        put(row, column, CellKind::Date, 0, dateSerial(date));
    }
}

void Sheet::clearCell(int row, int column) { put(row, column, CellKind::Empty, 0, 0); }

void Sheet::setColumnWidth(int column, double characters) {
    // Row 0 is valid on any sheet, so only the column is really tested.
    checkPosition(0, column);
    widths_[column] = characters;
}

// Const for callers, yet it may rewrite the cached list and counts, so concurrent reads of one
// sheet need a lock outside. The returned reference is to the live list, which a later set call
// changes.
const std::vector<Cell>& Sheet::orderedCells() const {
    if (ordered_) return cells_;
    // Stable, so that of two settings of one cell the later one comes last and is kept.
    std::stable_sort(cells_.begin(), cells_.end(),
                     [](const Cell& a, const Cell& b) { return positionKey(a) < positionKey(b); });
    std::vector<Cell> kept;
    kept.reserve(cells_.size());
    rowCount_ = 0;
    columnCount_ = 0;
    for (size_t i = 0; i < cells_.size(); ++i) {
        const Cell& c = cells_[i];
        // Only the last cell of a run with equal keys survives. For a text at (0,0) that is
        // cleared later, the text is skipped here and the Empty cell by the next test, so the
        // position disappears.
        if (i + 1 < cells_.size() && positionKey(cells_[i + 1]) == positionKey(c)) continue;
        if (c.kind == CellKind::Empty) continue;
        kept.push_back(c);
        rowCount_ = std::max(rowCount_, static_cast<int>(c.row) + 1);
        columnCount_ = std::max(columnCount_, static_cast<int>(c.column) + 1);
    }
    cells_ = std::move(kept);
    ordered_ = true;
    return cells_;
}

int Sheet::rowCount() const {
    // Called for its side effect: it settles rowCount_ after replacements and deletions.
    orderedCells();
    return rowCount_;
}

int Sheet::columnCount() const {
    orderedCells();
    return columnCount_;
}

Workbook::Workbook() = default;
Workbook::~Workbook() = default;

Sheet& Workbook::addSheet(const QString& name) {
    static const QString kForbidden = QStringLiteral(":\\/?*[]");
    const bool badChar = std::any_of(name.begin(), name.end(), [](QChar c) { return kForbidden.contains(c); });
    if (name.isEmpty() || name.size() > 31 || badChar)
        throw XlsError(
            QStringLiteral("Недопустимое имя листа «%1»: от 1 до 31 символа, без : \\ / ? * [ ].").arg(name));
    for (const auto& s : sheets_) {
        if (s->name().compare(name, Qt::CaseInsensitive) == 0)
            throw XlsError(QStringLiteral("Лист «%1» уже есть в книге.").arg(name));
    }
    // Sheets are held by pointer, so the returned reference survives further addSheet calls. Each
    // sheet points at this workbook's strings_, which is why it must not outlive the workbook.
    sheets_.push_back(std::make_unique<Sheet>(name, &strings_));
    return *sheets_.back();
}

QByteArray Workbook::workbookStream() const {
    std::vector<const Sheet*> sheets;
    for (const auto& s : sheets_) sheets.push_back(s.get());
    return encodeWorkbookStream(sheets, strings_);
}

QByteArray Workbook::fileBytes() const { return compoundFile(workbookStream()); }

namespace {

// Why a file could not be written, in words the user can act on.
QString writeFailureCause(const QString& path, const QString& systemText) {
    // The folder is examined first, because the tests on the target mean little without it. When
    // no test explains the failure, the system's own text is used.
    const QFileInfo target(path);
    const QFileInfo folder(target.absolutePath());
    if (!folder.exists() || !folder.isDir())
        return QStringLiteral("папка «%1» не существует").arg(QDir::toNativeSeparators(folder.filePath()));
    if (target.isDir()) return QStringLiteral("под этим именем уже есть папка");
    if (target.exists() && !target.isWritable()) return QStringLiteral("файл защищён от записи");
    if (!folder.isWritable())
        return QStringLiteral("нет прав на запись в папку «%1»").arg(QDir::toNativeSeparators(folder.filePath()));
    return systemText;
}

}  // namespace

void Workbook::save(const QString& path) const {
    // Built before the file is opened, so an error while encoding leaves the disk untouched.
    const QByteArray bytes = fileBytes();
    // QSaveFile writes beside the target and renames over it on commit.
    QSaveFile file(path);
    // Without the fallback, open fails where no temporary file can be created, instead of
    // overwriting the target in place.
    file.setDirectWriteFallback(false);
    QString systemText;
    bool ok = file.open(QIODevice::WriteOnly);
    if (!ok) systemText = file.errorString();
    if (ok) ok = files::writeAll(file, bytes, &systemText);
    if (ok) {
        ok = file.commit();
        if (!ok) systemText = file.errorString();
    }
    if (!ok) {
        const QString cause = writeFailureCause(path, systemText);
        file.cancelWriting();
        throw XlsError(QStringLiteral("Не удалось записать файл «%1»: %2.").arg(QDir::toNativeSeparators(path), cause));
    }
}

}  // namespace vdm::xls
