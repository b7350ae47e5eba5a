#pragma once

#include <QList>
#include <QPointer>
#include <QTcpServer>

class QAbstractHttpServer;
class ConnectionWatch;

// The HTTP server's listening socket. It watches every connection's bytes before the server
// reads them (see RequestGuard) and answers a request that grows too large itself, with 413 or
// 431, and closes the connection: the server never holds more of a request than the limits.
class GuardedTcpServer : public QTcpServer {
    Q_OBJECT
public:
    explicit GuardedTcpServer(QObject* parent = nullptr);
    ~GuardedTcpServer() override;

    // Hands every connection to `http`, which takes this server as its child. Call after listen().
    void serve(QAbstractHttpServer& http);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void followServer();

    QList<QPointer<ConnectionWatch>> m_handedOver; // connections the HTTP server is about to take
};
