#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace vdm::test {

// The other user: a vdm_server_peer process attached to the same database
// through the server (see ServerPeer.cpp for its commands and answers).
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

private:
    QProcess process_;
};

}  // namespace vdm::test
