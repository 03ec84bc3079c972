// The organisation card on a real database: loading every kind of field, the
// Enter keys and leave-field rules, saving (also after another user's
// change), the value lists, the files, lists and DaData tabs, and the
// module's question window.

#include "tests/orgs/LocalHttpServer.h"
#include "tests/support/ModalScript.h"
#include "tests/support/TestDatabase.h"

#include "common/frame/HostFolder.h"
#include "common/ui/FilterGrid.h"
#include "common/ui/MessageWindow.h"
#include "common/ui/QuestionWindow.h"
#include "orgs/data/ModuleState.h"
#include "orgs/data/OrgFiles.h"
#include "orgs/ui/DaDataLoadWindow.h"
#include "orgs/ui/MoneyField.h"
#include "orgs/ui/OrganizationCard.h"
#include "orgs/ui/OrganizationList.h"
#include "orgs/ui/OrgsRun.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>

using namespace vdm;
using namespace vdm::test;
using Card = vdm::orgs::OrganizationCard;

namespace {

// Path part of the address that SetUp writes into apidata.ini as DadataURL, so the searches in
// these tests go to the local server.
const QString kPath = QStringLiteral("/suggestions/api/4_1/rs/findById/party");

// The label is dereferenced without a check, so this works only on windows that have a cxLabel1;
// in the question windows that label holds the first line.
QString messageOf(QWidget* w) { return w->findChild<QLabel*>(QStringLiteral("cxLabel1"))->text(); }

// The returned step keeps a reference to the string, so the string has to outlive the script that
// runs the step.
ModalScript::Step readMessage(QString& into) {
    return [&into](QWidget* w) {
        into = messageOf(w);
        // The text is read before the close, and the close lets the click that raised the message
        // return to the test.
        w->close();
    };
}

// Clicks a button whose handler shows one message; returns the message.
QString clickForMessage(QAbstractButton* button) {
    QString message;
    ModalScript script;
    // The step is queued before the click because the message is modal: it has to be read and
    // closed while the click is still being handled.
    script.then(readMessage(message));
    QTest::mouseClick(button, Qt::LeftButton);
    // A missing message is recorded as a failure but does not stop the test; the caller then gets
    // an empty string.
    EXPECT_TRUE(script.finished()) << "no message for " << button->objectName().toStdString();
    return message;
}

// The card's control that holds the text column `column`.
QWidget* textControl(QWidget* card, const char* column) {
    for (QWidget* control : card->findChildren<QWidget*>()) {
        // Controls without the property give an empty string here, which matches no column name,
        // so plain labels and frames are passed over.
        if (control->property("column").toString() == QLatin1String(column)) return control;
    }
    // The two helpers below treat this differently: text() records a failure, setText() leaves
    // everything as it is.
    return nullptr;
}

// A window of the run (they have no parent), found by its class.
template <class W>
W* topLevel() {
    // topLevelWidgets() lists hidden windows too, so a window of the run can be fetched before it
    // is opened. The first match is returned, which is enough while the run has one window of each
    // class.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<W*>(w)) return found;
    }
    ADD_FAILURE() << "no window " << W::staticMetaObject.className();
    // Callers dereference the result at once, so there is nothing useful to return; the exception
    // ends the test in the framework.
    throw std::runtime_error("no such window");
}

// The card's controls, found by objectName.
struct CardView {
    // The single controls are already set by their member initialisers when this body runs; the
    // body only fills the arrays, whose object names are numbered.
    explicit CardView(Card& card) : window(card) {
        for (size_t i = 0; i < 5; ++i) {
            // Object names count from 1 and the arrays from 0: index 0 is checkNADV1 and index 4
            // is checkNADV5.
            allowanceChecks[i] = control<QCheckBox>("checkNADV%1", i + 1);
            allowanceLists[i] = control<QComboBox>("n%1", i + 1);
            allowancePickButtons[i] = control<QPushButton>("cxButton%1", i + 1);
            percentOfSalaryChecks[i] = control<QCheckBox>("NTYPE%1", i + 1);
            allowanceSums[i] = control<orgs::MoneyField>("N%1_SUMM", i + 1);
        }
        for (size_t j = 0; j < 9; ++j) {
            tariffLists[j] = control<QComboBox>("t%1", j + 1);
            // The picker buttons share one number series. Allowances take cxButton1 to cxButton5,
            // so supplements start at 6: index 0 is cxButton6, index 5 is cxButton11 and index 8
            // is cxButton14.
            tariffPickButtons[j] = control<QPushButton>("cxButton%1", j + 6);
        }
        // These names carry no number, so the order of this list decides the index: the tests read
        // COUNT_RUK at index 0 and COUNT_DRIVE at index 4.
        const char* counts[] = {"countVoenRuk", "countVoenSpec", "countVoenSlug", "countVoenRab", "countVoenDrive"};
        for (size_t i = 0; i < 5; ++i) militaryNeedCounts[i] = control<QSpinBox>(counts[i]);
    }
    // Finds a control of the card by its object name. Number 0 means that the name is complete as
    // written; any other number replaces the %1 in it, so ("t%1", 4) looks for "t4".
    template <class T>
    T* control(const char* name, size_t number = 0) const {
        QString objectName = QString::fromLatin1(name);
        // QString::arg prints a warning when the text has no %1, so it is called for numbered
        // names only.
        if (number != 0) objectName = objectName.arg(number);
        return child<T>(&window, objectName);
    }
    // The leading :: is needed because this member hides the free function of the same name, which
    // takes the window as well.
    QWidget* textControl(const QString& column) const { return ::textControl(&window, column.toLatin1().constData()); }
    bool isVisible() const { return window.isVisible(); }

    // Has to stay the first data member: members are initialised in the order of declaration, and
    // each initialiser below calls control(), which searches this window.
    Card& window;
    QToolButton* saveButton = control<QToolButton>("RzToolButton3");
    QToolButton* saveAndCloseButton = control<QToolButton>("RzToolButton4");
    QToolButton* loadByInnButton = control<QToolButton>("BtnImport");
    QToolButton* closeButton = control<QToolButton>("BitBtn2");
    QTabWidget* pages = control<QTabWidget>("RzPageControl1");
    QPlainTextEdit* fullNameEdit = control<QPlainTextEdit>("cxTextEdit1");
    QPlainTextEdit* shortNameEdit = control<QPlainTextEdit>("cxTextEdit2");
    QRadioButton* legalEntityRadio = control<QRadioButton>("ORG_TYPE1");
    QRadioButton* entrepreneurRadio = control<QRadioButton>("ORG_TYPE2");
    QLineEdit* headPositionEdit = control<QLineEdit>("cxTextEdit15");
    QLineEdit* headInitialsEdit = control<QLineEdit>("cxTextEdit16");
    QLineEdit* headFullNameEdit = control<QLineEdit>("cxTextEdit22");
    QLineEdit* headFullNameGenitiveEdit = control<QLineEdit>("cxTextEdit34");
    QLineEdit* timesheetResponsibleEdit = control<QLineEdit>("cxTextEdit35");
    QLineEdit* timesheetPersonnelHeadEdit = control<QLineEdit>("cxTextEdit36");
    QRadioButton* fullNameFormRadio = control<QRadioButton>("rbFull");
    QRadioButton* shortNameFormRadio = control<QRadioButton>("rbShort");
    orgs::MoneyField* regionalCoefficientField = control<orgs::MoneyField>("RAION_COFF");
    // Null until the constructor body fills them, because default member initialisers run before
    // the body does.
    std::array<QCheckBox*, 5> allowanceChecks{};
    std::array<QComboBox*, 5> allowanceLists{};
    std::array<QPushButton*, 5> allowancePickButtons{};
    std::array<QCheckBox*, 5> percentOfSalaryChecks{};
    std::array<orgs::MoneyField*, 5> allowanceSums{};
    std::array<QComboBox*, 9> tariffLists{};
    std::array<QPushButton*, 9> tariffPickButtons{};
    std::array<QSpinBox*, 5> militaryNeedCounts{};
    // From here on come the controls of the files tab, page index 3 of the card.
    QToolButton* openFileButton = control<QToolButton>("BtnOpen");
    QToolButton* addFileButton = control<QToolButton>("BtnInsertRecord");
    QToolButton* deleteFileButton = control<QToolButton>("BtnDelete");
    QComboBox* fileTypeBox = control<QComboBox>("TYPES_NAME");
    QLineEdit* filePathEdit = control<QLineEdit>("FILENAME");
    QToolButton* filePathButton = control<QToolButton>("FILENAMEButton");
    QPlainTextEdit* fileCommentEdit = control<QPlainTextEdit>("COMMENTS");
    ui::FilterGrid* filesGrid = control<ui::FilterGrid>("cxGrid2");
    // Controls of the list of documents, page index 4, which opens only for an organisation that
    // has been saved.
    QToolButton* addDocumentButton = control<QToolButton>("RzToolButton7");
    QToolButton* replaceDocumentButton = control<QToolButton>("RzToolButton9");
    QToolButton* deleteDocumentButton = control<QToolButton>("RzToolButton8");
    QLineEdit* documentNameEdit = control<QLineEdit>("NAME_DOC");
    ui::FilterGrid* documentsGrid = control<ui::FilterGrid>("cxGrid3");
    // Controls of the clearance sheet, page index 5.
    QToolButton* addSignerButton = control<QToolButton>("RzToolButton1");
    QToolButton* deleteSignerButton = control<QToolButton>("RzToolButton2");
    QComboBox* signerDepartmentBox = control<QComboBox>("PODRAZD");
    QLineEdit* signerNameEdit = control<QLineEdit>("FIO");
    QToolButton* signerPickButton = control<QToolButton>("FIOButton");
    QLineEdit* signerShortNameEdit = control<QLineEdit>("FIO_SHORT");
    QComboBox* signerPositionBox = control<QComboBox>("DOLJN");
    ui::FilterGrid* signersGrid = control<ui::FilterGrid>("cxGrid4");
};

