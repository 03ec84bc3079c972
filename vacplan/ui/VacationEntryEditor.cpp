#include "vacplan/ui/VacationEntryEditor.h"

#include "common/data/SaveRule.h"
#include "common/db/DbError.h"
#include "common/frame/ErrorReporter.h"
#include "common/ui/DateField.h"
#include "common/ui/DateInput.h"
#include "common/ui/EnterNavigation.h"
#include "common/ui/MessageWindow.h"
#include "vacplan/data/VacationEntry.h"
#include "vacplan/ui/ScheduleWorkspace.h"
#include "vacplan/ui/VacplanWindows.h"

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

QSpinBox* dayCount(QWidget* parent, const char* name) {
    auto* spin = ui::named(new QSpinBox(parent), name);
    spin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    return spin;
}

}  // namespace

VacationEntryEditor::VacationEntryEditor(VacplanWindows& windows)
    : ModuleWindow(QStringLiteral("EditOtp"), QStringLiteral("Редактирование сведений об отпуске")), windows_(windows) {
    nameLabel = ui::named(new QLabel(this), "LabelFio");
    departmentLabel = ui::named(new QLabel(this), "LabelOtdel");
    positionLabel = ui::named(new QLabel(this), "LabelDoljn");
    daysSpin = dayCount(this, "cxSpinEdit1");
    mainDaysSpin = dayCount(this, "cxSpinEdit2");
    extraDaysSpin = dayCount(this, "cxSpinEdit3");
    plannedDateField = ui::named(new ui::DateField(this), "cxDateEdit1");
    actualDateField = ui::named(new ui::DateField(this), "cxDateEdit2");
    ordersButton = ui::named(new QToolButton(this), "cxButton3");
    ordersButton->setText(QStringLiteral("..."));
    ordersButton->setFocusPolicy(Qt::NoFocus);
    ordersButton->setPopupMode(QToolButton::InstantPopup);
    ordersMenu = ui::named(new QMenu(ordersButton), "OrdersMenu");
    ordersButton->setMenu(ordersMenu);
    extraStartDateField = ui::named(new ui::DateField(this), "cxDateEdit4");
    postponementReasonEdit = ui::named(new QLineEdit(this), "cxTextEdit1");
    postponementReasonEdit->setMaxLength(150);
    postponedDateField = ui::named(new ui::DateField(this), "cxDateEdit3");
    commentEdit = ui::named(new QLineEdit(this), "cxTextEdit2");
    commentEdit->setMaxLength(150);
    saveButton = ui::makeButton(this, QStringLiteral("cxButton1"), QStringLiteral("Сохранить"));
    cancelButton = ui::makeButton(this, QStringLiteral("cxButton2"), QStringLiteral("Отмена"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Сотрудник"), nameLabel);
    form->addRow(QStringLiteral("Отдел"), departmentLabel);
    form->addRow(QStringLiteral("Должность"), positionLabel);
    form->addRow(QStringLiteral("Количество дней отпуска"), daysSpin);
    form->addRow(QStringLiteral("Кол-во дней основного отпуска"), mainDaysSpin);
    form->addRow(QStringLiteral("Кол-во дней доп. отпуска"), extraDaysSpin);
    form->addRow(QStringLiteral("Запланированная дата"), plannedDateField);
    auto* actual = new QHBoxLayout;
    actual->addWidget(actualDateField);
    actual->addWidget(ordersButton);
    actual->addStretch(1);
    form->addRow(QStringLiteral("Фактическая дата"), actual);
    form->addRow(QStringLiteral("Дата начала доп. отпуска"), extraStartDateField);
    form->addRow(QStringLiteral("Основание перенесения отпуска"), postponementReasonEdit);
    form->addRow(QStringLiteral("Дата предполагаемого отпуска"), postponedDateField);
    form->addRow(QStringLiteral("Примечание"), commentEdit);
    QHBoxLayout* buttons = ui::buttonRow({saveButton, cancelButton});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    resize(560, 440);

    new ui::EnterNavigation(this, commentEdit, saveButton);
    connect(saveButton, &QPushButton::clicked, this, guard([this] { save(); }));
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ordersMenu, &QMenu::aboutToShow, this, guard([this] { fillOrdersMenu(); }));
}

void VacationEntryEditor::setRow(const db::Row& row) {
    nameLabel->setText(row[u"FIO"].toString());
    departmentLabel->setText(row[u"OTDEL"].toString());
    positionLabel->setText(row[u"DOLJN"].toString());
    EditedAgentID = row[u"AGENT_ID"].toInt();
    loaded_ = vacationEntryFromRow(row);
    showEntry(loaded_);
}

void VacationEntryEditor::showEntry(const VacationEntry& entry) {
    daysSpin->setValue(entry.countDay);
    mainDaysSpin->setValue(entry.dayOsn);
    extraDaysSpin->setValue(entry.dayDop);
    plannedDateField->setDate(entry.planDate);
    actualDateField->setDate(entry.faktDate);
    postponedDateField->setDate(entry.perenosDate);
    extraStartDateField->setDate(entry.dopDate);
    postponementReasonEdit->setText(entry.perenosDoc);
    commentEdit->setText(entry.comment);
}

void VacationEntryEditor::FormShow() { daysSpin->setFocus(); }

void VacationEntryEditor::save() {
    if (!ui::dateFieldsHoldDates({{plannedDateField, QStringLiteral("Запланированная дата")},
                                  {actualDateField, QStringLiteral("Фактическая дата")},
                                  {extraStartDateField, QStringLiteral("Дата начала доп. отпуска")},
                                  {postponedDateField, QStringLiteral("Дата предполагаемого отпуска")}},
                                 [this](const QString& m) { windows_.messageWindow->showMessage(m); }))
        return;
    VacationEntry entry;
    entry.countDay = daysSpin->value();
    entry.dayOsn = mainDaysSpin->value();
    entry.dayDop = extraDaysSpin->value();
    entry.planDate = plannedDateField->date();
    entry.faktDate = actualDateField->date();
    entry.dopDate = extraStartDateField->date();
    entry.perenosDoc = postponementReasonEdit->text();
    entry.perenosDate = postponedDateField->date();
    entry.comment = commentEdit->text();
    db::Database& db = windows_.workspace->db();
    data::SaveResult result;
    try {
        result = saveVacationEntry(db, EditedRowID, loaded_, entry);
    } catch (const db::DbError& e) {
        logError(e.message());
        windows_.messageWindow->showMessage(QStringLiteral("Не удалось сохранить запись графика отпусков!\n") +
                                            data::saveErrorText(e, db.settings().lockTimeoutSeconds));
        return;
    }
    switch (result.status) {
        case data::SaveStatus::Saved:
            accept();
            return;
        case data::SaveStatus::Gone:
            windows_.messageWindow->showMessage(
                QStringLiteral("Не удалось сохранить запись графика отпусков: её удалил другой пользователь."));
            return;
        case data::SaveStatus::Refused:
            // The user's values stay; where the user changed nothing the
            // other user's values are shown now.
            takeRefusal(loaded_, entry, result);
            showEntry(entry);
            windows_.messageWindow->showMessage(QStringLiteral("Не удалось сохранить запись графика отпусков!\n") +
                                                data::refusalMessage(result));
            return;
    }
}

void VacationEntryEditor::fillOrdersMenu() {
    ordersMenu->clear();
    for (const QString& caption : vacationOrderCaptions(windows_.workspace->db(), EditedAgentID))
        ordersMenu->addAction(caption);
}

void VacationEntryEditor::done(int result) {
    for (QLabel* label : {nameLabel, departmentLabel, positionLabel}) label->clear();
    daysSpin->setValue(0);
    for (QLineEdit* field : {static_cast<QLineEdit*>(plannedDateField), static_cast<QLineEdit*>(actualDateField),
                             static_cast<QLineEdit*>(postponedDateField), static_cast<QLineEdit*>(extraStartDateField),
                             postponementReasonEdit, commentEdit})
        field->clear();
    ModuleWindow::done(result);
}

}  // namespace vdm::vacplan
