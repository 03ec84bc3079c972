#pragma once

#include <QString>
#include <QStringList>

namespace vdm::outside {

// Appends one line with the function's name and every argument to
// outside-calls.log beside the host: what the print and documents modules,
// and the staffcard stand-in, were asked for.
void logCall(const QString& function, const QStringList& arguments);

// What a stand-in for an outside module does with a call: logCall, and a
// small window saying what was asked.
void recordCall(const QString& function, const QStringList& arguments);

// A date-time argument (days since 30.12.1899) as the log shows it.
QString dateTimeArgument(double days);

}  // namespace vdm::outside
