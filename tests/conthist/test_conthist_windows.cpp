// The contact history windows on a real database: the export, the rights of
// the row last clicked, the record editor with the category picker and the
// lost-update check, record deletion, files on both tabs and printing.

#include "tests/support/ModalScript.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"

#include "common/frame/HostFolder.h"
#include "common/ui/DateField.h"
#include "common/ui/FilterGrid.h"
#include "common/ui/ReferencePicker.h"
#include "conthist/ui/ContactEditor.h"
#include "conthist/ui/ContactHistoryWindow.h"
#include "conthist/ui/ContactListPrint.h"
#include "conthist/ui/ContactTree.h"
#include "conthist/ui/ConthistRun.h"
#include "conthist/ui/FileOpener.h"
#include "conthist/ui/FileProgress.h"
#include "conthist/ui/HistoryFileWindow.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <cstdint>

// Clicks and types through the contact history windows as a user would, over a database seeded
// afresh for every test, and then checks both what the windows show and what the tables hold. The
// fixture prepares the database and options.ini, open() starts a run with a visible main window,
// and helpers find rows and controls in it by ID or objectName. A modal window blocks the click
// that opens it, so its answers are queued in a ModalScript before that click; when one window
// opens another, the next step answers the inner one while the outer step is still running. Two
// tests go through HisModule instead of open(), because they check what a host sees.
extern "C" void HisModule(std::int32_t user, std::int32_t org, std::int32_t* agent);

using namespace vdm;
using namespace vdm::conthist;
using namespace vdm::test;

namespace {

// Takes the string by reference, so it must outlive the script that runs the step. A window that
// is no message box leaves a marker with its objectName, which makes the caller's text comparison
// fail with a useful name. The window is closed in both cases, so the blocked click can return.
ModalScript::Step readMessage(QString& into) {
    return [&into](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        into = box ? box->text() : QStringLiteral("<not a message box: %1>").arg(w->objectName());
        w->close();
    };
}

// The assertion sits inside the step's lambda, so a failure leaves that step alone and not the
// test; the objectName printed tells which window came instead of the question.
ModalScript::Step answer(QMessageBox::StandardButton button) {
    return [button](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_TRUE(box) << w->objectName().toStdString();
        box->button(button)->click();
    };
}

// Sends real mouse events to the viewport, which is where an item view receives them, so selection
// and double-click handling run as for a user. An invalid index, such as recordIndex() returns for
// an unknown ID, fails here, but the assertion leaves just this helper and the calling test goes
// on.
void clickIndex(QAbstractItemView* view, const QModelIndex& index, bool twice = false) {
    ASSERT_TRUE(index.isValid());
    // Must come before visualRect(): a row scrolled out of sight has a rectangle outside the
    // viewport, and a click at its centre would miss.
    view->scrollTo(index);
    const QPoint at = view->visualRect(index).center();
    if (twice)
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    else
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
}

// The record editor's controls, found by objectName in the shown window.
struct EditorControls {
    // Build this inside the modal step that received the window. The lookups run once, in the
    // initialiser list, and the results are plain pointers into that window.
    explicit EditorControls(QWidget* w)
        : window(w),
          dateField(child<ui::DateField>(w, QStringLiteral("cxDateEdit1"))),
          categoryBox(child<QComboBox>(w, QStringLiteral("cxImageComboBox1"))),
          pickCategoryButton(child<QPushButton>(w, QStringLiteral("cxButton1"))),
          descriptionEdit(child<QPlainTextEdit>(w, QStringLiteral("cxMemo1"))),
          noteEdit(child<QPlainTextEdit>(w, QStringLiteral("cxMemo2"))),
          saveButton(child<QPushButton>(w, QStringLiteral("BitBtn1"))),
          cancelButton(child<QPushButton>(w, QStringLiteral("BitBtn2"))) {}
    // The category chosen in the list; 0 for none or the empty first item.
    int chosenCategory() const { return categoryBox->currentIndex() < 0 ? 0 : categoryBox->currentData().toInt(); }

    // Borrowed pointers: the controls belong to the window and die with it, so anything needed
    // after the step must be copied out as text, date or number.
    QWidget* window;
    ui::DateField* dateField;
    QComboBox* categoryBox;
    QPushButton* pickCategoryButton;
    QPlainTextEdit* descriptionEdit;
    QPlainTextEdit* noteEdit;
    QPushButton* saveButton;
    QPushButton* cancelButton;
};

// The file window's controls, found by objectName in the shown window.
struct FileWindowControls {
    // The date field, cxMemo1 and both buttons have the same object names as in the record editor.
    // The search runs below the window passed in, so the names don't clash; cxButtonEdit1 is the
    // control that the editor's struct doesn't look for.
    explicit FileWindowControls(QWidget* w)
        : window(w),
          dateField(child<ui::DateField>(w, QStringLiteral("cxDateEdit1"))),
          descriptionEdit(child<QPlainTextEdit>(w, QStringLiteral("cxMemo1"))),
          fileNameEdit(child<QLineEdit>(w, QStringLiteral("cxButtonEdit1"))),
          saveButton(child<QPushButton>(w, QStringLiteral("BitBtn1"))),
          cancelButton(child<QPushButton>(w, QStringLiteral("BitBtn2"))) {}

