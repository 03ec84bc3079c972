/*
 * Asks a yes/no question in up to three lines of text and keeps the reply in Answer. The lines are
 * plain strings until showEvent() copies them into the labels, so they have to be set before the
 * window is shown. Both buttons store their reply and then close through done(), the common exit.
 * The ClearsLines variant adds word wrap, a help button and the emptying of its lines on closing.
 */
#include "ui/TQDialog.h"

#include "frame/ErrorReporter.h"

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

TQDialog::TQDialog(Variant variant, std::function<void(const QString&)> showHelpTopic)
    : ModuleWindow(QStringLiteral("QDialog"), QStringLiteral("QDialog")),
      variant_(variant), showHelpTopic_(std::move(showHelpTopic)) {
    // No title-bar buttons: the question is answered with its own buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    const bool wraps = variant_ == Variant::ClearsLines;
    cxLabel1 = questionLabel(this, QStringLiteral("cxLabel1"), "navy", wraps);
    cxLabel2 = questionLabel(this, QStringLiteral("cxLabel2"), "navy", wraps);
    cxLabel3 = questionLabel(this, QStringLiteral("cxLabel3"), "red", wraps);
    cxButton1 = makeButton(this, QStringLiteral("cxButton1"), QStringLiteral("Да"));
    cxButton2 = makeButton(this, QStringLiteral("cxButton2"), QStringLiteral("Нет"));

    auto* layout = new QVBoxLayout(this);
    for (QLabel* label : {cxLabel1, cxLabel2, cxLabel3}) {
        layout->addSpacing(8);
        layout->addWidget(label);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cxButton1);
    if (variant_ == Variant::ClearsLines) {
        bHelp = makeButton(this, QStringLiteral("bHelp"), QStringLiteral("Помощь"));
        // The tooltip doubles as the help topic: bHelpClick() passes this very text to
        // showHelpTopic_, so rewording it changes the topic asked for.
        bHelp->setToolTip(QStringLiteral("СправкаУведомления"));
        bHelp->hide();
        buttons->addWidget(bHelp);
        connect(bHelp, &QPushButton::clicked, this, guard([this] { bHelpClick(); }));
    } else {
        // The selector names the dialog's class and object name, so the rule does not match the
        // labels and buttons inside.
        setStyleSheet(QStringLiteral("QDialog#QDialog { background: white; }"));
    }
    buttons->addWidget(cxButton2);
    layout->addLayout(buttons);
    setMinimumWidth(wraps ? 420 : 360);

    connect(cxButton1, &QPushButton::clicked, this, guard([this] { cxButton1Click(); }));
    connect(cxButton2, &QPushButton::clicked, this, guard([this] { cxButton2Click(); }));
}

bool TQDialog::ask(const QString& title, const QString& question) {
    setWindowTitle(title);
    QuestionLine1 = question;
    QuestionLine2.clear();
    showModal();
    return Answer;
}

void TQDialog::showEvent(QShowEvent* event) {
    // Filled before adjustSize(), which takes the window's size from the labels' new text.
    cxLabel1->setText(QuestionLine1);
    cxLabel2->setText(QuestionLine2);
    cxLabel3->setText(QuestionLine3);
    adjustSize();
    ModuleWindow::showEvent(event);
}

void TQDialog::cxButton1Click() {
    // Set before accept(), which runs done(); an accepted result leaves Answer as it is there.
    Answer = true;
    accept();
}

void TQDialog::cxButton2Click() {
    Answer = false;
    reject();
}

void TQDialog::bHelpClick() {
    // Calling an empty std::function would throw, so without a callback the click does nothing.
    if (showHelpTopic_) showHelpTopic_(bHelp->toolTip());
}

void TQDialog::done(int result) {
    // Escape or a close by the window manager answers "Нет".
    if (result != QDialog::Accepted) Answer = false;
    if (variant_ == Variant::ClearsLines) {
        // Only the strings are emptied; the labels keep their text until the next showEvent().
        QuestionLine1.clear();
        QuestionLine2.clear();
        QuestionLine3.clear();
    }
    ModuleWindow::done(result);
}

}  // namespace vdm::ui
