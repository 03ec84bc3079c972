/*
 * Lets the user pick an organisation and hands the choice back through the shared context. Before
 * showing, prepareToShow reads the search keys, opens the connection, sets the editing buttons by
 * the user's right, fills the grid and selects the context's organisation. The toolbar handlers
 * then work on the grid's current row, and adding, editing and deleting read the rows again
 * afterwards. Choosing and leaving both end in accept and differ in the ID they leave in the
 * context.
 */
#include "orgs/ui/OrganizationList.h"

#include "common/db/DbError.h"
#include "common/frame/ErrorReporter.h"
#include "common/frame/HostFolder.h"
#include "common/frame/RunContext.h"
#include "common/ui/FilterGrid.h"
#include "common/ui/MessageWindow.h"
#include "orgs/data/ModuleState.h"
#include "orgs/data/OrgsData.h"
#include "orgs/ui/OrganizationCard.h"

#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vdm::orgs {

OrganizationList::OrganizationList(RunContext& context, ui::MessageWindow& messages)
    : ModuleWindow(QStringLiteral("Form1"), QStringLiteral("Организации")), context_(context) {
    context_.mainWindow = this;
    // A fixed border and no title-bar buttons: the list closes only through
    // "Выбрать" and "Выход".
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    auto* bar = new QToolBar(this);
    chooseButton_ = ui::makeToolButton(bar, QStringLiteral("cxButton4"), QStringLiteral("Выбрать"));
    addButton_ = ui::makeToolButton(bar, QStringLiteral("cxButton1"), QStringLiteral("Добавить организацию"));
    editButton_ = ui::makeToolButton(bar, QStringLiteral("cxButton2"), QStringLiteral("Редактировать организацию"));
    deleteButton_ = ui::makeToolButton(bar, QStringLiteral("cxButton3"), QStringLiteral("Удалить организацию"));
    helpButton_ = ui::makeToolButton(bar, QStringLiteral("cxButton6"), QStringLiteral("Помощь"));
    // The tooltip doubles as the help topic: the click handler passes it to showHelpTopic, so
    // changing this text changes the topic asked for.
    helpButton_->setToolTip(QStringLiteral("Организации"));
    exitButton_ = ui::makeToolButton(bar, QStringLiteral("BtnError"), QStringLiteral("Выход"));
    // Adding and deleting stay off until prepareToShow has checked the user's right. The Insert
    // key follows the state of the add button.
    addButton_->setEnabled(false);
    deleteButton_->setEnabled(false);

    grid_ = new ui::FilterGrid(this);
    grid_->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    grid_->setFilterRowVisible(false);
    grid_->setWrapsText(true);
    grid_->setColumnsFillWidth(true);
    grid_->setColumns({{QStringLiteral("SMALL_NAME"), QStringLiteral("Краткое наименование")},
                       {QStringLiteral("FIO_RUK"), QStringLiteral("ФИО Руководителя")}});
    // Insert adds an organisation, for a user who may (the button is enabled).
    ui::onInsertKey(grid_->view(), [this] {
        if (addButton_->isEnabled()) addOrganization();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(grid_);
    setFixedSize(760, 520);  // a single fixed border

    connect(chooseButton_, &QToolButton::clicked, this, guard([this] { chooseCurrent(); }));
    connect(addButton_, &QToolButton::clicked, this, guard([this] { addOrganization(); }));
    connect(editButton_, &QToolButton::clicked, this, guard([this] { editOrganization(); }));
    connect(deleteButton_, &QToolButton::clicked, this, guard([this] { deleteCurrent(); }));
    connect(helpButton_, &QToolButton::clicked, this,
            guard([this] { context_.showHelpTopic(helpButton_->toolTip()); }));
    connect(exitButton_, &QToolButton::clicked, this, guard([this] { exitList(); }));
    connect(grid_, &ui::FilterGrid::activated, this, guard([this] {
                if (currentId() != 0) chooseCurrent();
            }));

    // The callback lets the card refresh this list after a save. It captures this, which holds
    // because the list owns the card.
    card_ = std::make_unique<OrganizationCard>(context_, messages, apiKeys_, [this](int id) { organisationSaved(id); });
}

// Defined here because the header only declares OrganizationCard, and unique_ptr needs the
// complete type to delete it.
OrganizationList::~OrganizationList() = default;

db::Database& OrganizationList::db() { return context_.db(); }

void OrganizationList::prepareToShow() {
    // The keys are read before the database is touched, so they are set even when the connection
    // options turn out to be missing.
    try {
        const ApiKeys keys = loadApiKeys(hostFile(QStringLiteral("apidata.ini")));
        apiKeys_ = keys;
    } catch (const ApiDataFileError& problem) {
        // The file stays as it is; only the company search is unavailable
        // for this run.
        apiKeys_ = ApiKeys{QString(), QString(), defaultDaDataUrl()};
        context_.tell(problem.message());
    }

    // The rights check and the list both query the database, so without options the method stops
    // here and leaves the grid unfilled.
    if (!context_.connection.readOptions()) {
        context_.tell(ModuleConnection::missingOptionsMessage());
        return;
    }
    context_.connection.open();

    const bool mayEdit = hasRight(db(), context_.userId, kEditOrganizationsRight);
    for (QToolButton* button : {addButton_, editButton_, deleteButton_}) button->setEnabled(mayEdit);

    reloadList();
    // Comes after the reload, since the row to select must already be in the grid.
    grid_->selectWhere(QStringLiteral("ID"), context_.organisationId);
}

void OrganizationList::reloadList() { grid_->setRows(loadOrganizations(db())); }

int OrganizationList::currentId() const {
    const db::Row* row = grid_->currentRow();
    // No current row gives 0, which the callers take as nothing selected.
    return row ? row->operator[](u"ID").toInt() : 0;
}

void OrganizationList::chooseCurrent() {
    const db::Row* row = grid_->currentRow();
    // A row without an ID cannot be a choice; the window stays open and the context keeps its
    // organisation.
    if (!row || row->isNull(u"ID")) return;
    context_.organisationId = (*row)[u"ID"].toInt();
    accept();
}

void OrganizationList::addOrganization() {
    card_->create();
    // Runs whether or not the card stored anything.
    reloadList();
}

void OrganizationList::editOrganization() {
    const int id = currentId();
    if (id == 0) return;
    card_->edit(id);
    reloadList();
}

void OrganizationList::deleteCurrent() {
    const db::Row* row = grid_->currentRow();
    if (!row) return;
    // The ID is copied before the question, so the row pointer is not needed once the user has
    // answered.
    const int id = (*row)[u"ID"].toInt();
    if (!context_.ask({QStringLiteral("Подтверждение удаления"),
                       QStringLiteral("Организация ") + (*row)[u"FULL_NAME"].toString(),
                       QStringLiteral("будет удалена!"), QStringLiteral("Вы желаете продолжить?")}))
        return;
    deleteOrganization(id);
    reloadList();
}

void OrganizationList::deleteOrganization(int id) {
    try {
        // The qualifier is needed: inside the class the plain name finds this method, not the
        // function that takes a database.
        orgs::deleteOrganization(db(), id);
    } catch (const db::DbError&) {
        // A failed deletion is reported and goes no further, so deleteCurrent still reloads and
        // the grid shows what the database holds.
        context_.tell(QStringLiteral("Не удалось удалить организацию!"));
    }
}

// Leaves through accept because reject does nothing here. The caller recognises this exit by the
// -1 in the context.
void OrganizationList::exitList() {
    context_.organisationId = -1;
    // Just the value 1 keeps the host running: 1 gives false, while 0 or 2 gives true.
    endHostRequested_ = moduleState().keepHostOnExit != 1;
    accept();
}

void OrganizationList::reject() {
    // Escape does not close the list; only its two buttons do.
}

void OrganizationList::organisationSaved(int id) {
    // A newly added organisation is not among the old rows, so the reload has to come before the
    // selection.
    reloadList();
    grid_->selectWhere(QStringLiteral("ID"), id);
}

}  // namespace vdm::orgs
