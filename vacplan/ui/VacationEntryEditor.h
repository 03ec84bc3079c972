#pragma once

#include "common/ui/ModuleWindow.h"
#include "vacplan/data/VacationEntry.h"

#include <optional>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace vdm {
struct RunContext;
}
namespace vdm::db {
class Row;
}
namespace vdm::ui {
class DateField;
}

namespace vdm::vacplan {

// "Редактирование сведений об отпуске": the days and dates of one schedule row.
class VacationEntryEditor : public ui::ModuleWindow {
    Q_OBJECT
public:
    explicit VacationEntryEditor(RunContext& context);

    // Edits the schedule row `row` as the rows workspace shows it (all
    // columns of OTP_GRAF_STR). What it holds is what a save expects to find
    // stored: another user's change made meanwhile stops the save. The row's
    // ID when it was saved.
    std::optional<int> edit(const db::Row& row);

protected:
    void prepareToShow() override;
    void done(int result) override;

private:
    void showRow(const db::Row& row);
    void save();
    void showEntry(const VacationEntry& entry);
    void fillOrdersMenu();

    RunContext& context_;
    int rowId_ = 0;
    int employeeId_ = 0;  // the row's employee, whose orders "..." lists
    VacationEntry loaded_;

    QLabel* nameLabel_;
    QLabel* departmentLabel_;
    QLabel* positionLabel_;
    QSpinBox* daysSpin_;               // "Количество дней отпуска"
    QSpinBox* mainDaysSpin_;           // "Кол-во дней основного отпуска"
    QSpinBox* extraDaysSpin_;          // "Кол-во дней доп. отпуска"
    ui::DateField* plannedDateField_;  // "Запланированная дата"
    ui::DateField* actualDateField_;   // "Фактическая дата"
    QToolButton* ordersButton_;        // "..."
    QMenu* ordersMenu_;
    ui::DateField* extraStartDateField_;  // "Дата начала доп. отпуска"
    QLineEdit* postponementReasonEdit_;   // "Основание перенесения отпуска"
    ui::DateField* postponedDateField_;   // "Дата предполагаемого отпуска"
    QLineEdit* commentEdit_;              // "Примечание"
    QPushButton* saveButton_;             // "Сохранить"
    QPushButton* cancelButton_;           // "Отмена"
};

}  // namespace vdm::vacplan
