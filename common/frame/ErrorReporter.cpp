#include "common/frame/ErrorReporter.h"

#include "common/db/DbError.h"
#include "common/frame/HostFolder.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QMessageBox>
#include <QTextStream>

namespace vdm {
namespace {

void showInMessageBox(const QString& text) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Ведомир"), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setObjectName(QStringLiteral("ErrorReport"));
    box.exec();
}

ErrorPresenter& presenter() {
    static ErrorPresenter current = showInMessageBox;
    return current;
}

void appendToLog(const QString& text) {
    QFile log(hostFile(QStringLiteral("vdm-errors.log")));
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) return;
    QTextStream out(&log);
    out << QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) << ' ' << text << '\n';
}

}  // namespace

QString currentExceptionText() {
    try {
        throw;
    } catch (const db::DbError& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Неизвестная ошибка");
    }
}

void logError(const QString& text) { appendToLog(text); }

void reportError(const QString& text) {
    appendToLog(text);
    try {
        presenter()(text);
    } catch (...) {
        // Showing the error must never end the run.
    }
}

ErrorPresenter setErrorPresenter(ErrorPresenter next) {
    ErrorPresenter previous = std::move(presenter());
    presenter() = next ? std::move(next) : ErrorPresenter(showInMessageBox);
    return previous;
}

}  // namespace vdm
