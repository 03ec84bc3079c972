// The organizations module as the host runs it, on the demo database: a user
// with the right adds an organisation, fills every tab (the requisites from a
// stand-in DaData service), saves, stores and deletes a file, reopens the card
// and finds every value; a user without the right can only look.

#include "tests/orgs/LocalHttpServer.h"
#include "tests/support/ModalScript.h"

#include "common/db/Database.h"
#include "common/frame/HostFolder.h"
#include "schema/SchemaScripts.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <cstdint>

// Drives the organizations module through its exported entry point, which blocks until the list
// window closes. ModalScript answers the windows meanwhile, one step for each, so the steps have
// to stand in the order in which the windows appear. The fixture prepares the database, both ini
// files, the templates and a local HTTP server before that call. Afterwards the tests look at the
// caller's variable, and the editing flow also at the stored rows and the request the server
// received.
extern "C" void CreateOrgsForm(std::int32_t user, std::int32_t* org, std::int32_t unused);

using namespace vdm;
using namespace vdm::test;

namespace {

// SetUp copies these into the host folder and TearDown removes the same set, so a template added
// here is handled at both ends; the row counts of cxGrid2 must then change with it.
const char* const kTemplates[] = {"sh1.rtf", "sh2.doc", "sh3.doc", "sh4.doc", "sh5.docx"};

// The module's windows come from its own library: the test reaches their
// controls through Qt's widget types and the controls' names.
template <class W>
W* find(QWidget* window, const char* name) {
    W* w = window->findChild<W*>(QString::fromLatin1(name));
    // ADD_FAILURE is used because the fatal assertions of GoogleTest need a function that returns
    // void.
    if (!w) ADD_FAILURE() << "no control " << name;
    return w;
}
void click(QWidget* window, const char* name) {
    // If the button's handler runs a modal window, this call returns only when that window has
    // closed, so the code after a click sees the result of the whole dialog.
    QTest::mouseClick(find<QAbstractButton>(window, name), Qt::LeftButton);
}
// Sets the whole text at once instead of sending keys, replacing what the control held. A combo
// box that is not editable changes only if it has an item with exactly this text.
void type(QWidget* window, const char* name, const QString& text) {
    QWidget* w = find<QWidget>(window, name);
    if (auto* line = qobject_cast<QLineEdit*>(w))
        line->setText(text);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
        memo->setPlainText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(w))
        combo->setCurrentText(text);
}
// The counterpart of type(). A control of another kind gives an empty string, which then fails any
// comparison with a filled-in value.
QString textOf(QWidget* window, const char* name) {
    QWidget* w = find<QWidget>(window, name);
    if (auto* line = qobject_cast<QLineEdit*>(w)) return line->text();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) return memo->toPlainText();
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentText();
    return {};
}
void choose(QWidget* window, const char* list, const QString& item) {
    auto* combo = find<QComboBox>(window, list);
    // findText() matches the whole item, case included. A missing item gives -1 and clears the
    // choice, which shows when the reopened card is compared.
    combo->setCurrentIndex(combo->findText(item));
}
QTableView* gridView(QWidget* window, const char* grid) {
    // The name belongs to the grid's outer widget; the table view inside it is found by type.
    return find<QWidget>(window, grid)->findChild<QTableView*>();
}
int gridRows(QWidget* window, const char* grid) { return gridView(window, grid)->model()->rowCount(); }
// Makes the first row whose displayed text equals the given one in that column current, since the
// buttons act on the current row. Finding none is a failure and leaves the current row as it was.
void selectGridRow(QWidget* window, const char* grid, int column, const QString& text) {
    QTableView* view = gridView(window, grid);
    for (int r = 0; r < view->model()->rowCount(); ++r) {
        const QModelIndex cell = view->model()->index(r, column);
        if (cell.data().toString() == text) {
            view->setCurrentIndex(cell);
            return;
        }
    }
    ADD_FAILURE() << "no row " << text.toStdString();
}
ModalScript::Step answerYes() {
    return [](QWidget* w) { click(w, "cxButton1"); };
}

