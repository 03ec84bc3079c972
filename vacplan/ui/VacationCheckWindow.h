#pragma once

#include "common/ui/ModuleWindow.h"
#include "vacplan/data/AbsenceChart.h"

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace vdm {
struct RunContext;
}

namespace vdm::vacplan {

// "Проверка на одновременный отпуск всех сотрудников отдела": the report of
// the positions whose staff would be on leave at the same time and, with a
// department limit set, the days on which more of a department are away than
// the limit allows. The last limit is kept in options.ini (check_limit).
class VacationCheckWindow : public ui::ModuleWindow {
    Q_OBJECT
public:
    explicit VacationCheckWindow(RunContext& context);

    // Checks schedule `scheduleId` and shows the report until it is closed.
    void check(int scheduleId);

private:
    void prepareToShow() override;
    void runCheck();
    void checkAgain();  // "Проверить": remembers the limit, then checks
    void copyReport();
    DepartmentLimit limit() const;
    void showLimit(const DepartmentLimit& limit);
    void limitUnitChanged();

    RunContext& context_;
    int scheduleId_ = 0;

    QCheckBox* limitBox_;         // "Ограничение по подразделению"
    QSpinBox* limitValue_;        // at most this many people or percent
    QComboBox* limitUnit_;        // "чел." / "%"
    QPushButton* checkButton_;    // "Проверить"
    QPlainTextEdit* reportEdit_;  // the report
    QPushButton* copyButton_;     // "Скопировать текст"
    QPushButton* closeButton_;    // "Закрыть"
};

}  // namespace vdm::vacplan
