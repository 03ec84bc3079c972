// .xlsx through liborcus: an import factory of our own that keeps the cell
// values and each cell's format to tell dates, without building liborcus'
// spreadsheet model. The shared strings and the date system come from the
// package as we read it (XlsxPackage).

#include "importexcel/data/ReaderParts.h"

#include "importexcel/data/ExcelDates.h"
#include "importexcel/data/SheetGrid.h"
#include "importexcel/data/XlsxPackage.h"

#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/factory.hpp>
#include <orcus/spreadsheet/import_interface.hpp>
#include <orcus/spreadsheet/styles.hpp>
#include <orcus/string_pool.hpp>

#include <QFile>
#include <QHash>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace vdm::importexcel::detail {
namespace {

namespace ss = orcus::spreadsheet;
namespace iface = orcus::spreadsheet::iface;

// Makes a copy of the UTF-8 text, so the result does not depend on the buffer the view points
// into.
QString qtext(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// liborcus' reading of the shared strings; cells take theirs from the
// package instead (liborcus gives an empty entry the text of the one before).
class SharedStrings : public iface::import_shared_strings {
public:
    // Hands out 0, 1, 2 and so on and drops the text. Equal strings get separate indices.
    size_t append(std::string_view) override { return count_++; }
    size_t add(std::string_view s) override { return append(s); }
    void set_segment_font(size_t) override {}
    void set_segment_bold(bool) override {}
    void set_segment_italic(bool) override {}
    void set_segment_font_name(std::string_view) override {}
    void set_segment_font_size(double) override {}
    void set_segment_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    void append_segment(std::string_view) override {}
    // A string made of formatted segments takes one index, however many segments came before.
    size_t commit_segments() override { return count_++; }

private:
    size_t count_ = 0;
};

class GlobalSettings : public iface::import_global_settings {
public:
    void set_origin_date(int, int, int) override {}  // the package tells the date system
    void set_default_formula_grammar(ss::formula_grammar_t grammar) override { grammar_ = grammar; }
    ss::formula_grammar_t get_default_formula_grammar() const override { return grammar_; }
    void set_character_set(orcus::character_set_t) override {}
    QDate origin{1899, 12, 30};

private:
    ss::formula_grammar_t grammar_ = ss::formula_grammar_t::unknown;
};

// Addresses in A1 notation ("B12", "$C$3", "A1:F4"), which the .xlsx import asks for.
class ReferenceResolver : public iface::import_reference_resolver {
public:
    // Cell addresses asked for: the .xlsx import asks once for each <c>
    // element, also for those it then passes over.
    qint64 addresses = 0;

    // Letters build the column in base 26 and digits the row; other characters, such as the dollar
    // sign, are passed over. AB12 gives column 1 * 26 + 2 = 28 and row 12, returned zero-based as
    // column 27 and row 11.
    ss::src_address_t resolve_address(std::string_view address) override {
        // Compared with Context::cellsGiven at the end, to tell whether cells were passed over.
        ++addresses;
        qint64 column = 0;
        qint64 row = 0;
        for (char c : address) {
            // Held at one past the limit, so a long run of letters or digits cannot overflow and
            // still fails the range check below.
            if (c >= 'A' && c <= 'Z')
                column = std::min<qint64>(column * 26 + (c - 'A' + 1), kMaxSheetColumns + 1);
            else if (c >= 'a' && c <= 'z')
                column = std::min<qint64>(column * 26 + (c - 'a' + 1), kMaxSheetColumns + 1);
            else if (c >= '0' && c <= '9')
                row = std::min<qint64>(row * 10 + (c - '0'), kMaxSheetRows + 1);
        }
        // An address without letters or without digits leaves a 0 here and is refused as well. The
        // message quotes at most 40 bytes of it.
        if (row < 1 || row > kMaxSheetRows || column < 1 || column > kMaxSheetColumns)
            throw WorkbookError(WorkbookError::Kind::TooLarge,
                                QStringLiteral("Книга не прочитана: в ней есть ссылка на ячейку «%1» за пределами "
                                               "листа (в листе не больше %2 строк и %3 столбцов).")
                                    .arg(QString::fromUtf8(
                                        address.data(), static_cast<qsizetype>(std::min<size_t>(address.size(), 40))))
                                    .arg(kMaxSheetRows)
                                    .arg(kMaxSheetColumns));
        // The sheet index is always 0, because sheet names are not interpreted here.
        return ss::src_address_t{0, static_cast<ss::row_t>(row - 1), static_cast<ss::col_t>(column - 1)};
    }
    // A range without a colon is a single cell, so its first and last addresses are the same.
    ss::src_range_t resolve_range(std::string_view range) override {
        const auto colon = range.find(':');
        ss::src_range_t result;
        result.first = resolve_address(range.substr(0, colon));
        result.last = colon == std::string_view::npos ? result.first : resolve_address(range.substr(colon + 1));
        // Takes back what resolve_address has just counted, as the counter is meant for cells: 2
        // for A1:F4, 1 for a lone A1.
        addresses -= colon == std::string_view::npos ? 1 : 2;
        return result;
    }
};

// Needed ahead of its definition because the two result classes hold a reference to their sheet.
// Their methods that call into it are defined after SheetImport.
class SheetImport;

// A formula cell counts with its last computed result.
class FormulaResult : public iface::import_formula {
public:
    explicit FormulaResult(SheetImport& sheet) : sheet_(sheet) {}
    // One object serves all formula cells of a sheet, so the previous result is cleared here;
    // otherwise a formula without a result would take over its neighbour's.
    void set_position(ss::row_t row, ss::col_t col) override {
        row_ = row;
        col_ = col;
        value_ = Cell();
    }
    void set_formula(ss::formula_grammar_t, std::string_view) override {}
    void set_shared_formula_index(size_t) override {}
    void set_result_string(std::string_view value) override { value_ = decodeEscapes(qtext(value)); }
    void set_result_value(double value) override { value_ = value; }
    void set_result_bool(bool value) override { value_ = value; }
    void set_result_empty() override { value_ = Cell(); }
    void commit() override;

private:
    SheetImport& sheet_;
    ss::row_t row_ = 0;
    ss::col_t col_ = 0;
    Cell value_;
};

// Results of an array formula go to the grid one by one as they arrive, which leaves commit
// nothing to do.
class ArrayFormulaResult : public iface::import_array_formula {
public:
    explicit ArrayFormulaResult(SheetImport& sheet) : sheet_(sheet) {}
    // Result positions count from the range's first cell, so this must be set before any result
    // comes in.
    void set_range(const ss::range_t& range) override { origin_ = range.first; }
    void set_formula(ss::formula_grammar_t, std::string_view) override {}
    void set_result_string(ss::row_t row, ss::col_t col, std::string_view value) override;
    void set_result_value(ss::row_t row, ss::col_t col, double value) override;
    void set_result_bool(ss::row_t row, ss::col_t col, bool value) override;
    void set_result_empty(ss::row_t, ss::col_t) override {}
    void commit() override {}

private:
    SheetImport& sheet_;
    ss::address_t origin_{0, 0};
};

// What the sheets of one import share. The pointers are not owned and are set in Factory's
// constructor. SheetImport::put copes with a null ticker, but set_string uses the package without
// a check.
struct Context {
    qint64 cellsGiven = 0;  // cells whose value (or formula result) came through
    SharedStrings strings;
    GlobalSettings settings;
    ProgressTicker* ticker = nullptr;
    XlsxPackage* package = nullptr;
    qint64* workbookCells = nullptr;
};

// Receives one sheet's cells from liborcus. Values go straight into the grid, while cell formats
// are only noted and used after the whole file is read. The formula helpers refer back to this
// object, so it must not move in memory.
class SheetImport : public iface::import_sheet {
public:
    SheetImport(Context& context, int index, QString name)
        : context_(context),
          index_(index),
          name_(std::move(name)),
          grid_(name_, context.workbookCells),
          formula_(*this),
          arrayFormula_(*this) {}

    iface::import_formula* get_formula() override { return &formula_; }
    iface::import_array_formula* get_array_formula() override { return &arrayFormula_; }

    // Kept as text; no number or date is read out of it.
    void set_auto(ss::row_t row, ss::col_t col, std::string_view s) override {
        given(row, col, decodeEscapes(qtext(s)));
    }
    void set_string(ss::row_t row, ss::col_t col, ss::string_id_t index) override {
        // The index points into the package's own list, not into what SharedStrings was given. An
        // index past its end yields an empty cell that still counts as given.
        const std::vector<QString>& strings = context_.package->sharedStrings();
        given(row, col, index < strings.size() ? Cell(strings[index]) : Cell());
    }
    void set_value(ss::row_t row, ss::col_t col, double value) override { given(row, col, value); }
    void set_bool(ss::row_t row, ss::col_t col, bool value) override { given(row, col, value); }
    void set_date_time(ss::row_t row, ss::col_t col, int year, int month, int day, int hour, int minute,
                       double second) override {
        const QDate date(year, month, day);
        // Whole seconds, rounded; a damaged file's NaN or huge count adds none.
        const int seconds = second >= 0 && second < 86400 ? static_cast<int>(std::lround(second)) : 0;
        const QTime time = QTime(hour, minute).addSecs(seconds);
        // An hour or minute out of range makes the time invalid, and the value then falls on
        // midnight of that date.
        given(row, col, QDateTime(date, time.isValid() ? time : QTime(0, 0), Qt::UTC));
    }
    void set_format(ss::row_t row, ss::col_t col, size_t xf) override {
        // Format 0 is not noted, so numbers in cells with that format remain numbers.
        if (xf != 0) formats_[key(row, col)] = xf;
    }
    void set_format(ss::row_t, ss::col_t, ss::row_t, ss::col_t, size_t) override {}
    void fill_down_cells(ss::row_t row, ss::col_t col, ss::row_t count) override {
        // Copied before the loop, because put writes into the same grid. A count of 2 from row 5
        // fills rows 6 and 7.
        const Cell value = grid_.at(row, col);
        for (ss::row_t i = 1; i <= count; ++i) put(row + i, col, value);
    }
    // The .xlsx sheet limits of 1,048,576 rows and 16,384 columns, not the extent of the data.
    ss::range_size_t get_sheet_size() const override { return {1048576, 16384}; }

    // A cell of the file itself (not one filled from another).
    void given(ss::row_t row, ss::col_t col, Cell value) {
        // Counts empty values too, since what matters is that liborcus passed the cell on.
        // Filled-down cells and array results call put directly and stay out of the count.
        ++context_.cellsGiven;
        put(row, col, std::move(value));
    }

    void put(ss::row_t row, ss::col_t col, Cell value) {
        if (context_.ticker) {
            // A sheet is announced to the progress display with its first cell, so one without
            // cells is never started here.
            if (context_.ticker->sheet() != index_) context_.ticker->startSheet(index_, name_);
            context_.ticker->row(row);
        }
        grid_.set(row, col, std::move(value));
    }

    // Numbers whose cell format is a date become dates.
    void applyDateFormats(const std::function<bool(size_t)>& isDateXf, QDate origin) {
        // Visits only cells with a noted format, which may include cells that have no value.
        for (auto it = formats_.constBegin(); it != formats_.constEnd(); ++it) {
            if (!isDateXf(it.value())) continue;
            // Undoes key(): the row is in the upper 32 bits, the column in the lower 32.
            const int row = static_cast<int>(it.key() >> 32);
            const int col = static_cast<int>(it.key() & 0xffffffff);
            const Cell& cell = grid_.at(row, col);
            // Text and booleans in a date format stay as they are. A converted cell no longer
            // holds a double, so it cannot be converted twice.
            if (cell.typeId() == QMetaType::Double) grid_.set(row, col, dateFromSerial(cell.toDouble(), origin));
        }
    }

    const QString& name() const { return name_; }
    SheetGrid& grid() { return grid_; }

private:
    // The column goes through an unsigned type, so that a sign could not spread into the row's
    // half.
    static qint64 key(ss::row_t row, ss::col_t col) { return (qint64(row) << 32) | quint32(col); }

    Context& context_;
    int index_;
    // Must stay declared before grid_, which the constructor builds from this member after the
    // name argument has been moved away.
    QString name_;
    SheetGrid grid_;
    QHash<qint64, size_t> formats_;
    FormulaResult formula_;
    ArrayFormulaResult arrayFormula_;
};

void FormulaResult::commit() {
    // A result liborcus did not give (a text or boolean result in some
    // writers' files) counts as passed over, so the sheet's XML is read for it.
    if (value_.isValid()) sheet_.given(row_, col_, value_);
}
void ArrayFormulaResult::set_result_string(ss::row_t row, ss::col_t col, std::string_view value) {
    // With the range starting at row 4, column 1, a result for row 1, column 0 lands at row 5,
    // column 1.
    sheet_.put(origin_.row + row, origin_.column + col, decodeEscapes(qtext(value)));
}
void ArrayFormulaResult::set_result_value(ss::row_t row, ss::col_t col, double value) {
    sheet_.put(origin_.row + row, origin_.column + col, value);
}
void ArrayFormulaResult::set_result_bool(ss::row_t row, ss::col_t col, bool value) {
    sheet_.put(origin_.row + row, origin_.column + col, value);
}

// The object liborcus calls during an import. It owns the sheets, styles and counters, so the
// pointers it hands out are good only as long as it lives.
class Factory : public iface::import_factory {
public:
    Factory(ProgressTicker& ticker, XlsxPackage& package, qint64* workbookCells,
            const std::function<void()>& beforeSheets)
        : ticker_(ticker), beforeSheets_(beforeSheets) {
        context_.ticker = &ticker;
        context_.package = &package;
        context_.workbookCells = workbookCells;
    }

    iface::import_global_settings* get_global_settings() override { return &context_.settings; }
    iface::import_shared_strings* get_shared_strings() override { return &context_.strings; }
    // Fills styles_, which applyDateFormats reads after the import.
    iface::import_styles* get_styles() override { return &styleImport_; }
    iface::import_reference_resolver* get_reference_resolver(ss::formula_ref_context_t) override { return &resolver_; }

    // liborcus appends a sheet after it has unpacked the sheet's part and
    // before it parses it.
    iface::import_sheet* append_sheet(ss::sheet_t index, std::string_view name) override {
        // Called ahead of every sheet, not just the first, so the callback has to tolerate
        // repetition.
        if (beforeSheets_) beforeSheets_();
        // Held by pointer so that a sheet keeps its address when the vector grows: liborcus has a
        // raw pointer to it and its formula helpers a reference.
        sheets_.push_back(std::make_unique<SheetImport>(context_, static_cast<int>(index), qtext(name)));
        ticker_.setSheetCount(static_cast<int>(sheets_.size()));
        return sheets_.back().get();
    }
    iface::import_sheet* get_sheet(std::string_view name) override {
        const QString wanted = qtext(name);
        for (auto& sheet : sheets_) {
            if (sheet->name() == wanted) return sheet.get();
        }
        return nullptr;
    }
    iface::import_sheet* get_sheet(ss::sheet_t index) override {
        // A negative index or one past the last sheet gives nullptr, as an unknown name does
        // above.
        return index >= 0 && index < static_cast<ss::sheet_t>(sheets_.size()) ? sheets_[index].get() : nullptr;
    }
    void finalize() override {}

    // .xlsx keeps dates as numbers in a date format.
    void applyDateFormats() {
        // Holds the formats the styles list. An id missing here is judged by its number alone, as
        // with the built-in format 14.
        std::map<size_t, QString> codes;
        for (size_t i = 0; i < styles_.get_number_format_count(); ++i) {
            if (const ss::number_format_t* format = styles_.get_number_format(i))
                codes[format->identifier] = qtext(format->format_string);
        }
        // Large sheets repeat a few formats over many cells, so each answer, yes or no, is worked
        // out once.
        QHash<size_t, bool> known;
        auto isDateXf = [&](size_t xf) {
            auto found = known.constFind(xf);
            if (found != known.constEnd()) return *found;
            bool date = false;
            // A format index without an entry in the styles counts as no date.
            if (const ss::cell_format_t* format = styles_.get_cell_format(xf)) {
                const auto code = codes.find(format->number_format);
                date = isDateFormat(static_cast<int>(format->number_format),
                                    code == codes.end() ? QString() : code->second);
            }
            known.insert(xf, date);
            return date;
        };
        // The same serial means different days: 43570 is 15 April 2019 from the usual origin, but
        // 1462 days later from the 1904 one.
        const QDate origin = context_.package->date1904() ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
        for (auto& sheet : sheets_) sheet->applyDateFormats(isDateXf, origin);
    }

    // Whether the .xlsx import passed over cells: it asked for more cell
    // addresses than it gave values (a formatted empty cell counts too).
    bool mayHaveSkippedCells() const { return resolver_.addresses > context_.cellsGiven; }

    // Moves the rows out of the grids, so it must be called last, after the dates are applied, and
    // only once. Sheets come in the order liborcus appended them.
    QList<Sheet> takeSheets() {
        QList<Sheet> result;
        for (auto& sheet : sheets_) result.append(Sheet{sheet->name(), std::move(sheet->grid().rows())});
        return result;
    }

private:
    ProgressTicker& ticker_;
    // A reference, not a copy: the caller's function object must outlive the factory.
    const std::function<void()>& beforeSheets_;
    Context context_;
    ss::styles styles_;
    orcus::string_pool stylePool_;
    // Works on the two members above it, so they have to be declared first.
    ss::import_styles styleImport_{styles_, stylePool_};
    // Shared by all sheets, so its count covers the whole workbook, as cellsGiven does.
    ReferenceResolver resolver_;
    std::vector<std::unique_ptr<SheetImport>> sheets_;
};

}  // namespace

// Runs the import through a Factory and returns the sheets. Exceptions from liborcus or from the
// address checks are not caught here, and the output flag is then left unset.
QList<Sheet> readXlsxWithOrcus(const QString& path, XlsxPackage& package, const ProgressCallback& progress,
                               qint64* workbookCells, bool* mayHaveSkippedCells,
                               const std::function<void()>& beforeSheets) {
    ProgressTicker ticker(progress, 0);
    Factory factory(ticker, package, workbookCells, beforeSheets);
    // Keeps a pointer to the factory, which is therefore declared before it.
    orcus::orcus_xlsx filter(&factory);
    filter.read_file(QFile::encodeName(path).toStdString());
    // Has to wait for the whole file, when values, cell formats and styles are all there, and has
    // to come before takeSheets empties the grids.
    factory.applyDateFormats();
    *mayHaveSkippedCells = factory.mayHaveSkippedCells();
    ticker.finish();
    return factory.takeSheets();
}

}  // namespace vdm::importexcel::detail
