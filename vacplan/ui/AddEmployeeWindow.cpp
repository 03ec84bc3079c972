/*
 * Runs the modal window that adds one employee to a schedule. pickEmployee stores the chosen id,
 * shows the name and lists that employee's current positions; addChosenEmployee passes the id, the
 * position and the shown name on to the database. The position list is filled nowhere else, so a
 * selected position implies that an employee was picked. Closing the window empties all three
 * again.
 */
#include "vacplan/ui/AddEmployeeWindow.h"

#include "common/db/DbError.h"
#include "common/frame/ErrorReporter.h"
#include "common/frame/RunContext.h"
#include "common/ui/EmployeePicker.h"
#include "vacplan/data/AddEmployees.h"
#include "vacplan/data/StaffingQueries.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace vdm::vacplan {

AddEmployeeWindow::AddEmployeeWindow(RunContext& context, ui::EmployeePicker& employeePicker)
    : ModuleWindow(QStringLiteral("AddUnoSotr"), QStringLiteral("Добавить сотрудника в график отпусков")),
      context_(context),
      employeePicker_(employeePicker) {
    auto* group = new QGroupBox(QStringLiteral("Сотрудник"), this);
    employeeEdit_ = new QLineEdit(group);
    employeeEdit_->setObjectName(QStringLiteral("cxButtonEdit1"));
    // Read-only, so that nobody can type a name that does not belong to chosenEmployeeId_;
    // addChosenEmployee passes this text on together with the id.
    employeeEdit_->setReadOnly(true);
    employeePickButton_ = new QToolButton(group);
    employeePickButton_->setObjectName(QStringLiteral("cxButtonEdit1Button"));
    employeePickButton_->setText(QStringLiteral("..."));
    placementBox_ = new QComboBox(group);
    placementBox_->setObjectName(QStringLiteral("cxImageComboBox1"));
    createButton_ = ui::makeButton(this, QStringLiteral("cxButton1"), QStringLiteral("Создать"));
    cancelButton_ = ui::makeButton(this, QStringLiteral("cxButton2"), QStringLiteral("Отмена"));

    auto* employee = new QHBoxLayout;
    employee->addWidget(employeeEdit_, 1);
    employee->addWidget(employeePickButton_);
    auto* form = new QFormLayout(group);
    form->addRow(QStringLiteral("ФИО"), employee);
    form->addRow(QStringLiteral("Место работы"), placementBox_);
    QHBoxLayout* buttons = ui::buttonRow({createButton_, cancelButton_});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    resize(600, 200);

    ui::onInsertKey(employeeEdit_, [this] { pickEmployee(); });
    connect(employeePickButton_, &QToolButton::clicked, this, guard([this] { pickEmployee(); }));
    connect(createButton_, &QPushButton::clicked, this, guard([this] { addChosenEmployee(); }));
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
}

bool AddEmployeeWindow::addTo(int scheduleId) {
    scheduleId_ = scheduleId;
    return showModal() == QDialog::Accepted;
}

void AddEmployeeWindow::pickEmployee() {
    const auto chosen = employeePicker_.pick({context_.organisationId, ui::EmployeePicker::Offer::Employees});
    // When nothing is picked, the employee chosen earlier and the positions listed for him stay as
    // they were.
    if (!chosen) return;
    chosenEmployeeId_ = chosen->id;
    employeeEdit_->setText(loadEmployeeNames(context_.db(), chosenEmployeeId_).nominative);
    placementBox_->clear();
    for (const Placement& placement : currentPlacements(context_.db(), chosenEmployeeId_))
        placementBox_->addItem(placement.title, placement.positionId);
    // The first position is preselected, so an employee with a single one needs no further choice.
    // With no current position the index is -1 and addChosenEmployee refuses to go on.
    placementBox_->setCurrentIndex(placementBox_->count() > 0 ? 0 : -1);
}

void AddEmployeeWindow::addChosenEmployee() {
    // This covers a missing employee as well: without a pick the list is empty and its index is
    // -1, so the id 0 does not reach addEmployee.
    if (placementBox_->currentIndex() < 0) {
        context_.tell(QStringLiteral("Не выбрано место работы!"));
        placementBox_->setFocus();
        return;
    }
    try {
        addEmployee(context_.db(), scheduleId_, chosenEmployeeId_, placementBox_->currentData().toInt(),
                    employeeEdit_->text());
    } catch (const db::DbError&) {
        context_.tell(QStringLiteral("Не удалось добавить сотрудника!"));
        return;
    }
    accept();
}

// accept() and reject() both end in done(), so the window is emptied whichever way it closes and
// opens blank the next time. On success addChosenEmployee has already used the values by then, as
// it calls accept() last.
void AddEmployeeWindow::done(int result) {
    employeeEdit_->clear();
    chosenEmployeeId_ = 0;
    placementBox_->clear();
    ModuleWindow::done(result);
}

}  // namespace vdm::vacplan
