#include "GuardedServer.h"

#include "Limits.h"
#include "RequestGuard.h"
#include "Wire.h"

#include <QAbstractHttpServer>
#include <QMetaMethod>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <algorithm>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <unistd.h>
#endif

// One connection's watch. Its first reader of readyRead runs before the HTTP server's and sees
// the bytes that arrived since; its second runs after the server's and notes what the server
// left unread, and whether it took a whole request (Qt's server reads each request inside a
// transaction of the socket, which it commits when the request is complete).
class ConnectionWatch : public QObject {
public:
    explicit ConnectionWatch(QTcpSocket* socket) : QObject(socket), m_socket(socket) {
        connect(socket, &QIODevice::readyRead, this, [this] { beforeServer(); });
    }

    // Once the HTTP server has connected its own reader.
    void followServer() {
        connect(m_socket, &QIODevice::readyRead, this, [this] { afterServer(); });
    }

private:
    void beforeServer() {
        const qint64 available = m_socket->bytesAvailable();
        if (m_refused || available <= m_unread)
            return;
        const QByteArray bytes = m_socket->peek(available);
        const auto verdict =
            m_guard.feed(QByteArrayView(bytes).sliced(std::min<qsizetype>(m_unread, bytes.size())));
        m_unread = available;
        if (verdict != RequestGuard::Verdict::Pass)
            refuse(verdict);
    }

    void afterServer() {
        if (m_refused)
            return;
        const qint64 available = m_socket->bytesAvailable();
        m_unread = available;
        if (m_socket->isTransactionStarted())
            return; // the request is still coming
        // The server has taken a whole request; what it left begins the next.
        const auto verdict = m_guard.nextRequest(m_socket->peek(available));
        if (verdict != RequestGuard::Verdict::Pass)
            refuse(verdict);
    }

    void refuse(RequestGuard::Verdict verdict) {
        m_refused = true;
        // Not another byte of this connection for the server: its reader goes, and what it
        // held of the request is dropped.
        QObject::disconnect(m_socket, QMetaMethod::fromSignal(&QIODevice::readyRead), nullptr, QMetaMethod());
        if (m_socket->isTransactionStarted())
            m_socket->rollbackTransaction();
        m_socket->skip(m_socket->bytesAvailable());

        const bool head = verdict == RequestGuard::Verdict::HeadTooLarge;
        const int status = head ? 431 : 413;
        const QString method = QString::fromLatin1(m_guard.method());
        const QString path = QUrl::fromEncoded(m_guard.path()).path();
        wire::logRequest(method.isEmpty() ? QStringLiteral("-") : method,
                         path.isEmpty() ? QStringLiteral("-") : path, status, wire::kBadRequest);
        if (m_socket->state() != QAbstractSocket::ConnectedState)
            return;
        const QByteArray body = wire::envelope(
            wire::kBadRequest,
            head
                ? QStringLiteral("the request's headers are larger than %1 KiB")
                      .arg(limits::kMaxHeadBytes / 1024)
                : QStringLiteral("the request body is larger than %1 KiB").arg(limits::kMaxBodyBytes / 1024));
        m_socket->write("HTTP/1.1 " + QByteArray::number(status) +
                        (head ? " Request Header Fields Too Large" : " Payload Too Large") +
                        "\r\nContent-Type: application/json\r\nContent-Length: " +
                        QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        linger();
    }

    // A client still sending would take a cut connection for a failure and might never read the
    // answer. So nothing more is read (the client's own connection holds it back, not our
    // memory), our side of the stream ends after the answer, and the connection is cut a moment
    // later, by when the client has read it.
    void linger() {
        m_socket->setReadBufferSize(1);
        connect(m_socket, &QIODevice::bytesWritten, this, [this] { endOurSide(); });
        QTimer::singleShot(limits::kLingerMs, this, [this] { m_socket->abort(); });
        m_socket->flush();
        endOurSide();
    }

    void endOurSide() {
        if (m_ended || m_socket->bytesToWrite() > 0 || m_socket->state() != QAbstractSocket::ConnectedState)
            return;
        m_ended = true;
#ifdef Q_OS_UNIX
        ::shutdown(int(m_socket->socketDescriptor()), SHUT_WR);
#endif
    }

    QTcpSocket* m_socket;
    RequestGuard m_guard;
    qint64 m_unread = 0; // bytes the server left unread after its last turn, seen here already
    bool m_refused = false;
    bool m_ended = false;
};

GuardedTcpServer::GuardedTcpServer(QObject* parent) : QTcpServer(parent) {}

GuardedTcpServer::~GuardedTcpServer() = default;

void GuardedTcpServer::serve(QAbstractHttpServer& http) {
    http.bind(this);
    // Connected after the HTTP server's own handler, so it runs once the server has taken the
    // new connections and connected its reader to them.
    connect(this, &QTcpServer::pendingConnectionAvailable, this, &GuardedTcpServer::followServer);
}

void GuardedTcpServer::incomingConnection(qintptr descriptor) {
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
#ifdef Q_OS_UNIX
        ::close(int(descriptor));
#endif
        return;
    }
    // The socket never reads further ahead than one request may reach; the watch refuses a
    // request before this fills.
    socket->setReadBufferSize(limits::kMaxHeadBytes + limits::kMaxBodyBytes + 1);
    m_handedOver.append(new ConnectionWatch(socket));
    addPendingConnection(socket);
}

void GuardedTcpServer::followServer() {
    for (const QPointer<ConnectionWatch>& watch : std::as_const(m_handedOver)) {
        if (watch)
            watch->followServer();
    }
    m_handedOver.clear();
}
