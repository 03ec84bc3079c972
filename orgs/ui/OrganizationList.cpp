#include "orgs/ui/OrganizationList.h"

#include "common/db/DbError.h"
#include "common/frame/ErrorReporter.h"
#include "common/frame/HelpTopics.h"
#include "common/frame/HostFolder.h"
#include "common/ui/FilterGrid.h"
#include "common/ui/MessageWindow.h"
#include "common/ui/QuestionWindow.h"
#include "orgs/data/ModuleState.h"
#include "orgs/data/OrgsData.h"
#include "orgs/ui/OrganizationCard.h"
#include "orgs/ui/OrgsWindows.h"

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

OrganizationList::OrganizationList(OrgsWindows& windows)
    : ModuleWindow(QStringLiteral("Form1"), QStringLiteral("Организации")),
      connection(kBuiltInDatabase),
      windows_(windows) {
    // A fixed border and no title-bar buttons: the list closes only through
    // "Выбрать" and "Выход".
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    auto* bar = new QToolBar(this);
    chooseButton = ui::makeToolButton(bar, QStringLiteral("cxButton4"), QStringLiteral("Выбрать"));
    addButton = ui::makeToolButton(bar, QStringLiteral("cxButton1"), QStringLiteral("Добавить организацию"));
    editButton = ui::makeToolButton(bar, QStringLiteral("cxButton2"), QStringLiteral("Редактировать организацию"));
    deleteButton = ui::makeToolButton(bar, QStringLiteral("cxButton3"), QStringLiteral("Удалить организацию"));
    helpButton = ui::makeToolButton(bar, QStringLiteral("cxButton6"), QStringLiteral("Помощь"));
    helpButton->setToolTip(QStringLiteral("Организации"));
    exitButton = ui::makeToolButton(bar, QStringLiteral("BtnError"), QStringLiteral("Выход"));
    addButton->setEnabled(false);
    deleteButton->setEnabled(false);

    grid = new ui::FilterGrid(this);
    grid->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    grid->setFilterRowVisible(false);
    grid->setWrapsText(true);
    grid->setColumnsFillWidth(true);
    grid->setColumns({{QStringLiteral("SMALL_NAME"), QStringLiteral("Краткое наименование")},
                      {QStringLiteral("FIO_RUK"), QStringLiteral("ФИО Руководителя")}});
    // Insert adds an organisation, for a user who may (the button is enabled).
    ui::onInsertKey(grid->view(), [this] {
        if (addButton->isEnabled()) addOrganization();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(grid);
    setFixedSize(760, 520);  // a single fixed border

    connect(chooseButton, &QToolButton::clicked, this, guard([this] { chooseCurrent(); }));
    connect(addButton, &QToolButton::clicked, this, guard([this] { addOrganization(); }));
    connect(editButton, &QToolButton::clicked, this, guard([this] { editOrganization(); }));
    connect(deleteButton, &QToolButton::clicked, this, guard([this] { deleteCurrent(); }));
    connect(helpButton, &QToolButton::clicked, this, guard([this] { ShowHelpTopic(helpButton->toolTip()); }));
    connect(exitButton, &QToolButton::clicked, this, guard([this] { exitList(); }));
    connect(grid, &ui::FilterGrid::activated, this, guard([this] {
                if (currentId() != 0) chooseCurrent();
            }));
}

void OrganizationList::FormShow() {
    try {
        const ApiKeys keys = loadApiKeys(hostFile(QStringLiteral("apidata.ini")));
        ApiKey = keys.apiKey;
        SecretKey = keys.secretKey;
        DaDataUrl = keys.serviceUrl;
    } catch (const ApiDataFileError& problem) {
        // The file stays as it is; only the company search is unavailable
        // for this run.
        ApiKey.clear();
        SecretKey.clear();
        DaDataUrl = defaultDaDataUrl();
        windows_.messageWindow->showMessage(problem.message());
    }

    if (!connection.readOptions()) {
        windows_.messageWindow->showMessage(ModuleConnection::missingOptionsMessage());
        return;
    }
    connection.open();

    const bool mayEdit = hasRight(db(), CurrentUserID, kEditOrganizationsRight);
    for (QToolButton* button : {addButton, editButton, deleteButton}) button->setEnabled(mayEdit);

    ReloadList();
    grid->selectWhere(QStringLiteral("ID"), CurrentOrgID);
}

void OrganizationList::ReloadList() { grid->setRows(loadOrganizations(db())); }

int OrganizationList::currentId() const {
    const db::Row* row = grid->currentRow();
    return row ? row->operator[](u"ID").toInt() : 0;
}

void OrganizationList::chooseCurrent() {
    const db::Row* row = grid->currentRow();
    if (!row || row->isNull(u"ID")) return;
    CurrentOrgID = (*row)[u"ID"].toInt();
    accept();
}

void OrganizationList::addOrganization() {
    windows_.card->CardMode = OrganizationCard::Mode::NewOrganization;
    windows_.card->EditedOrgID = 0;
    windows_.card->showModal();
    ReloadList();
}

void OrganizationList::editOrganization() {
    const int id = currentId();
    if (id == 0) return;
    windows_.card->CardMode = OrganizationCard::Mode::ExistingOrganization;
    windows_.card->EditedOrgID = id;
    windows_.card->showModal();
    ReloadList();
}

void OrganizationList::deleteCurrent() {
    const db::Row* row = grid->currentRow();
    if (!row) return;
    ui::QuestionWindow& question = *windows_.questionWindow;
    question.setWindowTitle(QStringLiteral("Подтверждение удаления"));
    question.QuestionLine1 = QStringLiteral("Организация ") + (*row)[u"FULL_NAME"].toString();
    question.QuestionLine2 = QStringLiteral("будет удалена!");
    question.QuestionLine3 = QStringLiteral("Вы желаете продолжить?");
    const int id = (*row)[u"ID"].toInt();
    question.showModal();
    if (!question.Answer) return;
    DeleteOrganization(id);
    ReloadList();
}

void OrganizationList::DeleteOrganization(int id) {
    try {
        deleteOrganization(db(), id);
    } catch (const db::DbError&) {
        windows_.messageWindow->showMessage(QStringLiteral("Не удалось удалить организацию!"));
    }
}

void OrganizationList::exitList() {
    CurrentOrgID = -1;
    EndHostRequested = moduleState().KeepHostOnExit != 1;
    accept();
}

void OrganizationList::reject() {
    // Escape does not close the list; only its two buttons do.
}

void OrganizationList::ShowHelpTopic(const QString& topic) {
    showHelpTopic(topic, [this](const QString& text) { windows_.messageWindow->showMessage(text); });
}

}  // namespace vdm::orgs
