// Workbooks that are small on disk and ask for far more: each ends in a
// message naming the limit, or in data.xml, under a memory limit of 2 GB
// (set in a child process; not under the sanitizers, whose shadow memory a
// limit would take away). fixtures/make_corpus.py writes the files.

#include "tests/importexcel/XlsxFixture.h"

#include "common/handover/RecordsetXml.h"
#include "importexcel/data/HandOver.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

using namespace vdm;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLimitMemory = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kLimitMemory = false;
#else
constexpr bool kLimitMemory = true;
#endif
#else
constexpr bool kLimitMemory = true;
#endif

// In the child: the pass-through under the memory limit; prints its message
// (or "complete: <rows> rows, <columns> columns") and exits 0.
[[noreturn]] void passThroughLimited(const QString& workbook) {
    if (kLimitMemory) {
        const rlimit limit{2048ull << 20, 2048ull << 20};
        setrlimit(RLIMIT_AS, &limit);
    }
    QTemporaryDir dir;
    const importexcel::HandOverOutcome outcome = importexcel::passThroughFile(workbook, dir.path());
    if (outcome.complete) {
        const handover::Recordset data = handover::loadRecordset(QDir(dir.path()).filePath(QStringLiteral("data.xml")));
        std::fprintf(stderr, "complete: %lld rows, %lld columns\n", static_cast<long long>(data.rows.size()),
                     static_cast<long long>(data.columns.size()));
    } else {
        std::fprintf(stderr, "%s\n", outcome.message.toUtf8().constData());
    }
    std::fflush(stderr);
    std::_Exit(0);
}

struct ResourceCase {
    const char* file;
    const char* message;  // a regular expression for what the child prints
};

class WorkbookLimits : public ::testing::TestWithParam<ResourceCase> {};

TEST_P(WorkbookLimits, EndsInAMessageNamingTheLimitOrInData) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QString path =
        QDir(vdm::test::fixturePath(QStringLiteral("resource"))).filePath(QString::fromUtf8(GetParam().file));
    EXPECT_EXIT(passThroughLimited(path), ::testing::ExitedWithCode(0), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Resource, WorkbookLimits,
    ::testing::Values(
        // Two values at opposite corners: a sparse sheet, the table as large as the sheet.
        ResourceCase{"far-corner.xlsx", "complete: 1048575 rows, 16384 columns"},
        ResourceCase{"row-past-edge.xlsx", "1048576 строк и 16384 столбцов"},
        ResourceCase{"column-past-edge.xlsx", "1048576 строк и 16384 столбцов"},
        ResourceCase{"row-past-int.xlsx", "1048576 строк и 16384 столбцов"},
        ResourceCase{"inflates.xlsx", "больше 200 МБ"}, ResourceCase{"claims-4gb.ods", "больше 200 МБ"},
        // A part whose packed size the directory gives as 4 GB, in a file of 1.5 KB.
        ResourceCase{"packed-past-file.xlsx", "часть xl/workbook.xml объявлена длиннее самого файла"},
        // The root relationships end inside a value holding &amp;, which liborcus reads past.
        ResourceCase{"open-value.xlsx", "часть _rels/.rels повреждена: разметка XML не закрыта"},
        ResourceCase{"open-value-in-sheet.xlsx", "часть xl/worksheets/sheet1.xml повреждена: разметка XML не закрыта"},
        // The same in a sheet whose part is named without ".xml": liborcus goes by the relationships.
        ResourceCase{"open-value-in-bare-part.xlsx", "часть xl/worksheets/sheet1 повреждена: разметка XML не закрыта"}),
    [](const ::testing::TestParamInfo<ResourceCase>& info) {
        std::string name = info.param.file;
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        return name;
    });

// 5,000 rows of 15 columns and one stray value far to the right of the header.
TEST(WorkbookLimits, AStrayValueFarRightKeepsTheTableSmall) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stray.xlsx"));
    vdm::test::FixtureSheet sheet{QStringLiteral("Лист1"), {}};
    for (int r = 0; r <= 5000; ++r) {
        QList<QVariant> row;
        for (int c = 0; c < 15; ++c) row << (r == 0 ? QVariant(QStringLiteral("К%1").arg(c)) : QVariant(double(r * c)));
        sheet.rows << row;
    }
    sheet.rows[0].resize(16384);
    sheet.rows[0][16383] = QStringLiteral("забыто");
    vdm::test::writeXlsx(path, {sheet});
    EXPECT_EXIT(passThroughLimited(path), ::testing::ExitedWithCode(0), "complete: 5000 rows, 16384 columns");
}

}  // namespace
