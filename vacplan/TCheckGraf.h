#pragma once

#include "ui/ModuleWindow.h"

class QPlainTextEdit;
class QPushButton;

namespace vdm::vacplan {

struct Windows;

// "Проверка на одновременный отпуск всех сотрудников отдела": the report of
// the positions whose staff would be on leave at the same time.
class TCheckGraf : public ui::ModuleWindow {
    Q_OBJECT
public:
    explicit TCheckGraf(Windows& windows);

    int CheckScheduleID = 0;  // set by the caller

    QPlainTextEdit* cxRichEdit1;  // the report
    QPushButton* cxButton2;       // "Скопировать текст"
    QPushButton* cxButton1;       // "Закрыть"

private:
    void FormShow() override;
    void cxButton2Click();

    Windows& windows_;
};

}  // namespace vdm::vacplan
