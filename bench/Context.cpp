/*
 * Measures each figure once per run and, where it has a reference, lets the two alternate run by
 * run so that their ratio comes from the same machine conditions. A request enters through
 * figure(), which calls the measuring function of the reference; that function prepares its data
 * and calls timeWarm(), which from there starts the figure's own function, whose timeWarm()
 * finally executes both callbacks. The state of such a pair travels in turns_, which has to be set
 * before the measuring function is called and put back afterwards. Databases are made on demand,
 * remembered in made_ and dropped with the context.
 */
#include "bench/Bench.h"

#include "common/db/DbError.h"
#include "schema/SchemaScripts.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace vdm::bench {

double Timing::fastest() const { return runs.empty() ? 0 : *std::min_element(runs.begin(), runs.end()); }

// Sorts a copy, so that runs keeps the order in which they were timed. With five runs the result
// is the element at index 2; with four it would be the mean of those at 1 and 2.
double Timing::median() const {
    if (runs.empty()) return 0;
    std::vector<double> sorted = runs;
    std::sort(sorted.begin(), sorted.end());
    const size_t middle = sorted.size() / 2;
    return sorted.size() % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

// The name strings are keys: timeWarm() recognises the two sides of a pair by comparing them with
// the name its caller passes, so a measuring function must pass exactly the name listed here. A
// reference must likewise match another entry. The list is built on first use and stays put, which
// keeps the pointers from findFigureKind() valid.
const std::vector<FigureKind>& figureKinds() {
    static const std::vector<FigureKind> all = {
        {QStringLiteral("raw_insert"), {}, 1.0, rawInsert},
        {QStringLiteral("raw_read"), {}, 1.0, rawRead},
        {QStringLiteral("add_all_employees"), QStringLiteral("raw_insert"), 2.0, addAllEmployees},
        {QStringLiteral("load_schedule_rows"), QStringLiteral("raw_read"), 2.0, loadScheduleRowsIntoGrid},
        {QStringLiteral("export_schedule"), QStringLiteral("raw_read"), 3.0, exportSchedule},
        {QStringLiteral("check_schedule"), QStringLiteral("raw_read"), 3.0, checkSchedule},
        {QStringLiteral("check_schedule_per_statement"), {}, 1.0, checkSchedulePerStatement},
        // Ours against the per-statement check: at least twenty times as fast.
        {QStringLiteral("check_schedule_to_per_statement"), QStringLiteral("check_schedule_per_statement"), 0.05,
         [](Context& context) { return context.figure(QStringLiteral("check_schedule")); }},
        {QStringLiteral("chart_model"), QStringLiteral("raw_read"), 1.5, chartModel},
        {QStringLiteral("chart_paint"), QStringLiteral("chart_model"), 1.0, chartPaint},
        {QStringLiteral("orcus_read_xlsx"), {}, 1.0, orcusReadXlsx},
        {QStringLiteral("passthrough_xlsx"), QStringLiteral("orcus_read_xlsx"), 1.2, passThroughXlsx},
        {QStringLiteral("freexl_read_xls"), {}, 1.0, freeXlReadXls},
        {QStringLiteral("passthrough_xls"), QStringLiteral("freexl_read_xls"), 1.5, passThroughXls},
        {QStringLiteral("raw_import"), {}, 1.0, rawImport},
        {QStringLiteral("import_rows"), QStringLiteral("raw_import"), 1.5, importRows},
        {QStringLiteral("raw_blob"), {}, 1.0, rawBlob},
        {QStringLiteral("store_file"), QStringLiteral("raw_blob"), 1.5, storeFile},
        {QStringLiteral("pdf_text_only"), {}, 1.0, pdfTextOnly},
        {QStringLiteral("print_schedule"), QStringLiteral("pdf_text_only"), 2.0, printSchedule},
    };
    return all;
}

const FigureKind* findFigureKind(const QString& name) {
    for (const FigureKind& kind : figureKinds()) {
        if (kind.name == name) return &kind;
    }
    return nullptr;
}

// The scratch folder is made for a server run too, because scratchFile() needs it wherever the
// databases are.
Context::Context(QString serverFolder, bool verbose)
    : serverFolder_(std::move(serverFolder)), verbose_(verbose), scratch_(std::make_unique<QTemporaryDir>()) {}

QString Context::scratchFile(const QString& name) const { return scratch_->filePath(name); }

// The body runs before the members are destroyed, so embedded databases are dropped while their
// scratch folder still exists. A failed drop is printed and the loop goes on to the next database;
// an exception leaving a destructor would end the process.
Context::~Context() {
    for (const db::ConnectionSettings& settings : made_) {
        try {
            db::Database::drop(settings);
        } catch (const db::DbError& e) {
            std::fprintf(stderr, "vdm-bench: %s\n", qPrintable(e.message()));
        }
    }
}

db::ConnectionSettings Context::newDatabase(const QString& name) {
    db::ConnectionSettings settings;
    // The process number keeps simultaneous runs apart in one server folder, as in
    // vdm-bench-4321-check_schedule.fdb. Within a run the caller has to choose a different name
    // for each database.
    const QString file = QStringLiteral("vdm-bench-%1-%2.fdb").arg(QCoreApplication::applicationPid()).arg(name);
    if (onServer()) {
        // The login of the server: Firebird's own variables, else the built-in one.
        settings.database = serverFolder_ + QLatin1Char('/') + file;
        if (qEnvironmentVariableIsSet("ISC_USER")) settings.userName = qEnvironmentVariable("ISC_USER");
        if (qEnvironmentVariableIsSet("ISC_PASSWORD")) settings.password = qEnvironmentVariable("ISC_PASSWORD");
    } else {
        settings.database = scratch_->path() + QLatin1Char('/') + file;
        QFile::remove(settings.database);
    }
    // With forced writes every commit waits for the disk, which other
    // programs on the machine share: the figures would measure their load.
    // What we compare is the work of the engine and of our layer.
    settings.forcedWrites = false;
    schema::createDatabase(settings, false);
    // Recorded only once creation has succeeded, so the destructor does not try to drop a database
    // that was never made. It is recorded before anybody fills it, so a failing fill still leaves
    // it to be dropped.
    made_.push_back(settings);
    return settings;
}

// The name alone decides what is shared: when it is already known, fill is not called, so callers
// using one name must pass equivalent fills. The entry is made after fill returns, which keeps a
// half-filled database from being handed out.
db::ConnectionSettings Context::sharedDatabase(const QString& name,
                                               const std::function<void(const db::ConnectionSettings&)>& fill) {
    auto found = shared_.find(name);
    if (found != shared_.end()) return found->second;
    const db::ConnectionSettings settings = newDatabase(name);
    fill(settings);
    return shared_[name] = settings;
}

// For chart_paint this calls chartModel() directly, whose timeWarm() starts chartPaint(); both
// values come back through turns_. A cached chart_model value would not do, since it was timed at
// another moment. Nothing is stored when a measurement throws, so a later call measures again.
double Context::figure(const QString& name) {
    auto found = measured_.find(name);
    if (found != measured_.end()) return found->second;
    const FigureKind* kind = findFigureKind(name);
    if (!kind) throw db::DbError(db::ErrorKind::General, QStringLiteral("unknown figure ") + name);
    const FigureKind* reference = kind->reference.isEmpty() ? nullptr : findFigureKind(kind->reference);
    // A figure asked for while another pair is measured is measured on its own.
    struct Restore {
        std::optional<Turns>& turns;
        std::optional<Turns> outer;
        // Runs on exceptions as well, so the outer pair gets its state back however the inner
        // measurement ends.
        ~Restore() { turns = std::move(outer); }
    } restore{turns_, std::exchange(turns_, std::nullopt)};
    double value = 0;
    if (reference) {
        turns_ = Turns{name, kind->reference};
        const double referenceValue = reference->measure(*this);
        // The pointer is used here only as a sign that the reference reached timeWarm() and
        // started the figure. It and figureValue must be read before the reset below.
        const bool measuredInside = turns_->referenceRun != nullptr;
        value = turns_->figureValue;
        turns_.reset();
        if (measuredInside) {
            references_[name] = referenceValue;
        } else {  // the reference is timed once (check_schedule_per_statement): each alone
            value = kind->measure(*this);
            references_[name] = figure(kind->reference);
        }
    } else {
        value = kind->measure(*this);
    }
    return measured_[name] = value;
}

// The divisor is kept per figure, so raw_read can have a different value for chart_model than for
// export_schedule. A figure without a reference gives 0, which the caller must not divide by.
double Context::referenceFor(const QString& name) {
    figure(name);
    auto found = references_.find(name);
    return found != references_.end() ? found->second : 0;
}

namespace {

// What a run cost the process besides wall-clock time: the pages it touched
// for the first time (minor page faults) and its processor time.
struct Usage {
    long newPages = 0;
    double cpuMs = 0;
};

// The counters are totals for the whole process since its start, so only the difference of two
// calls describes a run. Work done by a separate server process is not in them. A time of 1 s and
// 500,000 µs becomes 1000 + 500 = 1500 ms.
Usage usageNow() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return {usage.ru_minflt, ms(usage.ru_utime) + ms(usage.ru_stime)};
}

}  // namespace