    QWidget* window;
    ui::DateField* dateField;
    QPlainTextEdit* descriptionEdit;
    QLineEdit* fileNameEdit;
    QPushButton* saveButton;
    QPushButton* cancelButton;
};

// Employee 5 of organisation 4 seen by user 1 (the IDs differ, so that a
// call that takes one for another fails). Records: 1 (user 1) with files 13
// and 18, 2 (user 2), 3 (user 3) with file 12; the employee's own files 14
// (user 1) and 15 (user 2).
class ConthistWindowsTest : public ::testing::Test {
protected:
    // Runs before every test. options.ini has to name the test database before a run is built, and
    // the temp folder is emptied so that a copy left by an earlier test can't pass for one just
    // opened.
    void SetUp() override {
        clearHostFolder();
        QDir(hostFile(QStringLiteral("temp"))).removeRecursively();
        writeHostFile(QStringLiteral("options.ini"), QStringLiteral("bdpath=") + t.path() + QStringLiteral("\n"));
        // The rows are picked so that a missing filter shows up in a count: record 4 belongs to
        // employee 6, so a list for employee 5 that ignored the employee would have 4 rows instead
        // of 3. HIST_ID 0 marks a file of the employee's own, KATEGORI 0 a record without
        // category, and 9 and 10 are the two category rows. IS_USER_DIR starts as NULL, so no user
        // is privileged unless a test sets one.
        t.fill(QStringLiteral(
            "INSERT INTO ORGS (ID, FULL_NAME, SMALL_NAME) VALUES (4, 'Вектор', 'Вектор');"
            "INSERT INTO USERS (ID, FULL_NAME) VALUES (1, 'Первый');"
            "INSERT INTO USERS (ID, FULL_NAME) VALUES (2, 'Второй');"
            "INSERT INTO USERS (ID, FULL_NAME) VALUES (3, 'Третий');"
            "INSERT INTO AGENTS (ID, ID_ORG, KTO_FULL) VALUES (5, 4, 'Гусева Ирина Владимировна');"
            "INSERT INTO AGENTS (ID, ID_ORG, KTO_FULL) VALUES (6, 4, 'Орлова Наталья Петровна');"
            "INSERT INTO SPR (ID, CONTEXT, CONTEXT_NAME, SPR_VALUE, SPR_CODE) VALUES (9, 53, 'Категория контакта', "
            "'Беседа', '02');"
            "INSERT INTO SPR (ID, CONTEXT, CONTEXT_NAME, SPR_VALUE, SPR_CODE) VALUES (10, 53, 'Категория контакта', "
            "'Жалоба', '03');"
            "INSERT INTO LIC (ID, IS_USER_DIR) VALUES (1, NULL);"
            "INSERT INTO HIST_AGENTS (ID, AGENT_ID, CON_DATE, OPISANIE, KATEGORI, US) VALUES (1, 5, '2024-03-05', "
            "'первого', 9, 1);"
            "INSERT INTO HIST_AGENTS (ID, AGENT_ID, OPISANIE, KATEGORI, US) VALUES (2, 5, 'второго', 0, 2);"
            "INSERT INTO HIST_AGENTS (ID, AGENT_ID, OPISANIE, KATEGORI, US) VALUES (3, 5, 'третьего', 10, 3);"
            "INSERT INTO HIST_AGENTS (ID, AGENT_ID, OPISANIE, KATEGORI, US) VALUES (4, 6, 'другого сотрудника', 0, 1);"
            "INSERT INTO HIST_FILE (ID, HIST_ID, AGENT_ID, USER_ID, FILENAME, OUT_FILE) VALUES (12, 3, 5, 3, "
            "'третьего.pdf', 'x');"
            "INSERT INTO HIST_FILE (ID, HIST_ID, AGENT_ID, USER_ID, FILENAME, OUT_FILE) VALUES (13, 1, 5, 1, "
            "'первого.pdf', 'pdf');"
            "INSERT INTO HIST_FILE (ID, HIST_ID, AGENT_ID, USER_ID, FILENAME, OUT_FILE) VALUES (18, 1, 5, 1, "
            "'фото.png', 'png');"
            "INSERT INTO HIST_FILE (ID, HIST_ID, AGENT_ID, USER_ID, FILENAME, OUT_FILE) VALUES (14, 0, 5, 1, "
            "'свой.txt', 'txt');"
            "INSERT INTO HIST_FILE (ID, HIST_ID, AGENT_ID, USER_ID, FILENAME, OUT_FILE) VALUES (15, 0, 5, 2, "
            "'второго.txt', 'txt2')"));
        // Tests address new rows by fixed number: the first record or file added gets ID 100. That
        // is clear of the seeded IDs, which go up to 18 for files, 4 for records and 10 for
        // categories.
        t.fill(
            QStringLiteral("ALTER SEQUENCE GEN_HIST_AGENTS_ID RESTART WITH 99;"
                           "ALTER SEQUENCE GEN_HIST_FILE_ID RESTART WITH 99;"
                           "ALTER SEQUENCE GEN_SPR_ID RESTART WITH 99"));
        // Opening a file just records its path, so no outside program starts. The lambda holds
        // this fixture's address, which is why the opener returned here is kept and put back in
        // TearDown().
        previousOpener = setFileOpener([this](const QString& path) { opened << path; });
    }
    // The run goes first, so that its windows are gone before the opener is switched back and the
    // host folder they work with is emptied.
    void TearDown() override {
        run.reset();
        setFileOpener(previousOpener);
        QDir(hostFile(QStringLiteral("temp"))).removeRecursively();
        clearHostFolder();
    }
    // The organisation is fixed at 4, the one seeded. Assigning to run builds the new object
    // before the old one is destroyed, so a test that opens twice calls run.reset() in between to
    // keep two runs from overlapping. The window is shown without a modal loop, and the test keeps
    // control between clicks.
    void open(int user = 1, int agent = 5) {
        run = std::make_unique<ConthistRun>(user, 4, agent);
        main().show();
    }
    // Valid after open() and until run.reset(); before that there is no run to ask. The control
    // lookups below depend on it and search anew at each call, so they follow a reopened window.
    ContactHistoryWindow& main() { return run->mainWindow(); }
    // The main window's controls, found by objectName.
    QToolButton* button(const char* name) { return child<QToolButton>(&main(), QString::fromLatin1(name)); }
    QTabWidget* pages() { return child<QTabWidget>(&main(), QStringLiteral("RzPageControl1")); }
    QTreeView* contactTree() { return child<QTreeView>(&main(), QStringLiteral("DBGridEh1")); }
    ui::FilterGrid* ownFileGrid() { return child<ui::FilterGrid>(&main(), QStringLiteral("DBGridEh2")); }