// The DaData window's controls, found by objectName in the shown window.
struct DaDataView {
    // Object names are unique within one window only: RzToolButton1 is the load button here and
    // the button that adds a signer on the card. The tests build this view before the window is
    // opened, since its controls exist by then.
    explicit DaDataView(QWidget* w)
        : window(w),
          searchButton(child<QToolButton>(w, QStringLiteral("RzToolButton29"))),
          loadButton(child<QToolButton>(w, QStringLiteral("RzToolButton1"))),
          closeButton(child<QToolButton>(w, QStringLiteral("RzToolButton57"))),
          innEdit(child<QLineEdit>(w, QStringLiteral("INNSTR"))),
          grid(child<ui::FilterGrid>(w, QStringLiteral("cxGrid1"))),
          answerEdit(child<QPlainTextEdit>(w, QStringLiteral("Memo1"))) {}

    QWidget* window;
    QToolButton* searchButton;
    QToolButton* loadButton;
    QToolButton* closeButton;
    QLineEdit* innEdit;
    ui::FilterGrid* grid;
    QPlainTextEdit* answerEdit;
};

// Reads what the user sees for a column, whichever of the three control kinds holds it.
// qobject_cast gives null for a null pointer, so an unknown column passes all three branches and
// ends in the recorded failure.
QString text(const CardView& card, const char* column) {
    QWidget* control = card.textControl(QString::fromLatin1(column));
    if (auto* line = qobject_cast<QLineEdit*>(control)) return line->text();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) return memo->toPlainText();
    if (auto* combo = qobject_cast<QComboBox*>(control)) return combo->currentText();
    ADD_FAILURE() << "no control for " << column;
    return {};
}

// Writes into the control without moving the focus, so no leave-field rule runs; tests call
// leave() for that. An unknown column is passed over in silence, and a combo box that is not
// editable takes only a text found in its list.
void setText(const CardView& card, const char* column, const QString& value) {
    QWidget* control = card.textControl(QString::fromLatin1(column));
    if (auto* line = qobject_cast<QLineEdit*>(control))
        line->setText(value);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
        memo->setPlainText(value);
    else if (auto* combo = qobject_cast<QComboBox*>(control))
        combo->setCurrentText(value);
}

// Plays the loss of focus without a real focus change, so it does not matter which window is
// active. The reason is a parameter because the card treats a popup or a change of window
// differently from a Tab.
void leave(QWidget* field, Qt::FocusReason reason = Qt::TabFocusReason) {
    QFocusEvent out(QEvent::FocusOut, reason);
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack
    // and the companions are filled when this returns.
    QApplication::sendEvent(field, &out);
}

// Organisation 1 holds the awkward values: N2, T2 and T4 point at no SPR row, N3 is 0, N4 is NULL,
// T3 is -1. SPR row 4 is of context 53 and must not be offered among the allowances. SHTAT 10 is
// its own parent and so the staffing root, 11 a live department, 12 a deleted one, 13 a position
// that person 7 holds. The sequences restart above the fixed ids so that rows the card inserts
// cannot collide with these.
const QString kFixture = QStringLiteral(
    "INSERT INTO SPR (ID, CONTEXT, SPR_VALUE) VALUES (1, 28, 'За вредность');"
    "INSERT INTO SPR (ID, CONTEXT, SPR_VALUE) VALUES (2, 28, 'За выслугу');"
    "INSERT INTO SPR (ID, CONTEXT, SPR_VALUE) VALUES (3, 28, 'Районная');"
    "INSERT INTO SPR (ID, CONTEXT, SPR_VALUE) VALUES (4, 53, 'Беседа');"
    "ALTER SEQUENCE GEN_SPR_ID RESTART WITH 10;"
    "INSERT INTO LIC (ID, IS_FULL_NAME_ORG) VALUES (1, 1);"
    "INSERT INTO USERS (ID, FULL_NAME, IS_EDIT_SPR) VALUES (1, 'Админ', 0);"
    "INSERT INTO UR (ID, USER_ID, RIGHTS) VALUES (1, 1, 'Редактирование организаций');"
    "INSERT INTO ORGS (ID, FULL_NAME, SMALL_NAME, INN, OKPO, DOLJN_RUK, FIO_RUK, ZP_COMMENT, RAION_COFF, "
    "N1, N2, N3, N4, N5, NTYPE1, NTYPE2, N1_SUMM, N5_SUMM, T1, T2, T3, T4, CODE_STRAH, PCODE_STRAH, ORG_TYPE, "
    "COUNT_RUK, COUNT_DRIVE, NAME_KOMISSAR, PFULL_NAME) VALUES "
    "(1, 'ООО ''Вектор''', 'Вектор', '6671084120', '12834756', 'Директор', 'И.И. Иванов', 'два раза\nв месяц', "
    "15.5, 2, 99, 0, NULL, 3, 1, 2, 1234.56, 0.5, 3, 99, -1, 7, 'ФЛ02', 'XX', 2, 3, 6, 'Военкомат', 'Предок');"
    "INSERT INTO ORGS (ID, FULL_NAME) VALUES (2, 'Без типа');"
    "INSERT INTO ORGS (ID, FULL_NAME, ORG_TYPE) VALUES (3, 'ИП Петров', 1);"
    "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, FULL_NAME) VALUES (10, 10, 1, -1, 'ООО ''Вектор''');"
    "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, PODRAZDEL) VALUES (11, 10, 1, 1, 'Бухгалтерия');"
    "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, PODRAZDEL, IS_DEL) VALUES (12, 10, 1, 1, 'Закрытый', 1);"
    "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, PODRAZDEL, DOLGN, FULL_NAME) VALUES "
    "(13, 11, 1, 0, 'Бухгалтерия', 'Кассир', 'Кассир');"
    "INSERT INTO AGENTS (ID, ID_ORG, STATUS, KTO_FULL, KTO_SHORT) VALUES (7, 1, 1, 'Петрова Анна Ильинична', 'Петрова "
    "А.И.');"
    "INSERT INTO AGENTS_SHTAT (ID, AGENT_ID, SHTAT_ID, IS_WORK) VALUES (1, 7, 13, 1);"
    "ALTER SEQUENCE GEN_ORGS_ID RESTART WITH 99;"
    "ALTER SEQUENCE GEN_SHTAT_ID RESTART WITH 99");

// Gives each test its own database, local server and host folder, with a running module on top. A
// test opens the one card window through openCard or openNewCard, works its controls through
// CardView, and then checks both the controls and the rows in the database.
class CardWindow : public ::testing::Test {
protected:
    // Order matters: the settings files and the rows have to be in place before the run is
    // created.
    void SetUp() override {
        clearHostFolder();
        writeHostFile(QStringLiteral("options.ini"), QStringLiteral("bdpath=") + t.path() + QStringLiteral("\n"));
        // The key is a made-up word; the DaData test expects it back in the request's
        // authorization header.
        writeHostFile(QStringLiteral("apidata.ini"),
                      QStringLiteral("DadataAPIKey=test-key\nDadataURL=") + server.url(kPath) + QStringLiteral("\n"));
        t.fill(kFixture);
        // The module state is global and outlives a test. One test below leaves the mode at 1, so
        // each test starts by setting it back.
        orgs::moduleState().fullOrgNameMode = 0;
        run = std::make_unique<orgs::OrgsRun>(1, 0);
        list().show();
    }
    void TearDown() override {
        // The run goes first, so its windows are gone before the files beside them are removed.
        run.reset();
        // Only some tests copy the templates; QFile::remove just returns false for a file that is
        // not there.
        for (const orgs::DocumentTemplate& tpl : orgs::documentTemplates()) QFile::remove(hostFile(tpl.fileName));
        clearHostFolder();
    }

    orgs::OrganizationList& list() { return run->list(); }
    ui::FilterGrid* listGrid() { return child<ui::FilterGrid>(&list(), QStringLiteral("cxGrid1DBTableView1")); }
    // Looked up on each call, but it is the same window object for the whole run. That is why a
    // CardView built once stays usable after other organisations are opened.
    Card& card() { return *topLevel<Card>(); }
    void openCard(int orgId) {
        // A card still open from an earlier step is closed first, so that showing it loads the new
        // organisation from a closed state.
        if (card().isVisible()) card().done(0);
        // Shows the card without entering a modal loop, so the test goes on with the card open.
        card().showWithoutWaiting(orgId);
    }
    void openNewCard() {
        if (card().isVisible()) card().done(0);
        // No id means a new organisation; organisationId() then stays 0 until a save succeeds.
        card().showWithoutWaiting(std::nullopt);
    }
    // Must run before the first save of an organisation: that save stores the templates found
    // beside the host, five in these tests.
    void putTemplatesBesideTheHost() {
        for (const orgs::DocumentTemplate& tpl : orgs::documentTemplates())
            QFile::copy(QStringLiteral(VDM_BIN_DIR "/") + tpl.fileName, hostFile(tpl.fileName));
    }
    // The statement has to return a row whose first column is a number, as SELECT COUNT(*) does.
    int count(const QString& sql) { return t.db().query(sql).first().at(0).toInt(); }
    // Tells a list without a choice from one that shows a blank entry, since currentText() would
    // be empty in both cases.
    QString listText(QComboBox* list) {
        return list->currentIndex() < 0 ? QStringLiteral("<none>") : list->currentText();
    }

    // Declared before the server and the run, so it is destroyed after them and the database
    // outlives the windows that use it.
    TestDatabase t;
    LocalHttpServer server;
    std::unique_ptr<orgs::OrgsRun> run;
};

}  // namespace

