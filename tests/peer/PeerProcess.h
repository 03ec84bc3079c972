#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace vdm::test {

// The other user: a vdm_peer process attached to the same database (through
// a server, or the file itself once this process has let go of it); see
// PeerMain.cpp for its commands and answers.
class PeerProcess {
public:
    PeerProcess(const QString& database, int lockTimeoutSeconds);
    // Asks the peer to quit and waits for it; a peer that does not end
    // cleanly (exit code 0) fails the test.
    ~PeerProcess();

    // Sends one command (fields joined by tabs) without waiting.
    void send(const QStringList& fields);
    // The next answer line; "timed out" when none came within the time.
    QString answer(int timeoutMs = 60000);
    QString ask(const QStringList& fields) {
        send(fields);
        return answer();
    }
    // Answers of the form "ok VALUE" give VALUE; anything else is returned
    // whole so that a failing check shows it.
    QString askValue(const QStringList& fields);

    // Ends the peer at once (SIGKILL), wherever it is: no rollback, no detach.
    void kill();

private:
    QProcess process_;
};

// Starts "Добавить всех сотрудников" in the peer, lets it stop in the middle
// of its change once at least `stopAt` rows are in, and kills it there.
// Returns how many rows the peer had added by then; -1 (and a failure) when
// it answered anything but progress first.
int killInAddAll(PeerProcess& peer, int scheduleId, int orgId, int stopAt);

}  // namespace vdm::test
