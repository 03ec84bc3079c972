#pragma once

#include "ui/ModuleWindow.h"

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace vdm::db {
class Row;
}
namespace vdm::ui {
class DateField;
}

namespace vdm::vacplan {

struct Windows;

// "Редактирование сведений об отпуске": the days and dates of one schedule row.
class TEditOtp : public ui::ModuleWindow {
    Q_OBJECT
public:
    explicit TEditOtp(Windows& windows);

    int EditedRowID = 0;    // set by the caller
    int EditedAgentID = 0;  // the row's employee, taken on show

    // The row shown: the workspace's current row, handed in before showing.
    void setRow(const db::Row& row);

    QLabel* LabelFio;
    QLabel* LabelOtdel;
    QLabel* LabelDoljn;
    QSpinBox* cxSpinEdit1;      // "Количество дней отпуска"
    QSpinBox* cxSpinEdit2;      // "Кол-во дней основного отпуска"
    QSpinBox* cxSpinEdit3;      // "Кол-во дней доп. отпуска"
    ui::DateField* cxDateEdit1; // "Запланированная дата"
    ui::DateField* cxDateEdit2; // "Фактическая дата"
    QToolButton* cxButton3;     // "..."
    QMenu* OrdersMenu;
    ui::DateField* cxDateEdit4; // "Дата начала доп. отпуска"
    QLineEdit* cxTextEdit1;     // "Основание перенесения отпуска"
    ui::DateField* cxDateEdit3; // "Дата предполагаемого отпуска"
    QLineEdit* cxTextEdit2;     // "Примечание"
    QPushButton* cxButton1;     // "Сохранить"
    QPushButton* cxButton2;     // "Отмена"

protected:
    void FormShow() override;
    void done(int result) override;

private:
    void cxButton1Click();
    void cxButton3DropDown();

    Windows& windows_;
};

}  // namespace vdm::vacplan