    // Scans the top-level rows for the ID, since a record's position is not fixed. Look an index
    // up again after an action that may reload the list instead of keeping it. An absent record
    // gives an invalid index, which a test can check to prove that the list dropped it.
    QModelIndex recordIndex(int id) {
        const QAbstractItemModel* model = contactTree()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (idOf(model->index(row, 0)) == id) return model->index(row, 0);
        }
        return {};
    }
    QModelIndex fileIndex(int recordId, int fileId) {
        const QModelIndex record = recordIndex(recordId);
        // A row below a collapsed record has no place on the screen, so without this a click on
        // the file would have nothing to hit. As a side effect the record stays expanded, which
        // changes where the arrow keys lead next.
        contactTree()->expand(record);
        const QAbstractItemModel* model = contactTree()->model();
        for (int row = 0; row < model->rowCount(record); ++row) {
            const QModelIndex file = model->index(row, 0, record);
            // The kind is checked along with the ID, because records and files are numbered in
            // separate tables and an ID alone doesn't say which of them a row stands for.
            if (treeRowOf(file) == TreeRow::File && idOf(file) == fileId) return file;
        }
        return {};
    }
    // Brings the first page forward before clicking, because the tree has to be visible to be
    // clicked. Tests rely on this when they come from the file page.
    void clickRecord(int id) {
        pages()->setCurrentIndex(0);
        clickIndex(contactTree(), recordIndex(id));
    }
    void clickAttachedFile(int recordId, int fileId) {
        pages()->setCurrentIndex(0);
        clickIndex(contactTree(), fileIndex(recordId, fileId));
    }
    // selectWhere() finds the row by its ID and makes it current, and the click then lands on that
    // row. The mouse event is still needed, since the tests are about what a user's click does and
    // not about a selection made in code.
    void clickOwnFile(int id) {
        pages()->setCurrentIndex(1);
        ASSERT_TRUE(ownFileGrid()->selectWhere(QStringLiteral("ID"), id));
        clickIndex(ownFileGrid()->view(), ownFileGrid()->view()->currentIndex());
    }
    // Clicks a button whose handler shows one message; returns the message.
    QString messageAfter(QAbstractButton* button) {
        QString message;
        ModalScript script;
        // Queued before the click, because click() comes back only after the message box has been
        // closed.
        script.then(readMessage(message));
        button->click();
        // Catches a button that shows nothing: the step would remain unused and the returned text
        // empty, so both this check and the caller's comparison fail.
        EXPECT_TRUE(script.finished());
        return message;
    }
    // The path may contain a subfolder, as "v1/" and "v2/" do, which lets two different files
    // share one name. The files lie in a temporary folder that goes away with the fixture.
    QString writeSource(const QString& relativePath, const QByteArray& content) {
        const QString path = sources.filePath(relativePath);
        vdm::test::writeFileBytes(path, content);
        return path;
    }
    // Asks the table and not the grid, so a deletion that merely vanished from the window, or a
    // refused one that went through, is noticed.
    bool fileExists(int id) {
        return !t.db().query(QStringLiteral("SELECT ID FROM HIST_FILE WHERE ID = ?"), {id}).empty();
    }
    QByteArray storedContent(int id) {
        return t.db()
            .query(QStringLiteral("SELECT OUT_FILE FROM HIST_FILE WHERE ID = ?"), {id})
            .first()
            .at(0)
            .toBytes();
    }

    // "Добавить" of a file tab, the file's record (0: none) chosen: the file
    // field is required; a typed path is stored as file `id`; no date.
    void addFileThroughTheWindow(QToolButton* add, int recordId, int id, const QString& name) {
        QString missing;
        {
            ModalScript script;
            // This step spans two saves. The first, with the file field empty, opens the message
            // that the second step reads while this one waits inside click(); the window has to
            // survive that, because the same controls are then filled in and saved again.
            script.then([&](QWidget* w) {
                const FileWindowControls window(w);
                EXPECT_TRUE(window.fileNameEdit->text().isEmpty());
                window.saveButton->click();
                EXPECT_TRUE(window.window->isVisible());
                window.descriptionEdit->setPlainText(QStringLiteral("первая версия"));
                window.fileNameEdit->setText(writeSource(QStringLiteral("v1/") + name, "первая версия"));
                window.saveButton->click();
            });
            script.then(readMessage(missing));
            add->click();
            EXPECT_TRUE(script.finished());
        }
        EXPECT_EQ(missing, QStringLiteral("Выберите файл!"));
        const db::Row row = t.db().query(QStringLiteral("SELECT * FROM HIST_FILE WHERE ID = ?"), {id}).first();
        EXPECT_EQ(row[u"HIST_ID"].toInt(), recordId);
        // The typed path has a folder in front, yet the stored name is the last part alone:
        // ".../v1/Объяснительная 100.txt" becomes "Объяснительная 100.txt".
        EXPECT_EQ(row[u"FILENAME"].toString(), name);
        // The date field was left untouched, and an empty date must reach the table as NULL rather
        // than as today's date.
        EXPECT_TRUE(row.isNull(u"DATE_FILE"));
        EXPECT_EQ(storedContent(id), QByteArray("первая версия"));
    }
    // "Заменить" of the file clicked, without a new file: only the description
    // and the date change.
    void replaceDescriptionAndDate(QToolButton* replace, int id, const QString& name) {
        {
            ModalScript script;
            script.then([&](QWidget* w) {
                const FileWindowControls window(w);
                // The field shows the bare stored name, without a folder. Leaving it as it is
                // means that no new file was chosen, so the save must not try to read a file from
                // that name.
                EXPECT_EQ(window.fileNameEdit->text(), name);
                window.descriptionEdit->setPlainText(QStringLiteral("описание"));
                window.dateField->setDate(QDate(2025, 4, 1));
                window.saveButton->click();
            });
            replace->click();
            EXPECT_TRUE(script.finished());
        }
        // The content must still be the first version: a save that rewrote the file column along
        // with the description would show here as an empty or changed value.
        EXPECT_EQ(storedContent(id), QByteArray("первая версия"));
        EXPECT_EQ(
            t.db().query(QStringLiteral("SELECT DATE_FILE FROM HIST_FILE WHERE ID = ?"), {id}).first().at(0).toDate(),
            QDate(2025, 4, 1));
    }
    // "Заменить" by a file of the same name from another folder: the new
    // content is stored.
    void replaceContent(QToolButton* replace, int id, const QString& name) {
        {
            ModalScript script;
            script.then([&](QWidget* w) {
                const FileWindowControls window(w);
                // The name part equals the stored one, so comparing names alone would take this
                // for "no new file". What differs is the folder typed in front, and the content
                // must change from the first version to the second.
                window.fileNameEdit->setText(writeSource(QStringLiteral("v2/") + name, "вторая версия"));
                window.saveButton->click();
            });
            replace->click();
            EXPECT_TRUE(script.finished());
        }
        EXPECT_EQ(storedContent(id), QByteArray("вторая версия"));
    }

    // Declared before run, so even without TearDown() the database would outlive the run: members
    // are destroyed in reverse order of declaration.
    TestDatabase t;
    QTemporaryDir sources;
    std::unique_ptr<ConthistRun> run;
    QStringList opened;
    FileOpener previousOpener;
};

}  // namespace

