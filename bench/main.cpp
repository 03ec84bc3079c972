// vdm-bench [NAME...]: measures the figures named (all when none) and prints
// one line per figure: BENCH <name> <value> <unit> ratio=<x> target=<t>.

#include "bench/Bench.h"

#include "common/db/DbError.h"

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace vdm::bench {

Context::Context() : dir_(std::make_unique<QTemporaryDir>()) {}
Context::~Context() = default;

QString Context::scratchFile(const QString& name) const { return dir_->path() + QLatin1Char('/') + name; }

double Context::reference(const QString& name) {
    auto found = references_.find(name);
    if (found != references_.end()) return found->second;
    for (const auto& [figureName, measure] : figures()) {
        if (figureName == name) return references_[name] = measure(*this).value;
    }
    return 0;
}

double bestOf(int runs, const std::function<double()>& f) {
    double best = 0;
    for (int i = 0; i < runs; ++i) {
        const double ms = f();
        best = i == 0 ? ms : std::min(best, ms);
    }
    return best;
}

// bench/schedule_benchmarks.cpp
Figure addAllEmployeesFigure(Context& context);
Figure loadScheduleRowsFigure(Context& context);
Figure exportScheduleFigure(Context& context);
// bench/check_benchmarks.cpp
Figure checkScheduleFigure(Context& context);
Figure checkSchedulePerStatementFigure(Context& context);
Figure orcusReadXlsxFigure(Context& context);
Figure passThroughXlsxFigure(Context& context);

const std::vector<std::pair<QString, Measure>>& figures() {
    static const std::vector<std::pair<QString, Measure>> all = {
        {QStringLiteral("raw_insert"), rawInsert},
        {QStringLiteral("raw_read"), rawRead},
        {QStringLiteral("add_all_employees"), addAllEmployeesFigure},
        {QStringLiteral("load_schedule_rows"), loadScheduleRowsFigure},
        {QStringLiteral("export_schedule"), exportScheduleFigure},
        {QStringLiteral("check_schedule"), checkScheduleFigure},
        {QStringLiteral("check_schedule_per_statement"), checkSchedulePerStatementFigure},
        {QStringLiteral("orcus_read_xlsx"), orcusReadXlsxFigure},
        {QStringLiteral("passthrough_xlsx"), passThroughXlsxFigure},
    };
    return all;
}

}  // namespace vdm::bench

int main(int argc, char** argv) {
    // The figures that load grids need widgets; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    using namespace vdm::bench;
    const QStringList wanted = app.arguments().mid(1);
    for (const QString& name : wanted) {
        const auto& all = figures();
        if (std::none_of(all.begin(), all.end(), [&](const auto& f) { return f.first == name; })) {
            std::fprintf(stderr, "vdm-bench: unknown figure %s\n", qPrintable(name));
            return 2;
        }
    }
    Context context;
    int failures = 0;
    for (const auto& [name, measure] : figures()) {
        if (!wanted.isEmpty() && !wanted.contains(name)) continue;
        try {
            const Figure f = measure(context);
            std::printf("BENCH %s %.1f %s ratio=%.2f target=%.2f\n", qPrintable(name), f.value, qPrintable(f.unit),
                        f.ratio, f.target);
            std::fflush(stdout);
        } catch (const vdm::db::DbError& e) {
            std::fprintf(stderr, "vdm-bench: %s: %s\n", qPrintable(name), qPrintable(e.message()));
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