// Opens the fixture's richest row and checks each way a column reaches a control, then reopens the
// same window for other organisations to show that nothing of the previous one is left in it.
TEST_F(CardWindow, LoadsEveryKindOfField) {
    openCard(1);
    CardView c(card());
    EXPECT_EQ(c.pages->currentIndex(), 0);
    EXPECT_EQ(c.fullNameEdit->toPlainText(), QStringLiteral("ООО 'Вектор'"));
    EXPECT_EQ(text(c, "INN"), QStringLiteral("6671084120"));
    EXPECT_EQ(text(c, "ZP_COMMENT"), QStringLiteral("два раза\nв месяц"));
    EXPECT_EQ(text(c, "KPP"), QString());  // NULL
    EXPECT_EQ(text(c, "CODE_STRAH"), QStringLiteral("ФЛ02"));
    EXPECT_EQ(text(c, "PCODE_STRAH"), QStringLiteral("XX"));  // typed values are kept
    EXPECT_EQ(text(c, "NAME_KOMISSAR"), QStringLiteral("Военкомат"));
    // A Decimal is the unscaled number and the count of digits after the point: 15.5 in the row
    // becomes 1550 with 2 digits, that is 15.50.
    EXPECT_EQ(c.regionalCoefficientField->value(), (db::Decimal{1550, 2}));
    EXPECT_EQ(c.regionalCoefficientField->text(), QLocale().toString(15.5, 'f', 2));
    EXPECT_EQ(c.allowanceSums[0]->text(), QLocale().toString(1234.56, 'f', 2));  // with digit grouping
    // The comparison above would also hold in a locale that groups nothing, so the separator is
    // checked by itself.
    EXPECT_TRUE(c.allowanceSums[0]->text().contains(QLocale().groupSeparator()));
    EXPECT_EQ(c.allowanceSums[4]->value(), (db::Decimal{50, 2}));

    // Allowances: an existing value, a deleted one, 0, NULL and another existing one.
    const QStringList lists = {listText(c.allowanceLists[0]), listText(c.allowanceLists[1]),
                               listText(c.allowanceLists[2]), listText(c.allowanceLists[3]),
                               listText(c.allowanceLists[4])};
    // N1 is 2 and N5 is 3, which are rows of context 28. N2 is 99, which no row has, and N3 and N4
    // are 0 and NULL, so these three show no choice.
    EXPECT_EQ(lists, (QStringList{QStringLiteral("За выслугу"), QStringLiteral("<none>"), QStringLiteral("<none>"),
                                  QStringLiteral("<none>"), QStringLiteral("Районная")}));
    const QList<bool> checks = {c.allowanceChecks[0]->isChecked(), c.allowanceChecks[1]->isChecked(),
                                c.allowanceChecks[2]->isChecked(), c.allowanceChecks[3]->isChecked(),
                                c.allowanceChecks[4]->isChecked()};
    // The check mark follows the stored number, not the list: 99 counts as granted although its
    // value is gone, while 0 and NULL count as not granted.
    EXPECT_EQ(checks, (QList<bool>{true, true, false, false, true}));
    EXPECT_TRUE(c.percentOfSalaryChecks[0]->isChecked());
    EXPECT_FALSE(c.percentOfSalaryChecks[1]->isChecked());  // 2 is not 1
    EXPECT_EQ(c.allowanceLists[0]->count(), 3);             // context 28 only

    // Supplements: 3 exists, 99 and 7 do not, -1 is none.
    EXPECT_EQ(listText(c.tariffLists[0]), QStringLiteral("Районная"));
    EXPECT_EQ(listText(c.tariffLists[1]), QStringLiteral("<none>"));
    EXPECT_EQ(listText(c.tariffLists[2]), QStringLiteral("<none>"));
    // The fixture gives T9 no value at all, the fourth way to have no choice beside a missing row
    // and -1.
    EXPECT_EQ(listText(c.tariffLists[8]), QStringLiteral("<none>"));

    EXPECT_EQ(c.militaryNeedCounts[0]->value(), 3);
    // Not set in the fixture row; the spin box shows that as 0.
    EXPECT_EQ(c.militaryNeedCounts[1]->value(), 0);
    EXPECT_EQ(c.militaryNeedCounts[4]->value(), 6);
    EXPECT_TRUE(c.fullNameFormRadio->isChecked());  // LIC says the full name
    EXPECT_FALSE(c.shortNameFormRadio->isChecked());

    // ORG_TYPE 2, NULL and 1.
    struct Case {
        int org;
        bool entrepreneur;
    };
    // Only ORG_TYPE 1 selects the entrepreneur; 2 and a missing type both select the legal entity.
    // The view c is reused because all three are shown in the same window.
    for (const Case k : {Case{1, false}, Case{2, false}, Case{3, true}}) {
        SCOPED_TRACE(k.org);
        openCard(k.org);
        EXPECT_EQ(c.entrepreneurRadio->isChecked(), k.entrepreneur);
        EXPECT_EQ(c.legalEntityRadio->isChecked(), !k.entrepreneur);
    }

    // A new card after an existing one starts empty.
    openCard(1);
    // Leaves the card on another page, so that the check below proves that opening goes back to
    // the first one.
    c.pages->setCurrentIndex(2);
    // Changed after the card has already read it, so the new card passes only if it reads LIC
    // again on opening.
    t.fill(QStringLiteral("UPDATE LIC SET IS_FULL_NAME_ORG=0"));
    openNewCard();
    EXPECT_EQ(c.pages->currentIndex(), 0);
    EXPECT_EQ(c.fullNameEdit->toPlainText(), QString());
    EXPECT_EQ(text(c, "CODE_STRAH"), QString());
    EXPECT_EQ(c.regionalCoefficientField->value(), (db::Decimal{0, 2}));
    for (QCheckBox* box : c.allowanceChecks) EXPECT_FALSE(box->isChecked());
    for (QComboBox* l : c.tariffLists) EXPECT_EQ(l->currentIndex(), -1);
    EXPECT_TRUE(c.legalEntityRadio->isChecked());
    EXPECT_TRUE(c.shortNameFormRadio->isChecked());
    EXPECT_EQ(c.filesGrid->rows().size(), 0);
}

// Each case fills some columns, leaves one field and compares its companions. A companion is
// filled only while it is empty, and a text already there stays.
TEST_F(CardWindow, LeavingAFieldFillsItsEmptyCompanions) {
    openNewCard();
    CardView c(card());
    struct Case {
        const char* name;
        const char* left;  // the column whose control is left
        // Typed before the field is left; columns not named here are blank.
        QMap<QString, QString> before;
        QMap<QString, QString> after;  // what the companions hold afterwards
    };
    const QString full = QStringLiteral("Общество\nс ограниченной ответственностью");
    // FIO_RUK has two companions, and they are filled only when both are empty: with "Иванова"
    // already in FIO_RUK_ROD, FIO_RUK_FULL stays blank too. Leaving PFULL_NAME or TAB_POD_OTVET
    // fills the short name from FULL_NAME, not from the field that was left.
    const QList<Case> cases = {
        {"E1 full name", "FULL_NAME", {{"FULL_NAME", full}}, {{"SMALL_NAME", full}}},
        {"E1 keeps a short name", "FULL_NAME", {{"FULL_NAME", full}, {"SMALL_NAME", "Есть"}}, {{"SMALL_NAME", "Есть"}}},
        {"E1 from the predecessor",
         "PFULL_NAME",
         {{"FULL_NAME", "Своё"}, {"PFULL_NAME", "Предок"}},
         {{"SMALL_NAME", "Своё"}}},
        {"E1 from the timesheet", "TAB_POD_OTVET", {{"FULL_NAME", "Своё"}}, {{"SMALL_NAME", "Своё"}}},
        {"E15", "DOLJN_RUK", {{"DOLJN_RUK", "Директор"}}, {{"DOLJN_RUK_ROD", "Директор"}}},
        {"E16 both empty",
         "FIO_RUK",
         {{"FIO_RUK", "И.И. Иванов"}},
         {{"FIO_RUK_FULL", "И.И. Иванов"}, {"FIO_RUK_ROD", "И.И. Иванов"}}},
        {"E16 one holds text",
         "FIO_RUK",
         {{"FIO_RUK", "И.И. Иванов"}, {"FIO_RUK_ROD", "Иванова"}},
         {{"FIO_RUK_FULL", ""}, {"FIO_RUK_ROD", "Иванова"}}},
        {"E17", "FIO_GLBUCH", {{"FIO_GLBUCH", "Т.Н. Белова"}}, {{"FIO_GLBUCH_FULL", "Т.Н. Белова"}}},
        {"E19", "FIO_KADR", {{"FIO_KADR", "Е.С. Миронова"}}, {{"FIO_KADR_FULL", "Е.С. Миронова"}}},
        {"E19 from the officer",
         "INICIAL_VUR",
         {{"FIO_KADR", "Е.С. Миронова"}, {"INICIAL_VUR", "О.П. Кузнецова"}},
         {{"FIO_KADR_FULL", "Е.С. Миронова"}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // All cases share one card, so the columns are blanked first; a companion filled by the
        // case before would otherwise be kept and hide a rule that does not work.
        for (const char* column : {"FULL_NAME", "SMALL_NAME", "PFULL_NAME", "TAB_POD_OTVET", "DOLJN_RUK",
                                   "DOLJN_RUK_ROD", "FIO_RUK", "FIO_RUK_FULL", "FIO_RUK_ROD", "FIO_GLBUCH",
                                   "FIO_GLBUCH_FULL", "FIO_KADR", "FIO_KADR_FULL", "INICIAL_VUR"})
            setText(c, column, QString());
        for (auto it = k.before.cbegin(); it != k.before.cend(); ++it) setText(c, it.key().toLatin1(), it.value());
        // The rule runs here, after all texts are in place, so the order in which the map hands
        // them out has no effect.
        leave(c.textControl(QString::fromLatin1(k.left)));
        for (auto it = k.after.cbegin(); it != k.after.cend(); ++it)
            EXPECT_EQ(text(c, it.key().toLatin1()), it.value()) << it.key().toStdString();
    }
    // A message or a menu taking the focus from the window is no leaving.
    setText(c, "FULL_NAME", full);
    // Emptied again so that a fill caused by either of the two events would show.
    setText(c, "SMALL_NAME", QString());
    leave(c.fullNameEdit, Qt::ActiveWindowFocusReason);
    leave(c.fullNameEdit, Qt::PopupFocusReason);
    EXPECT_EQ(text(c, "SMALL_NAME"), QString());
}

// Checks where Enter sends the focus: along a chain within a page, nowhere when the next field is
// on another page, and from one group on to the next.
TEST_F(CardWindow, EnterMovesAsTheFieldsSay) {
    openNewCard();
    CardView c(card());
    // QApplication::focusWidget() reports a widget of the active window only, so the card has to
    // be active before focus is compared.
    QApplication::setActiveWindow(&c.window);
    struct Case {
        const char* from;
        const char* to;  // nullptr: the focus stays
    };
    // The order is the fields' own and not that of the columns: OKPO goes to INN, and the
    // predecessor's short name goes to the legal address, as the organisation's own short name
    // does.
    for (const Case k :
         {Case{"FULL_NAME", "SMALL_NAME"}, Case{"SMALL_NAME", "JUR_ADR"}, Case{"JUR_ADR", "FACT_ADR"},
          Case{"WWW", "OKPO"}, Case{"OKPO", "INN"}, Case{"PSMALL_NAME", "JUR_ADR"}, Case{"OKOGU", "CODE_STRAH"}}) {
        SCOPED_TRACE(k.from);
        QWidget* from = c.textControl(QString::fromLatin1(k.from));
        from->setFocus();
        QTest::keyClick(from, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), c.textControl(QString::fromLatin1(k.to)))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
    }
    EXPECT_EQ(c.fullNameEdit->toPlainText(), QString());  // no line break was typed

    // The last field of the timesheet group points at a field of another tab: the focus stays.
    c.pages->setCurrentIndex(1);
    c.timesheetPersonnelHeadEdit->setFocus();
    QTest::keyClick(c.timesheetPersonnelHeadEdit, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), c.timesheetPersonnelHeadEdit);
    // The last field of "Должности" goes on to the first field of the next group.
    c.textControl(QStringLiteral("FIO_DAT_VUR"))->setFocus();
    QTest::keyClick(c.textControl(QStringLiteral("FIO_DAT_VUR")), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), c.timesheetResponsibleEdit);
    c.pages->setCurrentIndex(0);
}