// There are three cases: the reference of the current pair arrives first and starts the figure,
// the figure then arrives and alternates with it, and anything else is timed alone. The callback
// is called kRuns + 1 times, so it must be repeatable.
double Context::timeWarm(const QString& name, const std::function<double()>& run) {
    if (turns_ && name == turns_->reference && !turns_->referenceRun) {
        // The reference is ready to run: the figure is measured from here.
        turns_->referenceRun = &run;
        turns_->figureValue = findFigureKind(turns_->figure)->measure(*this);
        // A figure that never reached timeWarm() (it is another figure's
        // value) leaves the reference to be timed alone.
        if (!turns_->taken) turns_->referenceValue = timeRuns(name, run);
        return turns_->referenceValue;
    }
    // Once the turns are taken, a further call under the same name is timed alone.
    if (turns_ && name == turns_->figure && turns_->referenceRun && !turns_->taken) return timeInTurns(name, run);
    return timeRuns(name, run);
}

double Context::timeInTurns(const QString& name, const std::function<double()>& run) {
    const std::function<double()>& referenceRun = *turns_->referenceRun;
    Timing ours;
    Timing reference;
    reference.warmUp = referenceRun();
    ours.warmUp = run();
    for (int i = 0; i < kRuns; ++i) {
        // After the two warm-ups the order is RO OR RO OR RO (R the reference, O ours), so that
        // neither side always profits from what the other has just left in the caches.
        if (i % 2 == 0) {
            reference.runs.push_back(referenceRun());
            ours.runs.push_back(run());
        } else {
            ours.runs.push_back(run());
            reference.runs.push_back(referenceRun());
        }
    }
    if (verbose_) {
        for (const auto& [label, timing] : {std::pair{turns_->reference, &reference}, std::pair{name, &ours}}) {
            QString runs;
            for (double ms : timing->runs) runs += QStringLiteral(" %1").arg(ms, 0, 'f', 1);
            std::fprintf(stderr, "vdm-bench: %s (in turns): warm-up %.1f ms, runs%s ms; fastest %.1f, median %.1f\n",
                         qPrintable(label), timing->warmUp, qPrintable(runs), timing->fastest(), timing->median());
        }
    }
    // Tells the waiting timeWarm() of the reference that its value is ready and need not be timed
    // again. The figure's value goes back as the return value, the reference's through turns_.
    turns_->taken = true;
    turns_->referenceValue = reference.fastest();
    return ours.fastest();
}

