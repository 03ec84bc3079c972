/*
 * Lets the user pick an employee and one of his current positions and adds him to a vacation
 * schedule. Picking fills the name and the list of positions and sets AgentTag; confirming hands
 * these to addEmployee together with ScheduleID. The caller sets OrgID and ScheduleID first.
 * Closing the dialog wipes the choice, so each showing starts empty.
 */
#include "TAddUnoSotr.h"

#include "AddEmployees.h"
#include "TForm1.h"
#include "Windows.h"
#include "db/DbError.h"
#include "frame/ErrorReporter.h"
#include "ui/TFindSelAgents.h"
#include "ui/TQMes.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace vdm::vacplan {

TAddUnoSotr::TAddUnoSotr(Windows& windows)
    : ModuleWindow(QStringLiteral("AddUnoSotr"), QStringLiteral("Добавить сотрудника в график отпусков")),
      windows_(windows) {
    auto* group = new QGroupBox(QStringLiteral("Сотрудник"), this);
    cxButtonEdit1 = new QLineEdit(group);
    cxButtonEdit1->setObjectName(QStringLiteral("cxButtonEdit1"));
    // Only the picker fills this field, as its text is passed to addEmployee as the name and has
    // to belong to AgentTag.
    cxButtonEdit1->setReadOnly(true);
    cxButtonEdit1Button = new QToolButton(group);
    cxButtonEdit1Button->setObjectName(QStringLiteral("cxButtonEdit1Button"));
    cxButtonEdit1Button->setText(QStringLiteral("..."));
    cxImageComboBox1 = new QComboBox(group);
    cxImageComboBox1->setObjectName(QStringLiteral("cxImageComboBox1"));
    cxButton1 = ui::makeButton(this, QStringLiteral("cxButton1"), QStringLiteral("Создать"));
    cxButton2 = ui::makeButton(this, QStringLiteral("cxButton2"), QStringLiteral("Отмена"));

    auto* employee = new QHBoxLayout;
    employee->addWidget(cxButtonEdit1, 1);
    employee->addWidget(cxButtonEdit1Button);
    auto* form = new QFormLayout(group);
    form->addRow(QStringLiteral("ФИО"), employee);
    form->addRow(QStringLiteral("Место работы"), cxImageComboBox1);
    QHBoxLayout* buttons = ui::buttonRow({cxButton1, cxButton2});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    resize(600, 200);

    ui::onInsertKey(cxButtonEdit1, [this] { cxButtonEdit1PropertiesButtonClick(); });
    connect(cxButtonEdit1Button, &QToolButton::clicked, this, guard([this] { cxButtonEdit1PropertiesButtonClick(); }));
    connect(cxButton1, &QPushButton::clicked, this, guard([this] { cxButton1Click(); }));
    connect(cxButton2, &QPushButton::clicked, this, &QDialog::reject);
}

void TAddUnoSotr::cxButtonEdit1PropertiesButtonClick() {
    const int chosen = windows_.FindSelAgents->pick(OrgID, 1);
    // 0 means nothing was picked: the earlier employee and his positions stay as they are.
    if (chosen == 0) return;
    AgentTag = chosen;
    const db::Rows agent = windows_.Form1->db().query(QStringLiteral("SELECT KTO_FULL FROM AGENTS WHERE ID=?"),
                                                      {AgentTag});
    cxButtonEdit1->setText(agent.empty() ? QString() : agent.first()[u"KTO_FULL"].toString());
    // The positions of the employee picked before must go, or one could be added under the wrong
    // AgentTag.
    cxImageComboBox1->clear();
    for (const Placement& placement : currentPlacements(windows_.Form1->db(), AgentTag))
        cxImageComboBox1->addItem(placement.title, placement.shtatId);
    // Preselects the first position, which is enough for an employee with just one. With none the
    // index is -1 and cxButton1Click refuses.
    cxImageComboBox1->setCurrentIndex(cxImageComboBox1->count() > 0 ? 0 : -1);
}

void TAddUnoSotr::cxButton1Click() {
    // Also covers the case of no employee, since the list is filled only after one has been
    // picked.
    if (cxImageComboBox1->currentIndex() < 0) {
        windows_.QMes->showMessage(QStringLiteral("Не выбрано место работы!"));
        cxImageComboBox1->setFocus();
        return;
    }
    try {
        addEmployee(windows_.Form1->db(), ScheduleID, AgentTag, cxImageComboBox1->currentData().toInt(),
                    cxButtonEdit1->text());
    } catch (const db::DbError&) {
        windows_.QMes->showMessage(QStringLiteral("Не удалось добавить сотрудника!"));
        return;
    }
    accept();
}

// Both accept() and reject() end here. The caller therefore finds AgentTag already back at 0 when
// the dialog has closed.
void TAddUnoSotr::done(int result) {
    cxButtonEdit1->clear();
    AgentTag = 0;
    cxImageComboBox1->clear();
    ModuleWindow::done(result);
}

}  // namespace vdm::vacplan
