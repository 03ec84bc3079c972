#include "vacplan/ui/ScheduleHeaderEditor.h"

#include "common/data/SaveRule.h"
#include "common/db/DbError.h"
#include "common/frame/ErrorReporter.h"
#include "common/frame/ModuleApi.h"
#include "common/ui/DateField.h"
#include "common/ui/DateInput.h"
#include "common/ui/EnterNavigation.h"
#include "common/ui/MessageWindow.h"
#include "vacplan/data/ScheduleHeader.h"
#include "vacplan/ui/ScheduleWorkspace.h"
#include "vacplan/ui/VacplanWindows.h"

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

QLineEdit* textField(QWidget* parent, const char* name, int maxLength) {
    auto* field = ui::named(new QLineEdit(parent), name);
    field->setMaxLength(maxLength);
    return field;
}

}  // namespace

ScheduleHeaderEditor::ScheduleHeaderEditor(VacplanWindows& windows)
    : ModuleWindow(QStringLiteral("CreateOrEditGraf"), QStringLiteral("График отпусков")), windows_(windows) {
    numberEdit = textField(this, "cxMaskEdit1", 50);
    compiledDateField = ui::named(new ui::DateField(this), "cxDateEdit1");
    yearRadio = ui::named(new QRadioButton(QStringLiteral("На год"), this), "cxRadioButton1");
    monthRadio = ui::named(new QRadioButton(QStringLiteral("На месяц"), this), "cxRadioButton2");
    yearRadio->setChecked(true);
    yearSpin = ui::named(new QSpinBox(this), "cxSpinEdit1");
    // The year has no limits: whatever number a schedule holds is shown as it is.
    yearSpin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    monthBox = ui::named(new QComboBox(this), "cxComboBox1");
    monthBox->addItems(monthNames());
    approvedDateField = ui::named(new ui::DateField(this), "cxDateEdit2");
    organizationEdit = ui::named(new QLineEdit(this), "cxButtonEdit2");
    organizationPickButton = ui::named(new QToolButton(this), "cxButtonEdit2Button");
    organizationPickButton->setText(QStringLiteral("..."));
    organizationPickButton->setFocusPolicy(Qt::NoFocus);
    directorPositionEdit = textField(this, "cxTextEdit1", 150);
    directorNameEdit = textField(this, "cxTextEdit2", 150);
    hrHeadPositionEdit = textField(this, "cxTextEdit3", 150);
    hrHeadNameEdit = textField(this, "cxTextEdit4", 150);
    approvalOrderDateField = ui::named(new ui::DateField(this), "cxDateEdit3");
    approvalOrderNumberEdit = textField(this, "cxMaskEdit2", 50);
    saveButton = ui::makeButton(this, QStringLiteral("cxButton1"), QStringLiteral("Сохранить"));
    cancelButton = ui::makeButton(this, QStringLiteral("cxButton2"), QStringLiteral("Отмена"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Номер графика"), numberEdit);
    form->addRow(QStringLiteral("Дата составления"), compiledDateField);
    auto* period = new QHBoxLayout;
    period->addWidget(yearRadio);
    period->addWidget(yearSpin);
    period->addSpacing(16);
    period->addWidget(monthRadio);
    period->addWidget(monthBox);
    period->addStretch(1);
    form->addRow(QStringLiteral("График составлен"), period);
    form->addRow(QStringLiteral("Дата утверждения"), approvedDateField);
    auto* org = new QHBoxLayout;
    org->addWidget(organizationEdit, 1);
    org->addWidget(organizationPickButton);
    form->addRow(QStringLiteral("Организация"), org);
    form->addRow(QStringLiteral("Должность руководителя орг."), directorPositionEdit);
    form->addRow(QStringLiteral("ФИО руководителя орг."), directorNameEdit);
    form->addRow(QStringLiteral("Должность рук. кадр. службы"), hrHeadPositionEdit);
    form->addRow(QStringLiteral("ФИО рук. кадр. службы"), hrHeadNameEdit);
    auto* union_ = new QGroupBox(QStringLiteral("Мнение выборного профсоюзного органа"), this);
    auto* unionLayout = new QHBoxLayout(union_);
    unionLayout->addWidget(new QLabel(QStringLiteral("от"), union_));
    unionLayout->addWidget(approvalOrderDateField);
    unionLayout->addWidget(new QLabel(QStringLiteral("№"), union_));
    unionLayout->addWidget(approvalOrderNumberEdit, 1);
    QHBoxLayout* buttons = ui::buttonRow({saveButton, cancelButton});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(union_);
    layout->addLayout(buttons);
    resize(620, 480);

    new ui::EnterNavigation(this, approvalOrderNumberEdit, saveButton);
    ui::onInsertKey(organizationEdit, [this] { pickOrganization(); });
    connect(organizationPickButton, &QToolButton::clicked, this, guard([this] { pickOrganization(); }));
    connect(saveButton, &QPushButton::clicked, this, guard([this] { save(); }));
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void ScheduleHeaderEditor::FormShow() {
    numberEdit->setFocus();
    ScheduleWorkspace& main = *windows_.workspace;
    if (EditorMode == Mode::NewSchedule) {
        yearSpin->setValue(QDate::currentDate().year() + 1);
        takeOrganisation(main.CurrentOrgID);
        yearRadio->setChecked(true);
        return;
    }
    if (const auto header = loadScheduleHeader(main.db(), EditedScheduleID)) {
        showHeader(*header);
        loaded_ = header;
        loadedPeriod_ = shownPeriod();
    }
}

void ScheduleHeaderEditor::showHeader(const ScheduleHeader& header) {
    organizationEdit->setText(header.orgName);
    RequisitesOrgID = header.rekvOrgId;
    directorPositionEdit->setText(header.rukDoljn);
    directorNameEdit->setText(header.rukFio);
    hrHeadPositionEdit->setText(header.kadrDoljn);
    hrHeadNameEdit->setText(header.kadrFio);
    numberEdit->setText(header.docNum);
    approvalOrderNumberEdit->setText(header.profNum);
    compiledDateField->setDate(header.docDate);
    approvedDateField->setDate(header.utverjdDate);
    approvalOrderDateField->setDate(header.profDate);
    const QString forYear = header.forYear.trimmed();
    if (header.isYear == 1) {
        monthRadio->setChecked(true);
        // A month as stored, in whatever letter case; anything else leaves the list as it was.
        for (int m = 0; m < monthNames().size(); ++m) {
            if (monthNames()[m].compare(forYear, Qt::CaseInsensitive) == 0) monthBox->setCurrentIndex(m);
        }
    } else {
        yearRadio->setChecked(true);
        yearSpin->setValue(forYear.toInt());
    }
}

ScheduleHeaderEditor::Period ScheduleHeaderEditor::shownPeriod() const {
    const bool monthly = monthRadio->isChecked();
    return {monthly, monthly ? monthBox->currentIndex() : yearSpin->value()};
}

void ScheduleHeaderEditor::takeOrganisation(int orgId) {
    ScheduleWorkspace& main = *windows_.workspace;
    const auto requisites = loadOrgRequisites(main.db(), orgId, main.FullOrgNameMode);
    RequisitesOrgID = orgId;
    organizationEdit->setText(requisites ? requisites->name : QString());
    directorPositionEdit->setText(requisites ? requisites->rukDoljn : QString());
    directorNameEdit->setText(requisites ? requisites->rukFio : QString());
    hrHeadPositionEdit->setText(requisites ? requisites->kadrDoljn : QString());
    hrHeadNameEdit->setText(requisites ? requisites->kadrFio : QString());
}

void ScheduleHeaderEditor::pickOrganization() {
    std::int32_t chosen = 0;
    ChangeOrg(windows_.workspace->CurrentUserID, &chosen, 1);
    if (chosen <= 0) return;
    takeOrganisation(chosen);
}

void ScheduleHeaderEditor::save() {
    ScheduleWorkspace& main = *windows_.workspace;
    if (!ui::dateFieldsHoldDates(
            {{compiledDateField, QStringLiteral("Дата составления")},
             {approvedDateField, QStringLiteral("Дата утверждения")},
             {approvalOrderDateField, QStringLiteral("от (мнение выборного профсоюзного органа)")}},
            [this](const QString& m) { windows_.messageWindow->showMessage(m); }))
        return;
    ScheduleHeader header;
    header.id = EditorMode == Mode::NewSchedule ? 0 : EditedScheduleID;
    header.orgId = main.CurrentOrgID;
    header.isYear = monthRadio->isChecked() ? 1 : 0;
    header.forYear = header.isYear == 1 ? monthBox->currentText() : yearSpin->text();
    header.docNum = numberEdit->text();
    header.docDate = compiledDateField->date();
    header.utverjdDate = approvedDateField->date();
    header.rekvOrgId = RequisitesOrgID;
    header.orgName = organizationEdit->text();
    header.rukDoljn = directorPositionEdit->text();
    header.rukFio = directorNameEdit->text();
    header.kadrDoljn = hrHeadPositionEdit->text();
    header.kadrFio = hrHeadNameEdit->text();
    header.profNum = approvalOrderNumberEdit->text();
    header.profDate = approvalOrderDateField->date();

    const bool editing = EditorMode != Mode::NewSchedule && loaded_;
    const bool periodTouched = shownPeriod() != loadedPeriod_;
    if (editing && !periodTouched) {
        // The period was not touched: the schedule keeps it as stored.
        header.isYear = loaded_->isYear;
        header.forYear = loaded_->forYear;
    }

    const HeaderCheck check = checkScheduleHeader(header, yearSpin->value());
    if (check != HeaderCheck::Ok) {
        windows_.messageWindow->showMessage(headerCheckMessage(check));
        QWidget* focus = check == HeaderCheck::NoOrganisation ? static_cast<QWidget*>(organizationEdit)
                         : check == HeaderCheck::NoDocDate    ? static_cast<QWidget*>(compiledDateField)
                         : check == HeaderCheck::NoYear       ? static_cast<QWidget*>(yearSpin)
                                                              : static_cast<QWidget*>(numberEdit);
        focus->setFocus();
        return;
    }
    data::SaveResult result;
    try {
        if (EditorMode == Mode::NewSchedule)
            EditedScheduleID = insertScheduleHeader(main.db(), header);
        else
            result = updateScheduleHeader(main.db(), editing ? *loaded_ : header, header);
    } catch (const db::DbError& e) {
        logError(e.message());
        QMessageBox::critical(
            this, QStringLiteral("Ведомир"),
            QStringLiteral("DbError : ") + data::saveErrorText(e, main.db().settings().lockTimeoutSeconds));
        return;
    }
    switch (result.status) {
        case data::SaveStatus::Saved:
            accept();
            return;
        case data::SaveStatus::Gone:
            windows_.messageWindow->showMessage(
                QStringLiteral("Не удалось сохранить график отпусков: его удалил другой пользователь."));
            return;
        case data::SaveStatus::Refused:
            // The user's values stay; where the user changed nothing the
            // other user's values are shown now.
            if (editing) {
                takeRefusal(*loaded_, header, result);
                showHeader(header);
                if (!periodTouched) loadedPeriod_ = shownPeriod();
            }
            windows_.messageWindow->showMessage(QStringLiteral("Не удалось сохранить график отпусков!\n") +
                                                data::refusalMessage(result));
            return;
    }
}

void ScheduleHeaderEditor::done(int result) {
    for (QLineEdit* field :
         {numberEdit, approvalOrderNumberEdit, organizationEdit, directorPositionEdit, directorNameEdit,
          hrHeadPositionEdit, hrHeadNameEdit, static_cast<QLineEdit*>(compiledDateField),
          static_cast<QLineEdit*>(approvedDateField), static_cast<QLineEdit*>(approvalOrderDateField)})
        field->clear();
    yearSpin->setValue(0);
    RequisitesOrgID = 0;
    loaded_.reset();
    ModuleWindow::done(result);
}

}  // namespace vdm::vacplan
