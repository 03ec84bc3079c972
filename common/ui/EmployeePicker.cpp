/*
 * A modal window for choosing one person from a list that radio buttons switch between groups.
 * pick() stores the request, shows the window and reads choice_ after it has closed;
 * prepareToShow() sets up the buttons and the first list from that request. Checking a button
 * reloads the grid through radioClick() and load(). The ways of choosing fill choice_ from the
 * current row, then empty the grid and close the window. The same window can serve several
 * requests, so each one resets the choice, and done() enables the buttons again.
 */
#include "common/ui/EmployeePicker.h"

#include "common/frame/ErrorReporter.h"
#include "common/frame/ModuleConnection.h"
#include "common/ui/FilterGrid.h"
#include "common/ui/MessageWindow.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace vdm::ui {

using data::agentColumnList;
using data::AgentListMode;
using data::loadAgentList;

namespace {

const QString kHint = QStringLiteral(
    "Для поиска по части текста в фильтре по столбцам, сначала введите знак процента %, далее без пробела укажите "
    "необходимый фрагмент для поиска.");

// The buttons have to share one parent, because Qt makes radio buttons exclusive among siblings.
QRadioButton* radio(QWidget* parent, QHBoxLayout* row, const QString& name, const QString& caption) {
    auto* button = new QRadioButton(caption, parent);
    button->setObjectName(name);
    row->addWidget(button);
    return button;
}

}  // namespace

