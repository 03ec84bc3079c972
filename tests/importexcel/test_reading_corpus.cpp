// The independent-reader check: workbooks written by other programs (SheetJS,
// exceljs, openpyxl, LibreOffice, Gnumeric; fixtures/make_corpus.js and .py)
// go through the pass-through, and every cell of data.xml must be what the
// writer put there (fixtures/corpus/<file>.expected.json).

#include "common/handover/RecordsetXml.h"
#include "importexcel/data/HandOver.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

using namespace vdm;

namespace {

// The macro must expand to a string literal, since it is joined to "/corpus" at compile time.
QString corpusFolder() { return QStringLiteral(VDM_IMPORT_FIXTURES "/corpus"); }

// The list comes from the expectation files, so a workbook takes part once its .expected.json lies
// beside it.
std::vector<std::string> corpusFiles() {
    std::vector<std::string> files;
    const QStringList expected =
        QDir(corpusFolder()).entryList({QStringLiteral("*.expected.json")}, QDir::Files, QDir::Name);
    // sizeof counts the closing zero, so 15 - 1 = 14 characters are cut: "a.xlsx.expected.json"
    // becomes "a.xlsx".
    for (const QString& name : expected) files.push_back(name.chopped(int(sizeof(".expected.json")) - 1).toStdString());
    return files;
}

// toString gives an empty text for a value that is not a JSON string, so numbers and dates must be
// written as strings in the expectations.
QStringList textsOf(const QJsonArray& array) {
    QStringList texts;
    for (const QJsonValue& value : array) texts << value.toString();
    return texts;
}

class ReadingCorpus : public ::testing::TestWithParam<std::string> {};

TEST_P(ReadingCorpus, PassThroughGivesEveryCellAsWritten) {
    const QString workbook = QDir(corpusFolder()).filePath(QString::fromStdString(GetParam()));
    QFile expectedFile(workbook + QStringLiteral(".expected.json"));
    ASSERT_TRUE(expectedFile.open(QIODevice::ReadOnly));
    const QJsonObject expected = QJsonDocument::fromJson(expectedFile.readAll()).object();

    QTemporaryDir dir;
    const importexcel::HandOverOutcome outcome = importexcel::passThroughFile(workbook, dir.path());
    // A failed hand-over stops the test here with its own message, before data.xml is loaded.
    ASSERT_TRUE(outcome.complete) << outcome.message.toStdString();
    const handover::Recordset data = handover::loadRecordset(QDir(dir.path()).filePath(QStringLiteral("data.xml")));

    QStringList columns;
    for (const handover::Column& column : data.columns) columns << column.name;
    EXPECT_EQ(columns, textsOf(expected[QStringLiteral("columns")].toArray()));
    const QJsonArray rows = expected[QStringLiteral("rows")].toArray();
    // Equal row counts are asserted because the loop indexes data by the expected rows.
    ASSERT_EQ(data.rows.size(), rows.size());
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QStringList want = textsOf(rows[r].toArray());
        for (int c = 0; c < want.size(); ++c) {
            // The printed row is the sheet's own when the header is in row 1: record 0 is row 2.
            // value(c) gives an empty name instead of failing when there are fewer columns than
            // expected.
            EXPECT_EQ(data.text(r, c), want[c]) << "row " << r + 2 << ", column " << columns.value(c).toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Writers, ReadingCorpus, ::testing::ValuesIn(corpusFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name) {
                                 // GoogleTest allows only letters, digits and underscores here, so
                                 // "a.xlsx" becomes "a_xlsx". The cast is needed because isalnum
                                 // is undefined for negative values.
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

}  // namespace