// The INN equals the one the clerk types, while the short name in capitals differs from the typed
// one, so the reopened card shows which of the two was kept. The backslashes are JSON escapes: the
// raw string passes them on unchanged.
const QByteArray kParty = R"({"suggestions": [{"value": "ООО РОМАШКА", "data": {
    "inn": "6670000001", "kpp": "667001001", "ogrn": "1026600000001", "okpo": "55555555", "okato": "65401000000",
    "okfs": "16", "name": {"full_with_opf": "ОБЩЕСТВО С ОГРАНИЧЕННОЙ ОТВЕТСТВЕННОСТЬЮ \"РОМАШКА\"",
                          "short_with_opf": "ООО \"РОМАШКА\""},
    "management": {"name": "Петров Пётр Петрович", "post": "ДИРЕКТОР"},
    "address": {"unrestricted_value": "620000, г Екатеринбург, ул Ленина, д 1"}}}]})";

// The card's files tab: one file stored, then deleted (the templates stay);
// a line of the acquaintance list and of the clearance sheet.
void storeAndDeleteAFileThenFillTheLists(QWidget* card, const QString& fileToStore) {
    // Files: store one, then delete it; the templates stay.
    find<QTabWidget>(card, "RzPageControl1")->setCurrentIndex(3);
    // The five rows are the templates, which the new organisation has without the clerk adding
    // any. From here the count goes 5, 6, 5.
    EXPECT_EQ(gridRows(card, "cxGrid2"), 5);
    type(card, "TYPES_NAME", QStringLiteral("Положение о премировании"));
    type(card, "FILENAME", fileToStore);
    click(card, "BtnInsertRecord");
    EXPECT_EQ(gridRows(card, "cxGrid2"), 6);
    // Deleting works on the current row, and the type chosen above stands in column 0.
    selectGridRow(card, "cxGrid2", 0, QStringLiteral("Положение о премировании"));
    // Opens the question that the script's answerYes() step confirms, so the row is already gone
    // when the click returns.
    click(card, "BtnDelete");
    EXPECT_EQ(gridRows(card, "cxGrid2"), 5);
    // Acquaintance list and clearance sheet.
    find<QTabWidget>(card, "RzPageControl1")->setCurrentIndex(4);
    type(card, "NAME_DOC", QStringLiteral("Правила внутреннего трудового распорядка"));
    click(card, "RzToolButton7");
    find<QTabWidget>(card, "RzPageControl1")->setCurrentIndex(5);
    type(card, "PODRAZD", QStringLiteral("Бухгалтерия"));
    type(card, "FIO", QStringLiteral("Сидорова Анна Павловна"));
    type(card, "FIO_SHORT", QStringLiteral("Сидорова А.П."));
    type(card, "DOLJN", QStringLiteral("Главный бухгалтер"));
    // Takes over the four fields typed above, so they have to be filled in before the click.
    click(card, "RzToolButton1");
}

// The requisites of the reopened card: what the clerk typed, and what the
// service gave (kParty) where the clerk typed nothing.
void expectRequisitesAsTypedAndFound(QWidget* card) {
    // Never typed: it must equal full_with_opf, with the JSON escapes resolved to plain quotes.
    EXPECT_EQ(textOf(card, "cxTextEdit1"), QStringLiteral("ОБЩЕСТВО С ОГРАНИЧЕННОЙ ОТВЕТСТВЕННОСТЬЮ \"РОМАШКА\""));
    // Typed after the import, so it wins over the service's short name. Its quotes and apostrophe
    // must come through the save unchanged.
    EXPECT_EQ(textOf(card, "cxTextEdit2"), QStringLiteral("ООО \"Ромашка\" О'Нил"));
    EXPECT_EQ(textOf(card, "cxTextEdit3"), QStringLiteral("620000, г Екатеринбург, ул Ленина, д 1"));
    // The two addresses are kept apart: the service's stays in cxTextEdit3, while this field holds
    // the typed one with the office number.
    EXPECT_EQ(textOf(card, "cxTextEdit4"), QStringLiteral("620000, Екатеринбург, ул. Ленина, 1, оф. 5"));
    EXPECT_EQ(textOf(card, "cxTextEdit9"), QStringLiteral("6670000001"));
    EXPECT_EQ(textOf(card, "cxTextEdit10"), QStringLiteral("667001001"));
    EXPECT_EQ(textOf(card, "cxTextEdit25"), QStringLiteral("1026600000001"));
    EXPECT_EQ(textOf(card, "cxTextEdit20"), QStringLiteral("55555555"));
    EXPECT_EQ(textOf(card, "CODE_STRAH"), QStringLiteral("ФЛ01"));
    EXPECT_EQ(textOf(card, "ZP_COMMENT"), QStringLiteral("два раза в месяц"));
    EXPECT_EQ(textOf(card, "PFULL_NAME"), QStringLiteral("ИП Петров П.П."));
    // This and the next name come from the "management" part of the answer.
    EXPECT_EQ(textOf(card, "cxTextEdit15"), QStringLiteral("ДИРЕКТОР"));
    EXPECT_EQ(textOf(card, "cxTextEdit22"), QStringLiteral("Петров Пётр Петрович"));
}

