#pragma once

#include <QString>
#include <QStringList>

namespace vdm::importexcel {

// The instructions on the tab "Описание работы", line by line.
QStringList instructionLines();
QString instructionsText();

}  // namespace vdm::importexcel
