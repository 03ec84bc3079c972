// The import tool's window in its two modes: mapping mode (tree of objects
// and parameters, drop-downs of sheets and columns, the required-parameter
// message, the files) and pass-through mode "0" (first tab to data.xml).

#include "tests/importexcel/XlsxFixture.h"
#include "tests/support/ModalScript.h"

#include "common/handover/RecordsetXml.h"
#include "importexcel/ui/ChoiceDelegate.h"
#include "importexcel/ui/ImportWindow.h"
#include "importexcel/ui/Instructions.h"
#include "importexcel/ui/MappingTreeModel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QWheelEvent>

using namespace vdm::importexcel;
using namespace vdm::test;

namespace {

// The step holds a reference to the caller's string, so that string must outlive the script. A
// widget that is not a message box leaves "(no message box)" there, which makes the later text
// check fail instead of the step crashing. The widget is closed either way, so the code that
// opened it can go on.
ModalScript::Step readMessage(QString& into) {
    return [&into](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        into = box ? box->text() : QStringLiteral("(no message box)");
        w->close();
    };
}

// A workbook whose first tab is not the first name.
QString writeWorkbook(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("kadry.xlsx"));
    // The three sheets have different shapes: a header with one record, a smaller table, and no
    // cells at all. "Лист2" stands before "Лист 1", though sorting by name would swap them (a
    // blank sorts before a digit), so a reader that sorts is caught. The date is a real QDate, not
    // text, which lets both tests check how it is turned into text.
    writeXlsx(path, {FixtureSheet{QStringLiteral("Лист2"),
                                  {{QStringLiteral("СНИЛС"), QStringLiteral("Фамилия"), QStringLiteral("Дата")},
                                   {QStringLiteral("111"), QStringLiteral("Иванов"), QDate(2020, 5, 6)}}},
                     FixtureSheet{QStringLiteral("Лист 1"),
                                  {{QStringLiteral("Код"), QStringLiteral("Название")},
                                   {QStringLiteral("01"), QStringLiteral("Бухгалтерия")}}},
                     FixtureSheet{QStringLiteral("Пустой"), {}}});
    return path;
}

QString writeDefinitions(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("defs.ini"));
    // The file is closed when this object goes out of scope, so a reader given the returned path
    // finds the whole text on disk.
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    // Each line holds an id, the parent's id (0 for an object), the caption, a field name and the
    // base name of the output file. A star at the end of a caption marks a required parameter.
    // Object 20 is written before object 10 on purpose: the tree must put them in id order.
    file.write(
        QByteArray("\xEF\xBB\xBF") +
        QStringLiteral("20;0;Подразделения;;otdel\r\n21;20;Код*;KOD;otdel\r\n"
                       "10;0;Сотрудники;;agents\r\n11;10;Идентификатор*;ID;agents\r\n12;10;Фамилия;FAM;agents\r\n")
            .toUtf8());
    return path;
}

// The index counts objects and parameters together, as mem() does, and column 1 is the one that
// carries the boxes. The cast gives null when the cell has no widget or one of another type.
ChoiceBox* choiceBox(QTreeView* tree, MappingTreeModel* model, std::size_t memIndex) {
    return qobject_cast<ChoiceBox*>(tree->indexWidget(model->indexOfRow(memIndex, 1)));
}

// Opens the drop-down's items and picks one as the user would.
void choose(ChoiceBox* box, const QString& text) {
    // ASSERT_ macros return from the function they stand in, so a failure here leaves this helper
    // and the calling test carries on. They also need a void function.
    ASSERT_NE(box, nullptr);
    box->refreshChoices();
    const int at = box->findText(text);
    ASSERT_GE(at, 0) << text.toStdString();
    box->setCurrentIndex(at);
    // QComboBox emits activated for a user's choice but not for setCurrentIndex, so the signal is
    // sent by hand; without it, code listening for a user's choice would not run.
    emit box->activated(at);
}

QStringList items(ChoiceBox* box) {
    box->refreshChoices();
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    return out;
}

