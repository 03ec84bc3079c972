/*
 * Turns a call to an outside module into one line of text, appends it to a log and, when a widget
 * application is running, shows it in a modal box. The log is tried before the box opens, because
 * the box holds the caller until it is closed.
 */
#include "host/outside/OutsideCall.h"

#include "common/frame/HostFolder.h"
#include "common/text/DateFormat.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTextStream>

namespace vdm::outside {

// One decimal means steps of 2.4 hours: 45000.5 gives "45000.5 (", the formatted date and ")".
QString dateTimeArgument(double days) {
    return QString::number(days, 'f', 1) + QStringLiteral(" (") + formatDate(fromDelphiDateTime(days)) +
           QLatin1Char(')');
}

namespace {

QString callLine(const QString& function, const QStringList& arguments) {
    return function + QLatin1Char('(') + arguments.join(QStringLiteral(", ")) + QLatin1Char(')');
}

}  // namespace

void logCall(const QString& function, const QStringList& arguments) {
    QFile log(hostFile(QStringLiteral("outside-calls.log")));
    if (log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        QTextStream(&log) << callLine(function, arguments) << '\n';
        log.close();
    }
}

void recordCall(const QString& function, const QStringList& arguments) {
    logCall(function, arguments);
    const QString line = callLine(function, arguments);
    // Widgets need a QApplication; in a console host the call ends with the log.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    QMessageBox box(QMessageBox::Information, QStringLiteral("Внешний модуль"), QStringLiteral("Запрошено: ") + line,
                    QMessageBox::Ok, QApplication::activeWindow());
    box.setObjectName(QStringLiteral("OutsideCall"));
    box.exec();
}

}  // namespace vdm::outside
