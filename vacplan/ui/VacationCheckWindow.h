#pragma once

#include "common/ui/ModuleWindow.h"

class QPlainTextEdit;
class QPushButton;

namespace vdm::vacplan {

struct VacplanWindows;

// "Проверка на одновременный отпуск всех сотрудников отдела": the report of
// the positions whose staff would be on leave at the same time.
class VacationCheckWindow : public ui::ModuleWindow {
    Q_OBJECT
public:
    explicit VacationCheckWindow(VacplanWindows& windows);

    int CheckScheduleID = 0;  // set by the caller

    QPlainTextEdit* reportEdit;  // the report
    QPushButton* copyButton;     // "Скопировать текст"
    QPushButton* closeButton;    // "Закрыть"

private:
    void FormShow() override;
    void copyReport();

    VacplanWindows& windows_;
};

}  // namespace vdm::vacplan
