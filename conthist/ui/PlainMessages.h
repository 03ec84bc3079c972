#pragma once

#include <QString>

class QWidget;

namespace vdm::conthist {

// The module's messages: the system's plain message box with an OK button
// and no icon (objectName "SystemMessage").
void showPlainMessage(QWidget* parent, const QString& text);

// A deletion question: OK and Cancel, no icon (objectName "SystemQuestion").
// True only for OK.
bool askOkCancel(QWidget* parent, const QString& text);

}  // namespace vdm::conthist
