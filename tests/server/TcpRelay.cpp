#include "tests/server/TcpRelay.h"

#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>

namespace vdm::test {
namespace {

// Bytes from one socket go to the other until either side closes.
void pipe(QTcpSocket* from, QTcpSocket* to) {
    QObject::connect(from, &QTcpSocket::readyRead, to, [from, to] { to->write(from->readAll()); });
    QObject::connect(from, &QTcpSocket::disconnected, to, [to] { to->disconnectFromHost(); });
}

}  // namespace

TcpRelay::TcpRelay(QString serverHost, quint16 serverPort)
    : serverHost_(std::move(serverHost)), serverPort_(serverPort) {
    start();
    // run() has set the port once the thread's event loop is about to start.
    while (!listening_) QThread::msleep(5);
}

TcpRelay::~TcpRelay() {
    quit();
    wait();
}

void TcpRelay::run() {
    QTcpServer listener;
    listener_ = &listener;
    if (listener.listen(QHostAddress::LocalHost, 0)) port_ = listener.serverPort();
    QObject::connect(&listener, &QTcpServer::newConnection, &listener, [this, &listener] {
        while (QTcpSocket* client = listener.nextPendingConnection()) {
            auto* server = new QTcpSocket(client);
            // Whatever the client sends before the server is reached waits in
            // the client socket's buffer.
            QObject::connect(server, &QTcpSocket::connected, client, [client, server] {
                pipe(client, server);
                pipe(server, client);
                if (client->bytesAvailable() > 0) server->write(client->readAll());
            });
            QObject::connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
            server->connectToHost(serverHost_, serverPort_);
        }
    });
    listening_ = true;
    exec();
    listener_ = nullptr;
}

void TcpRelay::cut() {
    QMetaObject::invokeMethod(
        listener_,
        [this] {
            listener_->close();
            for (QTcpSocket* client : listener_->findChildren<QTcpSocket*>(Qt::FindDirectChildrenOnly)) {
                for (QTcpSocket* server : client->findChildren<QTcpSocket*>()) server->abort();
                client->abort();
            }
        },
        Qt::BlockingQueuedConnection);
}

}  // namespace vdm::test

namespace vdm::test {

bool TcpRelay::restore() {
    bool listening = false;
    QMetaObject::invokeMethod(
        listener_, [this, &listening] { listening = listener_->listen(QHostAddress::LocalHost, port_); },
        Qt::BlockingQueuedConnection);
    return listening;
}

}  // namespace vdm::test
