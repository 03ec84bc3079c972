// The print preview and the module's export as vacplan and conthist call it.

#include "tests/print/PrintFixture.h"
#include "tests/support/ModalScript.h"

#include "common/frame/ModuleApi.h"
#include "common/frame/RunContext.h"
#include "print/data/PrintedForms.h"
#include "print/ui/DocumentPreview.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QTest>

using namespace vdm;
using namespace vdm::test;

namespace {

// Drives the print preview in two ways: built directly from a printed form with its file choice
// and messages replaced by lambdas, and through PrintDoc, which takes its database path from
// options.ini in the host folder and opens its windows modally. The steps that check and close
// those windows are queued in a ModalScript before PrintDoc is called, because the call does not
// return while a window is open.
class PrintWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // Clearing comes before writing, or it would take the new options.ini with it. It also
        // removes an earlier call log, which the tests compare as a whole file.
        clearHostFolder();
        writeHostFile(QStringLiteral("options.ini"), QStringLiteral("bdpath=") + t.path() + QStringLiteral("\n"));
        fillPrintFixture(t);
    }

    TestDatabase t;
    QTemporaryDir dir;
};

TEST_F(PrintWindow, SaveAsPdfWritesTheFormUnderTheChosenName) {
    RunContext context;
    QStringList told;
    context.tell = [&](const QString& text) { told << text; };
    print::DocumentPreview preview(context, print::buildPrintedForm(t.db(), {5, 3, print::kWholeSchedule, 7, 0}));
    preview.show();
    auto* pages = child<QPrintPreviewWidget>(&preview, QStringLiteral("Preview"));
    auto* savePdfButton = child<QPushButton>(&preview, QStringLiteral("SavePdfButton"));
    // Forces the pages to be generated now, so that the page count and orientation below are those
    // of the finished form.
    pages->updatePreview();
    EXPECT_EQ(preview.objectName(), QStringLiteral("PrintPreview"));
    EXPECT_EQ(preview.windowTitle(), QStringLiteral("График отпусков № 15/2026 на 2026"));
    EXPECT_EQ(pages->pageCount(), 1);
    EXPECT_EQ(pages->orientation(), QPageLayout::Landscape);

    QString proposed;
    const QString chosen = dir.filePath(QStringLiteral("график"));  // without the suffix
    // Replaces running the dialog: the lambda gets it already filled in, notes the proposed name
    // and returns the path as if the user had picked it.
    preview.choosePdfFile = [&](QFileDialog& dialog) {
        proposed = QFileInfo(dialog.selectedFiles().value(0)).fileName();
        return chosen;
    };
    QTest::mouseClick(savePdfButton, Qt::LeftButton);
    // The slash of "15/2026" cannot stand in a file name, so the title's number becomes "15 2026"
    // here.
    EXPECT_EQ(proposed, QStringLiteral("График отпусков № 15 2026 2026.pdf"));
    const QStringList saved = pdfPages(chosen + QStringLiteral(".pdf"));
    ASSERT_EQ(saved.size(), 1);
    EXPECT_TRUE(saved.first().contains(QStringLiteral("ГРАФИК ОТПУСКОВ")));
    EXPECT_TRUE(inOrder(saved.first(), {QStringLiteral("Д'Артаньян Шарль"), QStringLiteral("Яковлев Ян Янович")}));
    EXPECT_TRUE(told.isEmpty());

    // A folder that does not exist: the message names the file.
    const QString nowhere = dir.filePath(QStringLiteral("нет/график.pdf"));
    preview.choosePdfFile = [&](QFileDialog&) { return nowhere; };
    QTest::mouseClick(savePdfButton, Qt::LeftButton);
    // Comparing the whole list also shows that the failed save speaks once and that a name already
    // ending in .pdf gets no second suffix.
    EXPECT_EQ(told, QStringList{QStringLiteral("Не удалось сохранить файл %1.").arg(nowhere)});
}

TEST_F(PrintWindow, PrintDocShowsTheFormAndLogsTheCall) {
    ModalScript script;
    script.then([](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("PrintPreview"));
        EXPECT_EQ(w->windowTitle(), QStringLiteral("График отпусков № 15/2026 на 2026 — Цех"));
        w->close();
    });
    // With 80 as the third argument the title gains the department, " — Цех", which the
    // whole-schedule form above does not have.
    PrintDoc(5, 3, 80, 7, 7, 11, 0, 0, 0, 0, 0);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(readHostFile(QStringLiteral("outside-calls.log")),
              QStringLiteral("PrintDoc(5, 3, 80, 7, 7, 11, 0, 0, 0, 0, 0)\n"));
}

TEST_F(PrintWindow, PrintDocOfASchedulethatNoLongerExistsSaysSo) {
    QString message;
    ModalScript script;
    script.then([&](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("PrintMessage"));
        message = static_cast<QMessageBox*>(w)->text();
        w->close();
    });
    PrintDoc(5, 3, 7, 404, 404, 0, 0, 0, 0, 0, 0);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(message, QStringLiteral("График отпусков с кодом 404 не найден: возможно, его удалили."));
}

TEST_F(PrintWindow, AFailedConnectionIsReportedOnceByTheFrame) {
    const QString missing = dir.filePath(QStringLiteral("нет.fdb"));
    writeHostFile(QStringLiteral("options.ini"), QStringLiteral("bdpath=") + missing + QStringLiteral("\n"));
    // The module reports through its own copy of the frame: a message box.
    ErrorCollector reported;
    QStringList told;
    ModalScript script;
    script.then([&](QWidget* w) {
        // A window other than a message box is noted by its object name, so a preview opened
        // despite the failure would be counted too.
        if (auto* box = qobject_cast<QMessageBox*>(w))
            told << box->text();
        else
            told << w->objectName();
        w->close();
    });
    PrintDoc(5, 3, 7, 7, 7, 0, 0, 0, 0, 0, 0);
    // Joins both routes, the module's message box and this process's own reporter, so that one
    // failure told twice gives a size of 2.
    told += reported.errors;
    ASSERT_EQ(told.size(), 1) << told.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(told.first().contains(QStringLiteral("Файл базы данных «%1» не найден.").arg(missing)))
        << told.first().toStdString();
    // The call is logged although the connection failed.
    EXPECT_EQ(readHostFile(QStringLiteral("outside-calls.log")),
              QStringLiteral("PrintDoc(5, 3, 7, 7, 7, 0, 0, 0, 0, 0, 0)\n"));
}

}  // namespace
