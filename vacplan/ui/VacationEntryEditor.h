#pragma once

#include "common/ui/ModuleWindow.h"
#include "vacplan/data/VacationEntry.h"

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

struct VacplanWindows;

// "Редактирование сведений об отпуске": the days and dates of one schedule row.
class VacationEntryEditor : public ui::ModuleWindow {
    Q_OBJECT
public:
    explicit VacationEntryEditor(VacplanWindows& windows);

    int EditedRowID = 0;    // set by the caller
    int EditedAgentID = 0;  // the row's employee, taken on show

    // The row shown: the workspace's current row, handed in before showing.
    // What it holds is what a save expects to find stored (another user's
    // change made meanwhile stops the save).
    void setRow(const db::Row& row);

    QLabel* nameLabel;
    QLabel* departmentLabel;
    QLabel* positionLabel;
    QSpinBox* daysSpin;               // "Количество дней отпуска"
    QSpinBox* mainDaysSpin;           // "Кол-во дней основного отпуска"
    QSpinBox* extraDaysSpin;          // "Кол-во дней доп. отпуска"
    ui::DateField* plannedDateField;  // "Запланированная дата"
    ui::DateField* actualDateField;   // "Фактическая дата"
    QToolButton* ordersButton;        // "..."
    QMenu* ordersMenu;
    ui::DateField* extraStartDateField;  // "Дата начала доп. отпуска"
    QLineEdit* postponementReasonEdit;   // "Основание перенесения отпуска"
    ui::DateField* postponedDateField;   // "Дата предполагаемого отпуска"
    QLineEdit* commentEdit;              // "Примечание"
    QPushButton* saveButton;             // "Сохранить"
    QPushButton* cancelButton;           // "Отмена"

protected:
    void FormShow() override;
    void done(int result) override;

private:
    void save();
    void showEntry(const VacationEntry& entry);
    void fillOrdersMenu();

    VacationEntry loaded_;

    VacplanWindows& windows_;
};

}  // namespace vdm::vacplan