// Follows one organisation from a refused save through the insert, the update and the reopening,
// checking after each step both the rows and what the windows show.
TEST_F(CardWindow, NewOrganisationSavedTwiceAndClosed) {
    // The templates have to lie beside the host before the save that is expected to store them.
    putTemplatesBesideTheHost();
    openNewCard();
    CardView c(card());

    // No full name: nothing is written and the card stays open.
    EXPECT_EQ(clickForMessage(c.saveAndCloseButton), QStringLiteral("Введите полное наименование организации!"));
    EXPECT_TRUE(c.isVisible());
    // The three organisations of the fixture and no more: the name is checked before anything is
    // inserted.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ORGS")), 3);

    // Holds double quotes, an apostrophe and a degree sign, so it comes back unchanged only if the
    // value is never broken up by SQL quoting.
    const QString name = QStringLiteral("ООО \"Д'Артаньян и К°\"");
    c.fullNameEdit->setPlainText(name);
    // Leaving the field copies the full name into the empty short name, which is why both columns
    // are compared with the same text after the save.
    leave(c.fullNameEdit);
    setText(c, "INN", QStringLiteral("7707083893"));
    c.allowanceChecks[1]->setChecked(true);  // checked without a choice: 0
    c.allowanceChecks[2]->setChecked(true);
    // The items carry the SPR id as their data, so the test picks by id: 1 is expected in N3 and,
    // below, 2 in T4.
    c.allowanceLists[2]->setCurrentIndex(c.allowanceLists[2]->findData(1));
    c.tariffLists[3]->setCurrentIndex(c.tariffLists[3]->findData(2));
    // 250025 with 2 digits after the point is 2500.25, the text expected from N3_SUMM.
    c.allowanceSums[2]->setValue({250025, 2});
    c.entrepreneurRadio->setChecked(true);
    c.pages->setCurrentIndex(1);
    c.fullNameFormRadio->click();
    EXPECT_EQ(orgs::moduleState().fullOrgNameMode, 1);
    EXPECT_FALSE(c.shortNameFormRadio->isChecked());

    EXPECT_EQ(clickForMessage(c.saveButton), QStringLiteral("Данные сохранены!"));
    const int id = c.window.organisationId();
    // Fixture ids end at 3 and the sequence goes on from 99, so a larger id shows that it came
    // from the sequence.
    EXPECT_GT(id, 3);
    const db::Row stored = t.db().query(QStringLiteral("SELECT * FROM ORGS WHERE ID=?"), {id}).first();
    EXPECT_EQ(stored[u"FULL_NAME"].toString(), name);
    EXPECT_EQ(stored[u"SMALL_NAME"].toString(), name);
    EXPECT_EQ(stored[u"N2"].toInt(), 0);
    EXPECT_EQ(stored[u"N3"].toInt(), 1);
    EXPECT_EQ(stored[u"T4"].toInt(), 2);
    // An unused supplement is stored as NULL, unlike an allowance that is checked without a
    // choice, which is stored as 0.
    EXPECT_TRUE(stored.isNull(u"T5"));
    EXPECT_EQ(stored[u"N3_SUMM"].toString(), QStringLiteral("2500.25"));
    EXPECT_EQ(stored[u"ORG_TYPE"].toInt(), 1);
    // The save also creates the organisation's staffing root, a SHTAT row that is its own parent
    // and has IS_OTDEL -1; there must be exactly one.
    EXPECT_EQ(
        t.db()
            .query(QStringLiteral("SELECT COUNT(*) FROM SHTAT WHERE ORG_ID=? AND ID=PARENT AND IS_OTDEL=-1"), {id})
            .first()
            .at(0)
            .toInt(),
        1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LIC WHERE IS_FULL_NAME_ORG=1")), 1);
    // The row is dereferenced on the next line, so the test stops here if the list stands on
    // nothing.
    ASSERT_TRUE(listGrid()->currentRow());
    EXPECT_EQ((*listGrid()->currentRow())[u"ID"].toInt(), id);  // the list stands on the saved organisation
    EXPECT_EQ(c.filesGrid->rows().size(), 5);                   // the templates were stored

    // Again, with a changed name: the same row and root, and "Сохранить и закрыть" closes.
    c.shortNameEdit->setPlainText(QStringLiteral("Д'Артаньян"));
    EXPECT_EQ(clickForMessage(c.saveAndCloseButton), QStringLiteral("Данные сохранены!"));
    EXPECT_FALSE(c.isVisible());
    // Three fixture rows and the new one: the second save updated the row instead of inserting
    // another.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ORGS")), 4);
    // The staffing root takes the changed short name as its title, in the same save as the
    // organisation.
    EXPECT_EQ(
        t.db().query(QStringLiteral("SELECT TITLE_SMALL FROM SHTAT WHERE ORG_ID=?"), {id}).first().at(0).toString(),
        QStringLiteral("Д'Артаньян"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ORG_FILES")), 5);
    openCard(id);  // showing the card again stores nothing more
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ORG_FILES")), 5);
    EXPECT_EQ(listText(c.tariffLists[3]), QStringLiteral("За выслугу"));
    EXPECT_EQ(c.allowanceSums[2]->value(), (db::Decimal{250025, 2}));
}

// The refusal comes from the staffing table, so the test shows that the organisation and its
// staffing root are saved together or not at all.
TEST_F(CardWindow, AFailedSaveSaysWhyAndChangesNothing) {
    // IS DISTINCT FROM treats NULL as an ordinary value, so only the one forbidden name is refused
    // and all other saves go through.
    t.fill(
        QStringLiteral("ALTER TABLE SHTAT ADD CONSTRAINT CK_SHTAT_TEST CHECK (SMALL_NAME IS DISTINCT FROM 'запрет')"));
    openNewCard();
    CardView c(card());
    c.fullNameEdit->setPlainText(QStringLiteral("Новая"));
    c.shortNameEdit->setPlainText(QStringLiteral("запрет"));
    const QString message = clickForMessage(c.saveButton);
    EXPECT_TRUE(message.startsWith(QStringLiteral("Во время сохранения возникли ошибки! Изменения отменены!\n")))
        << message.toStdString();
    // The message passes on the database's own error text, in which the name of the constraint
    // appears.
    EXPECT_TRUE(message.contains(QStringLiteral("CK_SHTAT_TEST")));
    // The card still counts as new, so a later save would insert the organisation rather than look
    // for a row that was rolled back.
    EXPECT_EQ(c.window.organisationId(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ORGS")), 3);

    // An existing organisation: its row keeps the old names too.
    openCard(1);
    c.shortNameEdit->setPlainText(QStringLiteral("запрет"));
    // This column is in ORGS only and breaks no rule itself; finding the old value in it proves
    // that the whole save was undone.
    c.headInitialsEdit->setText(QStringLiteral("П.П. Петров"));
    // The text was checked above; the call is still needed to close the message.
    clickForMessage(c.saveButton);
    EXPECT_EQ(
        t.db().query(QStringLiteral("SELECT SMALL_NAME, FIO_RUK FROM ORGS WHERE ID=1")).first()[u"FIO_RUK"].toString(),
        QStringLiteral("И.И. Иванов"));
}

// Another user's change of another field goes in beside ours; a change of the
// same field refuses the save with our typing kept and both values named, and
// a second "Сохранить" writes ours.
TEST_F(CardWindow, AnotherUsersChangeKeepsTheTyping) {
    openCard(1);
    CardView c(card());
    setText(c, "FAX", QStringLiteral("+7 343 000-00-01"));
    // Written past the card after it has loaded the row, which is what a change by another user
    // looks like to it.
    t.fill(QStringLiteral("UPDATE ORGS SET FIO_RUK='Б.Б. Борисов' WHERE ID=1"));
    EXPECT_EQ(clickForMessage(c.saveButton), QStringLiteral("Данные сохранены!"));
    db::Row stored = t.db().query(QStringLiteral("SELECT FAX, FIO_RUK, DOLJN_RUK FROM ORGS WHERE ID=1")).first();
    EXPECT_EQ(stored[u"FAX"].toString(), QStringLiteral("+7 343 000-00-01"));
    EXPECT_EQ(stored[u"FIO_RUK"].toString(), QStringLiteral("Б.Б. Борисов"));
    EXPECT_EQ(c.headInitialsEdit->text(), QStringLiteral("Б.Б. Борисов"));  // the card shows the row as saved

    c.headPositionEdit->setText(QStringLiteral("Мой директор"));
    // Two foreign changes at once: DOLJN_RUK collides with our typing, FIO_RUK does not, because
    // we left that field as it was loaded.
    t.fill(QStringLiteral("UPDATE ORGS SET FIO_RUK='В.В. Васильев', DOLJN_RUK='Генеральный директор' WHERE ID=1"));
    const QString message = clickForMessage(c.saveButton);
    EXPECT_TRUE(message.contains(QStringLiteral(
        "«Должность руководителя»: у другого пользователя «Генеральный директор», у Вас «Мой директор»")))
        << message.toStdString();
    // Only real collisions are named; a field that the other user alone has changed is taken over
    // without a word.
    EXPECT_FALSE(message.contains(QStringLiteral("Фамилия и инициалы руководителя"))) << message.toStdString();
    EXPECT_EQ(c.headPositionEdit->text(), QStringLiteral("Мой директор"));   // the typing stays
    EXPECT_EQ(c.headInitialsEdit->text(), QStringLiteral("В.В. Васильев"));  // untouched: the other user's
    stored = t.db().query(QStringLiteral("SELECT FAX, FIO_RUK, DOLJN_RUK FROM ORGS WHERE ID=1")).first();
    // A refused save writes nothing, so the row still holds the other user's value.
    EXPECT_EQ(stored[u"DOLJN_RUK"].toString(), QStringLiteral("Генеральный директор"));

    // Read the message, "Сохранить" again: ours on purpose, theirs elsewhere kept.
    EXPECT_EQ(clickForMessage(c.saveButton), QStringLiteral("Данные сохранены!"));
    stored = t.db().query(QStringLiteral("SELECT FAX, FIO_RUK, DOLJN_RUK FROM ORGS WHERE ID=1")).first();
    EXPECT_EQ(stored[u"DOLJN_RUK"].toString(), QStringLiteral("Мой директор"));
    EXPECT_EQ(stored[u"FIO_RUK"].toString(), QStringLiteral("В.В. Васильев"));

    // Deleted meanwhile: said so, the typing stays.
    openCard(2);
    setText(c, "FAX", QStringLiteral("удалено?"));
    t.fill(QStringLiteral("DELETE FROM ORGS WHERE ID=2"));
    EXPECT_TRUE(clickForMessage(c.saveButton).contains(QStringLiteral("удалил эту организацию")));
    // The row is gone, but the card still shows the typing, so the user can copy it elsewhere.
    EXPECT_EQ(text(c, "FAX"), QStringLiteral("удалено?"));
}

// Stored values the controls show differently (CR LF, no-break spaces, a
// decimal a double cannot hold, a text longer than the typing limit): open the
// card, change the fax, save: every such column stays as stored, the staffing
// root's titles too; an edited memo keeps its CR LF.
TEST_F(CardWindow, SavingAnotherFieldRewritesNoStoredValue) {
    // QPlainTextEdit hands its text back with plain line feeds and ordinary spaces, so saving what
    // the control shows would change this value without any edit.
    const QString name = QStringLiteral("ООО «Вектор»\r\nфилиал №\u00A02");
    // The amounts are beyond what a double holds exactly. 999999999999999999 with 2 digits is
    // 9999999999999999.99, and at that size neighbouring doubles are 2 apart, so a trip through
    // double would give 10000000000000000.
    t.db().execute(QStringLiteral("UPDATE ORGS SET FULL_NAME=?, SMALL_NAME=?, ZP_COMMENT=?, ZP_DATE=?, "
                                  "NAME_KOMISSAR=?, N1_SUMM=?, N5_SUMM=?, RAION_COFF=? WHERE ID=1"),
                   {name, name, QStringLiteral("два раза\r\nв месяц"), QStringLiteral("10-го и\u00A025-го\r\n"),
                    QStringLiteral("Военный комиссариат\r\nг. Екатеринбурга"), db::Decimal{12345678901234567LL, 2},
                    db::Decimal{999999999999999999LL, 2}, db::Decimal{-12345, 2}});
    // The root's names are set to the same text, since a save that rewrote the titles from the
    // controls would change them as well.
    t.db().execute(
        QStringLiteral("UPDATE SHTAT SET FULL_NAME=?, TITLE_FULL=?, SMALL_NAME=?, TITLE_SMALL=? WHERE ID=10"),
        {name, name, name, name});
    // A table name cannot be bound as a parameter, so it is put into the text, while the id is
    // bound.
    const auto row = [&](const QString& table, int id) {
        return t.db().query(QStringLiteral("SELECT * FROM %1 WHERE ID=?").arg(table), {id}).first();
    };
    // Taken after the updates and before the card opens: the comparison is with the values as the
    // database returns them, not with the literals above.
    const db::Row orgBefore = row(QStringLiteral("ORGS"), 1);
    const db::Row rootBefore = row(QStringLiteral("SHTAT"), 10);
    openCard(1);
    CardView c(card());
    EXPECT_EQ(c.allowanceSums[0]->value(), (db::Decimal{12345678901234567LL, 2}));
    setText(c, "FAX", QStringLiteral("+7 343 000-00-00"));
    EXPECT_EQ(clickForMessage(c.saveButton), QStringLiteral("Данные сохранены!"));
    const db::Row orgAfter = row(QStringLiteral("ORGS"), 1);
    for (const char16_t* column : {u"FULL_NAME", u"SMALL_NAME", u"ZP_COMMENT", u"ZP_DATE", u"NAME_KOMISSAR", u"N1_SUMM",
                                   u"N5_SUMM", u"RAION_COFF"}) {
        SCOPED_TRACE(QString::fromUtf16(column).toStdString());
        // Stored values are compared, not displayed texts, so a lost carriage return or a changed
        // space counts as a difference.
        EXPECT_EQ(orgAfter[column], orgBefore[column]);
    }
    EXPECT_EQ(orgAfter[u"FAX"].toString(), QStringLiteral("+7 343 000-00-00"));
    const db::Row rootAfter = row(QStringLiteral("SHTAT"), 10);
    for (const char16_t* column : {u"FULL_NAME", u"TITLE_FULL", u"SMALL_NAME", u"TITLE_SMALL"})
        EXPECT_EQ(rootAfter[column], rootBefore[column]);

    // Edited: the memo keeps CR LF and its no-break space; the money field takes the largest value.
    QPlainTextEdit* dates = qobject_cast<QPlainTextEdit*>(c.textControl(QStringLiteral("ZP_DATE")));
    // Only the end of the text is edited; the untouched part before it has to keep its no-break
    // space and its line ending.
    dates->moveCursor(QTextCursor::End);
    dates->insertPlainText(QStringLiteral("аванс"));
    c.allowanceSums[1]->setText(QStringLiteral("9999999999999999.99"));
    EXPECT_EQ(clickForMessage(c.saveButton), QStringLiteral("Данные сохранены!"));
    const db::Row edited = row(QStringLiteral("ORGS"), 1);
    EXPECT_EQ(edited[u"ZP_DATE"].toString(), QStringLiteral("10-го и\u00A025-го\r\nаванс"));
    EXPECT_EQ(edited[u"N2_SUMM"].toString(), QStringLiteral("9999999999999999.99"));
    // A second save, this time with edited fields, must leave the unedited ones alone too.
    EXPECT_EQ(edited[u"FULL_NAME"], orgBefore[u"FULL_NAME"]);
    // More than the column holds cannot be typed.
    c.allowanceSums[1]->selectAll();
    QTest::keyClicks(c.allowanceSums[1], QStringLiteral("99999999999999999"));
    // Sixteen digits before the point are the most that fit beside two decimals; what is typed
    // beyond them is dropped.
    EXPECT_EQ(c.allowanceSums[1]->text(), QStringLiteral("9999999999999999"));
}

// The typing limit applies to the user and not to values already in the row: a longer stored text
// is shown whole and survives the save of another field.
TEST_F(CardWindow, StoredTextsLongerThanTheFieldsTypingLimitSurviveASave) {
    // Another program stored a full name of 600 characters (the column holds
    // 1000, the field takes 250 typed) and a long head's position.
    const QString longName = QStringLiteral("Федеральное государственное учреждение ").repeated(15);
    const QString longPosition = QStringLiteral("Заместитель генерального директора по общим вопросам").repeated(2);
    t.db().execute(QStringLiteral("UPDATE ORGS SET FULL_NAME=?, DOLJN_RUK_ROD=? WHERE ID=1"), {longName, longPosition});
    openCard(1);
    CardView c(card());
    EXPECT_EQ(c.fullNameEdit->toPlainText(), longName);
    // Gives the save something to write while the two long texts stay untouched.
    c.headInitialsEdit->setText(QStringLiteral("П.П. Петров"));
    EXPECT_EQ(clickForMessage(c.saveButton), QStringLiteral("Данные сохранены!"));
    const db::Row stored = t.db().query(QStringLiteral("SELECT FULL_NAME, DOLJN_RUK_ROD FROM ORGS WHERE ID=1")).first();
    EXPECT_EQ(stored[u"FULL_NAME"].toString(), longName);
    EXPECT_EQ(stored[u"DOLJN_RUK_ROD"].toString(), longPosition);

    // Typing still stops at the field's limit, in the next organisation too.
    openCard(2);
    // Organisation 1 had to show a longer text in this same control. The cut to 250 proves that
    // the limit is back for the next organisation.
    c.fullNameEdit->setPlainText(longName);
    EXPECT_EQ(c.fullNameEdit->toPlainText().size(), 250);

    // Tab leaves a multi-line field instead of typing a tab into it.
    QPlainTextEdit* salary = child<QPlainTextEdit>(&c.window, QStringLiteral("ZP_COMMENT"));
    c.pages->setCurrentIndex(0);
    salary->setFocus();
    // Both results are checked: no tab character in the text, and the focus gone to another
    // control.
    QTest::keyClick(salary, Qt::Key_Tab);
    EXPECT_FALSE(salary->toPlainText().contains(QLatin1Char('\t')));
    EXPECT_NE(QApplication::focusWidget(), salary);

    // Escape throws nothing away: the card stays open with what was typed.
    QTest::keyClick(&c.window, Qt::Key_Escape);
    EXPECT_TRUE(c.isVisible());
    EXPECT_EQ(c.fullNameEdit->toPlainText().size(), 250);
}

// Covers the three outcomes of the window behind a picker button: closed without a choice, closed
// with no value preset, and a new value added and chosen.
TEST_F(CardWindow, PickerButtonsKeepEveryListsChoice) {
    openCard(1);
    CardView c(card());
    ASSERT_EQ(listText(c.allowanceLists[0]), QStringLiteral("За выслугу"));

    // Closed without a choice: n1 keeps its value.
    ModalScript closeOnly;
    closeOnly.then(
        [](QWidget* w) { QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("BitBtn2")), Qt::LeftButton); });
    QTest::mouseClick(c.allowancePickButtons[0], Qt::LeftButton);
    EXPECT_TRUE(closeOnly.finished());
    EXPECT_EQ(listText(c.allowanceLists[0]), QStringLiteral("За выслугу"));

    // A list without a choice gets none from an earlier preset.
    ModalScript closeAgain;
    closeAgain.then(
        [](QWidget* w) { QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("BitBtn2")), Qt::LeftButton); });
    QTest::mouseClick(c.tariffPickButtons[5], Qt::LeftButton);
    EXPECT_EQ(listText(c.tariffLists[5]), QStringLiteral("<none>"));

    // A value added in the picker and chosen there: t6 takes it, every list offers it, the others keep theirs.
    ModalScript addAndChoose;
    // Adds the value, moves to its row in the grid and takes it. Each of the three buttons is
    // found by its name in the picker window.
    addAndChoose.then([](QWidget* w) {
        child<QLineEdit>(w, QStringLiteral("cxTextEdit1"))->setText(QStringLiteral("За ночные часы"));
        QTest::mouseClick(child<QPushButton>(w, QStringLiteral("BitBtn1")), Qt::LeftButton);
        ASSERT_TRUE(child<ui::FilterGrid>(w, QStringLiteral("cxGrid1"))
                        ->selectWhere(QStringLiteral("SPR_VALUE"), QStringLiteral("За ночные часы")));
        QTest::mouseClick(child<QPushButton>(w, QStringLiteral("BtnLastRecord")), Qt::LeftButton);
    });
    QTest::mouseClick(c.tariffPickButtons[5], Qt::LeftButton);
    EXPECT_TRUE(addAndChoose.finished());
    EXPECT_EQ(listText(c.tariffLists[5]), QStringLiteral("За ночные часы"));
    EXPECT_EQ(listText(c.allowanceLists[0]), QStringLiteral("За выслугу"));
    EXPECT_EQ(listText(c.tariffLists[0]), QStringLiteral("Районная"));
    EXPECT_EQ(listText(c.allowanceLists[2]), QStringLiteral("<none>"));
    // The three values of context 28 and the one just added. All lists are refilled, which is why
    // the choices checked above have to be restored.
    for (QComboBox* l : c.allowanceLists) EXPECT_EQ(l->count(), 4);
}

// Goes through the files tab from an unsaved card to the last deletion. The file dialogs and the
// opening application are replaced by functions of the card, so no system window appears.
TEST_F(CardWindow, FilesAreStoredOpenedAndDeleted) {
    putTemplatesBesideTheHost();
    openNewCard();
    CardView c(card());
    c.pages->setCurrentIndex(3);
    // Files belong to an organisation's id, which a card has only after its first save.
    EXPECT_EQ(clickForMessage(c.addFileButton), QStringLiteral("Для продолжения необходимо нажать \"Сохранить\"!"));

    c.fullNameEdit->setPlainText(QStringLiteral("С файлами"));
    clickForMessage(c.saveButton);
    ASSERT_EQ(c.filesGrid->rows().size(), 5);

    QTemporaryDir dir;
    // The apostrophe and the spaces have to reach the database and the save dialog unchanged.
    const QString path = dir.filePath(QStringLiteral("Приказ 'о порядке'.txt"));
    {
        // The inner block closes the file at its end, so the content is on disk before the card
        // reads it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("содержимое приказа");
    }
    // Stands in for the dialog that picks a file; the button puts the returned path into the
    // input.
    c.window.chooseFileToAdd = [&] { return path; };
    QTest::mouseClick(c.filePathButton, Qt::LeftButton);
    EXPECT_EQ(c.filePathEdit->text(), path);
    EXPECT_EQ(clickForMessage(c.addFileButton), QStringLiteral("Не выбран тип!"));
    c.filePathEdit->setText(dir.filePath(QStringLiteral("нет.txt")));
    // No type is chosen here either, yet the missing file is what gets reported, so the file is
    // checked before the type.
    EXPECT_EQ(clickForMessage(c.addFileButton), QStringLiteral("Добавляемый файл не найден!"));

    c.filePathEdit->setText(path);
    c.fileTypeBox->setCurrentText(QStringLiteral("Приказ"));
    c.fileCommentEdit->setPlainText(QStringLiteral("о порядке"));
    QTest::mouseClick(c.addFileButton, Qt::LeftButton);
    ASSERT_EQ(c.filesGrid->rows().size(), 6);
    // A successful add empties the inputs, ready for the next file.
    EXPECT_EQ(c.filePathEdit->text(), QString());
    EXPECT_EQ(c.fileTypeBox->currentText(), QString());
    ASSERT_TRUE(c.filesGrid->selectWhere(QStringLiteral("TYPES_NAME"), QStringLiteral("Приказ")));
    // Only the name is stored, without the folder that the file came from.
    EXPECT_EQ((*c.filesGrid->currentRow())[u"FILENAME"].toString(), QStringLiteral("Приказ 'о порядке'.txt"));

    // Opening: the file goes to the path chosen in the save dialog and is opened there.
    QString proposed, opened;
    const QString target = dir.filePath(QStringLiteral("копия.txt"));
    // Records the proposed name and answers with another path, so the two cannot be mixed up in
    // the checks below.
    c.window.chooseWhereToSave = [&](const QString& name) {
        proposed = name;
        return target;
    };
    // Records the path instead of starting a program.
    c.window.openInApplication = [&](const QString& p) { opened = p; };
    QTest::mouseClick(c.openFileButton, Qt::LeftButton);
    EXPECT_EQ(proposed, QStringLiteral("Приказ 'о порядке'.txt"));
    EXPECT_EQ(opened, target);
    QFile copy(target);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("содержимое приказа"));
    // Cancelled: nothing is written or opened.
    opened.clear();
    // An empty path is how the dialog reports that the user cancelled.
    c.window.chooseWhereToSave = [](const QString&) { return QString(); };
    QTest::mouseClick(c.openFileButton, Qt::LeftButton);
    EXPECT_TRUE(opened.isEmpty());

    // A template cannot be deleted; the user's file can, after a question
    // whose lines are all its own even after the three-line question of the list.
    ASSERT_TRUE(c.filesGrid->selectWhere(QStringLiteral("SH"), 1));
    EXPECT_EQ(clickForMessage(c.deleteFileButton), QStringLiteral("Шаблоны удалить нельзя!"));
    ModalScript no;
    no.then([](QWidget* w) { QTest::mouseClick(child<QPushButton>(w, QStringLiteral("cxButton2")), Qt::LeftButton); });
    // The module has one question window, and its labels keep their text between uses. It is first
    // filled with three lines, so the file question below passes only if it blanks the two lines
    // it does not need.
    EXPECT_FALSE(topLevel<ui::QuestionWindow>()->ask(
        {QStringLiteral("Подтверждение удаления"), QStringLiteral("Организация ООО \"Вектор\""),
         QStringLiteral("будет удалена!"), QStringLiteral("Вы желаете продолжить?")}));
    ASSERT_TRUE(no.finished());
    ASSERT_TRUE(c.filesGrid->selectWhere(QStringLiteral("TYPES_NAME"), QStringLiteral("Приказ")));
    QStringList lines;
    ModalScript yes;
    yes.then([&](QWidget* w) {
        lines = {w->windowTitle(), w->findChild<QLabel*>(QStringLiteral("cxLabel1"))->text(),
                 w->findChild<QLabel*>(QStringLiteral("cxLabel2"))->text(),
                 w->findChild<QLabel*>(QStringLiteral("cxLabel3"))->text()};
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cxButton1")), Qt::LeftButton);
    });
    QTest::mouseClick(c.deleteFileButton, Qt::LeftButton);
    // The question has one line of its own; the other two labels must be empty and not show the
    // text about the organisation.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Подтверждение удаления"), QStringLiteral("Удалить файл?"), QString(),
                                  QString()}));
    EXPECT_EQ(c.filesGrid->rows().size(), 5);
}

