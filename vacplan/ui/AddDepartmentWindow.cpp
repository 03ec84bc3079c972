/*
 * Runs the modal window that adds a whole department to a schedule. addTo remembers the schedule
 * and shows the window, prepareToShow refills the department list, and the create button leads to
 * addChosenDepartment, which writes to the database and accepts the window only when no DbError
 * came back.
 */
#include "vacplan/ui/AddDepartmentWindow.h"

#include "common/db/DbError.h"
#include "common/frame/ErrorReporter.h"
#include "common/frame/RunContext.h"
#include "vacplan/data/AddEmployees.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace vdm::vacplan {

AddDepartmentWindow::AddDepartmentWindow(RunContext& context)
    : ModuleWindow(QStringLiteral("AddManySotr"), QStringLiteral("Добавить подразделение")), context_(context) {
    departmentBox_ = new QComboBox(this);
    departmentBox_->setObjectName(QStringLiteral("cxImageComboBox1"));
    createButton_ = ui::makeButton(this, QStringLiteral("cxButton1"), QStringLiteral("Создать"));
    cancelButton_ = ui::makeButton(this, QStringLiteral("cxButton2"), QStringLiteral("Отмена"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Подразделение"), departmentBox_);
    QHBoxLayout* buttons = ui::buttonRow({createButton_, cancelButton_});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    resize(560, 140);
    connect(createButton_, &QPushButton::clicked, this, guard([this] { addChosenDepartment(); }));
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
}

bool AddDepartmentWindow::addTo(int scheduleId) {
    // Set before the window is shown, because addChosenDepartment reads it while showModal is
    // still running.
    scheduleId_ = scheduleId;
    return showModal() == QDialog::Accepted;
}

void AddDepartmentWindow::prepareToShow() {
    departmentBox_->clear();
    for (const Department& department : loadDepartments(context_.db(), context_.organisationId))
        departmentBox_->addItem(department.title, department.id);
    // A combo box selects the first item added to it when it was empty. Index -1 undoes that, so
    // the user has to choose and addChosenDepartment can tell when nothing was chosen.
    departmentBox_->setCurrentIndex(-1);
}

void AddDepartmentWindow::addChosenDepartment() {
    if (departmentBox_->currentIndex() < 0) {
        context_.tell(QStringLiteral("Выбирете подразделение!"));
        departmentBox_->setFocus();
        return;
    }
    try {
        addDepartment(context_.db(), scheduleId_, departmentBox_->currentData().toInt());
    } catch (const db::DbError&) {
        // Returning without accept() keeps the window open with the choice intact, so the user can
        // try again or cancel.
        context_.tell(QStringLiteral("Не удалось добавить сотрудника!"));
        return;
    }
    accept();
}

}  // namespace vdm::vacplan
