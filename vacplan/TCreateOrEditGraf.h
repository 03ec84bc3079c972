#pragma once

#include "ui/ModuleWindow.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

namespace vdm::ui {
class DateField;
}

namespace vdm::vacplan {

struct Windows;

// The header editor of a schedule. Tag 11 creates a new schedule, any other
// value edits the schedule EditedScheduleID.
class TCreateOrEditGraf : public ui::ModuleWindow {
    Q_OBJECT
public:
    explicit TCreateOrEditGraf(Windows& windows);

    int EditedScheduleID = 0;
    int OrgTag = 0;  // the organisation whose requisites the header carries (0 = none)

    QLineEdit* cxMaskEdit1;        // "Номер графика"
    ui::DateField* cxDateEdit1;    // "Дата составления"
    QRadioButton* cxRadioButton1;  // "На год"
    QRadioButton* cxRadioButton2;  // "На месяц"
    QSpinBox* cxSpinEdit1;         // the year
    QComboBox* cxComboBox1;        // the month
    ui::DateField* cxDateEdit2;    // "Дата утверждения"
    QLineEdit* cxButtonEdit2;      // "Организация"
    QToolButton* cxButtonEdit2Button;
    QLineEdit* cxTextEdit1;        // "Должность руководителя орг."
    QLineEdit* cxTextEdit2;        // "ФИО руководителя орг."
    QLineEdit* cxTextEdit3;        // "Должность рук. кадр. службы"
    QLineEdit* cxTextEdit4;        // "ФИО рук. кадр. службы"
    ui::DateField* cxDateEdit3;    // "от"
    QLineEdit* cxMaskEdit2;        // "№"
    QPushButton* cxButton1;        // "Сохранить"
    QPushButton* cxButton2;        // "Отмена"

protected:
    void done(int result) override;

private:
    void FormShow() override;
    void cxButtonEdit2PropertiesButtonClick();
    void cxButton1Click();
    void takeOrganisation(int orgId);

    Windows& windows_;
};

}  // namespace vdm::vacplan
