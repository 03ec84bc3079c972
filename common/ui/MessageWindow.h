#pragma once

#include "common/ui/ModuleWindow.h"

class QLabel;

namespace vdm::ui {

// The message window: one text and "Закрыть". Every window of a module shows
// its messages through the run's one instance.
class MessageWindow : public ModuleWindow {
    Q_OBJECT
public:
    MessageWindow();

    QString MessageText;  // set by the caller before each showing; kept afterwards

    // Sets MessageText and shows the window modally.
    void showMessage(const QString& text);

    QLabel* textLabel;
    QPushButton* closeButton;

protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace vdm::ui