EmployeePicker::EmployeePicker(Variant variant, ModuleConnection& connection, MessageWindow& messages,
                               std::function<int()> currentOrgId)
    : ModuleWindow(QStringLiteral("FindSelAgents"), QStringLiteral("Выбор сотрудника")),
      variant_(variant),
      connection_(connection),
      messages_(messages),
      currentOrgId_(std::move(currentOrgId)) {
    resize(900, 560);
    const bool full = variant_ == Variant::Organizations;

    auto* buttons = new QHBoxLayout;
    chooseButton_ = makeButton(this, QStringLiteral("cxButton1"), QStringLiteral("Выбрать"));
    closeButton_ = makeButton(this, QStringLiteral("cxButton2"), QStringLiteral("Закрыть"));
    buttons->addWidget(chooseButton_);
    buttons->addWidget(closeButton_);
    buttons->addStretch(1);

    auto* modes = new QHBoxLayout;
    allRadio_ = radio(this, modes, QStringLiteral("RadioButton4"), QStringLiteral("Все"));
    candidatesRadio_ = radio(this, modes, QStringLiteral("RadioButton1"), QStringLiteral("Кандидаты"));
    employeesRadio_ = radio(this, modes, QStringLiteral("RadioButton2"), QStringLiteral("Сотрудники"));
    dismissedRadio_ = radio(this, modes, QStringLiteral("RadioButton3"), QStringLiteral("Уволенные"));
    if (full) {
        nonStaffRadio_ = radio(this, modes, QStringLiteral("RadioButton7"), QStringLiteral("Внештатные"));
        foreignWorkersRadio_ =
            radio(this, modes, QStringLiteral("RadioButton5"), QStringLiteral("Иностранный работник"));
    }
    modes->addStretch(1);
    // Checked before the toggled signals are connected below, so that building the window loads no
    // list.
    allRadio_->setChecked(true);

    grid_ = new FilterGrid(this);
    grid_->setObjectName(QStringLiteral("cxGrid1"));
    grid_->setColumns({
        {QStringLiteral("TAB_NUM"), QStringLiteral("Таб. №")},
        {QStringLiteral("KTO_FULL"), QStringLiteral("ФИО")},
        {QStringLiteral("DOLJN"), QStringLiteral("Последняя должность")},
        {QStringLiteral("POD"), QStringLiteral("Последнее подразделение")},
        {QStringLiteral("AGE"), QStringLiteral("Возраст"), FilterGrid::Kind::Number},
    });
    // Column numbers follow the order given above: 1 is KTO_FULL, 2 is DOLJN and 3 is POD.
    grid_->view()->setColumnWidth(1, 260);
    grid_->view()->setColumnWidth(2, 200);
    grid_->view()->setColumnWidth(3, 200);
    grid_->view()->horizontalHeader()->setStretchLastSection(true);
    // Lets eventFilter() see Enter before the table handles it.
    grid_->view()->installEventFilter(this);

    hintLabel_ = new QLabel(kHint, this);
    hintLabel_->setObjectName(QStringLiteral("cxLabel1"));
    hintLabel_->setWordWrap(true);
    hintLabel_->setAlignment(Qt::AlignCenter);
    hintLabel_->setStyleSheet(QStringLiteral("font-weight: bold; color: green;"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addLayout(modes);
    layout->addWidget(grid_, 1);
    layout->addWidget(hintLabel_);

    connect(chooseButton_, &QPushButton::clicked, this, guard([this] { chooseCurrent(); }));
    connect(closeButton_, &QPushButton::clicked, this, guard([this] { closePicker(); }));
    connect(grid_, &FilterGrid::activated, this, [this](int) { guarded([this] { gridDoubleClicked(); }); });
    const std::pair<QRadioButton*, AgentListMode> radios[] = {
        {allRadio_, AgentListMode::All},
        {candidatesRadio_, AgentListMode::Candidates},
        {employeesRadio_, AgentListMode::Employees},
        {dismissedRadio_, AgentListMode::Dismissed},
        {nonStaffRadio_, AgentListMode::NonStaff},
        {foreignWorkersRadio_, AgentListMode::Foreign},
    };
    // The last two pointers are null outside the Organizations variant, hence the test. The lambda
    // copies button and mode, since the array they come from is gone once the constructor returns.
    for (const auto& [button, mode] : radios) {
        if (!button) continue;
        // Checking a button, by a click or from code, loads its list.
        connect(button, &QRadioButton::toggled, this,
                [this, button = button, mode = mode](bool) { guarded([&] { radioClick(button, mode); }); });
    }
}

QList<QRadioButton*> EmployeePicker::radioButtons() const {
    QList<QRadioButton*> all{allRadio_, candidatesRadio_, employeesRadio_, dismissedRadio_};
    // These two buttons are created together, so testing one of them is enough.
    if (nonStaffRadio_) all << nonStaffRadio_ << foreignWorkersRadio_;
    return all;
}

// Without a callback the organization of the request is used.
int EmployeePicker::currentOrgId() const { return currentOrgId_ ? currentOrgId_() : request_.orgId; }

void EmployeePicker::load(AgentListMode mode, int orgId) {
    // The old rows go first, so if the query throws, the grid is left empty and does not show the
    // previous group under the newly checked button.
    closeQuery();
    grid_->setRows(loadAgentList(connection_.db(), columnList_, mode, orgId));
}

void EmployeePicker::closeQuery() { grid_->setRows(db::Rows()); }

void EmployeePicker::radioClick(QRadioButton* button, AgentListMode mode) {
    // toggled is also emitted by the button that loses its check; without this test each switch
    // would load the list being left as well.
    if (!button->isChecked()) return;
    // The NonStaff and Foreign lists are loaded for the organization currentOrgId() gives at that
    // moment, the others for the one in the request.
    const bool hostOrg = mode == AgentListMode::NonStaff || mode == AgentListMode::Foreign;
    load(mode, hostOrg ? currentOrgId() : request_.orgId);
}

void EmployeePicker::prepareToShow() {
    const bool full = variant_ == Variant::Organizations;
    // Has to be set before a button is checked below, because checking one can run load(), which
    // uses it.
    columnList_ = agentColumnList(variant_);
    switch (request_.offer) {
        case Offer::Everyone:
            allRadio_->setChecked(true);
            // setChecked() emits nothing when the button is already checked, as it is on first
            // showing, so the list is loaded explicitly.
            load(AgentListMode::All, request_.orgId);
            break;
        case Offer::Employees:
            employeesRadio_->setEnabled(true);
            employeesRadio_->setChecked(true);
            candidatesRadio_->setEnabled(false);
            // Someone dismissed can be chosen here only in the Organizations variant, and only if
            // the request offers it. The other lists are closed off, leaving just the employees.
            dismissedRadio_->setEnabled(full && request_.offerDismissed);
            allRadio_->setEnabled(false);
            load(AgentListMode::Employees, request_.orgId);
            break;
        case Offer::ForeignWorkers:
            // foreignWorkersRadio_ exists only in the Organizations variant and must not be used
            // in another.
            if (!full) break;
            foreignWorkersRadio_->setEnabled(true);
            load(AgentListMode::Foreign, currentOrgId());
            break;
    }
    grid_->view()->setFocus();
}

// ID and STATUS are read from the row itself; the grid has no columns for them. With no current
// row the result is 0, which as an ID makes pick() return nullopt.
int EmployeePicker::currentRowInt(const char* field) const {
    const db::Row* row = grid_->currentRow();
    return row ? (*row)[QString::fromLatin1(field)].toInt() : 0;
}

// "Выбрать" and a double click: the person, and in the organizations module
// his status and whether the dismissed list was the one chosen from.
void EmployeePicker::chooseCurrent() {
    choice_ = Choice{currentRowInt("ID")};
    if (variant_ == Variant::Organizations) {
        choice_.status = currentRowInt("STATUS");
        choice_.fromDismissedList = dismissedRadio_->isChecked();
    }
    // Comes after the row has been read, because closeQuery() empties the grid and with it the
    // current row.
    closeQuery();
    accept();
}

void EmployeePicker::gridDoubleClicked() { chooseCurrent(); }

// Enter in the grid: only the person.
void EmployeePicker::gridEnterPressed() {
    choice_ = Choice{currentRowInt("ID")};
    closeQuery();
    accept();
}

void EmployeePicker::closePicker() {
    choice_ = Choice{};
    closeQuery();
    reject();
}

bool EmployeePicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_->view() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            guarded([this] { gridEnterPressed(); });
            // Returning true ends the handling of the key, so the table does not act on the same
            // Enter as well.
            return true;
        }
    }
    return ModuleWindow::eventFilter(watched, event);
}

void EmployeePicker::done(int result) {
    // Undoes the disabling done by prepareToShow() for Offer::Employees; otherwise those buttons
    // would stay disabled for a later request for everyone.
    for (QRadioButton* button : radioButtons()) button->setEnabled(true);
    ModuleWindow::done(result);
}

std::optional<EmployeePicker::Choice> EmployeePicker::pick(const Request& request) {
    request_ = request;
    // Cleared before showing, so that a window closed without choosing cannot return the person
    // picked last time.
    choice_ = Choice{};
    showModal();
    if (choice_.id == 0) return std::nullopt;
    return choice_;
}

}  // namespace vdm::ui
