/*
 * Serves HTTP over a loopback socket with a preset reply. The newConnection signal leads to
 * accept(), which wires each socket to readFrom(); that collects bytes in pending_ until a request
 * is whole, adds it to requests and writes the reply built from what answer() last set. The reply
 * is picked when a request completes, so answer() has to be called before the client sends.
 */
#include "tests/orgs/LocalHttpServer.h"

#include <QTcpSocket>

namespace vdm::test {

LocalHttpServer::LocalHttpServer() {
    // Port 0 lets the system pick a free port, so several servers can run side by side.
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] { accept(); });
}

QString LocalHttpServer::url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path);
}

void LocalHttpServer::answer(std::optional<int> status, const QByteArray& body, const QByteArray& headers) {
    status_ = status;
    body_ = body;
    headers_ = headers;
}

void LocalHttpServer::accept() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QObject::destroyed, this, [this, socket] { pending_.remove(socket); });
        // Bytes that arrived before the connect above may raise no further readyRead.
        if (socket->bytesAvailable() > 0) readFrom(socket);
    }
}

void LocalHttpServer::readFrom(QTcpSocket* socket) {
    QByteArray& data = pending_[socket];
    data += socket->readAll();
    const qsizetype headerEnd = data.indexOf("\r\n\r\n");
    if (headerEnd < 0) return;
    Request request;
    const QList<QByteArray> lines = data.left(headerEnd).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.path = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    // A missing header gives an empty value, which converts to 0: the request then ends at the
    // blank line.
    const qsizetype length = request.headers.value("content-length").toLongLong();
    // The 4 is the blank line's CR LF CR LF. With headerEnd 100 and length 20 this waits for 124
    // bytes.
    if (data.size() < headerEnd + 4 + length) return;
    request.body = data.mid(headerEnd + 4, length);
    data.clear();
    requests.append(request);
    if (!status_) return;  // keeps the client waiting
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(*status_) +
                       " Status\r\n"
                       "Content-Type: application/json\r\n"
                       "Content-Length: " +
                       QByteArray::number(body_.size()) + "\r\n" +
                       (headers_.isEmpty() ? QByteArray() : headers_ + "\r\n") + "Connection: close\r\n\r\n" + body_;
    socket->write(reply);
    socket->disconnectFromHost();
}

}  // namespace vdm::test
