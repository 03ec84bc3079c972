#pragma once

#include <QByteArray>
#include <QString>

namespace vdm::importexcel {

// Text in the ANSI code page of the product (Windows-1251), one byte per
// character; a character it cannot hold becomes "?".
QByteArray toAnsi(const QString& text);

}  // namespace vdm::importexcel
