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
    chooseButton = makeButton(this, QStringLiteral("cxButton1"), QStringLiteral("Выбрать"));
    closeButton = makeButton(this, QStringLiteral("cxButton2"), QStringLiteral("Закрыть"));
    buttons->addWidget(chooseButton);
    buttons->addWidget(closeButton);
    buttons->addStretch(1);

    auto* modes = new QHBoxLayout;
    allRadio = radio(this, modes, QStringLiteral("RadioButton4"), QStringLiteral("Все"));
    candidatesRadio = radio(this, modes, QStringLiteral("RadioButton1"), QStringLiteral("Кандидаты"));
    employeesRadio = radio(this, modes, QStringLiteral("RadioButton2"), QStringLiteral("Сотрудники"));
    dismissedRadio = radio(this, modes, QStringLiteral("RadioButton3"), QStringLiteral("Уволенные"));
    if (full) {
        nonStaffRadio = radio(this, modes, QStringLiteral("RadioButton7"), QStringLiteral("Внештатные"));
        foreignWorkersRadio =
            radio(this, modes, QStringLiteral("RadioButton5"), QStringLiteral("Иностранный работник"));
    }
    modes->addStretch(1);
    allRadio->setChecked(true);

    grid = new FilterGrid(this);
    grid->setObjectName(QStringLiteral("cxGrid1"));
    grid->setColumns({
        {QStringLiteral("TAB_NUM"), QStringLiteral("Таб. №")},
        {QStringLiteral("KTO_FULL"), QStringLiteral("ФИО")},
        {QStringLiteral("DOLJN"), QStringLiteral("Последняя должность")},
        {QStringLiteral("POD"), QStringLiteral("Последнее подразделение")},
        {QStringLiteral("AGE"), QStringLiteral("Возраст"), FilterGrid::Kind::Number},
    });
    grid->view()->setColumnWidth(1, 260);
    grid->view()->setColumnWidth(2, 200);
    grid->view()->setColumnWidth(3, 200);
    grid->view()->horizontalHeader()->setStretchLastSection(true);
    grid->view()->installEventFilter(this);

    hintLabel = new QLabel(kHint, this);
    hintLabel->setObjectName(QStringLiteral("cxLabel1"));
    hintLabel->setWordWrap(true);
    hintLabel->setAlignment(Qt::AlignCenter);
    hintLabel->setStyleSheet(QStringLiteral("font-weight: bold; color: green;"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addLayout(modes);
    layout->addWidget(grid, 1);
    layout->addWidget(hintLabel);

    connect(chooseButton, &QPushButton::clicked, this, guard([this] { chooseCurrent(); }));
    connect(closeButton, &QPushButton::clicked, this, guard([this] { closePicker(); }));
    connect(grid, &FilterGrid::activated, this, [this](int) { guarded([this] { gridDoubleClicked(); }); });
    const std::pair<QRadioButton*, AgentListMode> radios[] = {
        {allRadio, AgentListMode::All},
        {candidatesRadio, AgentListMode::Candidates},
        {employeesRadio, AgentListMode::Employees},
        {dismissedRadio, AgentListMode::Dismissed},
        {nonStaffRadio, AgentListMode::NonStaff},
        {foreignWorkersRadio, AgentListMode::Foreign},
    };
    for (const auto& [button, mode] : radios) {
        if (!button) continue;
        // Checking a button, by a click or from code, loads its list.
        connect(button, &QRadioButton::toggled, this,
                [this, button = button, mode = mode](bool) { guarded([&] { radioClick(button, mode); }); });
    }
}

QList<QRadioButton*> EmployeePicker::radioButtons() const {
    QList<QRadioButton*> all{allRadio, candidatesRadio, employeesRadio, dismissedRadio};
    if (nonStaffRadio) all << nonStaffRadio << foreignWorkersRadio;
    return all;
}

int EmployeePicker::currentOrgId() const { return currentOrgId_ ? currentOrgId_() : OrgID; }

void EmployeePicker::load(AgentListMode mode, int orgId) {
    closeQuery();
    grid->setRows(loadAgentList(connection_.db(), ColumnList, mode, orgId));
}

void EmployeePicker::closeQuery() { grid->setRows(db::Rows()); }

void EmployeePicker::radioClick(QRadioButton* button, AgentListMode mode) {
    if (!button->isChecked()) return;
    const bool hostOrg = mode == AgentListMode::NonStaff || mode == AgentListMode::Foreign;
    load(mode, hostOrg ? currentOrgId() : OrgID);
}

void EmployeePicker::FormShow() {
    const bool full = variant_ == Variant::Organizations;
    ColumnList = agentColumnList(variant_);
    if (full) SelectedStatus = 0;
    switch (Mode) {
        case 0:
            allRadio->setChecked(true);
            load(AgentListMode::All, OrgID);
            break;
        case 1:
            employeesRadio->setEnabled(true);
            employeesRadio->setChecked(true);
            candidatesRadio->setEnabled(false);
            dismissedRadio->setEnabled(full && DismissedState == 1);
            allRadio->setEnabled(false);
            load(AgentListMode::Employees, OrgID);
            break;
        case 2:
            if (!full) break;
            foreignWorkersRadio->setEnabled(true);
            load(AgentListMode::Foreign, currentOrgId());
            break;
        default:
            break;
    }
    grid->view()->setFocus();
}

int EmployeePicker::currentRowInt(const char* field) const {
    const db::Row* row = grid->currentRow();
    return row ? (*row)[QString::fromLatin1(field)].toInt() : 0;
}

// "Выбрать" and a double click: the person, and in the organizations module
// his status and whether the dismissed list was the one chosen from.
void EmployeePicker::chooseCurrent() {
    SelectedID = currentRowInt("ID");
    if (variant_ == Variant::Organizations) {
        SelectedStatus = currentRowInt("STATUS");
        DismissedState = dismissedRadio->isChecked() ? 2 : 0;
    }
    closeQuery();
    accept();
}

void EmployeePicker::gridDoubleClicked() { chooseCurrent(); }

// Enter in the grid: only the person.
void EmployeePicker::gridEnterPressed() {
    SelectedID = currentRowInt("ID");
    closeQuery();
    accept();
}

void EmployeePicker::closePicker() {
    SelectedID = 0;
    closeQuery();
    reject();
}

bool EmployeePicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid->view() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            guarded([this] { gridEnterPressed(); });
            return true;
        }
    }
    return ModuleWindow::eventFilter(watched, event);
}

void EmployeePicker::done(int result) {
    for (QRadioButton* button : radioButtons()) button->setEnabled(true);
    ModuleWindow::done(result);
}

int EmployeePicker::pick(int orgId, int mode) {
    SelectedID = 0;
    OrgID = orgId;
    Mode = mode;
    showModal();
    return SelectedID;
}

}  // namespace vdm::ui
