#pragma once

#include "common/frame/Question.h"
#include "common/ui/ModuleWindow.h"

#include <functional>

class QLabel;

namespace vdm::ui {

// The yes/no question window: up to three lines (the third in red) and "Да" /
// "Нет". The vacation-schedule module's variant wraps its lines and carries a
// (hidden) help button; the organizations module's variant has a white
// background and lines that do not wrap.
class QuestionWindow : public ModuleWindow {
    Q_OBJECT
public:
    enum class Variant { VacationSchedule, Organizations };
    explicit QuestionWindow(Variant variant, std::function<void(const QString&)> showHelpTopic = {});

    // Shows the question (the lines it leaves empty stay empty) and returns
    // true for "Да"; "Нет", Escape or any other close answers false.
    bool ask(const Question& question);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void answerYes();
    void answerNo();
    void showHelp();

    Variant variant_;
    std::function<void(const QString&)> showHelpTopic_;
    bool answer_ = false;
    QLabel* line1Label_;
    QLabel* line2Label_;
    QLabel* line3Label_;
    QPushButton* yesButton_;
    QPushButton* helpButton_ = nullptr;
    QPushButton* noButton_;
};

}  // namespace vdm::ui
