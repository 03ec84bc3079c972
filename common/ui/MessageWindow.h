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

    // Shows `text` modally and returns when the window is closed.
    void showMessage(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* textLabel_;
    QPushButton* closeButton_;
};

}  // namespace vdm::ui