TEST(ImportWindow, ControlsAndInstructions) {
    QTemporaryDir program;
    ImportWindow window(QString(), program.path());
    window.show();
    EXPECT_EQ(window.objectName(), QStringLiteral("Form1"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Импорт из MS Excel"));
    // The folder is there before any workbook is opened or handed over.
    EXPECT_TRUE(QDir(program.filePath(QStringLiteral("importExcel"))).exists());
    EXPECT_EQ(child<QToolButton>(&window, QStringLiteral("ToolButton1"))->text(),
              QStringLiteral("Выбрать файл MS Excel"));
    EXPECT_EQ(child<QToolButton>(&window, QStringLiteral("ToolButton2"))->text(),
              QStringLiteral("Обработать данные и передать для загрузки"));
    // isVisible is true only when the parents are shown too, hence the show() above.
    EXPECT_TRUE(child<QWidget>(&window, QStringLiteral("Panel1"))->isVisible());
    EXPECT_TRUE(child<QWidget>(&window, QStringLiteral("Panel2"))->isVisible());
    auto* pages = child<QTabWidget>(&window, QStringLiteral("PageControl1"));
    ASSERT_EQ(pages->count(), 2);
    EXPECT_EQ(pages->tabText(0), QStringLiteral("Предварительный просмотр"));
    EXPECT_EQ(pages->tabText(1), QStringLiteral("Описание работы"));
    EXPECT_EQ(pages->widget(0)->objectName(), QStringLiteral("TabSheet1"));
    ASSERT_NE(child<QTableView>(&window, QStringLiteral("DBGrid1")), nullptr);
    ASSERT_NE(child<QPlainTextEdit>(&window, QStringLiteral("Memo1")), nullptr);
    EXPECT_FALSE(child<QWidget>(&window, QStringLiteral("TabSheet5"))->isVisible());
    auto* memo = child<QPlainTextEdit>(&window, QStringLiteral("Memo3"));
    EXPECT_TRUE(memo->isReadOnly());
    const QStringList lines = memo->toPlainText().split(u'\n');
    // Splitting gives one piece more than there are line breaks: 78 breaks make 79 pieces, and the
    // last, at index 78, is empty because the text ends with a break. The assertion also guards
    // the indexes below.
    ASSERT_EQ(lines.size(), 79);
    EXPECT_EQ(lines[0], QStringLiteral("Для импорта данных необходимо:"));
    EXPECT_EQ(lines[6],
              QStringLiteral("3. В разделе «Соответствие параметров» выбрать соответствие объектов загрузки "));
    EXPECT_EQ(lines[77],
              QStringLiteral("- аналогичный механизм работает при загрузке приказов и штатного расписания."));
    EXPECT_TRUE(lines[78].isEmpty());
    auto* tree = child<QTreeView>(&window, QStringLiteral("cxDBTreeList1"));
    EXPECT_EQ(tree->model()->headerData(0, Qt::Horizontal), QVariant(QStringLiteral("Параметр")));
    EXPECT_EQ(tree->model()->headerData(1, Qt::Horizontal), QVariant(QStringLiteral("Параметр Excel")));
    EXPECT_EQ(tree->model()->rowCount(), 0);  // empty until a workbook is chosen
}

// One window goes through the whole story, and each step builds on the choices left by the one
// before, so the blocks cannot be reordered freely.
TEST(ImportWindow, MappingMode) {
    QTemporaryDir dir;
    const QString book = writeWorkbook(dir);
    ImportWindow window(writeDefinitions(dir), dir.path());
    window.show();
    auto* tree = child<QTreeView>(&window, QStringLiteral("cxDBTreeList1"));
    MappingTreeModel* model = window.treeModel();

    window.openWorkbook(book);
    EXPECT_EQ(window.sheetList(),
              (QStringList{QStringLiteral("Лист2"), QStringLiteral("Лист 1"), QStringLiteral("Пустой")}));
    // Objects at the top in idRow order, each with its parameters.
    ASSERT_EQ(model->rowCount(), 2);
    // The definitions list 20 before 10, so this order shows that the rows were sorted and not
    // taken as read.
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("Сотрудники"));
    EXPECT_EQ(model->index(1, 0).data().toString(), QStringLiteral("Подразделения"));
    ASSERT_EQ(model->rowCount(model->index(0, 0)), 2);
    EXPECT_EQ(model->index(1, 0, model->index(0, 0)).data().toString(), QStringLiteral("Фамилия"));

    // mem: 10 Сотрудники, 11 Идентификатор*, 12 Фамилия, 20 Подразделения, 21 Код*
    EXPECT_TRUE(items(choiceBox(tree, model, 1)).isEmpty());  // no sheet for the object yet
    // The same kind of box offers sheets on an object's row and, on a parameter's row, the columns
    // of the sheet chosen for its object.
    EXPECT_EQ(items(choiceBox(tree, model, 0)), window.sheetList());
    EXPECT_EQ(choiceBox(tree, model, 0)->maxVisibleItems(), 10);

    choose(choiceBox(tree, model, 0), QStringLiteral("Лист2"));
    // Choosing a sheet does two things: it stores the name in the object's row and puts the
    // sheet's header names, joined by CR LF, into the group, from which the parameters' boxes can
    // then be filled.
    EXPECT_EQ(window.tables().mem()[0].paramExcel, QStringLiteral("Лист2"));
    EXPECT_EQ(window.tables().memGroup()[0].fieldListText(), QStringLiteral("СНИЛС\r\nФамилия\r\nДата"));
    EXPECT_EQ(items(choiceBox(tree, model, 1)),
              (QStringList{QStringLiteral("СНИЛС"), QStringLiteral("Фамилия"), QStringLiteral("Дата")}));
    choose(choiceBox(tree, model, 2), QStringLiteral("Фамилия"));
    EXPECT_EQ(window.tables().mem()[2].paramExcel, QStringLiteral("Фамилия"));

    // A turn of the wheel over a box changes no choice, and Escape ends nothing.
    {
        QComboBox* surname = choiceBox(tree, model, 2);
        // A vertical delta of -120 is one notch downwards. A plain QComboBox would move from
        // "Фамилия" to the next item, "Дата".
        QWheelEvent wheel(QPointF(5, 5), surname->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(surname, &wheel);
        EXPECT_EQ(surname->currentText(), QStringLiteral("Фамилия"));
        EXPECT_EQ(window.tables().mem()[2].paramExcel, QStringLiteral("Фамилия"));
        // By default Escape rejects a QDialog, which emits finished, so a count of zero shows that
        // the key was held back.
        QSignalSpy ended(&window, &QDialog::finished);
        QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_EQ(ended.count(), 0);
        EXPECT_TRUE(window.isVisible());
    }

    // An empty sheet is refused with a message; the object keeps its sheet.
    QString message;
    {
        // The step is queued before the choice because the message opens and is closed within
        // choose(), and finished() is checked straight after it.
        ModalScript script;
        script.then(readMessage(message));
        choose(choiceBox(tree, model, 0), QStringLiteral("Пустой"));
        EXPECT_TRUE(script.finished());
    }
    EXPECT_TRUE(message.contains(QStringLiteral("Пустой"))) << message.toStdString();
    EXPECT_EQ(window.tables().mem()[0].paramExcel, QStringLiteral("Лист2"));
    // choose() has itself set the box to "Пустой", so this shows that the refusal put the
    // displayed text back as well as keeping the stored one.
    EXPECT_EQ(choiceBox(tree, model, 0)->currentText(), QStringLiteral("Лист2"));

    // A click on an object with a sheet previews it.
    window.cxDBTreeList1Click(model->indexOfRow(0));
    auto* grid = child<QTableView>(&window, QStringLiteral("DBGrid1"));
    ASSERT_EQ(grid->model()->columnCount(), 3);
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Фамилия"));
    // The header is not a data row: model row 0 is the sheet's second row, and its QDate(2020, 5,
    // 6) is shown as day.month.year.
    EXPECT_EQ(grid->model()->index(0, 2).data().toString(), QStringLiteral("06.05.2020"));
    EXPECT_EQ(grid->columnWidth(0), 100);

    // The required "Идентификатор*" has no column: the message, the window stays.
    QSignalSpy finished(&window, &QDialog::finished);
    {
        ModalScript script;
        script.then(readMessage(message));
        QTest::mouseClick(child<QToolButton>(&window, QStringLiteral("ToolButton2")), Qt::LeftButton);
        EXPECT_TRUE(script.finished());
    }
    // "Код*" is required and has no column either, but its object has no sheet, so the message
    // names the parameter of the object in use.
    EXPECT_EQ(message, QStringLiteral("Не указан обязательный параметр: \"Идентификатор*\""));
    EXPECT_EQ(finished.count(), 0);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("importExcel/configData.ini"))));

    // This fills the one gap named by the message, so the same click now succeeds.
    choose(choiceBox(tree, model, 1), QStringLiteral("СНИЛС"));
    QTest::mouseClick(child<QToolButton>(&window, QStringLiteral("ToolButton2")), Qt::LeftButton);
    EXPECT_EQ(finished.count(), 1);  // written: the window closes and the program ends
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("importExcel/agents.xml"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("importExcel/otdel.xml"))));  // no sheet, not checked
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("importExcel/configData.ini"))));

    // Choosing the workbook again clears every choice.
    window.openWorkbook(book);
    // The window lives on the stack, so it can still be used after finishing. Before the reload
    // these two rows held "Лист2" and "Фамилия".
    EXPECT_TRUE(window.tables().mem()[0].paramExcel.isEmpty());
    EXPECT_TRUE(window.tables().mem()[2].paramExcel.isEmpty());
}

