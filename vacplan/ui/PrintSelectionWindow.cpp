#include "vacplan/ui/PrintSelectionWindow.h"

#include "vacplan/data/StaffingQueries.h"

#include "common/frame/ErrorReporter.h"
#include "common/frame/ModuleApi.h"
#include "common/ui/MessageWindow.h"
#include "vacplan/ui/ScheduleWorkspace.h"
#include "vacplan/ui/VacplanWindows.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vdm::vacplan {
namespace {

constexpr int kWholeSchedule = 7;
constexpr int kOneDepartment = 80;

}  // namespace

PrintSelectionWindow::PrintSelectionWindow(VacplanWindows& windows)
    : ModuleWindow(QStringLiteral("FormSelect"), QStringLiteral("Печать")), windows_(windows) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    wholeScheduleRadio = ui::named(new QRadioButton(QStringLiteral("по всем"), this), "cxRadioButton1");
    departmentRadio = ui::named(new QRadioButton(QStringLiteral("по подразделению"), this), "cxRadioButton2");
    departmentBox = ui::named(new QComboBox(this), "cxImageComboBox1");
    departmentBox->setMinimumWidth(320);
    continueButton = ui::makeButton(this, QStringLiteral("cxButton2"), QStringLiteral("Продолжить"));
    cancelButton = ui::makeButton(this, QStringLiteral("cxButton1"), QStringLiteral("Отмена"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(wholeScheduleRadio);
    layout->addWidget(departmentRadio);
    layout->addWidget(departmentBox);
    layout->addLayout(ui::buttonRow({continueButton, cancelButton}));

    connect(departmentRadio, &QRadioButton::toggled, departmentBox, &QWidget::setEnabled);
    connect(continueButton, &QPushButton::clicked, this, guard([this] { printChosenForm(); }));
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void PrintSelectionWindow::FormShow() {
    wholeScheduleRadio->setChecked(true);
    departmentBox->clear();
    departmentBox->setEnabled(false);
    const db::Rows departments = loadPrintDepartments(windows_.workspace->db(), windows_.workspace->CurrentOrgID);
    for (const db::Row& row : departments) departmentBox->addItem(row[u"TITLE_FULL"].toString(), row[u"ID"].toInt());
    departmentBox->setCurrentIndex(-1);
}

void PrintSelectionWindow::printChosenForm() {
    const ScheduleWorkspace& main = *windows_.workspace;
    if (departmentRadio->isChecked()) {
        if (departmentBox->currentIndex() < 0) {
            windows_.messageWindow->showMessage(QStringLiteral("Не выбрано подразделение!"));
            return;
        }
        PrintDoc(main.CurrentUserID, main.CurrentOrgID, kOneDepartment, ScheduleID, ScheduleID,
                 departmentBox->currentData().toInt(), 0, 0, 0, 0, 0);
    } else {
        PrintDoc(main.CurrentUserID, main.CurrentOrgID, kWholeSchedule, ScheduleID, ScheduleID, 0, 0, 0, 0, 0, 0);
    }
    accept();
}

}  // namespace vdm::vacplan
