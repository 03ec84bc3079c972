#pragma once

#include "common/db/Database.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QTemporaryDir;

namespace vdm::bench {

class Context;

// A figure vdm-bench knows. Its value is in milliseconds; a figure with a
// reference is also printed as a ratio to that raw figure of the same run.
struct FigureKind {
    QString name;
    QString reference;    // empty for a raw figure
    double target = 1.0;  // the ratio to stay under
    std::function<double(Context&)> measure;
};

// Every figure, in the order they are printed.
const std::vector<FigureKind>& figureKinds();
const FigureKind* findFigureKind(const QString& name);

// The times of one figure: a warm-up run, then kRuns runs; the value printed
// (and used in ratios) is the fastest of the runs.
struct Timing {
    double warmUp = 0;
    std::vector<double> runs;
    double fastest() const;
    double median() const;
};
constexpr int kRuns = 5;

// Shared by the figures of one run: where the databases live, the databases
// made for the figures, and the figures already measured.
class Context {
public:
    // serverFolder "host:/folder" puts the databases on a Firebird server
    // (reached over TCP); empty keeps them in a scratch folder opened with the
    // embedded engine. verbose prints every run's time to stderr.
    Context(QString serverFolder, bool verbose);
    ~Context();  // drops the databases made for the run
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    bool onServer() const { return !serverFolder_.isEmpty(); }

    // A new database made from the schema.
    db::ConnectionSettings newDatabase(const QString& name);
    // A database made from the schema and filled once per run, shared by the
    // figures that work on the same data (a raw figure and ours).
    db::ConnectionSettings sharedDatabase(const QString& name,
                                          const std::function<void(const db::ConnectionSettings&)>& fill);
    // A file of this name in the run's scratch folder (removed with it).
    QString scratchFile(const QString& name) const;

    // A schedule number no run has used yet (each run adds a schedule).
    int newScheduleId() { return nextScheduleId_++; }

    // The figure's value, measured on first use; the same value afterwards.
    // A figure with a reference is measured in turns with it (reference,
    // ours, ours, reference, reference, ours, ...; the fastest of each), so
    // that both meet the same state of the machine.
    double figure(const QString& name);
    // The reference's value measured in turns with the figure (the ratio's
    // divisor); the reference alone when the two cannot take turns.
    double referenceFor(const QString& name);

    // Times `run` (which returns the milliseconds of its measured part): one
    // warm-up run, then kRuns runs; returns the fastest. Inside figure(), the
    // runs of a figure and of its reference take turns.
    double timeWarm(const QString& name, const std::function<double()>& run);

private:
    // A figure and its reference being measured in turns: the reference's
    // timeWarm() measures the figure inside it, whose timeWarm() then runs both.
    struct Turns {
        QString figure;
        QString reference;
        const std::function<double()>* referenceRun = nullptr;
        bool taken = false;  // the runs took turns
        double figureValue = 0;
        double referenceValue = 0;
    };
    double timeRuns(const QString& name, const std::function<double()>& run);
    double timeInTurns(const QString& name, const std::function<double()>& run);

    std::optional<Turns> turns_;
    std::map<QString, double> references_;
    QString serverFolder_;
    bool verbose_;
    std::unique_ptr<QTemporaryDir> scratch_;
    std::vector<db::ConnectionSettings> made_;
    std::map<QString, db::ConnectionSettings> shared_;
    std::map<QString, double> measured_;
    int nextScheduleId_ = 1;
};

// The 10,000 rows of a schedule the raw figures and the schedule figures
// work with (the same texts in both).
constexpr int kScheduleRows = 10000;

// The raw limits through the bare client API (bench/raw_benchmarks.cpp).
double rawInsert(Context& context);
double rawRead(Context& context);
// The database with schedule 1 of kScheduleRows rows, shared by raw_read and
// load_schedule_rows.
db::ConnectionSettings scheduleRowsDatabase(Context& context);

// Our layer and the schedule module (bench/schedule_benchmarks.cpp).
double addAllEmployees(Context& context);
double loadScheduleRowsIntoGrid(Context& context);
// The database with organisation 1 of 10,000 employees, shared by raw_insert
// and add_all_employees.
db::ConnectionSettings organisationDatabase(Context& context);

// The schedule export to Excel 97–2003 (bench/export_benchmarks.cpp).
double exportSchedule(Context& context);

// The import tool's pass-through of a 10,000-row .xlsx and liborcus reading
// the same file alone (bench/import_benchmarks.cpp).
double orcusReadXlsx(Context& context);
double passThroughXlsx(Context& context);
// The same from .xls, and FreeXL reading every cell of that file alone.
double freeXlReadXls(Context& context);
double passThroughXls(Context& context);

// "Проверка" of a schedule of 10,000 rows over 2,000 positions, and the same
// check done statement by statement (bench/check_benchmarks.cpp).
double checkSchedule(Context& context);
double checkSchedulePerStatement(Context& context);
// Their database, shared with chart_model: organisation 1 with 400
// departments and 2,000 positions, schedule 1 of 10,000 rows.
db::ConnectionSettings checkDatabase(Context& context);

// The chart's model (bars, per-day counts per department, whole branches
// away) of that schedule (bench/chart_benchmarks.cpp).
double chartModel(Context& context);
// One full repaint of a 1600×1000 view of that chart, offscreen
// (bench/chart_paint_benchmarks.cpp).
double chartPaint(Context& context);

// Loading a 10,000-row data.xml into a schedule, half updates and half
// inserts, and the same updates and inserts through the bare client API with
// the values already converted (bench/schedule_import_benchmarks.cpp).
double rawImport(Context& context);
double importRows(Context& context);

// A 100 MB file: one blob written by a bare segment loop from memory, and the
// contact history's own store from disk (bench/conthist_benchmarks.cpp).
double rawBlob(Context& context);
double storeFile(Context& context);

// Form 7 of a schedule of kScheduleRows rows to PDF, and the same cell
// strings drawn at fixed positions on as many pages (bench/print_benchmarks.cpp).
double pdfTextOnly(Context& context);
double printSchedule(Context& context);

}  // namespace vdm::bench