// A stored name with folders (written by another program) is proposed as its
// bare name, so the file lands in the folder the user chooses.
TEST_F(CardWindow, StoredNamesWithFoldersAreProposedBare) {
    // One path that climbs up, one absolute path and one with Windows separators whose last part
    // is "..". That last part is no usable name, so "файл" is proposed in its place.
    t.fill(QStringLiteral(
        "INSERT INTO ORG_FILES (ID, ORG_ID, FILENAME, FILEDATA, TYPES_ID, TYPES_NAME) VALUES (1, 1, "
        "'../../escape.txt', 'x', 0, 'a');"
        "INSERT INTO ORG_FILES (ID, ORG_ID, FILENAME, FILEDATA, TYPES_ID, TYPES_NAME) VALUES (2, 1, '/etc/cron.d/x', "
        "'x', 0, 'b');"
        "INSERT INTO ORG_FILES (ID, ORG_ID, FILENAME, FILEDATA, TYPES_ID, TYPES_NAME) VALUES (3, 1, "
        "'C:\\Документы\\..', 'x', 0, 'c')"));
    openCard(1);
    CardView c(card());
    c.pages->setCurrentIndex(3);
    QString proposed;
    c.window.chooseWhereToSave = [&](const QString& name) {
        proposed = name;
        // Answering as if cancelled keeps the test from writing a file; only the proposal matters
        // here.
        return QString();
    };
    for (const auto& [type, bare] : {std::pair{"a", "escape.txt"}, std::pair{"b", "x"}, std::pair{"c", "файл"}}) {
        SCOPED_TRACE(type);
        ASSERT_TRUE(c.filesGrid->selectWhere(QStringLiteral("TYPES_NAME"), QString::fromLatin1(type)));
        QTest::mouseClick(c.openFileButton, Qt::LeftButton);
        // The expected names are UTF-8 in the source, and one of them is Cyrillic, hence fromUtf8.
        EXPECT_EQ(proposed, QString::fromUtf8(bare));
    }
}

