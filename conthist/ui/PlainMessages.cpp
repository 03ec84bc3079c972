/*
 * Shows modal message boxes titled with the application's display name; each call blocks until the
 * user answers.
 */
#include "conthist/ui/PlainMessages.h"

#include <QGuiApplication>
#include <QMessageBox>

namespace vdm::conthist {

void showPlainMessage(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("SystemMessage"));
    box.exec();
}

bool askOkCancel(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), text,
                    QMessageBox::Ok | QMessageBox::Cancel, parent);
    box.setObjectName(QStringLiteral("SystemQuestion"));
    // Escape or the close button counts as Cancel here, so dismissing the question gives false.
    return box.exec() == QMessageBox::Ok;
}

}  // namespace vdm::conthist
