/*
 * Shows one centred, selectable text in a modal dialog that is reused: showMessage() replaces the
 * text and blocks until the button, Escape or the close box ends it.
 */
#include "common/ui/MessageWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vdm::ui {

MessageWindow::MessageWindow() : ModuleWindow(QStringLiteral("QMes"), QStringLiteral("Сообщение")) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    textLabel_ = new QLabel(this);
    textLabel_->setObjectName(QStringLiteral("cxLabel1"));
    textLabel_->setWordWrap(true);
    textLabel_->setAlignment(Qt::AlignCenter);
    textLabel_->setMinimumSize(360, 90);
    textLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    closeButton_ = makeButton(this, QStringLiteral("cxButton1"), QStringLiteral("Закрыть"));
    closeButton_->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(textLabel_, 1);
    layout->addWidget(closeButton_, 0, Qt::AlignHCenter);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::accept);
}

void MessageWindow::showMessage(const QString& text) {
    textLabel_->setText(text);
    showModal();
}

void MessageWindow::showEvent(QShowEvent* event) {
    // The size has to fit the new text before the base class runs, because it centres the window
    // from the size it finds. In the other order a long message would sit off centre.
    adjustSize();
    ModuleWindow::showEvent(event);
}

}  // namespace vdm::ui
