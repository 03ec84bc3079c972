/*
 * Turns a termination signal into an orderly end of the Qt event loops by way of a pipe: the
 * handler notes the signal and writes one byte, and a socket notifier wakes in the event loop,
 * drains the pipe and calls exit. SignalHandlersKeeper works on the same list of signals, but only
 * saves their handlers and puts them back when its scope ends.
 */
#include "common/frame/TerminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace vdm {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];

volatile sig_atomic_t receivedSignal = 0;
int signalPipe[2] = {-1, -1};

// Runs in signal context: only async-signal-safe calls.
extern "C" void noteTerminationSignal(int signal) {
    // write() may change errno, which the interrupted code may be about to read.
    const int savedErrno = errno;
    // The first signal wins: SIGTERM (15) followed by SIGINT (2) still gives exit code 143.
    if (receivedSignal == 0) receivedSignal = signal;
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
    errno = savedErrno;
}

void quitEveryEventLoop() {
    char bytes[16];
    while (read(signalPipe[0], bytes, sizeof bytes) > 0) {}
    // exit() ends every event loop of the thread, the nested ones of modal
    // windows included, and makes later ones return at once.
    QCoreApplication::exit(terminationExitCode());
}

}  // namespace

void quitOnTerminationSignals() {
    if (signalPipe[0] >= 0 || !QCoreApplication::instance()) return;
    // The pipe must exist before the handlers do, as the handler writes to it unchecked. Being
    // non-blocking, it cannot hang the handler when full, nor the draining loop when empty.
    if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] { quitEveryEventLoop(); });

    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = noteTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals) sigaction(signal, &action, nullptr);
}

int terminationSignal() { return receivedSignal; }

int terminationExitCode() { return receivedSignal ? 128 + receivedSignal : 0; }

SignalHandlersKeeper::SignalHandlersKeeper() {
    static_assert(sizeof saved_ / sizeof saved_[0] == kSignalCount);
    for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], nullptr, &saved_[i]);
}

SignalHandlersKeeper::~SignalHandlersKeeper() {
    for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &saved_[i], nullptr);
}

}  // namespace vdm
