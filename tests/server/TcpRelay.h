#pragma once

#include <QString>
#include <QThread>

#include <atomic>

class QTcpServer;

namespace vdm::test {

// A TCP relay on 127.0.0.1 in front of the Firebird server, on a thread of its
// own: a client that connects through port() reaches the server as long as
// the relay lets it. cut() drops every connection and stops listening, which
// the client sees just as it would see the server stop, without disturbing
// the server or anyone else using it.
class TcpRelay : public QThread {
public:
    TcpRelay(QString serverHost, quint16 serverPort);
    ~TcpRelay() override;

    // The port to connect to; 0 when the relay could not listen.
    quint16 port() const { return port_; }
    void cut();
    // Listens again on the same port: the "server" is back.
    bool restore();

protected:
    void run() override;

private:
    QString serverHost_;
    quint16 serverPort_;
    std::atomic<quint16> port_{0};
    std::atomic<bool> listening_{false};
    QTcpServer* listener_ = nullptr;  // lives on the relay's thread
};

}  // namespace vdm::test
