/*
 * Creates or edits the header of a vacation schedule: number, dates, period, organisation and its
 * officials, and the trade union's opinion. create() and edit() both go through showFor(), where
 * schedule id 0 stands for a new one. prepareToShow() fills the fields and, for a stored schedule,
 * keeps the loaded header and the period as shown. save() checks the fields, inserts or updates,
 * and on a refusal merges the other user's values so that the user can try again. done() empties
 * the fields on every way out, since one window object serves repeated showings.
 */
#include "vacplan/ui/ScheduleHeaderEditor.h"

#include "common/data/SaveRule.h"
#include "common/db/DbError.h"
#include "common/frame/ErrorReporter.h"
#include "common/frame/ModuleApi.h"
#include "common/frame/RunContext.h"
#include "common/ui/DateField.h"
#include "common/ui/DateInput.h"
#include "common/ui/EnterNavigation.h"
#include "vacplan/data/ScheduleHeader.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

namespace vdm::vacplan {
namespace {

// setMaxLength() also cuts text set by code, so the limit holds for loaded values as well as for
// typed ones.
QLineEdit* textField(QWidget* parent, const char* name, int maxLength) {
    auto* field = ui::named(new QLineEdit(parent), name);
    field->setMaxLength(maxLength);
    return field;
}

}  // namespace

ScheduleHeaderEditor::ScheduleHeaderEditor(RunContext& context)
    : ModuleWindow(QStringLiteral("CreateOrEditGraf"), QStringLiteral("График отпусков")), context_(context) {
    numberEdit_ = textField(this, "cxMaskEdit1", 50);
    compiledDateField_ = ui::named(new ui::DateField(this), "cxDateEdit1");
    yearRadio_ = ui::named(new QRadioButton(QStringLiteral("На год"), this), "cxRadioButton1");
    monthRadio_ = ui::named(new QRadioButton(QStringLiteral("На месяц"), this), "cxRadioButton2");
    yearRadio_->setChecked(true);
    yearSpin_ = ui::named(new QSpinBox(this), "cxSpinEdit1");
    // The year has no limits: whatever number a schedule holds is shown as it is.
    yearSpin_->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    monthBox_ = ui::named(new QComboBox(this), "cxComboBox1");
    monthBox_->addItems(monthNames());
    approvedDateField_ = ui::named(new ui::DateField(this), "cxDateEdit2");
    organizationEdit_ = ui::named(new QLineEdit(this), "cxButtonEdit2");
    organizationPickButton_ = ui::named(new QToolButton(this), "cxButtonEdit2Button");
    organizationPickButton_->setText(QStringLiteral("..."));
    // Without focus of its own the button leaves the cursor in the field the user was in, and Tab
    // passes it by.
    organizationPickButton_->setFocusPolicy(Qt::NoFocus);
    directorPositionEdit_ = textField(this, "cxTextEdit1", 150);
    directorNameEdit_ = textField(this, "cxTextEdit2", 150);
    hrHeadPositionEdit_ = textField(this, "cxTextEdit3", 150);
    hrHeadNameEdit_ = textField(this, "cxTextEdit4", 150);
    // Despite their names, this field and approvalOrderNumberEdit_ hold the date and number of the
    // union's opinion: they stand in the union group box and are loaded and saved as
    // unionOpinionDate and unionOpinionNumber.
    approvalOrderDateField_ = ui::named(new ui::DateField(this), "cxDateEdit3");
    approvalOrderNumberEdit_ = textField(this, "cxMaskEdit2", 50);
    saveButton_ = ui::makeButton(this, QStringLiteral("cxButton1"), QStringLiteral("Сохранить"));
    cancelButton_ = ui::makeButton(this, QStringLiteral("cxButton2"), QStringLiteral("Отмена"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Номер графика"), numberEdit_);
    form->addRow(QStringLiteral("Дата составления"), compiledDateField_);
    auto* period = new QHBoxLayout;
    period->addWidget(yearRadio_);
    period->addWidget(yearSpin_);
    period->addSpacing(16);
    period->addWidget(monthRadio_);
    period->addWidget(monthBox_);
    period->addStretch(1);
    form->addRow(QStringLiteral("График составлен"), period);
    form->addRow(QStringLiteral("Дата утверждения"), approvedDateField_);
    auto* org = new QHBoxLayout;
    org->addWidget(organizationEdit_, 1);
    org->addWidget(organizationPickButton_);
    form->addRow(QStringLiteral("Организация"), org);
    form->addRow(QStringLiteral("Должность руководителя орг."), directorPositionEdit_);
    form->addRow(QStringLiteral("ФИО руководителя орг."), directorNameEdit_);
    form->addRow(QStringLiteral("Должность рук. кадр. службы"), hrHeadPositionEdit_);
    form->addRow(QStringLiteral("ФИО рук. кадр. службы"), hrHeadNameEdit_);
    auto* union_ = new QGroupBox(QStringLiteral("Мнение выборного профсоюзного органа"), this);
    auto* unionLayout = new QHBoxLayout(union_);
    unionLayout->addWidget(new QLabel(QStringLiteral("от"), union_));
    unionLayout->addWidget(approvalOrderDateField_);
    unionLayout->addWidget(new QLabel(QStringLiteral("№"), union_));
    unionLayout->addWidget(approvalOrderNumberEdit_, 1);
    QHBoxLayout* buttons = ui::buttonRow({saveButton_, cancelButton_});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(union_);
    layout->addLayout(buttons);
    resize(620, 480);

    new ui::EnterNavigation(this, approvalOrderNumberEdit_, saveButton_);
    ui::onInsertKey(organizationEdit_, [this] { pickOrganization(); });
    connect(organizationPickButton_, &QToolButton::clicked, this, guard([this] { pickOrganization(); }));
    connect(saveButton_, &QPushButton::clicked, this, guard([this] { save(); }));
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<int> ScheduleHeaderEditor::create(int orgNameMode) { return showFor(0, orgNameMode); }

std::optional<int> ScheduleHeaderEditor::edit(int scheduleId, int orgNameMode) {
    return showFor(scheduleId, orgNameMode);
}

std::optional<int> ScheduleHeaderEditor::showFor(int scheduleId, int orgNameMode) {
    scheduleId_ = scheduleId;
    orgNameMode_ = orgNameMode;
    if (showModal() != QDialog::Accepted) return std::nullopt;
    // After an insert, save() has replaced the 0 with the new schedule's id, so create() returns
    // the id of the stored row. done() has already run by now, which is why it leaves scheduleId_
    // alone.
    return scheduleId_;
}

void ScheduleHeaderEditor::prepareToShow() {
    // A user who may only look saves nothing.
    if (context_.viewOnly) saveButton_->setEnabled(false);
    numberEdit_->setFocus();
    if (scheduleId_ == 0) {
        // A new schedule is offered for the coming year: one started in 2025 shows 2026.
        yearSpin_->setValue(QDate::currentDate().year() + 1);
        takeOrganisation(context_.organisationId);
        // The window may have shown a monthly schedule before, and done() doesn't reset the radio
        // buttons.
        yearRadio_->setChecked(true);
        return;
    }
    if (const auto header = loadScheduleHeader(context_.db(), scheduleId_)) {
        showHeader(*header);
        loaded_ = header;
        // Taken from the fields after showHeader(), not from the stored text, because the fields
        // may be unable to show that text exactly. Stored text that is no number shows as year 0;
        // comparing 0 with 0 later still tells save() that the user left the period alone.
        loadedPeriod_ = shownPeriod();
    }
}

// Puts a header into the fields, both when a schedule is opened and after a refused save, when the
// header already holds the merged values.
void ScheduleHeaderEditor::showHeader(const ScheduleHeader& header) {
    organizationEdit_->setText(header.orgName);
    requisitesOrgId_ = header.requisitesOrgId;
    directorPositionEdit_->setText(header.headPosition);
    directorNameEdit_->setText(header.headName);
    hrHeadPositionEdit_->setText(header.hrHeadPosition);
    hrHeadNameEdit_->setText(header.hrHeadName);
    numberEdit_->setText(header.docNum);
    approvalOrderNumberEdit_->setText(header.unionOpinionNumber);
    compiledDateField_->setDate(header.docDate);
    approvedDateField_->setDate(header.approvalDate);
    approvalOrderDateField_->setDate(header.unionOpinionDate);
    const QString forYear = header.forYear.trimmed();
    // Going by its use here and in save(), isYear is 1 for a monthly schedule, with the month's
    // name in forYear; other values mean a yearly one.
    if (header.isYear == 1) {
        monthRadio_->setChecked(true);
        // A month as stored, in whatever letter case; anything else leaves the list as it was.
        for (int m = 0; m < monthNames().size(); ++m) {
            if (monthNames()[m].compare(forYear, Qt::CaseInsensitive) == 0) monthBox_->setCurrentIndex(m);
        }
    } else {
        yearRadio_->setChecked(true);
        yearSpin_->setValue(forYear.toInt());
    }
}

// Pairs the kind of period with the value that counts for it: the month's index or the year. The
// unused control is left out, so turning the year while "На месяц" is chosen is no change, and
// month index 2 never equals year 2.
ScheduleHeaderEditor::Period ScheduleHeaderEditor::shownPeriod() const {
    const bool monthly = monthRadio_->isChecked();
    return {monthly, monthly ? monthBox_->currentIndex() : yearSpin_->value()};
}

// Replaces the name and the officials' fields with the organisation's own data, including anything
// typed there. When no data is found the fields are emptied, but the organisation's id is kept all
// the same.
void ScheduleHeaderEditor::takeOrganisation(int orgId) {
    const auto requisites = loadOrgRequisites(context_.db(), orgId, orgNameMode_);
    requisitesOrgId_ = orgId;
    organizationEdit_->setText(requisites ? requisites->name : QString());
    directorPositionEdit_->setText(requisites ? requisites->headPosition : QString());
    directorNameEdit_->setText(requisites ? requisites->headName : QString());
    hrHeadPositionEdit_->setText(requisites ? requisites->hrHeadPosition : QString());
    hrHeadNameEdit_->setText(requisites ? requisites->hrHeadName : QString());
}

void ScheduleHeaderEditor::pickOrganization() {
    std::int32_t chosen = 0;
    ChangeOrg(context_.userId, &chosen, 1);
    // chosen starts at 0, so if ChangeOrg writes no id the fields stay as they were.
    if (chosen <= 0) return;
    takeOrganisation(chosen);
}

void ScheduleHeaderEditor::save() {
    if (!ui::dateFieldsHoldDates(
            {{compiledDateField_, QStringLiteral("Дата составления")},
             {approvedDateField_, QStringLiteral("Дата утверждения")},
             {approvalOrderDateField_, QStringLiteral("от (мнение выборного профсоюзного органа)")}},
            [this](const QString& m) { context_.tell(m); }))
        return;
    ScheduleHeader header;
    header.id = scheduleId_;
    // The schedule belongs to the organisation the program runs for; the one picked in the window
    // only goes into requisitesOrgId and the name and officials' fields.
    header.orgId = context_.organisationId;
    header.isYear = monthRadio_->isChecked() ? 1 : 0;
    header.forYear = header.isYear == 1 ? monthBox_->currentText() : yearSpin_->text();
    header.docNum = numberEdit_->text();
    header.docDate = compiledDateField_->date();
    header.approvalDate = approvedDateField_->date();
    header.requisitesOrgId = requisitesOrgId_;
    header.orgName = organizationEdit_->text();
    header.headPosition = directorPositionEdit_->text();
    header.headName = directorNameEdit_->text();
    header.hrHeadPosition = hrHeadPositionEdit_->text();
    header.hrHeadName = hrHeadNameEdit_->text();
    header.unionOpinionNumber = approvalOrderNumberEdit_->text();
    header.unionOpinionDate = approvalOrderDateField_->date();

    // Both conditions are needed: a new schedule has no loaded header, and loaded_ stays empty
    // when the stored header could not be found on opening.
    const bool editing = scheduleId_ != 0 && loaded_;
    const bool periodTouched = shownPeriod() != loadedPeriod_;
    if (editing && !periodTouched) {
        // The period was not touched: the schedule keeps it as stored.
        header.isYear = loaded_->isYear;
        // Without this, merely opening and saving would rewrite the stored text in the form the
        // fields give it: "2026" with blanks around it would lose them, and a month would change
        // its letter case. The update would then see a change the user never made.
        header.forYear = loaded_->forYear;
    }

    const HeaderCheck check = checkScheduleHeader(header, yearSpin_->value());
    if (check != HeaderCheck::Ok) {
        context_.tell(headerCheckMessage(check));
        // The casts give the branches one common type, which the conditional operator needs here.
        // Any other failed check sends the focus to the number field.
        QWidget* focus = check == HeaderCheck::NoOrganisation ? static_cast<QWidget*>(organizationEdit_)
                         : check == HeaderCheck::NoDocDate    ? static_cast<QWidget*>(compiledDateField_)
                         : check == HeaderCheck::NoYear       ? static_cast<QWidget*>(yearSpin_)
                                                              : static_cast<QWidget*>(numberEdit_);
        focus->setFocus();
        return;
    }
    // An insert only sets scheduleId_ and leaves this default value for the switch below; an
    // update fills it in. If the insert throws, scheduleId_ is still 0, so the next attempt
    // inserts again rather than updates.
    data::SaveResult result;
    try {
        if (scheduleId_ == 0)
            scheduleId_ = insertScheduleHeader(context_.db(), header);
        else
            result = updateScheduleHeader(context_.db(), editing ? *loaded_ : header, header);
    } catch (const db::DbError& e) {
        logError(e.message());
        QMessageBox::critical(
            this, QStringLiteral("Ведомир"),
            QStringLiteral("DbError : ") + data::saveErrorText(e, context_.db().settings().lockTimeoutSeconds));
        // The window stays open with everything the user entered, so the save can be repeated, for
        // instance once a lock is released.
        return;
    }
    switch (result.status) {
        case data::SaveStatus::Saved:
            accept();
            return;
        case data::SaveStatus::Gone:
            context_.tell(QStringLiteral("Не удалось сохранить график отпусков: его удалил другой пользователь."));
            return;
        case data::SaveStatus::Refused:
            // The user's values stay; where the user changed nothing the
            // other user's values are shown now.
            if (editing) {
                takeRefusal(*loaded_, header, result);
                showHeader(header);
                // The year field may now show another user's period. Say 2026 was loaded and 2027
                // is stored meanwhile: with loadedPeriod_ still at 2026, the next save would take
                // 2027 for the user's own change. If the user did touch the period, the old value
                // stays, so that change still counts.
                if (!periodTouched) loadedPeriod_ = shownPeriod();
            }
            context_.tell(QStringLiteral("Не удалось сохранить график отпусков!\n") + data::refusalMessage(result));
            return;
    }
}

// QDialog's accept() and reject() both end here, so the fields are emptied after a save and after
// a cancel alike. The casts bring the date fields to QLineEdit, as the list needs a single element
// type.
void ScheduleHeaderEditor::done(int result) {
    for (QLineEdit* field :
         {numberEdit_, approvalOrderNumberEdit_, organizationEdit_, directorPositionEdit_, directorNameEdit_,
          hrHeadPositionEdit_, hrHeadNameEdit_, static_cast<QLineEdit*>(compiledDateField_),
          static_cast<QLineEdit*>(approvedDateField_), static_cast<QLineEdit*>(approvalOrderDateField_)})
        field->clear();
    yearSpin_->setValue(0);
    requisitesOrgId_ = 0;
    // Otherwise, when the next schedule opened could not be found, save() would compare the fields
    // with the header of the one before.
    loaded_.reset();
    ModuleWindow::done(result);
}

}  // namespace vdm::vacplan
