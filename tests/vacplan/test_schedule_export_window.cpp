// "Экспорт" from the rows workspace: the refusal without rows, the save
// dialog, the file written from the rows the filters leave, the progress
// shown, failures and the current row afterwards.

#include "tests/vacplan/VacplanWindowsFixture.h"
#include "tests/vacplan/XlsReadBack.h"

#include "common/frame/HostFolder.h"
#include "common/ui/LookupTree.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QUrl>

using namespace vdm;
using namespace vdm::test;

namespace {

// Drives the export from trigger to finished file through the real main window, with the two steps
// that leave the program replaced by hooks. The save dialog is answered by chooseExportFile, and
// openDocument records the path instead of launching a viewer. Each test selects a schedule, runs
// the export and then checks what the hooks recorded, the message and the workbook read back from
// a temporary folder. The template in the host folder is laid down afresh for every test, since
// one of them deletes it.
class ExportWindow : public VacplanWindows {
protected:
    void SetUp() override {
        VacplanWindows::SetUp();
        // QFile::copy does not overwrite, so a template left in the host folder has to go first or
        // the copy would fail and the old file would stay.
        QFile::remove(hostFile(QStringLiteral("Export.xls")));
        QFile::copy(QStringLiteral(VDM_SOURCE_DIR "/vacplan/Export.xls"), hostFile(QStringLiteral("Export.xls")));
        main().openDocument = [this](const QUrl& url) {
            opened << url.toLocalFile();
            // The progress dialog is sampled at the moment the file is handed over for opening. If
            // no such dialog exists then, progressSeen keeps its {-1, -1}, which no real progress
            // can equal.
            if (auto* progress = main().findChild<QProgressDialog*>(QStringLiteral("ExportProgress")))
                progressSeen = {progress->value(), progress->maximum()};
            return true;
        };
    }
    void TearDown() override {
        QFile::remove(hostFile(QStringLiteral("Export.xls")));
        VacplanWindows::TearDown();
    }

    // Runs "Экспорт"; the save dialog gets `chosen` (after `inDialog` looked
    // at it), and the message that ends the export is returned ("" when none).
    QString exportAs(const QString& chosen, const std::function<void(QFileDialog&)>& inDialog = {}) {
        QString message;
        int dialogs = 0;
        main().chooseExportFile = [&](QFileDialog& dialog) {
            ++dialogs;
            EXPECT_EQ(dialog.objectName(), QStringLiteral("SaveDialog1"));
            if (inDialog) inDialog(dialog);
            return chosen;
        };
        // The message is modal and trigger() returns only once it is closed, so the step that
        // reads and closes it must be queued beforehand.
        ModalScript script;
        script.then(readMessage(message));
        trigger("N1");
        // Exactly one save dialog is part of the contract of this helper; a run that is refused
        // before the dialog must call trigger() itself.
        EXPECT_EQ(dialogs, 1);
        return message;
    }

    QTemporaryDir target;
    QStringList opened;
    std::pair<int, int> progressSeen{-1, -1};
};

}  // namespace

