/*
 * Edits the leave details of one schedule row in a modal dialog. edit() copies the row into the
 * labels and fields, keeps its values in loaded_ and runs the dialog. save() gathers the fields
 * into a new entry and hands it over together with loaded_, so that a change made by another user
 * in the meantime can be told from the user's own. Only a successful save accepts the dialog;
 * after any other outcome it stays open for another try or for cancelling. done() empties the
 * window on the way out.
 */
#include "vacplan/ui/VacationEntryEditor.h"

#include "common/data/SaveRule.h"
#include "common/db/DbError.h"
#include "common/frame/ErrorReporter.h"
#include "common/frame/RunContext.h"
#include "common/ui/DateField.h"
#include "common/ui/DateInput.h"
#include "common/ui/EnterNavigation.h"
#include "vacplan/data/VacationEntry.h"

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

// Makes a day field that takes any int. QSpinBox stops at 99 by default and setValue() silently
// clamps, so a stored 120 would show as 99 and be written back as such on saving.
QSpinBox* dayCount(QWidget* parent, const char* name) {
    auto* spin = ui::named(new QSpinBox(parent), name);
    spin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    return spin;
}

}  // namespace

VacationEntryEditor::VacationEntryEditor(RunContext& context)
    : ModuleWindow(QStringLiteral("EditOtp"), QStringLiteral("Редактирование сведений об отпуске")), context_(context) {
    nameLabel_ = ui::named(new QLabel(this), "LabelFio");
    departmentLabel_ = ui::named(new QLabel(this), "LabelOtdel");
    positionLabel_ = ui::named(new QLabel(this), "LabelDoljn");
    daysSpin_ = dayCount(this, "cxSpinEdit1");
    mainDaysSpin_ = dayCount(this, "cxSpinEdit2");
    extraDaysSpin_ = dayCount(this, "cxSpinEdit3");
    plannedDateField_ = ui::named(new ui::DateField(this), "cxDateEdit1");
    actualDateField_ = ui::named(new ui::DateField(this), "cxDateEdit2");
    ordersButton_ = ui::named(new QToolButton(this), "cxButton3");
    ordersButton_->setText(QStringLiteral("..."));
    // Keeps the button out of the Tab order, so the keyboard goes from the actual date straight to
    // the next field.
    ordersButton_->setFocusPolicy(Qt::NoFocus);
    // A press opens the menu at once; the button has no click action of its own.
    ordersButton_->setPopupMode(QToolButton::InstantPopup);
    ordersMenu_ = ui::named(new QMenu(ordersButton_), "OrdersMenu");
    ordersButton_->setMenu(ordersMenu_);
    extraStartDateField_ = ui::named(new ui::DateField(this), "cxDateEdit4");
    postponementReasonEdit_ = ui::named(new QLineEdit(this), "cxTextEdit1");
    // Applies to setText() as well as to typing: text beyond 150 characters is cut.
    postponementReasonEdit_->setMaxLength(150);
    postponedDateField_ = ui::named(new ui::DateField(this), "cxDateEdit3");
    commentEdit_ = ui::named(new QLineEdit(this), "cxTextEdit2");
    commentEdit_->setMaxLength(150);
    saveButton_ = ui::makeButton(this, QStringLiteral("cxButton1"), QStringLiteral("Сохранить"));
    cancelButton_ = ui::makeButton(this, QStringLiteral("cxButton2"), QStringLiteral("Отмена"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Сотрудник"), nameLabel_);
    form->addRow(QStringLiteral("Отдел"), departmentLabel_);
    form->addRow(QStringLiteral("Должность"), positionLabel_);
    form->addRow(QStringLiteral("Количество дней отпуска"), daysSpin_);
    form->addRow(QStringLiteral("Кол-во дней основного отпуска"), mainDaysSpin_);
    form->addRow(QStringLiteral("Кол-во дней доп. отпуска"), extraDaysSpin_);
    form->addRow(QStringLiteral("Запланированная дата"), plannedDateField_);
    auto* actual = new QHBoxLayout;
    actual->addWidget(actualDateField_);
    actual->addWidget(ordersButton_);
    actual->addStretch(1);
    form->addRow(QStringLiteral("Фактическая дата"), actual);
    form->addRow(QStringLiteral("Дата начала доп. отпуска"), extraStartDateField_);
    form->addRow(QStringLiteral("Основание перенесения отпуска"), postponementReasonEdit_);
    form->addRow(QStringLiteral("Дата предполагаемого отпуска"), postponedDateField_);
    form->addRow(QStringLiteral("Примечание"), commentEdit_);
    QHBoxLayout* buttons = ui::buttonRow({saveButton_, cancelButton_});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    resize(560, 440);

    new ui::EnterNavigation(this, commentEdit_, saveButton_);
    connect(saveButton_, &QPushButton::clicked, this, guard([this] { save(); }));
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    // The captions are queried each time the menu opens, not when the window does, so they belong
    // to the employee being edited and are current.
    connect(ordersMenu_, &QMenu::aboutToShow, this, guard([this] { fillOrdersMenu(); }));
}

// Gives the row's id after a save and nothing after a cancel. The id can still be read once the
// dialog has closed, because done() clears widgets and leaves rowId_ alone.
std::optional<int> VacationEntryEditor::edit(const db::Row& row) {
    showRow(row);
    if (showModal() != QDialog::Accepted) return std::nullopt;
    return rowId_;
}

// Expects the columns ID, FIO, OTDEL, DOLJN and AGENT_ID besides those that vacationEntryFromRow()
// reads. The labels are for display only; save() finds the row by rowId_.
void VacationEntryEditor::showRow(const db::Row& row) {
    rowId_ = row[u"ID"].toInt();
    nameLabel_->setText(row[u"FIO"].toString());
    departmentLabel_->setText(row[u"OTDEL"].toString());
    positionLabel_->setText(row[u"DOLJN"].toString());
    // Not edited here; fillOrdersMenu() looks up the orders by it.
    employeeId_ = row[u"AGENT_ID"].toInt();
    // The starting point for save(): it must hold the values as they were read, not as the user
    // has since typed them.
    loaded_ = vacationEntryFromRow(row);
    showEntry(loaded_);
}

// Kept apart from showRow() because save() calls it too after a refusal, when the labels and ids
// must stay as they are.
void VacationEntryEditor::showEntry(const VacationEntry& entry) {
    daysSpin_->setValue(entry.days);
    mainDaysSpin_->setValue(entry.mainDays);
    extraDaysSpin_->setValue(entry.extraDays);
    plannedDateField_->setDate(entry.plannedDate);
    actualDateField_->setDate(entry.actualDate);
    postponedDateField_->setDate(entry.postponedDate);
    extraStartDateField_->setDate(entry.extraStartDate);
    postponementReasonEdit_->setText(entry.postponementReason);
    commentEdit_->setText(entry.comment);
}

void VacationEntryEditor::prepareToShow() {
    // A user who may only look saves nothing.
    if (context_.viewOnly) saveButton_->setEnabled(false);
    daysSpin_->setFocus();
}

void VacationEntryEditor::save() {
    // Comes before any field is read, so text that is no date is not taken for a date value.
    // Returning here leaves the window open with the text as typed.
    if (!ui::dateFieldsHoldDates({{plannedDateField_, QStringLiteral("Запланированная дата")},
                                  {actualDateField_, QStringLiteral("Фактическая дата")},
                                  {extraStartDateField_, QStringLiteral("Дата начала доп. отпуска")},
                                  {postponedDateField_, QStringLiteral("Дата предполагаемого отпуска")}},
                                 [this](const QString& m) { context_.tell(m); }))
        return;
    VacationEntry entry;
    entry.days = daysSpin_->value();
    entry.mainDays = mainDaysSpin_->value();
    entry.extraDays = extraDaysSpin_->value();
    entry.plannedDate = plannedDateField_->date();
    entry.actualDate = actualDateField_->date();
    entry.extraStartDate = extraStartDateField_->date();
    entry.postponementReason = postponementReasonEdit_->text();
    entry.postponedDate = postponedDateField_->date();
    entry.comment = commentEdit_->text();
    db::Database& db = context_.db();
    data::SaveResult result;
    try {
        // Both versions are needed: loaded_ tells which fields the user has changed, entry what
        // they should become.
        result = saveVacationEntry(db, rowId_, loaded_, entry);
    } catch (const db::DbError& e) {
        logError(e.message());
        // The window stays open after a database error with fields and loaded_ untouched, so the
        // user can press the save button again, for instance once another user's lock is gone.
        context_.tell(QStringLiteral("Не удалось сохранить запись графика отпусков!\n") +
                      data::saveErrorText(e, db.settings().lockTimeoutSeconds));
        return;
    }
    switch (result.status) {
        case data::SaveStatus::Saved:
            // The only way to an accepted dialog. accept() runs done(), which empties the fields,
            // so nothing may be read from them after it.
            accept();
            return;
        case data::SaveStatus::Gone:
            context_.tell(
                QStringLiteral("Не удалось сохранить запись графика отпусков: её удалил другой пользователь."));
            return;
        case data::SaveStatus::Refused:
            // The user's values stay; where the user changed nothing the
            // other user's values are shown now.
            takeRefusal(loaded_, entry, result);
            // takeRefusal() works on the local entry, not on the widgets, so the merged values
            // have to be put back into the fields. If the user changed the days from 14 to 21
            // while someone else changed the comment, the fields now show 21 and the other user's
            // comment.
            showEntry(entry);
            context_.tell(QStringLiteral("Не удалось сохранить запись графика отпусков!\n") +
                          data::refusalMessage(result));
            return;
    }
}

void VacationEntryEditor::fillOrdersMenu() {
    // Without this the captions would pile up with every opening. It also runs before the query,
    // so a failed query leaves an empty menu, not the orders of the employee shown earlier.
    ordersMenu_->clear();
    // The actions have no handler: the list is there to be read, and choosing a caption fills in
    // no date.
    for (const QString& caption : vacationOrderCaptions(context_.db(), employeeId_)) ordersMenu_->addAction(caption);
}

// QDialog sends both accept() and reject() through here, so the window is emptied after a save and
// after a cancel alike, and the next edit() fills it from its own row.
void VacationEntryEditor::done(int result) {
    for (QLabel* label : {nameLabel_, departmentLabel_, positionLabel_}) label->clear();
    daysSpin_->setValue(0);
    // The casts give the list one element type, since date fields and plain line edits differ.
    // Clearing them as line edits empties the text whether or not it is a valid date.
    for (QLineEdit* field : {static_cast<QLineEdit*>(plannedDateField_), static_cast<QLineEdit*>(actualDateField_),
                             static_cast<QLineEdit*>(postponedDateField_),
                             static_cast<QLineEdit*>(extraStartDateField_), postponementReasonEdit_, commentEdit_})
        field->clear();
    // Comes last because the base class closes the dialog and sets the result that edit() receives
    // from showModal().
    ModuleWindow::done(result);
}

}  // namespace vdm::vacplan
