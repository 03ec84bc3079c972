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
    const bool wraps = variant_ == Variant::ClearsLines;
    line1Label = questionLabel(this, QStringLiteral("cxLabel1"), "navy", wraps);
    line2Label = questionLabel(this, QStringLiteral("cxLabel2"), "navy", wraps);
    line3Label = questionLabel(this, QStringLiteral("cxLabel3"), "red", wraps);
    yesButton = makeButton(this, QStringLiteral("cxButton1"), QStringLiteral("Да"));
    noButton = makeButton(this, QStringLiteral("cxButton2"), QStringLiteral("Нет"));

    auto* layout = new QVBoxLayout(this);
    for (QLabel* label : {line1Label, line2Label, line3Label}) {
        layout->addSpacing(8);
        layout->addWidget(label);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(yesButton);
    if (variant_ == Variant::ClearsLines) {
        helpButton = makeButton(this, QStringLiteral("bHelp"), QStringLiteral("Помощь"));
        helpButton->setToolTip(QStringLiteral("СправкаУведомления"));
        helpButton->hide();
        buttons->addWidget(helpButton);
        connect(helpButton, &QPushButton::clicked, this, guard([this] { showHelp(); }));
    } else {
        setStyleSheet(QStringLiteral("QDialog#QDialog { background: white; }"));
    }
    buttons->addWidget(noButton);
    layout->addLayout(buttons);
    setMinimumWidth(wraps ? 420 : 360);

    connect(yesButton, &QPushButton::clicked, this, guard([this] { answerYes(); }));
    connect(noButton, &QPushButton::clicked, this, guard([this] { answerNo(); }));
}

bool QuestionWindow::ask(const QString& title, const QString& question) {
    setWindowTitle(title);
    QuestionLine1 = question;
    QuestionLine2.clear();
    QuestionLine3.clear();
    showModal();
    return Answer;
}

void QuestionWindow::showEvent(QShowEvent* event) {
    line1Label->setText(QuestionLine1);
    line2Label->setText(QuestionLine2);
    line3Label->setText(QuestionLine3);
    adjustSize();
    ModuleWindow::showEvent(event);
}

void QuestionWindow::answerYes() {
    Answer = true;
    accept();
}

void QuestionWindow::answerNo() {
    Answer = false;
    reject();
}

void QuestionWindow::showHelp() {
    if (showHelpTopic_) showHelpTopic_(helpButton->toolTip());
}

void QuestionWindow::done(int result) {
    // Escape or a close by the window manager answers "Нет".
    if (result != QDialog::Accepted) Answer = false;
    if (variant_ == Variant::ClearsLines) {
        QuestionLine1.clear();
        QuestionLine2.clear();
        QuestionLine3.clear();
    }
    ModuleWindow::done(result);
}

}  // namespace vdm::ui
