#pragma once

#include <signal.h>

namespace vdm {

// SIGTERM, SIGINT and SIGHUP (a log-out, `timeout`, Ctrl+C, a closed
// terminal) end the program cleanly: the signal quits every event loop that
// runs, so every modal window's exec() returns, and any window shown later
// returns at once; the module runs then release their windows and their
// connections (which rolls back what was not committed) and the host returns
// terminationExitCode(). The handler only writes to a pipe; the work is done
// by the event loop. Call once, after the QApplication exists.
void quitOnTerminationSignals();

// The signal that asked the program to end; 0 when none did.
int terminationSignal();
// 128 + that signal, as a shell reports a program ended by a signal; 0 when
// no signal came.
int terminationExitCode();

// The Firebird client installs handlers of its own for SIGINT and SIGTERM at
// the first attachment of the process: they shut every attachment down and
// leave the program running on dead connections. An object of this class,
// alive around an attachment, puts back whatever handled SIGTERM, SIGINT and
// SIGHUP before it (ours in the host, the default elsewhere).
class SignalHandlersKeeper {
public:
    SignalHandlersKeeper();
    ~SignalHandlersKeeper();
    SignalHandlersKeeper(const SignalHandlersKeeper&) = delete;
    SignalHandlersKeeper& operator=(const SignalHandlersKeeper&) = delete;

private:
    struct sigaction saved_[3];
};

}  // namespace vdm
