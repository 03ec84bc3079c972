/*
 * Shows one message with a single closing button; showMessage() stores the text, and showEvent()
 * moves it into the label as the window appears.
 */
#include "ui/TQMes.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vdm::ui {

TQMes::TQMes() : ModuleWindow(QStringLiteral("QMes"), QStringLiteral("Сообщение")) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    cxLabel1 = new QLabel(this);
    cxLabel1->setObjectName(QStringLiteral("cxLabel1"));
    cxLabel1->setWordWrap(true);
    cxLabel1->setAlignment(Qt::AlignCenter);
    cxLabel1->setMinimumSize(360, 90);
    // Lets the user select the message with the mouse and copy it.
    cxLabel1->setTextInteractionFlags(Qt::TextSelectableByMouse);
    cxButton1 = makeButton(this, QStringLiteral("cxButton1"), QStringLiteral("Закрыть"));
    cxButton1->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    // Stretch 1 against the button's 0 gives spare height to the text.
    layout->addWidget(cxLabel1, 1);
    layout->addWidget(cxButton1, 0, Qt::AlignHCenter);
    connect(cxButton1, &QPushButton::clicked, this, &QDialog::accept);
}

void TQMes::showMessage(const QString& text) {
    MessageText = text;
    showModal();
}

void TQMes::showEvent(QShowEvent* event) {
    // The text must be in place before adjustSize(), or the window would be sized for the previous
    // message.
    cxLabel1->setText(MessageText);
    adjustSize();
    ModuleWindow::showEvent(event);
}

}  // namespace vdm::ui
