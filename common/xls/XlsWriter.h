#pragma once

#include "common/core/Error.h"

// A small writer of Excel 97–2003 workbooks (.xls): a BIFF8 Workbook stream
// inside an OLE2 compound file. Cells are text, numbers or dates; a cell that
// is never set stays empty. Used for the schedule export and to make .xls
// files for tests.

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QMap>
#include <QString>

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace vdm::xls {

// A workbook that cannot be made or written; message() is meant for the user.
class XlsError : public Error {
public:
    using Error::Error;
};

// The texts of all sheets, each stored once (the shared-string table).
class SharedStrings {
public:
    std::uint32_t add(const QString& text);
    const std::vector<QString>& texts() const { return texts_; }

private:
    QHash<QString, std::uint32_t> index_;
    std::vector<QString> texts_;
};

enum class CellKind : std::uint8_t { Empty, Text, Number, Date };

struct Cell {
    std::uint32_t row = 0;
    std::uint16_t column = 0;
    CellKind kind = CellKind::Empty;
    std::uint32_t text = 0;  // index into SharedStrings for Text
    double number = 0;       // the value for Number, the day serial for Date
};

class Sheet {
public:
    static constexpr int kMaxRows = 65536;
    static constexpr int kMaxColumns = 256;
    static constexpr int kMaxTextLength = 32767;

    Sheet(QString name, SharedStrings* strings) : name_(std::move(name)), strings_(strings) {}
    Sheet(const Sheet&) = delete;
    Sheet& operator=(const Sheet&) = delete;

    const QString& name() const { return name_; }

    // Rows and columns count from 0. Setting a cell again replaces it. An
    // empty text leaves the cell empty (some readers trip over empty strings).
    // Positions outside the sheet and texts longer than kMaxTextLength throw XlsError.
    void setText(int row, int column, const QString& text);
    void setNumber(int row, int column, double value);  // infinities and NaN leave the cell empty
    // Shown as dd.MM.yyyy. An invalid date empties the cell; a date before
    // 1900, which the format cannot hold as a date, is written as its text.
    void setDate(int row, int column, const QDate& date);
    void clearCell(int row, int column);
    // Width in characters of the default font.
    void setColumnWidth(int column, double characters);

    // One past the last row / column that holds a cell (0 for an empty sheet).
    int rowCount() const;
    int columnCount() const;

    // The cells in row-then-column order, each position once, empties dropped.
    const std::vector<Cell>& orderedCells() const;
    const QMap<int, double>& columnWidths() const { return widths_; }

    // Days since 30.12.1899 as spreadsheet programs count them (1900 date system).
    static double dateSerial(const QDate& date);

private:
    void put(int row, int column, CellKind kind, std::uint32_t text, double number);

    QString name_;
    SharedStrings* strings_;
    // Cells as set; put in order (and the replaced ones dropped) when read.
    mutable std::vector<Cell> cells_;
    mutable bool ordered_ = true;  // strictly increasing by position, no empties
    mutable int rowCount_ = 0;
    mutable int columnCount_ = 0;
    QMap<int, double> widths_;
};

class Workbook {
public:
    Workbook();
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    // Sheet names are 1 to 31 characters, none of : \ / ? * [ ], unique
    // regardless of letter case; otherwise XlsError.
    Sheet& addSheet(const QString& name);
    int sheetCount() const { return static_cast<int>(sheets_.size()); }
    Sheet& sheet(int index) { return *sheets_.at(static_cast<size_t>(index)); }
    const Sheet& sheet(int index) const { return *sheets_.at(static_cast<size_t>(index)); }

    // The BIFF8 Workbook stream alone.
    QByteArray workbookStream() const;
    // The whole .xls file: the stream inside an OLE2 compound file.
    QByteArray fileBytes() const;
    // Writes the file beside `path` under a temporary name and moves it into
    // place only when complete: on any failure `path` is left as it was.
    // Throws XlsError naming the file and the cause.
    void save(const QString& path) const;

private:
    SharedStrings strings_;
    std::vector<std::unique_ptr<Sheet>> sheets_;
};

}  // namespace vdm::xls
