/*
 * Shows a modal list of people, filtered by radio buttons, and returns the ID of the one chosen.
 * pick() stores the organization and the mode, FormShow turns them into an initial list and a set
 * of enabled buttons, and the choosing handlers copy the current row into SelectedID before the
 * rows are dropped. Radio changes reload the grid through radioClick and load. Two of the buttons
 * exist in the organizations variant only, which also reports a status and uses DismissedState
 * both as input and as output.
 */
#include "ui/TFindSelAgents.h"

#include "frame/ErrorReporter.h"
#include "frame/ModuleConnection.h"
#include "ui/FilterGrid.h"
#include "ui/TQMes.h"

#include <QEvent>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace vdm::ui {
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

TFindSelAgents::TFindSelAgents(Variant variant, ModuleConnection& connection, TQMes& messages,
                               std::function<int()> currentOrgId)
    : ModuleWindow(QStringLiteral("FindSelAgents"), QStringLiteral("Выбор сотрудника")),
      variant_(variant),
      connection_(connection),
      messages_(messages),
      currentOrgId_(std::move(currentOrgId)) {
    resize(900, 560);
    const bool full = variant_ == Variant::Organizations;

    auto* buttons = new QHBoxLayout;
    cxButton1 = makeButton(this, QStringLiteral("cxButton1"), QStringLiteral("Выбрать"));
    cxButton2 = makeButton(this, QStringLiteral("cxButton2"), QStringLiteral("Закрыть"));
    buttons->addWidget(cxButton1);
    buttons->addWidget(cxButton2);
    buttons->addStretch(1);

    auto* modes = new QHBoxLayout;
    RadioButton4 = radio(this, modes, QStringLiteral("RadioButton4"), QStringLiteral("Все"));
    RadioButton1 = radio(this, modes, QStringLiteral("RadioButton1"), QStringLiteral("Кандидаты"));
    RadioButton2 = radio(this, modes, QStringLiteral("RadioButton2"), QStringLiteral("Сотрудники"));
    RadioButton3 = radio(this, modes, QStringLiteral("RadioButton3"), QStringLiteral("Уволенные"));
    if (full) {
        RadioButton7 = radio(this, modes, QStringLiteral("RadioButton7"), QStringLiteral("Внештатные"));
        RadioButton5 = radio(this, modes, QStringLiteral("RadioButton5"), QStringLiteral("Иностранный работник"));
    }
    modes->addStretch(1);
    // Done before the toggled signals are connected, so building the window does not query the
    // database.
    RadioButton4->setChecked(true);

    cxGrid1 = new FilterGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setColumns({
        {QStringLiteral("TAB_NUM"), QStringLiteral("Таб. №")},
        {QStringLiteral("KTO_FULL"), QStringLiteral("ФИО")},
        {QStringLiteral("DOLJN"), QStringLiteral("Последняя должность")},
        {QStringLiteral("POD"), QStringLiteral("Последнее подразделение")},
        {QStringLiteral("AGE"), QStringLiteral("Возраст"), FilterGrid::Kind::Number},
    });
    // Widths go by column position, so they must be changed together with the order above: 1 is
    // KTO_FULL, 2 is DOLJN, 3 is POD. The last column takes the remaining width.
    cxGrid1->view()->setColumnWidth(1, 260);
    cxGrid1->view()->setColumnWidth(2, 200);
    cxGrid1->view()->setColumnWidth(3, 200);
    cxGrid1->view()->horizontalHeader()->setStretchLastSection(true);
    cxGrid1->view()->installEventFilter(this);

    cxLabel1 = new QLabel(kHint, this);
    cxLabel1->setObjectName(QStringLiteral("cxLabel1"));
    cxLabel1->setWordWrap(true);
    cxLabel1->setAlignment(Qt::AlignCenter);
    cxLabel1->setStyleSheet(QStringLiteral("font-weight: bold; color: green;"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addLayout(modes);
    layout->addWidget(cxGrid1, 1);
    layout->addWidget(cxLabel1);

    connect(cxButton1, &QPushButton::clicked, this, guard([this] { cxButton1Click(); }));
    connect(cxButton2, &QPushButton::clicked, this, guard([this] { cxButton2Click(); }));
    connect(cxGrid1, &FilterGrid::activated, this, [this](int) { guarded([this] { cxGrid1DblClick(); }); });
    // The last two pointers are null outside the organizations variant, and the loop skips them.
    const std::pair<QRadioButton*, AgentListMode> radios[] = {
        {RadioButton4, AgentListMode::All},       {RadioButton1, AgentListMode::Candidates},
        {RadioButton2, AgentListMode::Employees}, {RadioButton3, AgentListMode::Dismissed},
        {RadioButton7, AgentListMode::NonStaff},  {RadioButton5, AgentListMode::Foreign},
    };
    for (const auto& [button, mode] : radios) {
        if (!button) continue;
        // Checking a button, by a click or from code, loads its list.
        connect(button, &QRadioButton::toggled, this, [this, button = button, mode = mode](bool) {
            guarded([&] { radioClick(button, mode); });
        });
    }
}

// Leaves out the buttons this variant does not have, so callers can use each pointer without a
// test.
QList<QRadioButton*> TFindSelAgents::radioButtons() const {
    QList<QRadioButton*> all{RadioButton4, RadioButton1, RadioButton2, RadioButton3};
    if (RadioButton7) all << RadioButton7 << RadioButton5;
    return all;
}

// Falls back to the organization given to pick() when no callback was supplied.
int TFindSelAgents::currentOrgId() const { return currentOrgId_ ? currentOrgId_() : OrgID; }

// Empties the grid before the query, so a failing load does not leave the previous mode's people
// on show. ColumnList must already be set.
void TFindSelAgents::load(AgentListMode mode, int orgId) {
    closeQuery();
    cxGrid1->setRows(loadAgentList(connection_.db(), ColumnList, mode, orgId));
}

void TFindSelAgents::closeQuery() { cxGrid1->setRows(db::Rows()); }

void TFindSelAgents::radioClick(QRadioButton* button, AgentListMode mode) {
    // One click toggles two buttons, the one going off and the one coming on. Only the latter may
    // load a list.
    if (!button->isChecked()) return;
    // These two lists are taken for the organization that currentOrgId() reports, the others for
    // the one passed to pick().
    const bool hostOrg = mode == AgentListMode::NonStaff || mode == AgentListMode::Foreign;
    load(mode, hostOrg ? currentOrgId() : OrgID);
}

void TFindSelAgents::FormShow() {
    const bool full = variant_ == Variant::Organizations;
    // Has to precede the switch, because setChecked there can already start a load through the
    // toggled signal.
    ColumnList = agentColumnList(variant_);
    if (full) SelectedStatus = 0;
    switch (Mode) {
        case 0:
            RadioButton4->setChecked(true);
            // Needed although checking the button can load too: if the button was already checked,
            // no toggled signal comes and the grid would not be filled.
            load(AgentListMode::All, OrgID);
            break;
        case 1:
            RadioButton2->setEnabled(true);
            RadioButton2->setChecked(true);
            RadioButton1->setEnabled(false);
            // DismissedState is read here as a request: 1 lets the dismissed list be opened beside
            // the employees. cxButton1Click overwrites it with 2 or 0, so the caller has to set 1
            // again before a later showing.
            RadioButton3->setEnabled(full && DismissedState == 1);
            RadioButton4->setEnabled(false);
            load(AgentListMode::Employees, OrgID);
            break;
        case 2:
            // Outside the organizations variant mode 2 loads nothing and only the focus is moved.
            if (!full) break;
            RadioButton5->setEnabled(true);
            load(AgentListMode::Foreign, currentOrgId());
            break;
        default: break;
    }
    cxGrid1->view()->setFocus();
}

// Gives 0 when there is no current row, so choosing from an empty list ends with ID 0, the same as
// no choice.
int TFindSelAgents::currentRowInt(const char* field) const {
    const db::Row* row = cxGrid1->currentRow();
    return row ? (*row)[QString::fromLatin1(field)].toInt() : 0;
}

// "Выбрать" and a double click: the person, and in the organizations module
// his status and whether the dismissed list was the one chosen from.
void TFindSelAgents::cxButton1Click() {
    // The fields are read before closeQuery(), which removes the row they come from.
    SelectedID = currentRowInt("ID");
    if (variant_ == Variant::Organizations) {
        SelectedStatus = currentRowInt("STATUS");
        // 2 tells the caller that the dismissed list was the one in use, 0 that it was another.
        DismissedState = RadioButton3->isChecked() ? 2 : 0;
    }
    closeQuery();
    accept();
}

void TFindSelAgents::cxGrid1DblClick() { cxButton1Click(); }

// Enter in the grid: only the person.
void TFindSelAgents::cxGrid1KeyEnter() {
    // SelectedStatus keeps the 0 that FormShow gave it in the organizations variant, and
    // DismissedState keeps the caller's value.
    SelectedID = currentRowInt("ID");
    closeQuery();
    accept();
}

void TFindSelAgents::cxButton2Click() {
    // Overrides anything set earlier, so pick() returns 0 after this button.
    SelectedID = 0;
    closeQuery();
    reject();
}

bool TFindSelAgents::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cxGrid1->view() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            guarded([this] { cxGrid1KeyEnter(); });
            // Consumes the key, so the view and the dialog do not handle the same Enter a second
            // time.
            return true;
        }
    }
    return ModuleWindow::eventFilter(watched, event);
}

void TFindSelAgents::done(int result) {
    // Mode 1 disables some buttons. Enabling them on closing keeps that restriction from reaching
    // the next showing, which may use another mode.
    for (QRadioButton* button : radioButtons()) button->setEnabled(true);
    ModuleWindow::done(result);
}

// The fields must be set before showModal(), since FormShow reads them. For example, pick(5, 1)
// opens on the employees of organization 5 and returns the chosen ID, or 0 after "Закрыть".
int TFindSelAgents::pick(int orgId, int mode) {
    SelectedID = 0;
    OrgID = orgId;
    Mode = mode;
    showModal();
    return SelectedID;
}

}  // namespace vdm::ui
