#include "vacplan/ui/AddEmployeeWindow.h"

#include "common/db/DbError.h"
#include "common/frame/ErrorReporter.h"
#include "common/ui/EmployeePicker.h"
#include "common/ui/MessageWindow.h"
#include "vacplan/data/AddEmployees.h"
#include "vacplan/data/StaffingQueries.h"
#include "vacplan/ui/ScheduleWorkspace.h"
#include "vacplan/ui/VacplanWindows.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace vdm::vacplan {

AddEmployeeWindow::AddEmployeeWindow(VacplanWindows& windows)
    : ModuleWindow(QStringLiteral("AddUnoSotr"), QStringLiteral("Добавить сотрудника в график отпусков")),
      windows_(windows) {
    auto* group = new QGroupBox(QStringLiteral("Сотрудник"), this);
    employeeEdit = new QLineEdit(group);
    employeeEdit->setObjectName(QStringLiteral("cxButtonEdit1"));
    employeeEdit->setReadOnly(true);
    employeePickButton = new QToolButton(group);
    employeePickButton->setObjectName(QStringLiteral("cxButtonEdit1Button"));
    employeePickButton->setText(QStringLiteral("..."));
    placementBox = new QComboBox(group);
    placementBox->setObjectName(QStringLiteral("cxImageComboBox1"));
    createButton = ui::makeButton(this, QStringLiteral("cxButton1"), QStringLiteral("Создать"));
    cancelButton = ui::makeButton(this, QStringLiteral("cxButton2"), QStringLiteral("Отмена"));

    auto* employee = new QHBoxLayout;
    employee->addWidget(employeeEdit, 1);
    employee->addWidget(employeePickButton);
    auto* form = new QFormLayout(group);
    form->addRow(QStringLiteral("ФИО"), employee);
    form->addRow(QStringLiteral("Место работы"), placementBox);
    QHBoxLayout* buttons = ui::buttonRow({createButton, cancelButton});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    resize(600, 200);

    ui::onInsertKey(employeeEdit, [this] { pickEmployee(); });
    connect(employeePickButton, &QToolButton::clicked, this, guard([this] { pickEmployee(); }));
    connect(createButton, &QPushButton::clicked, this, guard([this] { addChosenEmployee(); }));
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void AddEmployeeWindow::pickEmployee() {
    const int chosen = windows_.employeePicker->pick(OrgID, 1);
    if (chosen == 0) return;
    ChosenAgentID = chosen;
    employeeEdit->setText(loadEmployeeNames(windows_.workspace->db(), ChosenAgentID).nominative);
    placementBox->clear();
    for (const Placement& placement : currentPlacements(windows_.workspace->db(), ChosenAgentID))
        placementBox->addItem(placement.title, placement.shtatId);
    placementBox->setCurrentIndex(placementBox->count() > 0 ? 0 : -1);
}

void AddEmployeeWindow::addChosenEmployee() {
    if (placementBox->currentIndex() < 0) {
        windows_.messageWindow->showMessage(QStringLiteral("Не выбрано место работы!"));
        placementBox->setFocus();
        return;
    }
    try {
        addEmployee(windows_.workspace->db(), ScheduleID, ChosenAgentID, placementBox->currentData().toInt(),
                    employeeEdit->text());
    } catch (const db::DbError&) {
        windows_.messageWindow->showMessage(QStringLiteral("Не удалось добавить сотрудника!"));
        return;
    }
    accept();
}

void AddEmployeeWindow::done(int result) {
    employeeEdit->clear();
    ChosenAgentID = 0;
    placementBox->clear();
    ModuleWindow::done(result);
}

}  // namespace vdm::vacplan