TEST_F(ExportWindow, WithoutRowsSaysSoAndAsksNothing) {
    selectSchedule(2);
    ASSERT_TRUE(rowsGrid().rows().empty());
    QString message;
    ModalScript script;
    // exportAs() is not used here because it expects a save dialog, and without rows the message
    // has to come first.
    script.then(readMessage(message));
    trigger("N1");
    EXPECT_EQ(message, QStringLiteral("Нет записей для экспорта!"));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ExportWindow, WritesTheFilteredRowsOpensTheFileAndMakesTheLastRowCurrent) {
    // SHTAT_ID 3 puts this row in the branch chosen below, so the export has two rows to write.
    t.fill(
        QStringLiteral("INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, AGENT_ID, FIO, COUNT_DAY, PLAN_DATE) VALUES "
                       "(3, 1, 3, 2, 'Борисова Анна', 14, '01.07.2026')"));
    selectSchedule(1);
    // The position filter leaves the turner's branch; the grid's own filter row plays no part.
    auto* positions = mainControl<ui::LookupTree>("dxLookupTreeView1");
    positions->showPopup();
    positions->setCurrentId(2);
    positions->hidePopup();
    ASSERT_EQ(main().positionFilterIds(), (QList<int>{2, 3}));
    ASSERT_TRUE(mainControl<QCheckBox>("cxCheckBox2")->isChecked());
    ASSERT_EQ(rowsGrid().rows().size(), 2);
    // This text matches only Д'Артаньян, so the grid shows one row while rows() still holds two.
    // Only that difference can tell whether the export follows the rows or what is shown.
    rowsGrid().setFilterText(4, QStringLiteral("Д'Арт"));
    ASSERT_EQ(rowsGrid().shownCount(), 1);

    const QString chosen = target.filePath(QStringLiteral("график цеха.xls"));
    QString proposed;
    QStringList filters;
    const QString message = exportAs(chosen, [&](QFileDialog& dialog) {
        // The dialog may return a full path, so only the file name is compared. The proposal
        // carries no extension.
        proposed = QFileInfo(dialog.selectedFiles().value(0)).fileName();
        filters = dialog.nameFilters();
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
    });
    EXPECT_EQ(proposed, QStringLiteral("график отпусков № 7 2026"));
    EXPECT_EQ(filters, QStringList{QStringLiteral("MS Excel (*.xls)")});
    EXPECT_EQ(message, QStringLiteral("Экспорт завершен!"));

    // A name that ends in .xls gets no second one; the file is opened.
    EXPECT_EQ(opened, QStringList{chosen});
    EXPECT_FALSE(QFile::exists(chosen + QStringLiteral(".xls")));
    const std::vector<ReadSheet> sheets = readBack(chosen);
    ASSERT_EQ(sheets.size(), 1u);
    const ReadSheet& sheet = sheets.front();
    EXPECT_EQ(sheet.name, QStringLiteral("Лист1"));
    ASSERT_EQ(sheet.rows.size(), 3u);  // the header and both rows of the branch
    // The column is found by its header text, so the test does not depend on the column order. A
    // missing header leaves -1, and the assertion stops before the cast would turn that into a
    // huge index.
    int fioColumn = -1;
    for (size_t c = 0; c < sheet.rows[0].size(); ++c) {
        if (sheet.at(0, c).text == QStringLiteral("ФИО")) fioColumn = static_cast<int>(c);
    }
    ASSERT_GE(fioColumn, 0);
    QStringList names{sheet.at(1, static_cast<size_t>(fioColumn)).text,
                      sheet.at(2, static_cast<size_t>(fioColumn)).text};
    // Sorting takes the row order out of the comparison; only the set of names matters here.
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Борисова Анна"), QStringLiteral("Д'Артаньян Шарль")}));

    // The last exported row is current, even where the filter row hid it.
    EXPECT_EQ(rowsGrid().currentIndex(), rowsGrid().rows().size() - 1);
}

TEST_F(ExportWindow, ProgressFollowsALongExportToItsEnd) {
    t.db().change([](db::WriteUnit& unit) {
        db::PreparedStatement row = unit.prepare(QStringLiteral(
            "INSERT INTO OTP_GRAF_STR (DOCH_ID, SHTAT_ID, AGENT_ID, FIO, COUNT_DAY) VALUES (2, 3, ?, ?, 28)"));
        for (int i = 0; i < 700; ++i) row.execute({100 + i, QStringLiteral("Сотрудник %1").arg(i)});
    });
    selectSchedule(2);
    main().reloadRows();
    ASSERT_EQ(rowsGrid().rows().size(), 700);
    const QString chosen = target.filePath(QStringLiteral("май"));
    // The chosen name has no extension, so the file is expected under май.xls.
    EXPECT_EQ(exportAs(chosen), QStringLiteral("Экспорт завершен!"));
    // Value and maximum both count rows: the dialog still exists when the file is opened and has
    // reached 700 of 700.
    EXPECT_EQ(progressSeen, std::make_pair(700, 700));
    EXPECT_EQ(opened, QStringList{chosen + QStringLiteral(".xls")});
    // 700 rows and the header make 701; the last row's index below is 699 because it counts from
    // 0.
    EXPECT_EQ(readBack(chosen + QStringLiteral(".xls")).front().rows.size(), 701u);
    EXPECT_EQ(rowsGrid().currentIndex(), 699);
}

TEST_F(ExportWindow, FailureNamesTheFileAndTheCauseAndLeavesNoFile) {
    selectSchedule(1);
    struct Case {
        const char* name;
        QString chosen;
        bool removeTemplate;
        QString named;  // the file the message must name
    };
    const QString nowhere = target.filePath(QStringLiteral("нет такой папки/график.xls"));
    // The order matters: the second case deletes the template for good, so the case that needs it
    // runs first. Its chosen name does not contain Export.xls, so the message can only match by
    // naming the template.
    const std::vector<Case> cases = {
        {"target folder missing", nowhere, false, QDir::toNativeSeparators(nowhere)},
        {"template missing", target.filePath(QStringLiteral("график")), true, QStringLiteral("Export.xls")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.removeTemplate) QFile::remove(hostFile(QStringLiteral("Export.xls")));
        const QString message = exportAs(c.chosen);
        EXPECT_TRUE(message.contains(c.named)) << message.toStdString();
        EXPECT_NE(message, QStringLiteral("Экспорт завершен!"));
        EXPECT_TRUE(opened.isEmpty());
        // The folder is shared by both cases and starts empty, so a partly written workbook from
        // either would show up here.
        EXPECT_TRUE(QDir(target.path()).entryList(QDir::Files).isEmpty());
    }
}
