/*
 * Asks whether to print a schedule whole or for one department and sends the matching form to the
 * print module. print() keeps the schedule's id and shows the window; prepareToShow() puts the
 * choice back to the whole schedule and reloads the departments. printChosenForm() then calls
 * PrintDoc and accepts the window, or stays open when a department is wanted but none is picked.
 */
#include "vacplan/ui/PrintSelectionWindow.h"

#include "vacplan/data/StaffingQueries.h"

#include "common/frame/ErrorReporter.h"
#include "common/frame/ModuleApi.h"
#include "common/frame/RunContext.h"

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

PrintSelectionWindow::PrintSelectionWindow(RunContext& context)
    : ModuleWindow(QStringLiteral("FormSelect"), QStringLiteral("Печать")), context_(context) {
    // CustomizeWindowHint turns off the default title bar hints, so just the title and the close
    // button asked for here remain.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    wholeScheduleRadio_ = ui::named(new QRadioButton(QStringLiteral("по всем"), this), "cxRadioButton1");
    departmentRadio_ = ui::named(new QRadioButton(QStringLiteral("по подразделению"), this), "cxRadioButton2");
    departmentBox_ = ui::named(new QComboBox(this), "cxImageComboBox1");
    departmentBox_->setMinimumWidth(320);
    continueButton_ = ui::makeButton(this, QStringLiteral("cxButton2"), QStringLiteral("Продолжить"));
    cancelButton_ = ui::makeButton(this, QStringLiteral("cxButton1"), QStringLiteral("Отмена"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(wholeScheduleRadio_);
    layout->addWidget(departmentRadio_);
    layout->addWidget(departmentBox_);
    layout->addLayout(ui::buttonRow({continueButton_, cancelButton_}));

    connect(departmentRadio_, &QRadioButton::toggled, departmentBox_, &QWidget::setEnabled);
    connect(continueButton_, &QPushButton::clicked, this, guard([this] { printChosenForm(); }));
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
}

bool PrintSelectionWindow::print(int scheduleId) {
    scheduleId_ = scheduleId;
    return showModal() == QDialog::Accepted;
}

void PrintSelectionWindow::prepareToShow() {
    wholeScheduleRadio_->setChecked(true);
    departmentBox_->clear();
    // Needed besides the toggled connection: when departmentRadio_ was not checked before, as on
    // the first showing, checking the other button sends no toggled signal from it and the box
    // would stay enabled.
    departmentBox_->setEnabled(false);
    const db::Rows departments = loadPrintDepartments(context_.db(), context_.organisationId);
    for (const db::Row& row : departments) departmentBox_->addItem(row[u"TITLE_FULL"].toString(), row[u"ID"].toInt());
    // A combo box selects the first item added to it when it was empty. Going back to -1 makes the
    // user pick a department, and printChosenForm() relies on it to notice that none was picked.
    departmentBox_->setCurrentIndex(-1);
}

void PrintSelectionWindow::printChosenForm() {
    if (departmentRadio_->isChecked()) {
        if (departmentBox_->currentIndex() < 0) {
            context_.tell(QStringLiteral("Не выбрано подразделение!"));
            return;
        }
        // The box keeps each department's ID as item data, and that ID goes in the argument where
        // the whole-schedule call passes 0.
        PrintDoc(context_.userId, context_.organisationId, kOneDepartment, scheduleId_, scheduleId_,
                 departmentBox_->currentData().toInt(), 0, 0, 0, 0, 0);
    } else {
        PrintDoc(context_.userId, context_.organisationId, kWholeSchedule, scheduleId_, scheduleId_, 0, 0, 0, 0, 0, 0);
    }
    accept();
}

}  // namespace vdm::vacplan