// Passes the host's variable by address and changes it while the window is up. The label and row
// count must still belong to the employee given at entry. The organisation passed is 1 although
// the employees belong to 4, so neither result may depend on it.
TEST_F(ConthistWindowsTest, ExportShowsTheEmployeeReadAtEntry) {
    struct Case {
        const char* name;
        std::int32_t agent;
        QString label;
        int records;
    };
    // The counts come from the seed: three records for employee 5 and one for employee 6. An
    // unknown ID is no error: the label keeps its prefix with nothing after it and the list is
    // empty.
    const std::vector<Case> cases = {
        {"employee 5", 5, QStringLiteral("Сотрудник Гусева Ирина Владимировна"), 3},
        {"employee 6", 6, QStringLiteral("Сотрудник Орлова Наталья Петровна"), 1},
        {"no such employee", 77, QStringLiteral("Сотрудник "), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::int32_t agent = c.agent;
        QString label;
        // Starts at -1 because 0 is a valid expectation in the last case; a step that did not run
        // can't be mistaken for an empty list.
        int records = -1;
        ModalScript script;
        script.then([&](QWidget* w) {
            agent = 6;  // the host changes its variable while the module runs
            label = w->findChild<QLabel*>(QStringLiteral("Label1"))->text();
            records = w->findChild<QTreeView*>(QStringLiteral("DBGridEh1"))->model()->rowCount();
            QTest::keyClick(w, Qt::Key_Escape);  // the run goes on: only the close box ends it
            EXPECT_TRUE(w->isVisible());
            static_cast<QDialog*>(w)->reject();
        });
        // Returns after the window has been rejected in the step, so everything the step stored is
        // ready to compare below.
        HisModule(1, 1, &agent);
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(label, c.label);
        EXPECT_EQ(records, c.records);
        // For employees 5 and 77 this also rules out that the module puts the entry value back
        // when it ends.
        EXPECT_EQ(agent, 6);  // never written by the module
    }
}

// An error can reach the user through the error reporter or through a message box. The test
// accepts either way but requires exactly one report over both together, and the main window must
// appear all the same.
TEST_F(ConthistWindowsTest, ConnectionFailureIsReportedOnceAndTheWindowStillShows) {
    const QString missing = t.folder() + QStringLiteral("/нет-такой.fdb");
    struct Case {
        const char* name;
        QString options;        // empty: no options.ini
        QString reportedWords;  // the one error reported, or the one message box
    };
    const std::vector<Case> cases = {
        {"missing database file", QStringLiteral("bdpath=") + missing + QStringLiteral("\n"),
         QStringLiteral("Файл базы данных «%1» не найден.").arg(missing)},
        {"no options.ini", QString(), QStringLiteral("не найден настроечный файл options.ini")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the options.ini written by SetUp(); without this the second case would find a
        // working configuration.
        clearHostFolder();
        if (!c.options.isEmpty()) writeHostFile(QStringLiteral("options.ini"), c.options);
        ErrorCollector reported;
        QStringList boxes;
        QStringList shown;
        ModalScript script;
        // The first window may be the message box or already the main window, so this step handles
        // both. After a box, the second step closes the main window. When the error goes to the
        // collector there is no box and the second step stays unused, which is why finished()
        // isn't checked here.
        script.then([&](QWidget* w) {
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                boxes << box->text();
                box->accept();
            } else {
                shown << w->objectName();
                static_cast<QDialog*>(w)->reject();
            }
        });
        script.then([&](QWidget* w) {
            shown << w->objectName();
            static_cast<QDialog*>(w)->reject();
        });
        std::int32_t agent = 5;
        HisModule(1, 1, &agent);
        // Adding the two lists makes a double report visible: one error in the collector plus one
        // box gives 2, and the assertion prints both texts.
        const QStringList told = reported.errors + boxes;
        ASSERT_EQ(told.size(), 1) << told.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(told.first().contains(c.reportedWords)) << told.first().toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("Form1")));
    }
}

TEST_F(ConthistWindowsTest, RightsFollowTheOwnerOfTheRecordNotOfTheRowLastClicked) {
    const QString noEditRight = QStringLiteral("У Вас нет прав для редактирования данной записи!");
    const QString noDeleteRight = QStringLiteral("У Вас нет прав доступа для удаления данной записи!");
    open();
    // Nothing has been clicked since the window opened, so both buttons must ask for a record
    // instead of taking the first one.
    EXPECT_EQ(messageAfter(button("BtnEditRecord")), QStringLiteral("Не выбрана запись!"));
    EXPECT_EQ(messageAfter(button("BtnDeleteRecord")), QStringLiteral("Не выбрана запись!"));

    clickRecord(3);  // user 3's record
    EXPECT_EQ(messageAfter(button("BtnEditRecord")), noEditRight);
    EXPECT_EQ(messageAfter(button("BtnDeleteRecord")), noDeleteRight);
    EXPECT_EQ(messageAfter(button("BtnNew")), QStringLiteral("У Вас нет прав на добавление файла к этой записи!"));

    // The current user's own file clicked on "Файлы" gives him no right to
    // user 3's record.
    clickOwnFile(14);
    // The record buttons must go on judging record 3, the tree's current row, although the last
    // click was in the other grid. A single "last owner" shared by both pages would now hold user
    // 1 and let the edit through.
    EXPECT_EQ(messageAfter(button("BtnEditRecord")), noEditRight);
    EXPECT_EQ(messageAfter(button("BtnDeleteRecord")), noDeleteRight);
    EXPECT_FALSE(t.db().query(QStringLiteral("SELECT ID FROM HIST_AGENTS WHERE ID = 3")).empty());

    // And the other way round: his own record stays his after another user's file was clicked.
    clickRecord(1);
    // The reverse trap: file 15 belongs to user 2, and a shared owner would now refuse user 1 his
    // own record.
    clickOwnFile(15);
    bool editorShown = false;
    {
        ModalScript script;
        script.then([&](QWidget* w) {
            editorShown = w->objectName() == QStringLiteral("HIST_CONTACT");
            EXPECT_EQ(EditorControls(w).descriptionEdit->toPlainText(), QStringLiteral("первого"));
            EditorControls(w).cancelButton->click();
        });
        button("BtnEditRecord")->click();
    }
    EXPECT_TRUE(editorShown);

    // A double click on an own record opens it, date and category loaded.
    pages()->setCurrentIndex(0);
    clickRecord(1);  // the first click after a modal window closed only wakes the main window
    editorShown = false;
    {
        ModalScript script;
        script.then([&](QWidget* w) {
            editorShown = w->objectName() == QStringLiteral("HIST_CONTACT");
            // Date and category come from the seed of record 1, so the double click must load the
            // whole record and not just open an empty editor.
            EXPECT_EQ(EditorControls(w).dateField->date(), QDate(2024, 3, 5));
            EXPECT_EQ(EditorControls(w).chosenCategory(), 9);
            EditorControls(w).cancelButton->click();
        });
        clickIndex(contactTree(), recordIndex(1), true);
    }
    EXPECT_TRUE(editorShown);
}

TEST_F(ConthistWindowsTest, PrivilegedUserSeesAndChangesEverything) {
    struct Case {
        const char* name;
        int user;
        db::Value privileged;
        int records;
        int ownFiles;
        bool mayEditRecord3;
    };
    // With no privileged user everything is visible but record 3 can't be edited. With user 2
    // privileged, his record 2 and file 15 are hidden from user 1: 3 - 1 = 2 records and 2 - 1 = 1
    // own file. With user 1 himself privileged, all is visible and record 3 opens for editing.
    const std::vector<Case> cases = {
        {"none", 1, db::Value(), 3, 2, false},
        {"another user", 1, db::Value(2), 2, 1, false},
        {"the current user", 1, db::Value(1), 3, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before open(), so that the run starts under the setting of this case.
        t.db().execute(QStringLiteral("UPDATE LIC SET IS_USER_DIR = ? WHERE ID = 1"), {c.privileged});
        open(c.user);
        EXPECT_EQ(contactTree()->model()->rowCount(), c.records);
        EXPECT_EQ(ownFileGrid()->rows().size(), c.ownFiles);
        clickRecord(3);
        bool editorShown = false;
        ModalScript script;
        // The same click ends in a refusal or in the editor, depending on the case, so one step
        // answers both. editorShown stays false if a message box came.
        script.then([&](QWidget* w) {
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                box->close();
                return;
            }
            editorShown = true;
            EditorControls(w).cancelButton->click();
        });
        button("BtnEditRecord")->click();
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(editorShown, c.mayEditRecord3);
        // Ends this run before the next pass changes the setting and opens another.
        run.reset();
    }
}

