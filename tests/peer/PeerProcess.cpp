/*
 * Drives a child vdm_peer over its pipes: commands go out as tab-separated UTF-8 lines, and
 * answers are read back one line at a time. Nothing pairs an answer with its command, so a line
 * left unread is taken for the answer to the next one. killInAddAll uses the same calls to end the
 * peer inside an open change.
 */
#include "tests/peer/PeerProcess.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

namespace vdm::test {

PeerProcess::PeerProcess(const QString& database, int lockTimeoutSeconds) {
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The peer's first line, "ready" or an error, is not read here: the first answer() returns it.
    process_.start(QStringLiteral(VDM_PEER), {database, QString::number(lockTimeoutSeconds)});
}

PeerProcess::~PeerProcess() {
    // A peer that has already ended, for instance through kill(), is not checked, so a deliberate
    // kill does not fail the test.
    if (process_.state() == QProcess::NotRunning) return;
    send({QStringLiteral("quit")});
    process_.closeWriteChannel();
    if (!process_.waitForFinished(30000)) {
        process_.kill();
        process_.waitForFinished();
        ADD_FAILURE() << "the peer process did not quit";
        return;
    }
    // A crash or a sanitizer's report in the peer fails the test too.
    EXPECT_TRUE(process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0)
        << "the peer process ended with code " << process_.exitCode();
}

void PeerProcess::kill() {
    process_.kill();
    process_.waitForFinished();
}

void PeerProcess::send(const QStringList& fields) {
    process_.write((fields.join(QLatin1Char('\t')) + QLatin1Char('\n')).toUtf8());
    process_.waitForBytesWritten();
}

QString PeerProcess::answer(int timeoutMs) {
    QElapsedTimer waited;
    waited.start();
    while (!process_.canReadLine()) {
        // The limit covers the whole wait: after 20000 ms of 60000, the next wait gets 40000.
        const int left = timeoutMs - static_cast<int>(waited.elapsed());
        if (left <= 0 || !process_.waitForReadyRead(left)) {
            // The wait also fails when the peer ends, and its last line may have arrived by then.
            if (process_.canReadLine()) break;
            return process_.state() == QProcess::NotRunning ? QStringLiteral("peer ended")
                                                            : QStringLiteral("timed out");
        }
    }
    QString line = QString::fromUtf8(process_.readLine());
    while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r'))) line.chop(1);
    return line;
}

QString PeerProcess::askValue(const QStringList& fields) {
    const QString line = ask(fields);
    return line.startsWith(QStringLiteral("ok ")) ? line.mid(3) : line;
}

int killInAddAll(PeerProcess& peer, int scheduleId, int orgId, int stopAt) {
    peer.send({QStringLiteral("addall"), QString::number(scheduleId), QString::number(orgId), QString::number(stopAt)});
    for (;;) {
        const QString line = peer.answer();
        const QStringList words = line.split(QLatin1Char(' '));
        if (words.value(0) != QStringLiteral("progress")) {
            ADD_FAILURE() << "the peer answered " << line.toStdString() << " instead of its progress";
            peer.kill();
            return -1;
        }
        const int done = words.value(1).toInt();
        // The peer makes the same comparison and then blocks, so the kill finds its change open.
        // With stopAt 50 and progress 20, 40, 60, the result is 60.
        if (done >= stopAt) {
            peer.kill();
            return done;
        }
    }
}

}  // namespace vdm::test
