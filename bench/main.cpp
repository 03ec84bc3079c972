// vdm-bench [--server HOST:PATH] [--verbose] [NAME...]: measures the figures
// named (all when none) and prints one line per figure:
//   BENCH <name> <value> <unit> ratio=<x> target=<t> [<reference>=<value>]
// A figure compared with a reference is measured in turns with it, and its
// line ends with the reference's value of those turns, which the ratio divides
// by (the reference's own line, measured alone, may differ). --server puts the databases into the folder
// PATH of the Firebird server HOST and works over TCP (the raw limits too);
// the login is ISC_USER / ISC_PASSWORD when set, else the built-in one.
// --verbose prints every run's time to stderr.

#include "bench/Bench.h"

#include "common/db/DbError.h"

#include <QApplication>

#include <malloc.h>

#include <cstdio>
#include <set>

using namespace vdm::bench;

namespace {

int usage() {
    std::fprintf(stderr, "usage: vdm-bench [--server HOST:PATH] [--verbose] [NAME...]\nfigures:");
    for (const FigureKind& kind : figureKinds()) std::fprintf(stderr, " %s", qPrintable(kind.name));
    std::fprintf(stderr, "\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // Memory once taken stays with the process. By default glibc gives large
    // freed blocks back to the system until its own thresholds have grown
    // with use, so early in a run every result of 10,000 rows cost some 2,000
    // fresh pages (page faults and zeroing) that later figures did not pay:
    // the same figure measured first and last differed. Fixed thresholds make
    // every figure pay the same, whatever ran before it.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    // The figures that load grids need widgets; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QString server;
    bool verbose = false;
    std::set<QString> wanted;
    const QStringList args = app.arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--server") && i + 1 < args.size()) {
            server = args[++i];
            if (!server.contains(QLatin1Char(':'))) return usage();
        } else if (args[i] == QStringLiteral("--verbose")) {
            verbose = true;
        } else if (findFigureKind(args[i])) {
            wanted.insert(args[i]);
        } else {
            std::fprintf(stderr, "vdm-bench: unknown figure or option %s\n", qPrintable(args[i]));
            return usage();
        }
    }
    // A figure brings the raw limit it is compared with.
    std::set<QString> printed;
    for (const FigureKind& kind : figureKinds()) {
        if (!wanted.empty() && !wanted.count(kind.name)) continue;
        printed.insert(kind.name);
        if (!kind.reference.isEmpty()) printed.insert(kind.reference);
    }

    int failures = 0;
    try {
        Context context(server, verbose);
        for (const FigureKind& kind : figureKinds()) {
            if (!printed.count(kind.name)) continue;
            try {
                const double value = context.figure(kind.name);
                if (kind.reference.isEmpty()) {
                    std::printf("BENCH %s %.1f ms ratio=1.00 target=%.2f\n", qPrintable(kind.name), value, kind.target);
                } else {
                    const double reference = context.referenceFor(kind.name);
                    std::printf("BENCH %s %.1f ms ratio=%.2f target=%.2f %s=%.1f\n", qPrintable(kind.name), value,
                                value / reference, kind.target, qPrintable(kind.reference), reference);
                }
                std::fflush(stdout);
            } catch (const vdm::db::DbError& e) {
                std::fprintf(stderr, "vdm-bench: %s: %s\n", qPrintable(kind.name), qPrintable(e.message()));
                ++failures;
            }
        }
    } catch (const vdm::db::DbError& e) {
        std::fprintf(stderr, "vdm-bench: %s\n", qPrintable(e.message()));
        return 1;
    }
    return failures == 0 ? 0 : 1;
}
