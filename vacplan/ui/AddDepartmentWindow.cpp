#include "vacplan/ui/AddDepartmentWindow.h"

#include "common/db/DbError.h"
#include "common/frame/ErrorReporter.h"
#include "common/ui/MessageWindow.h"
#include "vacplan/data/AddEmployees.h"
#include "vacplan/ui/ScheduleWorkspace.h"
#include "vacplan/ui/VacplanWindows.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace vdm::vacplan {

AddDepartmentWindow::AddDepartmentWindow(VacplanWindows& windows)
    : ModuleWindow(QStringLiteral("AddManySotr"), QStringLiteral("Добавить подразделение")), windows_(windows) {
    departmentBox = new QComboBox(this);
    departmentBox->setObjectName(QStringLiteral("cxImageComboBox1"));
    createButton = ui::makeButton(this, QStringLiteral("cxButton1"), QStringLiteral("Создать"));
    cancelButton = ui::makeButton(this, QStringLiteral("cxButton2"), QStringLiteral("Отмена"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Подразделение"), departmentBox);
    QHBoxLayout* buttons = ui::buttonRow({createButton, cancelButton});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    resize(560, 140);
    connect(createButton, &QPushButton::clicked, this, guard([this] { addChosenDepartment(); }));
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void AddDepartmentWindow::FormShow() {
    departmentBox->clear();
    for (const Department& department : loadDepartments(windows_.workspace->db(), OrgID))
        departmentBox->addItem(department.title, department.id);
    departmentBox->setCurrentIndex(-1);
}

void AddDepartmentWindow::addChosenDepartment() {
    if (departmentBox->currentIndex() < 0) {
        windows_.messageWindow->showMessage(QStringLiteral("Выбирете подразделение!"));
        departmentBox->setFocus();
        return;
    }
    try {
        addDepartment(windows_.workspace->db(), ScheduleID, departmentBox->currentData().toInt());
    } catch (const db::DbError&) {
        windows_.messageWindow->showMessage(QStringLiteral("Не удалось добавить сотрудника!"));
        return;
    }
    accept();
}

}  // namespace vdm::vacplan
