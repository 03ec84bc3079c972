#pragma once

#include "common/db/Database.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>

class QTemporaryDir;

namespace vdm::bench {

// One printed figure: `BENCH <name> <value> <unit> ratio=<x> target=<t>`.
struct Figure {
    double value = 0;     // milliseconds unless unit says otherwise
    QString unit = QStringLiteral("ms");
    double ratio = 1.0;   // value / reference value of the same run
    double target = 1.0;  // the ratio to stay under
};

class Context;
using Measure = std::function<Figure(Context&)>;

// Shared by the figures of one run: a scratch folder and the raw limits,
// each measured once and reused by the figures that compare with it.
class Context {
public:
    Context();
    ~Context();
    QString scratchFile(const QString& name) const;
    double reference(const QString& name);  // value of a raw figure, measured on first use

private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::map<QString, double> references_;
};

// Every figure that vdm-bench knows, in the order they are printed.
const std::vector<std::pair<QString, Measure>>& figures();

// Runs f `runs` times and returns the fastest time in milliseconds.
double bestOf(int runs, const std::function<double()>& f);

// A new database from the schema in the run's scratch folder.
db::ConnectionSettings freshDatabase(Context& context, const QString& name);
// 10,000 rows of schedule 1, inserted by one prepared statement in one change.
void insertScheduleRows(db::Database& database);
constexpr int kScheduleRows = 10000;

// The raw limits (bench/raw_benchmarks.cpp).
Figure rawInsert(Context& context);
Figure rawRead(Context& context);

}  // namespace vdm::bench
