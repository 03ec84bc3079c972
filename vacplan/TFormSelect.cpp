/*
 * Asks whether to print the whole schedule or one department of it and hands the choice to
 * PrintDoc. FormShow resets the choice and reloads the departments from the main window's
 * database, while cxButton2Click checks the choice, prints and closes the dialog. ScheduleID must
 * be set by the caller before the user continues, since both print calls pass it on.
 */
#include "TFormSelect.h"

#include "OutsideModules.h"
#include "TForm1.h"
#include "Windows.h"
#include "frame/ErrorReporter.h"
#include "ui/TQMes.h"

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

TFormSelect::TFormSelect(Windows& windows)
    : ModuleWindow(QStringLiteral("FormSelect"), QStringLiteral("Печать")), windows_(windows) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    cxRadioButton1 = ui::named(new QRadioButton(QStringLiteral("по всем"), this), "cxRadioButton1");
    cxRadioButton2 = ui::named(new QRadioButton(QStringLiteral("по подразделению"), this), "cxRadioButton2");
    cxImageComboBox1 = ui::named(new QComboBox(this), "cxImageComboBox1");
    cxImageComboBox1->setMinimumWidth(320);
    cxButton2 = ui::makeButton(this, QStringLiteral("cxButton2"), QStringLiteral("Продолжить"));
    cxButton1 = ui::makeButton(this, QStringLiteral("cxButton1"), QStringLiteral("Отмена"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cxRadioButton1);
    layout->addWidget(cxRadioButton2);
    layout->addWidget(cxImageComboBox1);
    layout->addLayout(ui::buttonRow({cxButton2, cxButton1}));

    // The department list follows this button: toggled(true) enables it and toggled(false) greys
    // it out.
    connect(cxRadioButton2, &QRadioButton::toggled, cxImageComboBox1, &QWidget::setEnabled);
    connect(cxButton2, &QPushButton::clicked, this, guard([this] { cxButton2Click(); }));
    connect(cxButton1, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormSelect::FormShow() {
    cxRadioButton1->setChecked(true);
    cxImageComboBox1->clear();
    // Set explicitly because toggled fires only on a change, so it can't be relied on when
    // cxRadioButton2 was already off.
    cxImageComboBox1->setEnabled(false);
    // Departments marked deleted are offered too: old schedules may name them.
    const db::Rows departments = windows_.Form1->db().query(
        QStringLiteral("SELECT ID, TITLE_FULL FROM SHTAT WHERE IS_OTDEL=1 AND ORG_ID=?"), {windows_.Form1->CurrentOrgID});
    for (const db::Row& row : departments) cxImageComboBox1->addItem(row[u"TITLE_FULL"].toString(), row[u"ID"].toInt());
    // A combo box selects its first item when filled, so the selection is cleared to make the user
    // pick a department; cxButton2Click tests for this -1.
    cxImageComboBox1->setCurrentIndex(-1);
}

void TFormSelect::cxButton2Click() {
    const TForm1& main = *windows_.Form1;
    if (cxRadioButton2->isChecked()) {
        if (cxImageComboBox1->currentIndex() < 0) {
            windows_.QMes->showMessage(QStringLiteral("Не выбрано подразделение!"));
            // Returning without accept() keeps the dialog open for another try.
            return;
        }
        PrintDoc(main.CurrentUserID, main.CurrentOrgID, kOneDepartment, ScheduleID, ScheduleID,
                 cxImageComboBox1->currentData().toInt(), 0, 0, 0, 0, 0);
    } else {
        PrintDoc(main.CurrentUserID, main.CurrentOrgID, kWholeSchedule, ScheduleID, ScheduleID, 0, 0, 0, 0, 0, 0);
    }
    // Reached only when the print call returns; if it throws, the dialog isn't accepted.
    accept();
}

}  // namespace vdm::vacplan