// A name, type or comment with a character Windows-1251 cannot hold: the
// message names the input and the character, and the inputs stay.
TEST_F(CardWindow, AFileNameOutsideWindows1251SaysWhichCharacter) {
    openCard(1);
    CardView c(card());
    c.pages->setCurrentIndex(3);
    QTemporaryDir dir;
    struct Case {
        const char* name;
        // Name given to the file on disk; the card takes the stored name from it.
        QString file;
        QString comment;
        QString says;
    };
    // The second character lies outside the basic plane and takes two UTF-16 units in a QString.
    // The message must still name it as one character, U+1F4C4.
    const QList<Case> cases = {
        {"accent", QStringLiteral("Café.txt"), QString(), QStringLiteral("Имя файла «Café.txt»: Символ «é» (U+00E9)")},
        {"emoji", QStringLiteral("отчёт 📄.txt"), QString(), QStringLiteral("Символ «📄» (U+1F4C4)")},
        {"comment", QStringLiteral("приказ.txt"), QStringLiteral("см. ✓"), QStringLiteral("Комментарий: Символ «✓»")},
    };
    // Each refused file must leave this number as it was.
    const int before = count(QStringLiteral("SELECT COUNT(*) FROM ORG_FILES"));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const QString path = dir.filePath(k.file);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("data");
        // Closed before the button is clicked, so that the card finds the content written.
        f.close();
        c.filePathEdit->setText(path);
        c.fileTypeBox->setCurrentText(QStringLiteral("Приказ"));
        c.fileCommentEdit->setPlainText(k.comment);
        const QString message = clickForMessage(c.addFileButton);
        EXPECT_TRUE(message.startsWith(QStringLiteral("Не удалось сохранить!\n"))) << message.toStdString();
        EXPECT_TRUE(message.contains(k.says)) << message.toStdString();
        EXPECT_EQ(c.filePathEdit->text(), path);
        EXPECT_EQ(c.fileTypeBox->currentText(), QStringLiteral("Приказ"));
        EXPECT_EQ(c.fileCommentEdit->toPlainText(), k.comment);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ORG_FILES")), before);
    }
}

