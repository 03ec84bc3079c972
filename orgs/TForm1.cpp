/*
 * Lists the organisations and leaves the chosen ID in CurrentOrgID. FormShow loads the API keys,
 * connects, checks the edit right and fills the grid; the toolbar handlers then act on the current
 * row. Adding and editing run in Form2, which gets its mode and ID before it is shown, and the
 * grid is reloaded afterwards. CurrentUserID and CurrentOrgID have to be set before the window is
 * shown, because FormShow uses them for the right and the first selection.
 */
#include "TForm1.h"

#include "ModuleState.h"
#include "OrgsData.h"
#include "TForm2.h"
#include "Windows.h"
#include "frame/ErrorReporter.h"
#include "frame/HelpTopics.h"
#include "frame/HostFolder.h"
#include "db/DbError.h"
#include "ui/FilterGrid.h"
#include "ui/TQDialog.h"
#include "ui/TQMes.h"

#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vdm::orgs {
namespace {

// The database name built into the window: a developer's path, replaced by
// bdpath before connecting.
const QString kBuiltInDatabase = QStringLiteral("localhost:/var/lib/firebird/data/vdm.fdb");

}  // namespace

TForm1::TForm1(Windows& windows)
    : ModuleWindow(QStringLiteral("Form1"), QStringLiteral("Организации")),
      connection(kBuiltInDatabase),
      windows_(windows) {
    // A fixed border and no title-bar buttons: the list closes only through
    // "Выбрать" and "Выход".
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    auto* bar = new QToolBar(this);
    cxButton4 = ui::makeToolButton(bar, QStringLiteral("cxButton4"), QStringLiteral("Выбрать"));
    cxButton1 = ui::makeToolButton(bar, QStringLiteral("cxButton1"), QStringLiteral("Добавить организацию"));
    cxButton2 = ui::makeToolButton(bar, QStringLiteral("cxButton2"), QStringLiteral("Редактировать организацию"));
    cxButton3 = ui::makeToolButton(bar, QStringLiteral("cxButton3"), QStringLiteral("Удалить организацию"));
    cxButton6 = ui::makeToolButton(bar, QStringLiteral("cxButton6"), QStringLiteral("Помощь"));
    // The tooltip doubles as the help topic: the click handler below passes it to ShowHelpTopic,
    // so changing this text changes the topic asked for.
    cxButton6->setToolTip(QStringLiteral("Организации"));
    BtnError = ui::makeToolButton(bar, QStringLiteral("BtnError"), QStringLiteral("Выход"));
    // These two stay off until FormShow has connected and found the right to edit. The Insert key
    // handler tests the same state of cxButton1.
    cxButton1->setEnabled(false);
    cxButton3->setEnabled(false);

    cxGrid1DBTableView1 = new ui::FilterGrid(this);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setFilterRowVisible(false);
    cxGrid1DBTableView1->setColumns({{QStringLiteral("SMALL_NAME"), QStringLiteral("Краткое наименование")},
                                     {QStringLiteral("FIO_RUK"), QStringLiteral("ФИО Руководителя")}});
    // Insert adds an organisation, for a user who may (the button is enabled).
    ui::onInsertKey(cxGrid1DBTableView1->view(), [this] {
        if (cxButton1->isEnabled()) cxButton1Click();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(cxGrid1DBTableView1);
    resize(760, 520);

    connect(cxButton4, &QToolButton::clicked, this, guard([this] { cxButton4Click(); }));
    connect(cxButton1, &QToolButton::clicked, this, guard([this] { cxButton1Click(); }));
    connect(cxButton2, &QToolButton::clicked, this, guard([this] { cxButton2Click(); }));
    connect(cxButton3, &QToolButton::clicked, this, guard([this] { cxButton3Click(); }));
    connect(cxButton6, &QToolButton::clicked, this, guard([this] { ShowHelpTopic(cxButton6->toolTip()); }));
    connect(BtnError, &QToolButton::clicked, this, guard([this] { BtnErrorClick(); }));
    connect(cxGrid1DBTableView1, &ui::FilterGrid::activated, this, guard([this] {
        // currentId gives 0 when there is no current row, so activating an empty grid chooses
        // nothing.
        if (currentId() != 0) cxButton4Click();
    }));
}

void TForm1::FormShow() {
    // This may also write apidata.ini, when the file is missing or holds no API key.
    const ApiKeys keys = loadApiKeys(hostFile(QStringLiteral("apidata.ini")));
    ApiKey = keys.apiKey;
    SecretKey = keys.secretKey;

    if (!connection.readOptions()) {
        windows_.QMes->showMessage(ModuleConnection::missingOptionsMessage());
        // Returning here skips opening the database, so no rows are loaded and the right is not
        // checked.
        return;
    }
    connection.open();

    // The right is looked up through the database, so this has to follow open().
    const bool mayEdit = hasRight(db(), CurrentUserID, kEditOrganizationsRight);
    for (QToolButton* button : {cxButton1, cxButton2, cxButton3}) button->setEnabled(mayEdit);

    ReloadList();
    // The row can be found only once the grid is filled, so the selection follows ReloadList.
    cxGrid1DBTableView1->selectWhere(QStringLiteral("ID"), CurrentOrgID);
}

void TForm1::ReloadList() { cxGrid1DBTableView1->setRows(loadOrganizations(db())); }

int TForm1::currentId() const {
    const db::Row* row = cxGrid1DBTableView1->currentRow();
    return row ? row->operator[](u"ID").toInt() : 0;
}

void TForm1::cxButton4Click() {
    const db::Row* row = cxGrid1DBTableView1->currentRow();
    // A row without an ID cannot be handed back: the window stays open and CurrentOrgID keeps its
    // value.
    if (!row || row->isNull(u"ID")) return;
    CurrentOrgID = (*row)[u"ID"].toInt();
    accept();
}

void TForm1::cxButton1Click() {
    // Form2 is one object reused for each opening, so both fields are set every time; otherwise
    // the mode and ID of the last opening would remain.
    windows_.Form2->CardMode = 11;
    windows_.Form2->EditedOrgID = 0;
    windows_.Form2->showModal();
    ReloadList();
}

void TForm1::cxButton2Click() {
    const int id = currentId();
    if (id == 0) return;
    windows_.Form2->CardMode = 0;
    windows_.Form2->EditedOrgID = id;
    windows_.Form2->showModal();
    // The result of showModal is not looked at, so the list is reloaded however the card was
    // closed.
    ReloadList();
}

void TForm1::cxButton3Click() {
    const db::Row* row = cxGrid1DBTableView1->currentRow();
    if (!row) return;
    // The dialog belongs to the whole run and is reused, so the title and all three lines are set
    // before each question.
    ui::TQDialog& question = *windows_.QDialog;
    question.setWindowTitle(QStringLiteral("Подтверждение удаления"));
    question.QuestionLine1 = QStringLiteral("Организация ") + (*row)[u"FULL_NAME"].toString();
    question.QuestionLine2 = QStringLiteral("будет удалена!");
    question.QuestionLine3 = QStringLiteral("Вы желаете продолжить?");
    // The ID is copied before the modal dialog runs, so the deletion does not depend on the row
    // pointer outliving it.
    const int id = (*row)[u"ID"].toInt();
    question.showModal();
    if (!question.Answer) return;
    DeleteOrganization(id);
    ReloadList();
}

void TForm1::DeleteOrganization(int id) {
    try {
        deleteOrganization(db(), id);
    } catch (const db::DbError&) {
        // A database error ends here as a message. The caller then reloads the list as after a
        // success, so the grid shows what the database really holds. Other exceptions pass
        // through.
        windows_.QMes->showMessage(QStringLiteral("Не удалось удалить организацию!"));
    }
}

void TForm1::BtnErrorClick() {
    // Leaving goes through accept() as a choice does, since reject() is overridden to do nothing;
    // the -1 is what tells the two apart.
    CurrentOrgID = -1;
    // Just the value 1 keeps the host running: 1 gives false here, while 0 or 2 gives true.
    EndHostRequested = moduleState().KeepHostOnExit != 1;
    accept();
}

void TForm1::reject() {
    // Escape does not close the list; only its two buttons do.
}

void TForm1::ShowHelpTopic(const QString& topic) { showHelpTopic(topic, *windows_.QMes); }

}  // namespace vdm::orgs
