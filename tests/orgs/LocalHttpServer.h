#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QTcpServer>

#include <optional>

namespace vdm::test {

// A stand-in web service on 127.0.0.1 for the tests: answers every request
// with the canned answer (or never, to let the client time out) and keeps
// what it was sent. It lives on the test's thread, so it answers while the
// client waits in its own event loop.
class LocalHttpServer : public QObject {
public:
    struct Request {
        QByteArray method, path, body;
        QMap<QByteArray, QByteArray> headers;  // lower-case names
    };

    LocalHttpServer();
    quint16 port() const { return server_.serverPort(); }
    QString url(const QString& path) const;

    // The next answers: status, body and further header lines ("Location:
    // ..."); nullopt status = no answer at all.
    void answer(std::optional<int> status, const QByteArray& body = {}, const QByteArray& headers = {});

    QList<Request> requests;

private:
    void accept();
    void readFrom(QTcpSocket* socket);

    QTcpServer server_;
    std::optional<int> status_ = 200;
    QByteArray body_;
    QByteArray headers_;
    QMap<QTcpSocket*, QByteArray> pending_;
};

}  // namespace vdm::test
