// The whole client against a backend that turns hostile on the configuration request, then sound
// again: the client stays alive and answers its terminal throughout, fails each connect with a
// message, gives up on silence in time, keeps its memory bounded, and connects once the server
// is sound.
#include "ClientInstall.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>
#include <atomic>
#include <future>

using namespace testsupport;

namespace {

// What the front answers to the configuration request.
enum class Answer { Forward, Nested, WrongTypes, Huge, Silent, SignOutNovel };

QByteArray jsonHead(qsizetype length) {
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
           QByteArray::number(length) + "\r\n\r\n";
}

QByteArray withBody(const QByteArray& body) {
    return jsonHead(body.size()) + body;
}

// The request head with its own Connection header replaced by "close": one request per
// connection, so that the front sees every request.
QByteArray closingHead(const QByteArray& head) {
    QByteArrayList lines = head.split('\n');
    lines.removeIf([](const QByteArray& line) { return line.toLower().startsWith("connection:"); });
    lines.insert(1, "Connection: close\r");
    return lines.join('\n');
}

// Stands in front of the real backend, on a thread of its own (the test blocks on terminals
// meanwhile). Every request goes through to the backend, except the configuration request,
// which gets the answer chosen.
class Front : public QObject {
public:
    Front(quint16 backendPort) : m_backendPort(backendPort) {}
    std::atomic<Answer> answer{Answer::Forward};
    std::atomic<int> configurationRequests{0};
    std::promise<quint16> listening;

    void start() {
        auto* server = new QTcpServer(this);
        server->listen(QHostAddress::LocalHost);
        connect(server, &QTcpServer::newConnection, this, [this, server] {
            while (QTcpSocket* socket = server->nextPendingConnection())
                serve(socket);
        });
        listening.set_value(server->serverPort());
    }

private:
    // Requests one after the other on one connection (the client keeps it alive), each sent on to
    // the backend over a connection of its own, or misbehaved on.
    void serve(QTcpSocket* socket) {
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            *buffer += socket->readAll();
            for (qsizetype size = wholeRequestSize(*buffer); size >= 0; size = wholeRequestSize(*buffer)) {
                const QByteArray request = buffer->left(size);
                buffer->remove(0, size);
                if (!respond(socket, request))
                    return;
            }
        });
    }

    // False when the connection is done with.
    bool respond(QTcpSocket* socket, const QByteArray& request) {
        // the backend's host file names the backend itself: without it the client stays here
        if (request.startsWith("GET /host_bl.txt ")) {
            socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
            return true;
        }
        const bool configuration = request.startsWith("POST /api/v1/auth/get_configs ");
        if (configuration)
            ++configurationRequests;
        const Answer chosen = configuration ? answer.load() : Answer::Forward;
        if (chosen == Answer::Forward) {
            const qsizetype headEnd = request.indexOf("\r\n\r\n");
            forward(socket, closingHead(request.left(headEnd)) + request.mid(headEnd));
            return true;
        }
        disconnect(socket, &QTcpSocket::readyRead, socket, nullptr);
        misbehave(socket, chosen);
        return false;
    }

    void forward(QTcpSocket* socket, const QByteArray& request) {
        auto* backend = new QTcpSocket(socket);
        connect(backend, &QTcpSocket::connected, backend, [backend, request] { backend->write(request); });
        connect(backend, &QTcpSocket::readyRead, socket,
                [backend, socket] { socket->write(backend->readAll()); });
        connect(backend, &QTcpSocket::disconnected, socket, [backend, socket] {
            socket->write(backend->readAll());
            backend->deleteLater();
        });
        backend->connectToHost(QHostAddress::LocalHost, m_backendPort);
    }

    void misbehave(QTcpSocket* socket, Answer chosen) {
        switch (chosen) {
        case Answer::Nested:
            socket->write(withBody(QByteArray(200000, '[') + QByteArray(200000, ']')));
            break;
        case Answer::WrongTypes:
            socket->write(withBody(R"({"code":0,"message":[1],"data":{"encrypted":5,"iv":{"a":null}}})"));
            break;
        case Answer::SignOutNovel:
            socket->write(withBody(R"({"code":1507,"message":")" + QByteArray(1024 * 1024, 'n') + "\"}"));
            break;
        case Answer::Huge: {
            // 128 MB, a megabyte whenever the last one has gone out
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n");
            auto left = std::make_shared<int>(128);
            auto more = [socket, left] {
                if (socket->bytesToWrite() < 1024 * 1024 && (*left)-- > 0)
                    socket->write(QByteArray(1024 * 1024, ' '));
            };
            connect(socket, &QTcpSocket::bytesWritten, socket, more);
            more();
            return;
        }
        case Answer::Silent:
        case Answer::Forward:
            return;
        }
        socket->disconnectFromHost();
    }

    quint16 m_backendPort;
};

