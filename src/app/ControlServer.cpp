#include "ControlServer.h"

#include "service/AppStatsController.h"
#include "service/ClashApiService.h"
#include "service/ConnectionController.h"
#include "service/ConnectionMessages.h"
#include "service/GlobalService.h"
#include "service/ProxyNodeController.h"
#include "service/ServiceRegistry.h"
#include "storage/CacheUtils.h"
#include "utils/Log.h"

#include <QCoro/QCoroLocalSocket>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTextStream>

#include <cstdio>

namespace {

GlobalService& global() { return Services::find<GlobalService>(); }

QString usage() {
    return QStringLiteral("usage: orvane ctl status|connect|disconnect|nodes|select <tag>|delays");
}

} // namespace

ControlServer::ControlServer(QObject* parent) : QObject(parent) {
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server.nextPendingConnection())
            serve(socket);
    });
}

ControlServer::~ControlServer() { m_server.close(); }

QString ControlServer::socketPath() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir + QStringLiteral("/orvane-ctl.sock");
}

bool ControlServer::listen() {
    // Only this user may open the socket: it can connect and disconnect the whole machine.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    const QString path = socketPath();
    QLocalServer::removeServer(path); // a socket file left by a crashed run
    if (!m_server.listen(path)) {
        qCWarning(lcApp) << "terminal control unavailable:" << m_server.errorString();
        return false;
    }
    qCInfo(lcApp) << "terminal control at" << path;
    return true;
}

QCoro::Task<> ControlServer::serve(QLocalSocket* socket) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    QByteArray line;
    while (!line.endsWith('\n')) {
        const QByteArray chunk = co_await qCoro(socket).readAll();
        if (chunk.isEmpty() && socket->state() != QLocalSocket::ConnectedState)
            co_return;
        line += chunk;
    }
    const QStringList args = QString::fromUtf8(line).trimmed().split(u' ', Qt::SkipEmptyParts);
    const Reply reply = co_await run(args);
    QByteArray out;
    for (const QString& l : reply.lines)
        out += l.toUtf8() + '\n';
    out += "exit " + QByteArray::number(reply.exitCode) + '\n';
    if (socket->state() == QLocalSocket::ConnectedState) {
        socket->write(out);
        socket->flush();
        socket->disconnectFromServer();
    }
}

QCoro::Task<ControlServer::Reply> ControlServer::run(QStringList args) {
    Reply reply;
    const QString command = args.value(0);
    ConnectionController& connection = Services::find<ConnectionController>();
    auto statusLine = [&connection] {
        return QStringLiteral("status: ") + ConnectionController::stateName(connection.state());
    };
    // What the window would say; "busy" besides, for scripts, with its own exit code.
    auto tell = [&reply](ConnectionController::Failure failure, const QString& text) {
        if (failure == ConnectionController::Failure::Busy) {
            reply.lines << QStringLiteral("busy: another connection operation is under way");
            reply.exitCode = 4;
        }
        if (!text.isEmpty())
            reply.lines << text;
    };

    if (command == u"status") {
        auto& stats = Services::find<AppStatsController>();
        reply.lines << statusLine();
        reply.lines << QStringLiteral("selected: ") + CacheUtils::getCurrentProxyNodeName();
        reply.lines << QStringLiteral("upload: ") + stats.uploadSpeed();
        reply.lines << QStringLiteral("download: ") + stats.downloadSpeed();
    } else if (command == u"connect" || command == u"disconnect") {
        const bool wantUp = command == u"connect";
        const ConnectionController::Failure failure =
            wantUp ? co_await connection.connect() : co_await connection.disconnect();
        tell(failure, connectionmessages::forButton(failure, connection.state()));
        reply.lines << statusLine();
        const auto settled = wantUp ? ConnectionController::State::Started : ConnectionController::State::Stopped;
        if (reply.exitCode == 0)
            reply.exitCode = connection.state() == settled ? 0 : 1;
    } else if (command == u"nodes") {
        const QList<ProxyNode> nodes = co_await Services::find<ProxyNodeController>().fetchProxyInfoV2();
        const QMap<QString, int> delays = global().delayMap();
        const QString selected = CacheUtils::getCurrentProxyNodeName();
        const auto mark = [&selected](const QString& tag) { return tag == selected ? QStringLiteral("*") : QStringLiteral(" "); };
        reply.lines << mark(QStringLiteral("ALL-auto")) + QStringLiteral(" ALL-auto");
        for (const ProxyNode& node : nodes) {
            const QString tag = node.source + QStringLiteral("-auto");
            const QString delay = delays.contains(tag) ? QStringLiteral("%1 ms").arg(delays.value(tag)) : QStringLiteral("-");
            reply.lines << QStringLiteral("%1 %2  %3  %4").arg(mark(tag), tag, node.title, delay);
        }
        reply.exitCode = nodes.isEmpty() ? 1 : 0;
    } else if (command == u"select") {
        const QString tag = args.value(1);
        QString title;
        if (tag == u"ALL-auto") {
            //% "Auto Connect"
            title = qtTrId("node_auto_connect_title");
        } else {
            for (const ProxyNode& node : co_await Services::find<ProxyNodeController>().fetchProxyInfoV2())
                if (node.source + QStringLiteral("-auto") == tag)
                    title = node.title;
        }
        if (title.isEmpty()) {
            reply.lines << QStringLiteral("no node %1 (see: orvane ctl nodes)").arg(tag);
            reply.exitCode = 1;
            co_return reply;
        }
        // Exactly what a tap on the node sheet does, and what it says.
        const ConnectionController::Failure failure = co_await connection.switchTo(tag, title);
        tell(failure, connectionmessages::forNodeSwitch(failure, connection.state()));
        reply.lines << statusLine();
        reply.lines << QStringLiteral("selected: ") + CacheUtils::getCurrentProxyNodeName();
        if (reply.exitCode == 0)
            reply.exitCode = failure == ConnectionController::Failure::None ? 0 : 1;
    } else if (command == u"delays") {
        co_await ClashApiService::urlTest();
        const QMap<QString, int> delays = global().delayMap();
        for (auto it = delays.cbegin(); it != delays.cend(); ++it)
            reply.lines << QStringLiteral("%1 %2 ms").arg(it.key()).arg(it.value());
        if (delays.isEmpty())
            reply.lines << QStringLiteral("no delays measured (not connected?)");
        reply.exitCode = delays.isEmpty() ? 1 : 0;
    } else {
        reply.lines << usage();
        reply.exitCode = 2;
    }
    co_return reply;
}

int runControlClient(const QStringList& args) {
    QTextStream out(stdout), err(stderr);
    if (args.isEmpty()) {
        err << usage() << "\n";
        return 2;
    }
    QLocalSocket socket;
    socket.connectToServer(ControlServer::socketPath());
    if (!socket.waitForConnected(3000)) {
        err << "Orvane is not running (" << socket.errorString() << ")\n";
        return 3;
    }
    socket.write(args.join(u' ').toUtf8() + '\n');
    socket.flush();
    QByteArray answer;
    // Connecting may take the core's whole start-up; allow well beyond its time-outs.
    while (socket.state() == QLocalSocket::ConnectedState || socket.bytesAvailable() > 0) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(60000))
            break;
        answer += socket.readAll();
    }
    int code = 1;
    for (const QString& line : QString::fromUtf8(answer).split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(u"exit "))
            code = line.mid(5).toInt();
        else
            out << line << "\n";
    }
    return code;
}
