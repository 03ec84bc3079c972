/*
 * Runs the modal window that creates or edits the header of a vacation schedule. The caller sets
 * Tag, and EditedScheduleID when editing, before showing it; FormShow then fills the fields from
 * the organisation's requisites or from the stored header. Saving gathers the widgets into a
 * ScheduleHeader, has it checked, writes it and closes only on success. OrgTag carries the id
 * behind the organisation name from the filling to the saving. Accepting and cancelling both pass
 * through done, which empties the fields for the next use.
 */
#include "TCreateOrEditGraf.h"

#include "OutsideModules.h"
#include "ScheduleHeader.h"
#include "TForm1.h"
#include "Windows.h"
#include "frame/ErrorReporter.h"
#include "ui/DateField.h"
#include "ui/EnterNavigation.h"
#include "db/DbError.h"
#include "ui/TQMes.h"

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

namespace vdm::vacplan {
namespace {

// The limit also cuts text set by code: a 170-character job title loaded into a field of 150 is
// shown, and later saved, as its first 150 characters.
QLineEdit* textField(QWidget* parent, const char* name, int maxLength) {
    auto* field = ui::named(new QLineEdit(parent), name);
    field->setMaxLength(maxLength);
    return field;
}

}  // namespace

TCreateOrEditGraf::TCreateOrEditGraf(Windows& windows)
    : ModuleWindow(QStringLiteral("CreateOrEditGraf"), QStringLiteral("График отпусков")), windows_(windows) {
    cxMaskEdit1 = textField(this, "cxMaskEdit1", 50);
    cxDateEdit1 = ui::named(new ui::DateField(this), "cxDateEdit1");
    cxRadioButton1 = ui::named(new QRadioButton(QStringLiteral("На год"), this), "cxRadioButton1");
    cxRadioButton2 = ui::named(new QRadioButton(QStringLiteral("На месяц"), this), "cxRadioButton2");
    cxRadioButton1->setChecked(true);
    cxSpinEdit1 = ui::named(new QSpinBox(this), "cxSpinEdit1");
    // A QSpinBox stops at 99 by default, so without this range a year such as 2030 would be
    // clamped to 99. Zero must stay allowed because done resets the field to it.
    cxSpinEdit1->setRange(0, 9999);
    cxComboBox1 = ui::named(new QComboBox(this), "cxComboBox1");
    cxComboBox1->addItems(monthNames());
    cxDateEdit2 = ui::named(new ui::DateField(this), "cxDateEdit2");
    cxButtonEdit2 = ui::named(new QLineEdit(this), "cxButtonEdit2");
    cxButtonEdit2Button = ui::named(new QToolButton(this), "cxButtonEdit2Button");
    cxButtonEdit2Button->setText(QStringLiteral("..."));
    // Keeps the button out of the tab order; from the keyboard the same action is reached with
    // Insert in the organisation field.
    cxButtonEdit2Button->setFocusPolicy(Qt::NoFocus);
    cxTextEdit1 = textField(this, "cxTextEdit1", 150);
    cxTextEdit2 = textField(this, "cxTextEdit2", 150);
    cxTextEdit3 = textField(this, "cxTextEdit3", 150);
    cxTextEdit4 = textField(this, "cxTextEdit4", 150);
    cxDateEdit3 = ui::named(new ui::DateField(this), "cxDateEdit3");
    cxMaskEdit2 = textField(this, "cxMaskEdit2", 50);
    cxButton1 = ui::makeButton(this, QStringLiteral("cxButton1"), QStringLiteral("Сохранить"));
    cxButton2 = ui::makeButton(this, QStringLiteral("cxButton2"), QStringLiteral("Отмена"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Номер графика"), cxMaskEdit1);
    form->addRow(QStringLiteral("Дата составления"), cxDateEdit1);
    auto* period = new QHBoxLayout;
    period->addWidget(cxRadioButton1);
    period->addWidget(cxSpinEdit1);
    period->addSpacing(16);
    period->addWidget(cxRadioButton2);
    period->addWidget(cxComboBox1);
    period->addStretch(1);
    form->addRow(QStringLiteral("График составлен"), period);
    form->addRow(QStringLiteral("Дата утверждения"), cxDateEdit2);
    auto* org = new QHBoxLayout;
    org->addWidget(cxButtonEdit2, 1);
    org->addWidget(cxButtonEdit2Button);
    form->addRow(QStringLiteral("Организация"), org);
    form->addRow(QStringLiteral("Должность руководителя орг."), cxTextEdit1);
    form->addRow(QStringLiteral("ФИО руководителя орг."), cxTextEdit2);
    form->addRow(QStringLiteral("Должность рук. кадр. службы"), cxTextEdit3);
    form->addRow(QStringLiteral("ФИО рук. кадр. службы"), cxTextEdit4);
    // The trailing underscore is needed because union is a C++ keyword.
    auto* union_ = new QGroupBox(QStringLiteral("Мнение выборного профсоюзного органа"), this);
    auto* unionLayout = new QHBoxLayout(union_);
    unionLayout->addWidget(new QLabel(QStringLiteral("от"), union_));
    unionLayout->addWidget(cxDateEdit3);
    unionLayout->addWidget(new QLabel(QStringLiteral("№"), union_));
    unionLayout->addWidget(cxMaskEdit2, 1);
    QHBoxLayout* buttons = ui::buttonRow({cxButton1, cxButton2});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(union_);
    layout->addLayout(buttons);
    resize(620, 480);

    new ui::EnterNavigation(this, cxMaskEdit2, cxButton1);
    ui::onInsertKey(cxButtonEdit2, [this] { cxButtonEdit2PropertiesButtonClick(); });
    connect(cxButtonEdit2Button, &QToolButton::clicked, this, guard([this] { cxButtonEdit2PropertiesButtonClick(); }));
    connect(cxButton1, &QPushButton::clicked, this, guard([this] { cxButton1Click(); }));
    connect(cxButton2, &QPushButton::clicked, this, &QDialog::reject);
}

void TCreateOrEditGraf::FormShow() {
    cxMaskEdit1->setFocus();
    TForm1& main = *windows_.Form1;
    if (Tag == 11) {
        // A new schedule is proposed for the coming year: opened in 2030, the window offers 2031.
        cxSpinEdit1->setValue(QDate::currentDate().year() + 1);
        takeOrganisation(main.CurrentOrgID);
        cxRadioButton1->setChecked(true);
        return;
    }
    const auto header = loadScheduleHeader(main.db(), EditedScheduleID);
    if (!header) return;
    cxButtonEdit2->setText(header->orgName);
    OrgTag = header->rekvOrgId;
    cxTextEdit1->setText(header->rukDoljn);
    cxTextEdit2->setText(header->rukFio);
    cxTextEdit3->setText(header->kadrDoljn);
    cxTextEdit4->setText(header->kadrFio);
    cxMaskEdit1->setText(header->docNum);
    cxMaskEdit2->setText(header->profNum);
    cxDateEdit1->setDate(header->docDate);
    cxDateEdit2->setDate(header->utverjdDate);
    cxDateEdit3->setDate(header->profDate);
    // Despite its name, isYear == 1 marks a schedule for a month, and forYear then holds the
    // month's name. Otherwise forYear holds the year as text, so 0 with "2030" selects the year
    // button and puts 2030 in the spin box.
    if (header->isYear == 1) {
        cxRadioButton2->setChecked(true);
        cxComboBox1->setCurrentText(header->forYear);
    } else {
        cxRadioButton1->setChecked(true);
        cxSpinEdit1->setValue(header->forYear.toInt());
    }
}

// Replaces the id, the name and the four signatory fields together. If no requisites are found,
// the texts are blanked rather than left showing the previous organisation's people, while OrgTag
// still takes the new id.
void TCreateOrEditGraf::takeOrganisation(int orgId) {
    TForm1& main = *windows_.Form1;
    const auto requisites = loadOrgRequisites(main.db(), orgId, main.FullOrgNameMode);
    OrgTag = orgId;
    cxButtonEdit2->setText(requisites ? requisites->name : QString());
    cxTextEdit1->setText(requisites ? requisites->rukDoljn : QString());
    cxTextEdit2->setText(requisites ? requisites->rukFio : QString());
    cxTextEdit3->setText(requisites ? requisites->kadrDoljn : QString());
    cxTextEdit4->setText(requisites ? requisites->kadrFio : QString());
}

void TCreateOrEditGraf::cxButtonEdit2PropertiesButtonClick() {
    // Zero stands for no choice: if ChangeOrg leaves the variable alone, the test below keeps the
    // organisation and its fields as they were.
    std::int32_t chosen = 0;
    ChangeOrg(windows_.Form1->CurrentUserID, &chosen, 1);
    if (chosen <= 0) return;
    takeOrganisation(chosen);
}

void TCreateOrEditGraf::cxButton1Click() {
    TForm1& main = *windows_.Form1;
    ScheduleHeader header;
    header.id = Tag == 11 ? 0 : EditedScheduleID;
    // The owner is the main window's current organisation, while rekvOrgId names the one whose
    // requisites are printed in the fields. With organisation 5 current and 8 picked, the header
    // is saved with orgId 5 and rekvOrgId 8.
    header.orgId = main.CurrentOrgID;
    header.isYear = cxRadioButton2->isChecked() ? 1 : 0;
    header.forYear = header.isYear == 1 ? cxComboBox1->currentText() : cxSpinEdit1->text();
    header.docNum = cxMaskEdit1->text();
    header.docDate = cxDateEdit1->date();
    header.utverjdDate = cxDateEdit2->date();
    header.rekvOrgId = OrgTag;
    header.orgName = cxButtonEdit2->text();
    header.rukDoljn = cxTextEdit1->text();
    header.rukFio = cxTextEdit2->text();
    header.kadrDoljn = cxTextEdit3->text();
    header.kadrFio = cxTextEdit4->text();
    header.profNum = cxMaskEdit2->text();
    header.profDate = cxDateEdit3->date();

    // The year goes in separately as a number because header.forYear is already text and may hold
    // a month name.
    const HeaderCheck check = checkScheduleHeader(header, cxSpinEdit1->value());
    if (check != HeaderCheck::Ok) {
        windows_.QMes->showMessage(headerCheckMessage(check));
        // Focus goes to the field that failed the check; a result not named here falls through to
        // the schedule number.
        QWidget* focus = check == HeaderCheck::NoOrganisation ? static_cast<QWidget*>(cxButtonEdit2)
                         : check == HeaderCheck::NoDocDate    ? static_cast<QWidget*>(cxDateEdit1)
                         : check == HeaderCheck::NoYear       ? static_cast<QWidget*>(cxSpinEdit1)
                                                              : static_cast<QWidget*>(cxMaskEdit1);
        focus->setFocus();
        return;
    }
    try {
        // The insert returns the new id, which is kept in EditedScheduleID. If either call throws
        // a DbError, the window stays open with the user's input intact.
        if (Tag == 11) EditedScheduleID = insertScheduleHeader(main.db(), header);
        else updateScheduleHeader(main.db(), header);
    } catch (const db::DbError& e) {
        QMessageBox::critical(this, QStringLiteral("Ведомир"), QStringLiteral("DbError : ") + e.message());
        return;
    }
    accept();
}

// Since accept and reject both end here, the fields are already empty when showModal returns, so a
// caller cannot read the input back from the widgets. Tag and EditedScheduleID are left alone.
void TCreateOrEditGraf::done(int result) {
    // The casts give the braced list one element type, which the range-for needs to deduce it.
    for (QLineEdit* field : {cxMaskEdit1, cxMaskEdit2, cxButtonEdit2, cxTextEdit1, cxTextEdit2, cxTextEdit3,
                             cxTextEdit4, static_cast<QLineEdit*>(cxDateEdit1), static_cast<QLineEdit*>(cxDateEdit2),
                             static_cast<QLineEdit*>(cxDateEdit3)})
        field->clear();
    cxSpinEdit1->setValue(0);
    OrgTag = 0;
    ModuleWindow::done(result);
}

}  // namespace vdm::vacplan
