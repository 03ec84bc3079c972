/*
 * Lets the user add a whole department to a vacation schedule. OrgID must be set before the dialog
 * is shown, because FormShow loads the departments with it; ScheduleID must be set before the user
 * confirms, because the click handler passes it to addDepartment. The dialog is accepted only
 * after that call has returned without a database error.
 */
#include "TAddManySotr.h"

#include "AddEmployees.h"
#include "TForm1.h"
#include "Windows.h"
#include "db/DbError.h"
#include "frame/ErrorReporter.h"
#include "ui/TQMes.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace vdm::vacplan {

TAddManySotr::TAddManySotr(Windows& windows)
    : ModuleWindow(QStringLiteral("AddManySotr"), QStringLiteral("Добавить подразделение")), windows_(windows) {
    cxImageComboBox1 = new QComboBox(this);
    cxImageComboBox1->setObjectName(QStringLiteral("cxImageComboBox1"));
    cxButton1 = ui::makeButton(this, QStringLiteral("cxButton1"), QStringLiteral("Создать"));
    cxButton2 = ui::makeButton(this, QStringLiteral("cxButton2"), QStringLiteral("Отмена"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Подразделение"), cxImageComboBox1);
    QHBoxLayout* buttons = ui::buttonRow({cxButton1, cxButton2});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    resize(560, 140);
    connect(cxButton1, &QPushButton::clicked, this, guard([this] { cxButton1Click(); }));
    connect(cxButton2, &QPushButton::clicked, this, &QDialog::reject);
}

void TAddManySotr::FormShow() {
    cxImageComboBox1->clear();
    for (const Department& department : loadDepartments(windows_.Form1->db(), OrgID))
        cxImageComboBox1->addItem(department.title, department.id);
    // Adding to an empty combo box selects its first entry. The selection is taken back so that
    // the user has to choose, and cxButton1Click can tell when he has not.
    cxImageComboBox1->setCurrentIndex(-1);
}

void TAddManySotr::cxButton1Click() {
    if (cxImageComboBox1->currentIndex() < 0) {
        windows_.QMes->showMessage(QStringLiteral("Выбирете подразделение!"));
        cxImageComboBox1->setFocus();
        return;
    }
    try {
        addDepartment(windows_.Form1->db(), ScheduleID, cxImageComboBox1->currentData().toInt());
    } catch (const db::DbError&) {
        windows_.QMes->showMessage(QStringLiteral("Не удалось добавить сотрудника!"));
        // The dialog stays open, so the user can try again or cancel.
        return;
    }
    accept();
}

}  // namespace vdm::vacplan
