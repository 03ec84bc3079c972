#pragma once

#include "ui/ModuleWindow.h"

namespace vdm::vacplan {

struct Windows;

// Reports departments whose staff would all be on leave at once.
class TCheckGraf : public ui::ModuleWindow {
    Q_OBJECT
public:
    explicit TCheckGraf(Windows& windows);

    QPushButton* cxButton2;  // "Скопировать текст"
    QPushButton* cxButton1;  // "Закрыть"

private:
    Windows& windows_;
};

}  // namespace vdm::vacplan
