/*
 * Asks a yes/no question in a dialog that is reused. ask() fills the three labels, blocks while
 * the window is open and returns answer_, which the two buttons set and done() corrects for other
 * ways of closing. The variant, fixed at construction, decides on wrapping, background, minimum
 * width and whether a help button exists.
 */
#include "common/ui/QuestionWindow.h"

#include "common/frame/ErrorReporter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vdm::ui {
namespace {

QLabel* questionLabel(QWidget* parent, const QString& name, const char* colour, bool wraps) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(wraps);
    label->setStyleSheet(QStringLiteral("font-weight: bold; color: %1;").arg(QLatin1String(colour)));
    return label;
}

}  // namespace

QuestionWindow::QuestionWindow(Variant variant, std::function<void(const QString&)> showHelpTopic)
    : ModuleWindow(QStringLiteral("QDialog"), QStringLiteral("QDialog")),
      variant_(variant),
      showHelpTopic_(std::move(showHelpTopic)) {
    // No title-bar buttons: the question is answered with its own buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    const bool wraps = variant_ == Variant::VacationSchedule;
    line1Label_ = questionLabel(this, QStringLiteral("cxLabel1"), "navy", wraps);
    line2Label_ = questionLabel(this, QStringLiteral("cxLabel2"), "navy", wraps);
    line3Label_ = questionLabel(this, QStringLiteral("cxLabel3"), "red", wraps);
    yesButton_ = makeButton(this, QStringLiteral("cxButton1"), QStringLiteral("Да"));
    noButton_ = makeButton(this, QStringLiteral("cxButton2"), QStringLiteral("Нет"));

    auto* layout = new QVBoxLayout(this);
    for (QLabel* label : {line1Label_, line2Label_, line3Label_}) {
        layout->addSpacing(8);
        layout->addWidget(label);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(yesButton_);
    if (variant_ == Variant::VacationSchedule) {
        helpButton_ = makeButton(this, QStringLiteral("bHelp"), QStringLiteral("Помощь"));
        // The tooltip doubles as the help topic: showHelp() passes this text on, so changing it
        // changes the topic asked for.
        helpButton_->setToolTip(QStringLiteral("СправкаУведомления"));
        helpButton_->hide();
        buttons->addWidget(helpButton_);
        connect(helpButton_, &QPushButton::clicked, this, guard([this] { showHelp(); }));
    } else {
        // The selector needs the object name "QDialog" given to the base class; it keeps the white
        // background to the window itself and off its child widgets.
        setStyleSheet(QStringLiteral("QDialog#QDialog { background: white; }"));
    }
    buttons->addWidget(noButton_);
    layout->addLayout(buttons);
    setMinimumWidth(wraps ? 420 : 360);

    connect(yesButton_, &QPushButton::clicked, this, guard([this] { answerYes(); }));
    connect(noButton_, &QPushButton::clicked, this, guard([this] { answerNo(); }));
}

bool QuestionWindow::ask(const Question& question) {
    setWindowTitle(question.title);
    line1Label_->setText(question.line1);
    line2Label_->setText(question.line2);
    line3Label_->setText(question.line3);
    showModal();
    return answer_;
}

void QuestionWindow::showEvent(QShowEvent* event) {
    // The lines differ from question to question, so the size is settled before the base class
    // centres the window.
    adjustSize();
    ModuleWindow::showEvent(event);
}

void QuestionWindow::answerYes() {
    // Stored before accept(), which closes the window and lets ask() go on to return it.
    answer_ = true;
    accept();
}

void QuestionWindow::answerNo() {
    answer_ = false;
    reject();
}

void QuestionWindow::showHelp() {
    // The callback is optional; without one the click does nothing.
    if (showHelpTopic_) showHelpTopic_(helpButton_->toolTip());
}

// accept() and reject() both end here. After a "Да" to one question answer_ is still true, so
// closing the next one with Escape must reset it, or ask() would return the old answer.
void QuestionWindow::done(int result) {
    // Escape or a close by the window manager answers "Нет".
    if (result != QDialog::Accepted) answer_ = false;
    ModuleWindow::done(result);
}

}  // namespace vdm::ui
