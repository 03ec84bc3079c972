#pragma once

#include <QString>
#include <QStringList>

namespace vdm::outside {

// What a stand-in for an outside module does with a call: one line with the
// function's name and every argument appended to outside-calls.log beside the
// host, and a small window saying what was asked.
void recordCall(const QString& function, const QStringList& arguments);

// A date-time argument (days since 30.12.1899) as the log shows it.
QString dateTimeArgument(double days);

}  // namespace vdm::outside
