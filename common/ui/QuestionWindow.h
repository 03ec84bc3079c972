#pragma once

#include "common/ui/ModuleWindow.h"

#include <functional>

class QLabel;

namespace vdm::ui {

// The yes/no question window. The vacation-schedule module's variant clears
// its three lines when it closes and carries a (hidden) help button; the
// organizations module's variant keeps its lines, so its callers set all three.
class QuestionWindow : public ModuleWindow {
    Q_OBJECT
public:
    enum class Variant { ClearsLines, KeepsLines };
    explicit QuestionWindow(Variant variant, std::function<void(const QString&)> showHelpTopic = {});

    QString QuestionLine1;
    QString QuestionLine2;
    QString QuestionLine3;
    bool Answer = false;  // "Да" true, "Нет" or any other close false

    // Sets the title and the first line, clears the other two (a window that
    // keeps its lines would otherwise show an earlier question's third line),
    // shows the window and returns Answer: the way every question is asked.
    bool ask(const QString& title, const QString& question);

    QLabel* line1Label;
    QLabel* line2Label;
    QLabel* line3Label;
    QPushButton* yesButton;
    QPushButton* helpButton = nullptr;
    QPushButton* noButton;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void answerYes();
    void answerNo();
    void showHelp();

    Variant variant_;
    std::function<void(const QString&)> showHelpTopic_;
};

}  // namespace vdm::ui