TEST_F(ConthistWindowsTest, RecordDeletedByAnotherUserIsNeitherEditedNorGivenAFile) {
    const QString gone = QStringLiteral("Эта запись удалена другим пользователем.");
    open();
    clickRecord(1);
    // Written straight to the table, so the loaded list still shows the record. The module has to
    // find out at the click, report it and then drop the row.
    t.db().execute(QStringLiteral("DELETE FROM HIST_AGENTS WHERE ID = 1"));  // another user
    EXPECT_EQ(messageAfter(button("BtnEditRecord")), gone);
    EXPECT_FALSE(recordIndex(1).isValid());  // the list no longer shows it

    // Deleted while the file window is open: the file is refused, not stored under no record.
    clickRecord(2);
    // Record 2 belongs to user 2. Handing it to user 1 gives him the right to attach a file, so
    // the file window opens and the refusal tested below comes from the missing record.
    t.db().execute(QStringLiteral("UPDATE HIST_AGENTS SET US = 1 WHERE ID = 2"));
    clickRecord(2);
    QString message;
    ModalScript script;
    script.then([&](QWidget* w) {
        const FileWindowControls window(w);
        window.fileNameEdit->setText(writeSource(QStringLiteral("поздний.txt"), "поздний"));
        t.db().execute(QStringLiteral("DELETE FROM HIST_AGENTS WHERE ID = 2"));
        window.saveButton->click();  // the message is answered by the next step
        // Here the window closes after the message, unlike after a file that can't be read or
        // stored: with the record gone there is nothing left to attach to, and another try
        // couldn't succeed.
        EXPECT_FALSE(window.window->isVisible());
    });
    script.then(readMessage(message));
    button("BtnNew")->click();
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(message.contains(QStringLiteral("удалена другим пользователем"))) << message.toStdString();
    EXPECT_TRUE(t.db().query(QStringLiteral("SELECT ID FROM HIST_FILE WHERE HIST_ID = 2")).empty());
}

TEST_F(ConthistWindowsTest, NewRecordTakesItsCategoryFromThePicker) {
    open();
    bool pickerShown = false;
    ModalScript script;
    script.then([&](QWidget* w) {
        const EditorControls editor(w);
        EXPECT_EQ(editor.chosenCategory(), 0);
        // The apostrophe is deliberate: pasted into the text of an SQL statement it would end the
        // string early, so the description must come back from the table character for character.
        editor.descriptionEdit->insertPlainText(QStringLiteral("Разговор с О'Коннор"));
        // Blocks until the picker has closed, so the next line already sees the category chosen in
        // the other step.
        editor.pickCategoryButton->click();  // the picker is answered by the next step
        EXPECT_EQ(editor.categoryBox->currentText(), QStringLiteral("Беседа"));
        editor.saveButton->click();
    });
    script.then([&](QWidget* w) {
        auto* shown = qobject_cast<ui::ReferencePicker*>(w);
        // Stored before the assertion, because a failed assertion leaves this step at once and the
        // outer test reads the flag afterwards.
        pickerShown = shown != nullptr;
        ASSERT_TRUE(shown);
        ui::ReferencePicker& picker = *shown;
        EXPECT_EQ(picker.windowTitle(), QStringLiteral("Справочник Категория контакта"));
        auto* grid = child<ui::FilterGrid>(&picker, QStringLiteral("DBGridEh1"));
        ASSERT_TRUE(grid->selectWhere(QStringLiteral("ID"), 9));
        // Return on the selected row accepts it and closes the picker. Row 9 is "Беседа", the text
        // the editor's list must show and the ID that must end up in KATEGORI.
        QTest::keyClick(grid->view(), Qt::Key_Return);
    });
    button("BtnInsertRecord")->click();
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(pickerShown);

    const db::Row row = t.db().query(QStringLiteral("SELECT * FROM HIST_AGENTS WHERE ID = 100")).first();
    EXPECT_EQ(row[u"OPISANIE"].toString(), QStringLiteral("Разговор с О'Коннор"));
    EXPECT_EQ(row[u"KATEGORI"].toInt(), 9);
    EXPECT_TRUE(row.isNull(u"CON_DATE"));
    EXPECT_EQ(row[u"US"].toInt(), 1);
    // Three seeded records and the new one: the list must have been refreshed after the save.
    EXPECT_EQ(contactTree()->model()->rowCount(), 4);

    // The editor opened for a new record goes back to editing: "Изменить"
    // shows the record highlighted.
    contactTree()->setCurrentIndex(recordIndex(100));
    QString description;
    ModalScript again;
    again.then([&](QWidget* w) {
        const EditorControls editor(w);
        description = editor.descriptionEdit->toPlainText();
        editor.cancelButton->click();
    });
    button("BtnEditRecord")->click();
    EXPECT_TRUE(again.finished());
    EXPECT_EQ(description, QStringLiteral("Разговор с О'Коннор"));
}

