#include "host/outside/OutsideCall.h"

#include "common/frame/HostFolder.h"
#include "common/text/DateFormat.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTextStream>

namespace vdm::outside {

QString dateTimeArgument(double days) {
    return QString::number(days, 'f', 1) + QStringLiteral(" (") + formatDate(fromDelphiDateTime(days)) +
           QLatin1Char(')');
}

void recordCall(const QString& function, const QStringList& arguments) {
    const QString line = function + QLatin1Char('(') + arguments.join(QStringLiteral(", ")) + QLatin1Char(')');
    QFile log(hostFile(QStringLiteral("outside-calls.log")));
    if (log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        QTextStream(&log) << line << '\n';
        log.close();
    }
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    QMessageBox box(QMessageBox::Information, QStringLiteral("Внешний модуль"), QStringLiteral("Запрошено: ") + line,
                    QMessageBox::Ok, QApplication::activeWindow());
    box.setObjectName(QStringLiteral("OutsideCall"));
    box.exec();
}

}  // namespace vdm::outside