class OrgsCardFlow : public ::testing::Test {
protected:
    void SetUp() override {
        // Starts from a cleared host folder, so that ini files left by an earlier run cannot steer
        // this one.
        clearHostFolder();
        settings.database = dir.filePath(QStringLiteral("demo.fdb"));
        // What the tests use without inserting it themselves comes from here: users 1 and 2 and
        // the organisation with id 2.
        schema::createDatabase(settings, true);
        writeHostFile(QStringLiteral("options.ini"),
                      QStringLiteral("bdpath=") + settings.database + QStringLiteral("\n"));
        // The server is a member and already exists, so its address can be written down before the
        // module reads the file. The key given here must come back in the request's authorization
        // header.
        writeHostFile(QStringLiteral("apidata.ini"),
                      QStringLiteral("DadataAPIKey=demo-key\nDadataSecretKey=s\nDadataURL=") +
                          server.url(QStringLiteral("/party")) + QStringLiteral("\n"));
        // QFile::copy() does not overwrite an existing file, so TearDown removes these copies
        // again.
        for (const char* name : kTemplates)
            QFile::copy(QStringLiteral(VDM_BIN_DIR "/") + QLatin1String(name), hostFile(QLatin1String(name)));
        // The answer has to be in place before the card asks for it, because the export does not
        // return in between.
        server.answer(200, kParty);
    }
    void TearDown() override {
        for (const char* name : kTemplates) QFile::remove(hostFile(QLatin1String(name)));
        clearHostFolder();
    }
    // Organisation `org` as the card stored it, and the one request to the
    // service, with the key.
    void expectStoredAndAskedOnce(int org) {
        // A connection of its own, so that only what the module has committed counts, not what its
        // windows still hold.
        db::Database check(settings);
        const db::Row stored = check.query(QStringLiteral("SELECT * FROM ORGS WHERE ID=?"), {org}).first();
        EXPECT_EQ(stored[u"KPP"].toString(), QStringLiteral("667001001"));
        EXPECT_EQ(stored[u"FIO_RUK_ROD"].toString(), QStringLiteral("Петров Пётр Петрович"));
        // The root of an organisation's staff tree is the row that is its own parent. It must
        // carry the typed short name, not the one from the service.
        EXPECT_EQ(check.query(QStringLiteral("SELECT TITLE_SMALL FROM SHTAT WHERE ORG_ID=? AND ID=PARENT"), {org})
                      .first()
                      .at(0)
                      .toString(),
                  QStringLiteral("ООО \"Ромашка\" О'Нил"));
        // The query names no organisation: the flag is read from the first row of LIC.
        EXPECT_EQ(check.query(QStringLiteral("SELECT IS_FULL_NAME_ORG FROM LIC")).first().at(0).toInt(), 1);
        // One request for the whole run: saving twice and reopening the card must not ask the
        // service again. It is fatal because the next line reads the first entry.
        ASSERT_EQ(server.requests.size(), 1);
        EXPECT_EQ(server.requests[0].headers.value("authorization"), "Token demo-key");
    }