// Three versions of the description meet: "первого" as loaded, "чужое" saved meanwhile by the
// other user and "моё" typed here. The first save must refuse and explain, keeping what was typed;
// the second, made with the other value known, may overwrite it.
TEST_F(ConthistWindowsTest, ConflictKeepsTheTypingAndASecondSaveWritesIt) {
    open();
    clickRecord(1);
    QString message;
    QString descriptionShown, noteShown;
    ModalScript script;
    script.then([&](QWidget* w) {
        const EditorControls editor(w);
        editor.descriptionEdit->setPlainText(QStringLiteral("моё"));
        t.db().execute(
            QStringLiteral("UPDATE HIST_AGENTS SET OPISANIE = 'чужое', PRIMECH = 'чужое примечание' WHERE ID = 1"));
        editor.saveButton->click();  // the message is answered by the next step
        // Read between the two saves. The typed description must survive, while the note, which
        // was not touched here, must already show the other user's value; otherwise the second
        // save could put the old note back.
        descriptionShown = editor.descriptionEdit->toPlainText();
        noteShown = editor.noteEdit->toPlainText();
        EXPECT_TRUE(editor.window->isVisible());
        // Proves that the first save wrote nothing, before the second one hides the evidence.
        EXPECT_EQ(
            t.db().query(QStringLiteral("SELECT OPISANIE FROM HIST_AGENTS WHERE ID = 1")).first().at(0).toString(),
            QStringLiteral("чужое"));
        editor.saveButton->click();  // on purpose, after reading the message
    });
    script.then(readMessage(message));
    button("BtnEditRecord")->click();
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(message.startsWith(QStringLiteral("Не удалось сохранить запись!\n"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("«Описание»: у другого пользователя «чужое», у Вас «моё»")))
        << message.toStdString();
    // The note was changed by the other user alone, so it is taken over silently; the message
    // names the fields where both sides differ.
    EXPECT_FALSE(message.contains(QStringLiteral("«Примечание»"))) << message.toStdString();
    EXPECT_EQ(descriptionShown, QStringLiteral("моё"));
    EXPECT_EQ(noteShown, QStringLiteral("чужое примечание"));
    const db::Row row = t.db().query(QStringLiteral("SELECT OPISANIE, PRIMECH FROM HIST_AGENTS WHERE ID = 1")).first();
    EXPECT_EQ(row[u"OPISANIE"].toString(), QStringLiteral("моё"));
    EXPECT_EQ(row[u"PRIMECH"].toString(), QStringLiteral("чужое примечание"));
}

// The change is made after the list was loaded but before the editor opens. The editor must
// therefore read the record again, and a save must write the field that was typed and leave the
// others as stored.
TEST_F(ConthistWindowsTest, EditorFromAStaleListShowsTheRecordAsStoredAndWritesOnlyTheTypedField) {
    open();
    clickRecord(1);
    // Another user changes the note, and the category to a value since
    // deleted from the reference book, after the list was loaded.
    t.db().execute(QStringLiteral("UPDATE HIST_AGENTS SET PRIMECH = 'чужое примечание', KATEGORI = 77 WHERE ID = 1"));
    QString noteShown;
    int categoryShown = -1;
    ModalScript script;
    script.then([&](QWidget* w) {
        const EditorControls editor(w);
        noteShown = editor.noteEdit->toPlainText();
        // Category 77 is not in the reference list, so no item can be chosen and the index is -1.
        // That is different from the empty first item, which means "no category".
        categoryShown = editor.categoryBox->currentIndex();
        editor.descriptionEdit->setPlainText(QStringLiteral("моё"));
        editor.saveButton->click();
    });
    button("BtnEditRecord")->click();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(noteShown, QStringLiteral("чужое примечание"));
    EXPECT_EQ(categoryShown, -1);  // nothing to show
    const db::Row row =
        t.db()
            .query(QStringLiteral("SELECT OPISANIE, PRIMECH, KATEGORI, CON_DATE FROM HIST_AGENTS WHERE ID = 1"))
            .first();
    EXPECT_EQ(row[u"OPISANIE"].toString(), QStringLiteral("моё"));
    EXPECT_EQ(row[u"PRIMECH"].toString(), QStringLiteral("чужое примечание"));
    // An editor that saved its empty choice would turn 77 into 0 and lose the other user's value,
    // although nobody had touched the category here.
    EXPECT_EQ(row[u"KATEGORI"].toInt(), 77);  // not rewritten as none
    EXPECT_EQ(row[u"CON_DATE"].toDate(), QDate(2024, 3, 5));
}

// February 2024 has 29 days, so "31.02.2024" parses to no date at all. Taken at face value that
// looks the same as an empty field and would wipe the stored 05.03.2024, so the editor must look
// at the text as well.
TEST_F(ConthistWindowsTest, DateThatIsNoDateIsRefusedNotStoredAsNone) {
    open();
    clickRecord(1);  // dated 05.03.2024
    QString message;
    ModalScript script;
    script.then([&](QWidget* w) {
        const EditorControls editor(w);
        editor.dateField->setText(QStringLiteral("31.02.2024"));
        editor.saveButton->click();  // the message is answered by the next step
        EXPECT_TRUE(editor.window->isVisible());
        // The message alone is not enough: the cursor has to go back to the field at fault, with
        // the window still open for a correction.
        EXPECT_EQ(editor.window->focusWidget(), editor.dateField);
        editor.cancelButton->click();
    });
    script.then(readMessage(message));
    button("BtnEditRecord")->click();
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(message.contains(QStringLiteral("«Дата»"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("31.02.2024"))) << message.toStdString();
    EXPECT_EQ(t.db().query(QStringLiteral("SELECT CON_DATE FROM HIST_AGENTS WHERE ID = 1")).first().at(0).toDate(),
              QDate(2024, 3, 5));
}

TEST_F(ConthistWindowsTest, DeletingARecordAsksAndTakesItsFiles) {
    open();
    clickRecord(1);
    {
        ModalScript script;
        script.then(answer(QMessageBox::Cancel));
        button("BtnDeleteRecord")->click();
    }
    // Cancel must leave the files alone. The record also stays current, since the second attempt
    // below presses the button without another click on the row.
    EXPECT_TRUE(fileExists(13));
    {
        ModalScript script;
        script.then(answer(QMessageBox::Ok));
        button("BtnDeleteRecord")->click();
    }
    EXPECT_TRUE(t.db().query(QStringLiteral("SELECT ID FROM HIST_AGENTS WHERE ID = 1")).empty());
    // Files 13 and 18 hang on record 1 and go with it. File 12 of record 3 and the employee's own
    // file 14, whose HIST_ID is 0, must stay, so the deletion has to go by the record and not by
    // the employee.
    EXPECT_FALSE(fileExists(13));
    EXPECT_FALSE(fileExists(18));
    EXPECT_TRUE(fileExists(12));
    EXPECT_TRUE(fileExists(14));
    EXPECT_EQ(contactTree()->model()->rowCount(), 2);
}

// One sequence of steps runs over both pages, with the button names taken from the table. Each
// step relies on the one before: the file added is described, given new content, opened and
// deleted in that order.
TEST_F(ConthistWindowsTest, FilesAreAddedReplacedOpenedAndDeletedOnBothTabs) {
    struct Tab {
        const char* name;
        const char* add;
        const char* replace;
        const char* open;
        const char* remove;
        int recordId;  // HIST_ID of a file added there
    };
    const std::vector<Tab> tabs = {
        {"Контакты", "BtnNew", "BtnOpen1", "BtnOpen", "BtnDelete", 1},
        {"Файлы", "BtnNew1", "BtnOpen2", "BtnOpen3", "BtnDelete1", 0},
    };
    open();
    // Follows the sequence in the database: one file is added per page, so the first gets 100 and
    // the second 101. Another insert inside the loop would break this count.
    int newId = 100;
    for (const Tab& tab : tabs) {
        SCOPED_TRACE(tab.name);
        auto clickFile = [&](int id) {
            if (tab.recordId != 0)
                clickAttachedFile(tab.recordId, id);
            else
                clickOwnFile(id);
        };
        const int id = newId++;
        const QString name = QStringLiteral("Объяснительная %1.txt").arg(id);

        // A file on the record page is attached to the current record, so a record has to be
        // chosen first; the employee's own files need none.
        if (tab.recordId != 0) clickRecord(tab.recordId);
        addFileThroughTheWindow(button(tab.add), tab.recordId, id, name);
        clickFile(id);
        // The next replacement follows without another click, so the file must still be the
        // current row after the list was refreshed.
        replaceDescriptionAndDate(button(tab.replace), id, name);
        replaceContent(button(tab.replace), id, name);

        // Open: a copy in temp/ beside the host, handed to the opener.
        clickFile(id);
        // The list still holds the path from the first page when the second is tested, and the
        // check below wants exactly one.
        opened.clear();
        button(tab.open)->click();
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened.first(), hostFile(QStringLiteral("temp/")) + name);
        // The copy must hold the second version, which shows that opening reads the content stored
        // last.
        EXPECT_EQ(readFileBytes(opened.first()), QByteArray("вторая версия"));

        // Delete, after the question.
        {
            ModalScript script;
            script.then(answer(QMessageBox::Ok));
            button(tab.remove)->click();
            EXPECT_TRUE(script.finished());
        }
        EXPECT_FALSE(fileExists(id));
    }
}

// The stored name is " пробел.txt " with a space on either side. If the window trimmed it, the
// name would look changed and be taken for a newly typed file, either reported as missing or, in
// the second case, found and stored over the real content.
TEST_F(ConthistWindowsTest, NameWithSpacesAroundKeepsItsContentWhenOnlyTheDescriptionChanges) {
    t.db().execute(QStringLiteral("INSERT INTO HIST_FILE (ID, HIST_ID, AGENT_ID, USER_ID, FILENAME, OUT_FILE) "
                                  "VALUES (19, 0, 5, 1, ' пробел.txt ', ?)"),
                   {QByteArray("своё")});
    const QString workingFolder = QDir::currentPath();
    // A bare file name is resolved against the working folder, so the folder is moved to where the
    // second case puts a file called "пробел.txt".
    QDir::setCurrent(sources.path());
    struct Case {
        const char* name;
        bool trimmedNameInWorkingFolder;
    };
    open();
    for (const Case& c : {Case{"no file of the trimmed name", false}, Case{"a file of the trimmed name", true}}) {
        SCOPED_TRACE(c.name);
        QFile::remove(sources.filePath(QStringLiteral("пробел.txt")));
        if (c.trimmedNameInWorkingFolder) writeSource(QStringLiteral("пробел.txt"), "чужое");
        clickOwnFile(19);
        QString message;
        {
            ModalScript script;
            // Guarded, because the second step may run when the file window is already gone; the
            // pointer then reads as null and reject() is skipped.
            QPointer<QDialog> fileWindow;
            script.then([&](QWidget* w) {
                fileWindow = qobject_cast<QDialog*>(w);
                const FileWindowControls window(w);
                EXPECT_EQ(window.fileNameEdit->text(), QStringLiteral(" пробел.txt "));
                window.descriptionEdit->setPlainText(QString::fromUtf8(c.name));
                window.saveButton->click();
            });
            // Expected to stay unused, so finished() isn't checked. If a message does appear, it
            // is read and the file window rejected, and the test fails on the text instead of
            // hanging in the modal window.
            script.then([&](QWidget* w) {  // none expected
                readMessage(message)(w);
                if (fileWindow) fileWindow->reject();
            });
            button("BtnOpen2")->click();
        }
        EXPECT_TRUE(message.isEmpty()) << message.toStdString();
        const db::Row row =
            t.db().query(QStringLiteral("SELECT DESCRIPTION, FILENAME FROM HIST_FILE WHERE ID = 19")).first();
        // The description is the case's own name, so the second pass really changes something and
        // can't pass on the value left by the first.
        EXPECT_EQ(row[u"DESCRIPTION"].toString(), QString::fromUtf8(c.name));
        EXPECT_EQ(row[u"FILENAME"].toString(), QStringLiteral(" пробел.txt "));
        EXPECT_EQ(storedContent(19), QByteArray("своё"));
    }
    // The working folder belongs to the whole process, so later tests would run in a deleted
    // temporary folder if it weren't put back.
    QDir::setCurrent(workingFolder);
}

TEST_F(ConthistWindowsTest, FileThatCannotBeStoredSaysWhyAndKeepsTheWindowOpen) {
    struct Case {
        QString path;
        QString reasonWords;
    };
    // One path for each reason: a device that yields bytes without end and is no regular file, a
    // name with a letter the message must quote, and a name one character too long, 197 + 4 = 201
    // against the limit of 200. The last two files really exist, so "not found" can't be the
    // reason.
    const std::vector<Case> cases = {
        {QStringLiteral("/dev/zero"), QStringLiteral("не обычный файл")},
        {writeSource(QStringLiteral("Café.txt"), "c"), QStringLiteral("«é»")},
        {writeSource(QString(197, QChar(u'b')) + QStringLiteral(".txt"), "l"), QStringLiteral("200 символов")},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QString message;
        bool stayedOpen = false;
        ModalScript script;
        script.then([&](QWidget* w) {
            const FileWindowControls window(w);
            window.descriptionEdit->setPlainText(QStringLiteral("описание"));
            window.fileNameEdit->setText(c.path);
            window.saveButton->click();  // the message is answered by the next step
            // Checked right after the message and before Cancel: the window must still be there
            // with path and description as typed, so the user can correct one without entering the
            // other again.
            stayedOpen = window.window->isVisible() && window.fileNameEdit->text() == c.path &&
                         window.descriptionEdit->toPlainText() == QStringLiteral("описание");
            window.cancelButton->click();
        });
        script.then(readMessage(message));
        button("BtnNew1")->click();
        EXPECT_TRUE(script.finished());
        EXPECT_TRUE(message.startsWith(QStringLiteral("Не удалось добавить внешний файл!\n"))) << message.toStdString();
        EXPECT_TRUE(message.contains(c.reasonWords)) << message.toStdString();
        EXPECT_TRUE(stayedOpen);
        // Still the two seeded own files, 14 and 15, after every refusal.
        EXPECT_EQ(ownFileGrid()->rows().size(), 2);
    }
}

TEST_F(ConthistWindowsTest, CopyOfUnknownSizeShowsProgressAndStopsOnRequest) {
    open();
    FileProgress progress(&main(), QStringLiteral("Запись файла в базу данных..."), 0);
    const Progress tell = progress.callback();
    QString label;
    ModalScript script;
    script.then([&](QWidget* w) {
        auto* dialog = qobject_cast<QProgressDialog*>(w);
        ASSERT_TRUE(dialog) << w->objectName().toStdString();
        label = dialog->findChild<QLabel*>()->text();
        // The button is found by its caption because the dialog creates it itself and the test has
        // no object name to search for.
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("Прервать")) button->click();
        }
    });
    qint64 done = 0;
    bool going = true;
    // Bounded only so that a dialog that never shows fails instead of hanging.
    for (int segment = 0; going && segment < 10'000'000; ++segment) going = tell(done += 65536, -1);
    EXPECT_FALSE(going);
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(label.startsWith(QStringLiteral("Запись файла в базу данных...\n"))) << label.toStdString();
}