TEST(ImportWindow, PassThroughMode) {
    QTemporaryDir dir;
    // "0" in place of the path of a definitions file selects pass-through.
    ImportWindow window(QStringLiteral("0"), dir.path());
    window.show();
    EXPECT_TRUE(window.isPassThrough());
    EXPECT_FALSE(child<QWidget>(&window, QStringLiteral("Panel1"))->isVisible());
    const QString dataXml = dir.filePath(QStringLiteral("importExcel/data.xml"));
    QSignalSpy finished(&window, &QDialog::finished);

    // Nothing chosen yet, then a file that is no workbook: messages, no data.xml.
    QString first;
    QString second;
    const QString notes = dir.filePath(QStringLiteral("notes.xlsx"));
    {
        // The inner block closes the file, and so flushes it, before the window opens it. The
        // content is plain text under an .xlsx name, so the extension alone must not be enough.
        QFile file(notes);
        file.open(QIODevice::WriteOnly);
        file.write("Фамилия;Имя\r\n");
    }
    {
        ModalScript script;
        // The steps answer the messages in the order they appear: first the click with no
        // workbook, then the file that cannot be read.
        script.then(readMessage(first)).then(readMessage(second));
        QTest::mouseClick(child<QToolButton>(&window, QStringLiteral("ToolButton2")), Qt::LeftButton);
        window.openWorkbook(notes);
        EXPECT_TRUE(script.finished());
    }
    EXPECT_EQ(first, QStringLiteral("Сначала выберите файл MS Excel."));
    EXPECT_TRUE(second.contains(QStringLiteral("notes.xlsx"))) << second.toStdString();
    EXPECT_FALSE(QFile::exists(dataXml));
    EXPECT_EQ(finished.count(), 0);

    // The first tab is previewed and handed over.
    window.openWorkbook(writeWorkbook(dir));
    // The same window is used after both refusals, so this also shows that they left it able to
    // work.
    auto* grid = child<QTableView>(&window, QStringLiteral("DBGrid1"));
    ASSERT_EQ(grid->model()->columnCount(), 3);
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("СНИЛС"));
    EXPECT_EQ(grid->columnWidth(2), 100);
    QTest::mouseClick(child<QToolButton>(&window, QStringLiteral("ToolButton2")), Qt::LeftButton);
    EXPECT_EQ(finished.count(), 1);
    const vdm::handover::Recordset data = vdm::handover::loadRecordset(dataXml);
    // Two sheet rows give one record, because the first became the column names. The assertion
    // guards the reads of row 0 below.
    ASSERT_EQ(data.rows.size(), 1);
    EXPECT_EQ(data.text(0, data.columnIndex(QStringLiteral("Фамилия"))), QStringLiteral("Иванов"));
    EXPECT_EQ(data.text(0, data.columnIndex(QStringLiteral("Дата"))), QStringLiteral("06.05.2020"));
}

}  // namespace