    QTemporaryDir dir;
    db::ConnectionSettings settings;
    LocalHttpServer server;
};

}  // namespace

TEST_F(OrgsCardFlow, AddFillSaveReopenAndLook) {
    const QString fileToStore = dir.filePath(QStringLiteral("Положение о премировании.txt"));
    {
        // The inner braces close the file, and with that flush it, before the module reads it by
        // its path.
        QFile f(fileToStore);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Премия выплачивается ежеквартально.");
    }
    QStringList messages;
    // Keeps the text of a message window and closes it. It holds messages by reference, so the
    // list must outlive the script.
    auto collect = [&](QWidget* w) {
        messages << w->findChild<QLabel*>(QStringLiteral("cxLabel1"))->text();
        w->close();
    };

    // Seven windows in order: the list, the new card, the service's window, a message, the delete
    // question, a second message and the reopened card. The list's step is still running while the
    // others are answered, since its clicks open them.
    ModalScript script;
    script
        .then([](QWidget* list) {
            // A step keeps its window to itself: the list's whole part is here,
            // the windows it opens are answered by the steps below.
            click(list, "cxButton1");  // "Добавить организацию"
            QTest::qWait(100);         // lets the script see the card closed before it opens again
            selectGridRow(list, "cxGrid1DBTableView1", 0, QStringLiteral("ООО \"Ромашка\" О'Нил"));
            click(list, "cxButton2");  // "Редактировать организацию"
            // The list stands on its first row again after the card: choose the new one.
            selectGridRow(list, "cxGrid1DBTableView1", 0, QStringLiteral("ООО \"Ромашка\" О'Нил"));
            click(list, "cxButton4");  // "Выбрать"
        })
        .then([&](QWidget* card) {
            // Реквизиты: the INN, then the rest from the service.
            type(card, "cxTextEdit9", QStringLiteral("6670000001"));
            // Returns when the service's window has closed. The fields typed below then replace
            // what it filled in; typed earlier, they could be overwritten by it.
            click(card, "BtnImport");
            type(card, "cxTextEdit2", QStringLiteral("ООО \"Ромашка\" О'Нил"));
            type(card, "cxTextEdit4", QStringLiteral("620000, Екатеринбург, ул. Ленина, 1, оф. 5"));
            type(card, "CODE_STRAH", QStringLiteral("ФЛ01"));
            type(card, "ZP_COMMENT", QStringLiteral("два раза в месяц"));
            type(card, "PFULL_NAME", QStringLiteral("ИП Петров П.П."));
            // Должности и подписи.
            find<QTabWidget>(card, "RzPageControl1")->setCurrentIndex(1);
            type(card, "cxTextEdit16", QStringLiteral("П.П. Петров"));
            type(card, "cxTextEdit18", QStringLiteral("Инспектор по кадрам"));
            find<QRadioButton>(card, "rbFull")->click();
            // Район. коэффициент/Надбавки.
            find<QLineEdit>(card, "RAION_COFF")->setText(QStringLiteral("15"));
            find<QCheckBox>(card, "checkNADV1")->setChecked(true);
            choose(card, "n1", QStringLiteral("За выслугу лет"));
            find<QCheckBox>(card, "NTYPE1")->setChecked(true);
            find<QLineEdit>(card, "N1_SUMM")->setText(QStringLiteral("1234.5"));
            // Тарификация and Воинский учет.
            choose(card, "t2", QStringLiteral("За классность"));
            find<QSpinBox>(card, "countVoenRab")->setValue(12);
            type(card, "NAME_KOMISSAR", QStringLiteral("Военный комиссариат Ленинского района"));
            // The first save has to come before the files: checkFileToAdd() refuses organisation 0
            // and asks for "Сохранить" first.
            click(card, "RzToolButton3");  // "Сохранить"

            storeAndDeleteAFileThenFillTheLists(card, fileToStore);
            click(card, "RzToolButton4");  // "Сохранить и закрыть"
        })
        .then([](QWidget* dadata) {
            click(dadata, "RzToolButton29");  // "Найти"
            // This click follows at once, so the answer must already be in the window when "Найти"
            // returns.
            click(dadata, "RzToolButton1");   // "Загрузить"
        })
        .then(collect)      // "Данные сохранены!"
        .then(answerYes())  // "Удалить файл?"
        .then(collect)      // "Данные сохранены!" of "Сохранить и закрыть"
        .then([&](QWidget* card) {
            // From here on the values come from a new card window and so show what was saved, not
            // what the first card still held.
            expectRequisitesAsTypedAndFound(card);
            EXPECT_EQ(textOf(card, "cxTextEdit16"), QStringLiteral("П.П. Петров"));
            EXPECT_EQ(textOf(card, "cxTextEdit18"), QStringLiteral("Инспектор по кадрам"));
            EXPECT_TRUE(find<QRadioButton>(card, "rbFull")->isChecked());
            // The typed "15" comes back with two decimals in the user's locale, for example 15.00
            // or 15,00. The expected text is built with QLocale so that the test runs under
            // either.
            EXPECT_EQ(find<QLineEdit>(card, "RAION_COFF")->text(), QLocale().toString(15.0, 'f', 2));
            EXPECT_TRUE(find<QCheckBox>(card, "checkNADV1")->isChecked());
            EXPECT_EQ(textOf(card, "n1"), QStringLiteral("За выслугу лет"));
            EXPECT_TRUE(find<QCheckBox>(card, "NTYPE1")->isChecked());
            EXPECT_EQ(find<QLineEdit>(card, "N1_SUMM")->text(), QLocale().toString(1234.5, 'f', 2));
            EXPECT_EQ(textOf(card, "t2"), QStringLiteral("За классность"));
            EXPECT_EQ(find<QSpinBox>(card, "countVoenRab")->value(), 12);
            EXPECT_EQ(textOf(card, "NAME_KOMISSAR"), QStringLiteral("Военный комиссариат Ленинского района"));
            // The five templates are left, so the stored file stayed deleted; the other two grids
            // hold the one row each that was added.
            EXPECT_EQ(gridRows(card, "cxGrid2"), 5);
            EXPECT_EQ(gridRows(card, "cxGrid3"), 1);
            EXPECT_EQ(gridRows(card, "cxGrid4"), 1);
            // Closes without saving, so no third message is expected.
            click(card, "BitBtn2");  // "Закрыть"
        });
    std::int32_t org = 1;
    CreateOrgsForm(1, &org, 0);
    EXPECT_TRUE(script.finished()) << script.remaining() << " windows never showed";
    EXPECT_EQ(messages, (QStringList{QStringLiteral("Данные сохранены!"), QStringLiteral("Данные сохранены!")}));
    // The variable went in as 1, and the database already has an organisation 2; a larger id means
    // that the newly added one was returned.
    EXPECT_GT(org, 2);
    expectStoredAndAskedOnce(org);
}

TEST_F(OrgsCardFlow, AUserWithoutTheRightCanOnlyLook) {
    // Starts as true, so that the test also fails if the step never runs.
    bool editing = true;
    ModalScript script;
    script.then([&](QWidget* list) {
        EXPECT_GT(gridRows(list, "cxGrid1DBTableView1"), 0);
        // One enabled button among the three is enough to make this true.
        editing = find<QAbstractButton>(list, "cxButton1")->isEnabled() ||
                  find<QAbstractButton>(list, "cxButton2")->isEnabled() ||
                  find<QAbstractButton>(list, "cxButton3")->isEnabled();
        // The script holds no further step, so a card opened by this key would have nothing to
        // answer it.
        QTest::keyClick(gridView(list, "cxGrid1DBTableView1"), Qt::Key_Insert);  // no card either
        selectGridRow(list, "cxGrid1DBTableView1", 0, QStringLiteral("ООО \"Хлебный дом\""));
        click(list, "cxButton4");
    });
    std::int32_t org = 1;
    CreateOrgsForm(2, &org, 0);
    EXPECT_TRUE(script.finished());
    EXPECT_FALSE(editing);
    // Choosing needs no right: the variable changes from 1 to the chosen organisation's id.
    EXPECT_EQ(org, 2);
}