// The same two refusals are checked on both pages, with file 12 attached to user 3's record and
// file 15 of user 2. One click on the row serves both buttons, so the choice must survive the
// first message box.
TEST_F(ConthistWindowsTest, AnotherUsersFileIsNeitherReplacedNorDeleted) {
    open();
    EXPECT_EQ(messageAfter(button("BtnDelete")), QStringLiteral("Не выбран файл!"));
    struct Case {
        const char* name;
        // Holds the click as a function because the two pages need different helpers with
        // different arguments.
        std::function<void()> click;
        const char* replace;
        const char* remove;
        int fileId;
    };
    const std::vector<Case> cases = {
        {"attached", [&] { clickAttachedFile(3, 12); }, "BtnOpen1", "BtnDelete", 12},
        {"own", [&] { clickOwnFile(15); }, "BtnOpen2", "BtnDelete1", 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.click();
        EXPECT_EQ(messageAfter(button(c.replace)), QStringLiteral("У Вас нет прав для замены данного файла!"));
        EXPECT_EQ(messageAfter(button(c.remove)), QStringLiteral("У Вас нет прав доступа для удаления данного файла!"));
        EXPECT_TRUE(fileExists(c.fileId));
    }
}

TEST_F(ConthistWindowsTest, ActionsAddressTheHighlightedRowAlsoAfterKeyboardMoves) {
    const QString noEditRight = QStringLiteral("У Вас нет прав для редактирования данной записи!");
    // Turns both outcomes into one string: the description if the editor opened, or "<message:
    // ...>" if the click was refused. A wrong outcome then shows its own text in the failed
    // comparison.
    auto shownInEditor = [&](QAbstractButton* button) {
        QString description;
        ModalScript script;
        script.then([&](QWidget* w) {
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                description = QStringLiteral("<message: %1>").arg(box->text());
                box->close();
                return;
            }
            description = EditorControls(w).descriptionEdit->toPlainText();
            EditorControls(w).cancelButton->click();
        });
        button->click();
        EXPECT_TRUE(script.finished());
        return description;
    };
    open(1, 6);  // employee 6 has no files of his own: nothing to replace
    EXPECT_EQ(messageAfter(button("BtnOpen2")), QStringLiteral("Не выбран файл!"));
    run.reset();
    open();

    // "Файлы": the first row is highlighted without a click, and it is the one replaced.
    pages()->setCurrentIndex(1);
    QString replacedName;
    {
        ModalScript script;
        script.then([&](QWidget* w) {
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                replacedName = QStringLiteral("<message: %1>").arg(box->text());
                box->close();
                return;
            }
            replacedName = FileWindowControls(w).fileNameEdit->text();
            FileWindowControls(w).cancelButton->click();
        });
        button("BtnOpen2")->click();
        EXPECT_TRUE(script.finished());
    }
    // File 14 was not clicked, yet it is the row shown as current, so the button must act on it
    // and not ask for a choice.
    EXPECT_EQ(replacedName, QStringLiteral("свой.txt"));
    QTest::keyClick(ownFileGrid()->view(), Qt::Key_Down);  // to user 2's file
    EXPECT_EQ(messageAfter(button("BtnOpen2")), QStringLiteral("У Вас нет прав для замены данного файла!"));

    // "Контакты": a click on the own record, then the arrow keys.
    clickRecord(1);
    // Leads from record 1 straight to record 2 because record 1 is collapsed here; expanded, its
    // files would come first. The rights must follow the key press, although the last mouse click
    // was on the own record.
    QTest::keyClick(contactTree(), Qt::Key_Down);  // to user 2's record
    EXPECT_EQ(shownInEditor(button("BtnEditRecord")), QStringLiteral("<message: %1>").arg(noEditRight));
    QTest::keyClick(contactTree(), Qt::Key_Up);  // back to the own record
    EXPECT_EQ(shownInEditor(button("BtnEditRecord")), QStringLiteral("первого"));

    // A highlighted file stands for its record; opening takes the highlighted file.
    contactTree()->setCurrentIndex(fileIndex(1, 18));
    EXPECT_EQ(shownInEditor(button("BtnEditRecord")), QStringLiteral("первого"));
    opened.clear();
    button("BtnOpen")->click();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.first().endsWith(QStringLiteral("/фото.png"))) << opened.first().toStdString();
}