// The usage list has one entry more than the runs, six against five, because the warm-up comes
// first in it. Usage covers the whole callback, whereas the milliseconds are only the part the
// callback chose to measure, so processor time can exceed them.
double Context::timeRuns(const QString& name, const std::function<double()>& run) {
    Timing timing;
    std::vector<Usage> used;
    auto measured = [&] {
        const Usage before = usageNow();
        const double ms = run();
        const Usage after = usageNow();
        used.push_back({after.newPages - before.newPages, after.cpuMs - before.cpuMs});
        return ms;
    };
    timing.warmUp = measured();
    for (int i = 0; i < kRuns; ++i) timing.runs.push_back(measured());
    if (verbose_) {
        QString runs, cpu, pages;
        for (double ms : timing.runs) runs += QStringLiteral(" %1").arg(ms, 0, 'f', 1);
        for (const Usage& u : used) {
            cpu += QStringLiteral(" %1").arg(u.cpuMs, 0, 'f', 0);
            pages += QStringLiteral(" %1").arg(u.newPages);
        }
        std::fprintf(stderr,
                     "vdm-bench: %s: warm-up %.1f ms, runs%s ms; fastest %.1f, median %.1f\n"
                     "vdm-bench: %s: per run from the warm-up on: processor ms%s; new pages touched%s\n",
                     qPrintable(name), timing.warmUp, qPrintable(runs), timing.fastest(), timing.median(),
                     qPrintable(name), qPrintable(cpu), qPrintable(pages));
    }
    return timing.fastest();
}

}  // namespace vdm::bench