// Walks through the two tabs that need a saved organisation: adding, renaming and deleting a
// document, then picking, adding and deleting a signer.
TEST_F(CardWindow, AcquaintanceListAndClearanceSheet) {
    openNewCard();
    CardView c(card());
    QString message;
    {
        ModalScript script;
        // The message comes up while setCurrentIndex is still running, so the step that closes it
        // is queued first.
        script.then(readMessage(message));
        c.pages->setCurrentIndex(4);  // not before the first save
    }
    EXPECT_EQ(message, QStringLiteral("Для продолжения необходимо нажать \"Сохранить\"!"));
    // The card goes back to the first page, so the tab is not left open without an organisation
    // behind it.
    EXPECT_EQ(c.pages->currentIndex(), 0);

    openCard(1);
    c.pages->setCurrentIndex(4);
    EXPECT_EQ(c.pages->currentIndex(), 4);
    c.documentNameEdit->setText(QStringLiteral("Положение 'о тайне'"));
    QTest::mouseClick(c.addDocumentButton, Qt::LeftButton);
    EXPECT_EQ(c.documentNameEdit->text(), QString());
    ASSERT_EQ(c.documentsGrid->rows().size(), 1);
    const QModelIndex cell = c.documentsGrid->view()->model()->index(0, 0);
    c.documentsGrid->view()->setCurrentIndex(cell);
    // An item view takes mouse input on its viewport, and visualRect is in the viewport's
    // coordinates, so the click is sent there. The click is what copies the name into the input.
    QTest::mouseClick(c.documentsGrid->view()->viewport(), Qt::LeftButton, {},
                      c.documentsGrid->view()->visualRect(cell).center());
    EXPECT_EQ(c.documentNameEdit->text(), QStringLiteral("Положение 'о тайне'"));
    c.documentNameEdit->setText(QStringLiteral("Правила"));
    QTest::mouseClick(c.replaceDocumentButton, Qt::LeftButton);
    // One row exists, so first() is the replaced document; a second row would mean that the button
    // had added one.
    EXPECT_EQ(t.db().query(QStringLiteral("SELECT NAME_DOC FROM DOC_LIST_OZNAKOM")).first().at(0).toString(),
              QStringLiteral("Правила"));
    ModalScript yes;
    yes.then(
        [](QWidget* w) { QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cxButton1")), Qt::LeftButton); });
    QTest::mouseClick(c.deleteDocumentButton, Qt::LeftButton);
    EXPECT_EQ(c.documentsGrid->rows().size(), 0);

    // Clearance sheet: departments of the organisation, a person picked with
    // the positions held now, and a row of four empty values.
    c.pages->setCurrentIndex(5);
    // Of the four staffing rows only 11 qualifies: 10 is the root, 12 is marked deleted and 13 is
    // a position.
    EXPECT_EQ(c.signerDepartmentBox->count(), 1);
    EXPECT_EQ(c.signerDepartmentBox->itemText(0), QStringLiteral("Бухгалтерия"));
    ModalScript pick;
    pick.then([](QWidget* w) {
        // An ASSERT inside the step leaves only the step; the check of finished() and those after
        // it still run in the test.
        ASSERT_TRUE(child<ui::FilterGrid>(w, QStringLiteral("cxGrid1"))->selectWhere(QStringLiteral("ID"), 7));
        QTest::mouseClick(child<QPushButton>(w, QStringLiteral("cxButton1")), Qt::LeftButton);
    });
    QTest::mouseClick(c.signerPickButton, Qt::LeftButton);
    EXPECT_TRUE(pick.finished());
    EXPECT_EQ(c.signerNameEdit->text(), QStringLiteral("Петрова Анна Ильинична"));
    EXPECT_EQ(c.signerShortNameEdit->text(), QStringLiteral("Петрова А.И."));
    // Comes from the AGENTS_SHTAT row that ties person 7 to position 13 with IS_WORK 1.
    EXPECT_EQ(c.signerPositionBox->currentText(), QStringLiteral("Кассир"));
    c.signerDepartmentBox->setCurrentText(QStringLiteral("Бухгалтерия"));
    QTest::mouseClick(c.addSignerButton, Qt::LeftButton);
    EXPECT_EQ(c.signerNameEdit->text(), QStringLiteral("Петрова Анна Ильинична"));  // the inputs keep their text
    // Adding does not empty these inputs, so the test blanks them itself to get the row of empty
    // values.
    for (QLineEdit* e : {c.signerNameEdit, c.signerShortNameEdit}) e->clear();
    c.signerDepartmentBox->setCurrentText(QString());
    c.signerPositionBox->setCurrentText(QString());
    QTest::mouseClick(c.addSignerButton, Qt::LeftButton);
    ASSERT_EQ(c.signersGrid->rows().size(), 2);
    // A comparison with '' is not true for NULL, so this also proves that blank inputs are stored
    // as empty strings.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ORG_CHECK_LIST WHERE FIO='' AND PODRAZD='' AND DOLJN=''")), 1);
    ASSERT_TRUE(c.signersGrid->selectWhere(QStringLiteral("FIO"), QStringLiteral("Петрова Анна Ильинична")));
    QStringList lines;
    ModalScript confirm;
    confirm.then([&](QWidget* w) {
        lines = {messageOf(w), w->findChild<QLabel*>(QStringLiteral("cxLabel2"))->text()};
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cxButton1")), Qt::LeftButton);
    });
    QTest::mouseClick(c.deleteSignerButton, Qt::LeftButton);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Удалить подписанта?"), QString()}));
    // The row of empty values is the one left: the deletion took the selected row and not the
    // newest.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ORG_CHECK_LIST")), 1);
}

// Loads the card twice from one answer, first with the branch, whose data have gaps, then with the
// head office, whose data are nearly complete.
TEST_F(CardWindow, DaDataFillsTheCardFromTheChosenRow) {
    // The second entry holds an empty text, nulls and missing fields, so that each kind of gap is
    // met when it is loaded into a card that already has values.
    server.answer(200, R"({"suggestions": [
      {"data": {"inn": "7707083893", "kpp": "773601001", "ogrn": "1027700132195", "okpo": "00032537", "okfs": "41",
                "okato": "45293554000", "phones": ["+7 495 500-55-50"],
                "name": {"full_with_opf": "ПАО \"СБЕРБАНК РОССИИ\"", "short_with_opf": "ПАО СБЕРБАНК"},
                "management": {"name": "Греф Герман Оскарович", "post": "ПРЕЗИДЕНТ"},
                "address": {"unrestricted_value": "117312, г Москва, ул Вавилова, д 19"}}},
      {"data": {"inn": "7707083893", "kpp": "784243001", "okpo": "", "okfs": null,
                "name": {"full_with_opf": "СЕВЕРО-ЗАПАДНЫЙ БАНК ПАО СБЕРБАНК", "short_with_opf": null},
                "management": null}}]})");
    openNewCard();
    CardView c(card());
    setText(c, "INN", QStringLiteral("7707083893"));
    // This value and the position below are typed beforehand to show which of them a loaded row
    // replaces.
    setText(c, "OKPO", QStringLiteral("11111111"));
    c.headPositionEdit->setText(QStringLiteral("Управляющий"));
    const DaDataView w(topLevel<orgs::DaDataLoadWindow>());

    ModalScript script;
    script.then([&](QWidget* window) {
        EXPECT_EQ(window, w.window);
        EXPECT_EQ(w.innEdit->text(), QStringLiteral("7707083893"));
        QTest::mouseClick(w.loadButton, Qt::LeftButton);  // nothing found yet: stays open
        EXPECT_TRUE(w.window->isVisible());
        QTest::mouseClick(w.searchButton, Qt::LeftButton);
        ASSERT_EQ(w.grid->rows().size(), 2);
        EXPECT_FALSE(w.answerEdit->isVisible());
        // The percent sign stands for any beginning: "%2430" matches 784243001 and not 773601001.
        // The filter text belongs to column 3, the KPP.
        w.grid->setFilterText(3, QStringLiteral("%2430"));  // the branch, by part of its KPP
        ASSERT_EQ(w.grid->shownCount(), 1);
        // The grid now shows one row, and that is the row loaded, although two were found.
        QTest::mouseClick(w.loadButton, Qt::LeftButton);
    });
    QTest::mouseClick(c.loadByInnButton, Qt::LeftButton);
    EXPECT_TRUE(script.finished());
    // Neither the early click on the load button nor the loading itself sent a request; only the
    // search did.
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_EQ(server.requests[0].headers.value("authorization"), "Token test-key");
    EXPECT_EQ(text(c, "KPP"), QStringLiteral("784243001"));
    EXPECT_EQ(c.fullNameEdit->toPlainText(), QStringLiteral("СЕВЕРО-ЗАПАДНЫЙ БАНК ПАО СБЕРБАНК"));
    // The answer has no short name for this row, so the full one is used for both.
    EXPECT_EQ(c.shortNameEdit->toPlainText(), QStringLiteral("СЕВЕРО-ЗАПАДНЫЙ БАНК ПАО СБЕРБАНК"));
    EXPECT_EQ(text(c, "OKPO"), QStringLiteral("11111111"));                // an empty value changes nothing
    EXPECT_EQ(c.headPositionEdit->text(), QStringLiteral("Управляющий"));  // no management
    EXPECT_EQ(c.headFullNameEdit->text(), QString());

    // Opened again without a search: the earlier rows are offered; the head office this time.
    ModalScript again;
    again.then([&](QWidget*) {
        // The window keeps its filter together with the rows, and the head office is hidden by it
        // until it is cleared.
        w.grid->clearFilter();
        ASSERT_TRUE(w.grid->selectWhere(QStringLiteral("f_KPP"), QStringLiteral("773601001")));
        QTest::mouseClick(w.loadButton, Qt::LeftButton);
    });
    QTest::mouseClick(c.loadByInnButton, Qt::LeftButton);
    EXPECT_EQ(text(c, "KPP"), QStringLiteral("773601001"));
    // The value typed by hand gives way as soon as the loaded row has one of its own.
    EXPECT_EQ(text(c, "OKPO"), QStringLiteral("00032537"));
    EXPECT_EQ(text(c, "JUR_ADR"), QStringLiteral("117312, г Москва, ул Вавилова, д 19"));
    EXPECT_EQ(text(c, "OGNR"), QStringLiteral("1027700132195"));
    EXPECT_EQ(text(c, "TEL"), QString());  // phones are an array
    EXPECT_EQ(c.headPositionEdit->text(), QStringLiteral("ПРЕЗИДЕНТ"));
    EXPECT_EQ(c.headFullNameEdit->text(), QStringLiteral("Греф Герман Оскарович"));
    // The name goes into the genitive field as received, without being declined.
    EXPECT_EQ(c.headFullNameGenitiveEdit->text(), QStringLiteral("Греф Герман Оскарович"));
    EXPECT_EQ(c.shortNameEdit->toPlainText(), QStringLiteral("ПАО СБЕРБАНК"));
}