TEST_F(ConthistWindowsTest, PrintAsksThePrintModuleAndThePreviewShowsTheListAsShown) {
    open();
    {
        ModalScript script;
        script.then([](QWidget* w) { w->close(); });  // the print module's stand-in shows the call
        button("BtnPrint")->click();
    }
    // The call is read back from a log in the host folder, so the test sees every argument and its
    // position as the print module received them.
    EXPECT_TRUE(readHostFile(QStringLiteral("outside-calls.log"))
                    .contains(QStringLiteral("PrintDoc(1, 4, 73, 5, 5, 1, 0, 0, 0, 0, 0)")));

    // The list is built from the tree as it stands on the screen, so which records are expanded
    // decides which files are printed. Collapsing all first gives a known start.
    contactTree()->collapseAll();
    QString html = contactListHtml(*contactTree());
    EXPECT_TRUE(html.contains(QStringLiteral("первого")));
    // Needed beside the check above, because "первого" is also the beginning of "первого.pdf";
    // together they show that the description is printed and the hidden file is not.
    EXPECT_FALSE(html.contains(QStringLiteral("первого.pdf")));
    contactTree()->expand(recordIndex(1));
    html = contactListHtml(*contactTree());
    EXPECT_TRUE(html.contains(QStringLiteral("первого.pdf")));
    EXPECT_TRUE(html.contains(QStringLiteral("фото.png")));
    EXPECT_FALSE(html.contains(QStringLiteral("третьего.pdf")));  // record 3 stays collapsed

    QString previewName;
    ModalScript script;
    script.then([&](QWidget* w) {
        previewName = w->objectName();
        w->close();
    });
    button("BtnPrint1")->click();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(previewName, QStringLiteral("PrintPreview"));
}
