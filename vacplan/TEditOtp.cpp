/*
 * Edits the day counts, dates and notes of one employee's row in a vacation schedule. The caller
 * sets EditedRowID and passes the row to setRow before showing the window; setRow copies the
 * values into the widgets, and saving rebuilds a VacationEntry from them and writes it under that
 * id. The window closes only after a successful save, and done then empties the labels and text
 * fields. EditedAgentID, taken from the same row, selects the orders listed in the drop-down
 * beside the actual date.
 */
#include "TEditOtp.h"

#include "TForm1.h"
#include "VacationEntry.h"
#include "Windows.h"
#include "db/DbError.h"
#include "frame/ErrorReporter.h"
#include "ui/DateField.h"
#include "ui/EnterNavigation.h"
#include "ui/TQMes.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

namespace vdm::vacplan {
namespace {

// The range is opened to all of int because setValue clamps silently: with the QSpinBox default of
// 0 to 99, a stored 120 days would show as 99 and be written back as 99 on saving.
QSpinBox* dayCount(QWidget* parent, const char* name) {
    auto* spin = ui::named(new QSpinBox(parent), name);
    spin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    return spin;
}

}  // namespace

TEditOtp::TEditOtp(Windows& windows)
    : ModuleWindow(QStringLiteral("EditOtp"), QStringLiteral("Редактирование сведений об отпуске")),
      windows_(windows) {
    LabelFio = ui::named(new QLabel(this), "LabelFio");
    LabelOtdel = ui::named(new QLabel(this), "LabelOtdel");
    LabelDoljn = ui::named(new QLabel(this), "LabelDoljn");
    cxSpinEdit1 = dayCount(this, "cxSpinEdit1");
    cxSpinEdit2 = dayCount(this, "cxSpinEdit2");
    cxSpinEdit3 = dayCount(this, "cxSpinEdit3");
    cxDateEdit1 = ui::named(new ui::DateField(this), "cxDateEdit1");
    cxDateEdit2 = ui::named(new ui::DateField(this), "cxDateEdit2");
    cxButton3 = ui::named(new QToolButton(this), "cxButton3");
    cxButton3->setText(QStringLiteral("..."));
    cxButton3->setFocusPolicy(Qt::NoFocus);
    // With InstantPopup a press opens the menu straight away, so the button needs no clicked
    // handler; the list is filled from the menu's aboutToShow signal.
    cxButton3->setPopupMode(QToolButton::InstantPopup);
    OrdersMenu = ui::named(new QMenu(cxButton3), "OrdersMenu");
    cxButton3->setMenu(OrdersMenu);
    cxDateEdit4 = ui::named(new ui::DateField(this), "cxDateEdit4");
    cxTextEdit1 = ui::named(new QLineEdit(this), "cxTextEdit1");
    cxTextEdit1->setMaxLength(150);
    cxDateEdit3 = ui::named(new ui::DateField(this), "cxDateEdit3");
    cxTextEdit2 = ui::named(new QLineEdit(this), "cxTextEdit2");
    cxTextEdit2->setMaxLength(150);
    cxButton1 = ui::makeButton(this, QStringLiteral("cxButton1"), QStringLiteral("Сохранить"));
    cxButton2 = ui::makeButton(this, QStringLiteral("cxButton2"), QStringLiteral("Отмена"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Сотрудник"), LabelFio);
    form->addRow(QStringLiteral("Отдел"), LabelOtdel);
    form->addRow(QStringLiteral("Должность"), LabelDoljn);
    form->addRow(QStringLiteral("Количество дней отпуска"), cxSpinEdit1);
    form->addRow(QStringLiteral("Кол-во дней основного отпуска"), cxSpinEdit2);
    form->addRow(QStringLiteral("Кол-во дней доп. отпуска"), cxSpinEdit3);
    form->addRow(QStringLiteral("Запланированная дата"), cxDateEdit1);
    auto* actual = new QHBoxLayout;
    actual->addWidget(cxDateEdit2);
    actual->addWidget(cxButton3);
    actual->addStretch(1);
    form->addRow(QStringLiteral("Фактическая дата"), actual);
    form->addRow(QStringLiteral("Дата начала доп. отпуска"), cxDateEdit4);
    form->addRow(QStringLiteral("Основание перенесения отпуска"), cxTextEdit1);
    form->addRow(QStringLiteral("Дата предполагаемого отпуска"), cxDateEdit3);
    form->addRow(QStringLiteral("Примечание"), cxTextEdit2);
    QHBoxLayout* buttons = ui::buttonRow({cxButton1, cxButton2});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    resize(560, 440);

    new ui::EnterNavigation(this, cxTextEdit2, cxButton1);
    connect(cxButton1, &QPushButton::clicked, this, guard([this] { cxButton1Click(); }));
    connect(cxButton2, &QPushButton::clicked, this, &QDialog::reject);
    connect(OrdersMenu, &QMenu::aboutToShow, this, guard([this] { cxButton3DropDown(); }));
}

// Everything needed is copied out of the row and no reference to it is kept. The caller relies on
// that, as it empties the grid the row came from before showing this window.
void TEditOtp::setRow(const db::Row& row) {
    LabelFio->setText(row[u"FIO"].toString());
    LabelOtdel->setText(row[u"OTDEL"].toString());
    LabelDoljn->setText(row[u"DOLJN"].toString());
    EditedAgentID = row[u"AGENT_ID"].toInt();
    // The same VacationEntry type is used for loading and saving, so a field added to it has to be
    // handled both here and in cxButton1Click.
    const VacationEntry entry = vacationEntryFromRow(row);
    // The three counts are loaded and saved independently: changing the main or additional days
    // does not recalculate the total.
    cxSpinEdit1->setValue(entry.countDay);
    cxSpinEdit2->setValue(entry.dayOsn);
    cxSpinEdit3->setValue(entry.dayDop);
    cxDateEdit1->setDate(entry.planDate);
    cxDateEdit2->setDate(entry.faktDate);
    cxDateEdit3->setDate(entry.perenosDate);
    cxDateEdit4->setDate(entry.dopDate);
    cxTextEdit1->setText(entry.perenosDoc);
    cxTextEdit2->setText(entry.comment);
}

void TEditOtp::FormShow() { cxSpinEdit1->setFocus(); }

void TEditOtp::cxButton1Click() {
    VacationEntry entry;
    entry.countDay = cxSpinEdit1->value();
    entry.dayOsn = cxSpinEdit2->value();
    entry.dayDop = cxSpinEdit3->value();
    entry.planDate = cxDateEdit1->date();
    entry.faktDate = cxDateEdit2->date();
    // The widget numbers do not follow the order on the form: cxDateEdit4 holds the start of the
    // additional leave and cxDateEdit3 the proposed date after a transfer.
    entry.dopDate = cxDateEdit4->date();
    entry.perenosDoc = cxTextEdit1->text();
    entry.perenosDate = cxDateEdit3->date();
    entry.comment = cxTextEdit2->text();
    try {
        // The whole entry is written, including fields the user did not touch, so each must have
        // been loaded by setRow first.
        saveVacationEntry(windows_.Form1->db(), EditedRowID, entry);
    } catch (const db::DbError&) {
        windows_.QMes->showMessage(QStringLiteral("Не удалось сохранить запись графика отпусков!"));
        return;
    }
    accept();
}

void TEditOtp::cxButton3DropDown() {
    // The menu is rebuilt on each opening, so it follows the current EditedAgentID; without the
    // clear, captions from earlier openings would pile up.
    OrdersMenu->clear();
    for (const QString& caption : vacationOrderCaptions(windows_.Form1->db(), EditedAgentID))
        OrdersMenu->addAction(caption);
}

// Runs for both saving and cancelling. EditedRowID is deliberately not reset here, because the
// main window reads it after the editor closes to select the same row again.
void TEditOtp::done(int result) {
    for (QLabel* label : {LabelFio, LabelOtdel, LabelDoljn}) label->clear();
    cxSpinEdit1->setValue(0);
    for (QLineEdit* field : {static_cast<QLineEdit*>(cxDateEdit1), static_cast<QLineEdit*>(cxDateEdit2),
                             static_cast<QLineEdit*>(cxDateEdit3), static_cast<QLineEdit*>(cxDateEdit4), cxTextEdit1,
                             cxTextEdit2})
        field->clear();
    ModuleWindow::done(result);
}

}  // namespace vdm::vacplan