// DaData values are not cut to the fields' typing limits: whole where the
// column holds them; where it does not, the message names the field.
TEST_F(CardWindow, DaDataValuesReachTheCardWholeOrNamed) {
    // 41 characters repeated 8 times are 328, and the 8 of the ending make 336, the number
    // expected in the message.
    const QString longName =
        QStringLiteral("Общество с ограниченной ответственностью ").repeated(8) + QStringLiteral("«Вектор»");
    const QString longPost(120, QChar(u'П'));
    // Built with the JSON classes, so the long texts need no escaping by hand.
    server.answer(
        200,
        QJsonDocument(
            QJsonObject{
                {QStringLiteral("suggestions"),
                 QJsonArray{QJsonObject{
                     {QStringLiteral("data"),
                      QJsonObject{{QStringLiteral("ogrn"), QStringLiteral("304500116000157")},
                                  {QStringLiteral("name"), QJsonObject{{QStringLiteral("full_with_opf"), longName}}},
                                  {QStringLiteral("management"), QJsonObject{{QStringLiteral("post"), longPost}}}}}}}}})
            .toJson());
    openNewCard();
    CardView c(card());
    const DaDataView w(topLevel<orgs::DaDataLoadWindow>());
    QString message;
    ModalScript script;
    // Two steps: the first works the search window, the second reads the message that its load
    // button causes.
    script
        .then([&](QWidget*) {
            QTest::mouseClick(w.searchButton, Qt::LeftButton);
            QTest::mouseClick(w.loadButton, Qt::LeftButton);
        })
        .then(readMessage(message));
    QTest::mouseClick(c.loadByInnButton, Qt::LeftButton);
    EXPECT_TRUE(script.finished());
    ASSERT_EQ(longName.size(), 336);
    EXPECT_EQ(c.fullNameEdit->toPlainText(), longName);
    EXPECT_EQ(text(c, "OGNR"), QStringLiteral("304500116000157"));
    // The column holds 50 characters, so the first 50 of the 120 reach the card and the message
    // names the loss.
    EXPECT_EQ(c.headPositionEdit->text(), longPost.left(50));
    EXPECT_TRUE(message.contains(QStringLiteral("«Должность руководителя»: 120 знаков, в базе данных помещается 50")))
        << message.toStdString();
    // The answer has no short name, so the full one is tried there as well, and its 336 characters
    // do not fit that column.
    EXPECT_TRUE(message.contains(QStringLiteral("«Краткое наименование»: 336 знаков"))) << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("«Полное наименование»"))) << message.toStdString();
    // After the cut each value fits its column, so the card can be saved without further editing.
    EXPECT_EQ(clickForMessage(c.saveButton), QStringLiteral("Данные сохранены!"));
    EXPECT_EQ(t.db()
                  .query(QStringLiteral("SELECT FULL_NAME FROM ORGS WHERE ID=?"), {c.window.organisationId()})
                  .first()
                  .at(0),
              db::Value(longName));
}

// A large answer ends at the stated size, and the raw answer shown is a few
// kilobytes (a megabyte in one line froze the window).
TEST_F(CardWindow, ALargeAnswerIsShownOnlyInPart) {
    // Three megabytes in one line, well past the limit of 1024 KB named in the expected message.
    server.answer(200, QByteArray(3 * 1024 * 1024, 'x'));
    openNewCard();
    const DaDataView w(topLevel<orgs::DaDataLoadWindow>());
    QString message;
    ModalScript script;
    script
        .then([&](QWidget*) {
            QTest::mouseClick(w.searchButton, Qt::LeftButton);  // the message is the next step's
            EXPECT_TRUE(w.answerEdit->isVisible());
            // The raw answer is cut to 4096 characters; the 100 on top leave room for a little
            // text beside it.
            EXPECT_LE(w.answerEdit->toPlainText().size(), 4096 + 100);
            QTest::mouseClick(w.closeButton, Qt::LeftButton);
        })
        .then(readMessage(message));
    // The view is needed for this one button only, so it is built for the click and dropped.
    QTest::mouseClick(CardView(card()).loadByInnButton, Qt::LeftButton);
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(message.contains(QStringLiteral("больше 1024 КБ"))) << message.toStdString();
}

// Runs one good search and then the failures in a single opening of the window, and checks after
// each what the grid, the raw answer and the message show.
TEST_F(CardWindow, AFailedSearchNeverChangesTheCard) {
    openNewCard();
    CardView c(card());
    setText(c, "INN", QStringLiteral("1"));
    const DaDataView w(topLevel<orgs::DaDataLoadWindow>());
    struct Case {
        const char* name;
        int status;
        QByteArray body;
        // Part of the expected message; empty means that the search succeeds and no message is
        // due.
        QString messageHas;
        bool answerShown;
    };
    // The good search comes first on purpose: it puts a row into the grid, so the next failure has
    // an earlier result to clear away. Only the answer that is not JSON is shown raw.
    const QList<Case> cases = {
        {"found", 200, R"({"suggestions":[{"data":{"name":{"full_with_opf":"ООО Найдено"}}}]})", QString(), false},
        {"wrong key", 403, "{}", QStringLiteral("отклонил API-ключ"), false},
        {"limit", 429, "{}", QStringLiteral("лимит"), false},
        {"server", 503, "", QStringLiteral("ошибка сервера"), false},
        {"not json", 200, "<html>", QStringLiteral("не в формате JSON"), true},
        {"nothing found", 200, R"({"suggestions":[]})", QStringLiteral("Данные не найдены!"), false},
    };
    QString message;
    ModalScript script;
    script.then([&](QWidget*) {
        for (const Case& k : cases) {
            SCOPED_TRACE(k.name);
            server.answer(k.status, k.body);
            message.clear();
            // A script of its own for each search, run inside the step of the outer one, because
            // the report appears above the open search window.
            ModalScript report;
            if (!k.messageHas.isEmpty()) report.then(readMessage(message));
            QTest::mouseClick(w.searchButton, Qt::LeftButton);
            EXPECT_TRUE(report.finished());
            // An empty text is contained in any string, so for the good search this line checks
            // nothing; its result is checked by the row count below.
            EXPECT_TRUE(message.contains(k.messageHas)) << message.toStdString();
            EXPECT_EQ(w.answerEdit->isVisible(), k.answerShown);
            // One row after the good search and none after a failure, so old rows cannot be loaded
            // by mistake.
            EXPECT_EQ(w.grid->rows().size(), k.messageHas.isEmpty() ? 1 : 0);
        }
        QTest::mouseClick(w.loadButton, Qt::LeftButton);  // the last search failed: nothing to load
        EXPECT_TRUE(w.window->isVisible());
        QTest::mouseClick(w.closeButton, Qt::LeftButton);
    });
    QTest::mouseClick(c.loadByInnButton, Qt::LeftButton);
    EXPECT_TRUE(script.finished());
    // The name found by the first search was never loaded, so the card still has none.
    EXPECT_EQ(c.fullNameEdit->toPlainText(), QString());
    EXPECT_EQ(text(c, "INN"), QStringLiteral("1"));
}

// Prepares everything itself instead of using the fixture, whose SetUp would write a readable
// settings file.
TEST(ApiDataFile, AnUnreadableFileIsReportedAndKept) {
    clearHostFolder();
    TestDatabase t;
    writeHostFile(QStringLiteral("options.ini"), QStringLiteral("bdpath=") + t.path() + QStringLiteral("\n"));
    // A directory with the file's name is found to exist but cannot be opened for reading, which
    // does not depend on the rights of the user running the test.
    ASSERT_TRUE(QDir(hostFolder()).mkdir(QStringLiteral("apidata.ini")));  // exists, cannot be read as a file
    {
        orgs::OrgsRun run(0, 0);
        QString message;
        ModalScript script;
        // Queued before the list is shown, since showing it is what leads to the message.
        script.then(readMessage(message));
        run.list().show();
        // Keeps the event loop running for 100 ms, so the message can appear and be closed before
        // the checks.
        QTest::qWait(100);
        EXPECT_TRUE(script.finished());
        EXPECT_TRUE(message.startsWith(QStringLiteral("Не удалось прочитать файл настроек"))) << message.toStdString();
        EXPECT_TRUE(run.list().apiKeys().apiKey.isEmpty());
        EXPECT_TRUE(run.context().connection.isConnected());  // the module works on without the search
        run.list().done(0);
    }
    // The entry must not have been replaced by a new settings file; the run has already ended at
    // this point, so nothing can change it later.
    EXPECT_TRUE(QFileInfo(hostFile(QStringLiteral("apidata.ini"))).isDir());
    // QDir::rmdir removes only an empty directory, which this one still is if the run has written
    // nothing into it.
    QDir(hostFolder()).rmdir(QStringLiteral("apidata.ini"));
    clearHostFolder();
}
