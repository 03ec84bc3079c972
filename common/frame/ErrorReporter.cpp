/*
 * Logs errors and notices and passes them to replaceable presenters, by default modal boxes. Each
 * report is logged first and then shown, and an exception from the presenter is swallowed. The two
 * current presenters are static state shared by the report functions and the setters.
 */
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

void showInBox(QMessageBox::Icon icon, const QString& objectName, const QString& text) {
    // Widgets need a QApplication; in a console program the log line is the only trace.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    QMessageBox box(icon, QStringLiteral("Ведомир"), text, QMessageBox::Ok, QApplication::activeWindow());
    box.setObjectName(objectName);
    box.exec();
}

void showInMessageBox(const QString& text) { showInBox(QMessageBox::Critical, QStringLiteral("ErrorReport"), text); }

void showInNoticeBox(const QString& text) { showInBox(QMessageBox::Information, QStringLiteral("Notice"), text); }

// Returned by reference so that setErrorPresenter can replace it. As a local static it is ready at
// the first use, even during static initialization.
ErrorPresenter& presenter() {
    static ErrorPresenter current = showInMessageBox;
    return current;
}

ErrorPresenter& noticePresenter() {
    static ErrorPresenter current = showInNoticeBox;
    return current;
}

void appendToLog(const QString& text) {
    QFile log(hostFile(QStringLiteral("vdm-errors.log")));
    // A log that can't be opened is skipped silently, so the message can still be shown.
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) return;
    QTextStream out(&log);
    out << QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) << ' ' << text << '\n';
}

}  // namespace

QString currentExceptionText() {
    try {
        // Rethrows the current exception to find its type. With none being handled, this would end
        // the program through std::terminate.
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
    // Logged before showing, because a modal box holds this call until the user closes it.
    appendToLog(text);
    try {
        presenter()(text);
    } catch (...) {
        // Showing the error must never end the run.
    }
}

void reportNotice(const QString& text) {
    appendToLog(text);
    try {
        noticePresenter()(text);
    } catch (...) {
        // Showing a notice must never end the run.
    }
}

ErrorPresenter setNoticePresenter(ErrorPresenter next) {
    ErrorPresenter previous = std::move(noticePresenter());
    // An empty function restores the default; stored as it is, it would throw when called and the
    // notice would go unseen.
    noticePresenter() = next ? std::move(next) : ErrorPresenter(showInNoticeBox);
    return previous;
}

ErrorPresenter setErrorPresenter(ErrorPresenter next) {
    ErrorPresenter previous = std::move(presenter());
    presenter() = next ? std::move(next) : ErrorPresenter(showInMessageBox);
    return previous;
}

}  // namespace vdm