// The highest resident memory the process has had, in KiB.
qint64 peakResidentKiB(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

} // namespace

class HostileBackendTest : public QObject {
    Q_OBJECT

private slots:
    void hostileAnswersChangeNothing() {
        Backend backend({"--trial-minutes", "60"});
        QVERIFY2(backend.started(), qPrintable(backend.log()));
        QThread thread;
        Front front(quint16(QUrl(backend.base()).port()));
        front.moveToThread(&thread);
        thread.start();
        QMetaObject::invokeMethod(&front, [&front] { front.start(); });
        const quint16 port = front.listening.get_future().get();
        const auto stop = qScopeGuard([&] {
            thread.quit();
            thread.wait();
        });

        Client client(QStringLiteral("http://127.0.0.1:%1").arg(port));
        if (!client.start()) {
            const QStringList lines = client.log().split('\n');
            for (const QString& line : lines.mid(0, 60))
                qWarning().noquote() << line; // a message of its own each: the test log cuts long ones
            QFAIL("the client did not start and sign in");
        }

        // the terminal is asked twice a second all along; the slowest answer counts
        std::atomic<bool> probing = true;
        std::atomic<qint64> slowest = 0;
        std::atomic<int> unanswered = 0;
        auto probe = std::async(std::launch::async, [&] {
            while (probing) {
                QElapsedTimer t;
                t.start();
                if (client.ctl({"status"}).first != 0)
                    ++unanswered;
                slowest = std::max<qint64>(slowest, t.elapsed());
                QThread::msleep(500);
            }
        });

        const QList<QPair<const char*, Answer>> answers = {{"200,000 nested brackets", Answer::Nested},
                                                           {"wrong types in every field", Answer::WrongTypes},
                                                           {"128 MB", Answer::Huge},
                                                           {"nothing at all", Answer::Silent},
                                                           {"a 1 MB forced sign-out", Answer::SignOutNovel}};
        for (const auto& [name, answer] : answers) {
            front.answer = answer;
            const int asked = front.configurationRequests;
            QElapsedTimer t;
            t.start();
            const auto [code, said] = client.ctl({"connect"});
            const QString what = QString::fromUtf8(name) + ": " + said;
            QVERIFY2(front.configurationRequests > asked, qPrintable(what));
            QVERIFY2(code != 0 && !said.trimmed().isEmpty(), qPrintable(what));
            QVERIFY2(t.elapsed() < 30000, qPrintable(what + QString::number(t.elapsed())));
            QVERIFY2(client.process().state() == QProcess::Running,
                     qPrintable(what + client.log().right(3000)));
            qInfo().noquote() << name << "->" << said.simplified() << t.elapsed() << "ms";
        }
        probing = false;
        probe.get();
        QVERIFY2(slowest < 3000 && unanswered == 0,
                 qPrintable(QString("slowest %1 ms, %2 unanswered").arg(slowest).arg(unanswered)));
        const qint64 peak = peakResidentKiB(client.process().processId());
        qInfo() << "peak resident" << peak << "KiB";
        QVERIFY2(peak > 0 && peak < 256 * 1024, qPrintable(QString::number(peak)));

        // sound again: a connect works as ever
        front.answer = Answer::Forward;
        QVERIFY(spinUntil([&] { return client.ctl({"account"}).second.contains("member: yes"); }, 30000));
        const auto [code, said] = client.ctl({"connect"});
        QVERIFY2(code == 0 && said.contains("status: Started"), qPrintable(said + client.log().right(3000)));
        QCOMPARE(client.ctl({"disconnect"}).first, 0);
    }
};

QTEST_GUILESS_MAIN(HostileBackendTest)
#include "test_hostile_backend.moc"
