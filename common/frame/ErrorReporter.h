#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <utility>

namespace vdm {

// Stands in for a crash reporter: an error that no handler catches is shown
// to the user with its own text and appended to vdm-errors.log beside the
// host. The run goes on.
void reportError(const QString& text);

// Appends an error that a handler has caught and shown in its own way to
// vdm-errors.log beside the host, as reportError does.
void logError(const QString& text);

// Tells the user that something is well again after a reported failure (the
// connection to the database is back): shown as information, and logged.
void reportNotice(const QString& text);

// The text of the exception being handled (call inside a catch block).
QString currentExceptionText();

// Where reported errors are shown; the default is a modal message box.
// Returns the previous presenter (tests collect messages this way).
using ErrorPresenter = std::function<void(const QString&)>;
ErrorPresenter setErrorPresenter(ErrorPresenter presenter);
// The same for notices; the default is a modal information box.
ErrorPresenter setNoticePresenter(ErrorPresenter presenter);

// Runs f; whatever it throws is reported. Every event handler runs this way,
// since exceptions must not cross Qt's event loop.
template <class F>
void guarded(F&& f) noexcept {
    try {
        std::forward<F>(f)();
    } catch (...) {
        reportError(currentExceptionText());
    }
}

// A slot that runs f under guarded(): connect(button, &QPushButton::clicked, this, guard([this] { ... })).
template <class F>
auto guard(F f) {
    return [f = std::move(f)]() mutable { guarded(f); };
}

}  // namespace vdm
