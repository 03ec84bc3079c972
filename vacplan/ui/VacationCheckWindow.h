#pragma once

#include "common/ui/ModuleWindow.h"

class QPlainTextEdit;
class QPushButton;

namespace vdm {
struct RunContext;
}

namespace vdm::vacplan {

// "Проверка на одновременный отпуск всех сотрудников отдела": the report of
// the positions whose staff would be on leave at the same time.
class VacationCheckWindow : public ui::ModuleWindow {
    Q_OBJECT
public:
    explicit VacationCheckWindow(RunContext& context);

    // Checks schedule `scheduleId` and shows the report until it is closed.
    void check(int scheduleId);

private:
    void prepareToShow() override;
    void copyReport();

    RunContext& context_;
    int scheduleId_ = 0;

    QPlainTextEdit* reportEdit_;  // the report
    QPushButton* copyButton_;     // "Скопировать текст"
    QPushButton* closeButton_;    // "Закрыть"
};

}  // namespace vdm::vacplan
