#include "common/ui/MessageWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vdm::ui {

MessageWindow::MessageWindow() : ModuleWindow(QStringLiteral("QMes"), QStringLiteral("Сообщение")) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    textLabel = new QLabel(this);
    textLabel->setObjectName(QStringLiteral("cxLabel1"));
    textLabel->setWordWrap(true);
    textLabel->setAlignment(Qt::AlignCenter);
    textLabel->setMinimumSize(360, 90);
    textLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    closeButton = makeButton(this, QStringLiteral("cxButton1"), QStringLiteral("Закрыть"));
    closeButton->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(textLabel, 1);
    layout->addWidget(closeButton, 0, Qt::AlignHCenter);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
}

void MessageWindow::showMessage(const QString& text) {
    MessageText = text;
    showModal();
}

void MessageWindow::showEvent(QShowEvent* event) {
    textLabel->setText(MessageText);
    adjustSize();
    ModuleWindow::showEvent(event);
}

}  // namespace vdm::ui
