#include "ControlServer.h"

#include "InstanceLock.h"
#include "LanguageCommands.h"
#include "SettingsCommands.h"
#include "ShopCommands.h"
#include "account/Membership.h"
#include "account/UserController.h"
#include "catalog/DelayTable.h"
#include "catalog/NodeCatalog.h"
#include "connection/ConnectionController.h"
#include "connection/TrafficMeter.h"
#include "flows/AccountActions.h"
#include "flows/AccountFlow.h"
#include "model/Regions.h"
#include "presentation/AccountTexts.h"
#include "presentation/ConnectionMessages.h"
#include "storage/StoredChoices.h"
#include "utils/Log.h"
#include "utils/PrivateFiles.h"
#include "utils/ServiceRegistry.h"

#include <QCoro/QCoroTimer>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QPointer>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <sys/socket.h>
#include <sys/types.h>
#include <termios.h>
#include <unistd.h>

namespace {

QString usage() {
    return QStringLiteral(
               "usage: orvane ctl status|connect|disconnect|nodes|select <tag>|delays|show|account|"
               "login <email>|send-code <email>|register <email> <code>|reset <email> <code>|"
               "bind <email> <code>|logout|delete-account|language <en|zh|ru|vi>|"
               "products|buy <n> [method]|order <id>|%1")
        .arg(settingsCommandsUsage());
}

// The commands that take a password; the terminal reads it from standard input and sends it
// as one extra argument in Base64 (a password may hold spaces, the command line may not).
bool takesPassword(const QString& command) {
    return command == u"login" || command == u"register" || command == u"reset" || command == u"bind";
}

// One line from standard input, not echoed when it is a terminal.
QString readPassword() {
    const bool terminal = ::isatty(STDIN_FILENO);
    termios saved{};
    if (terminal) {
        std::fputs("Password: ", stderr);
        std::fflush(stderr);
        ::tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    QTextStream in(stdin);
    const QString line = in.readLine();
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        std::fputs("\n", stderr);
    }
    return line;
}

// Who is signed in, as the account menu's card shows it.
QCoro::Task<QStringList> accountLines() {
    UserController& user = Services::find<UserController>();
    QStringList lines;
    if (!user.isSignedIn())
        co_return lines;
    const UserInfo profile = co_await user.getUserInfo();
    const QString account = user.login().account;
    lines << QStringLiteral("account: ") +
                 (account.isEmpty() ? profile.username.value_or(QString()) : account);
    lines << QStringLiteral("kind: ") +
                 (user.isEmailAccount() ? QStringLiteral("email") : QStringLiteral("device"));
    const bool member = isMember(profile);
    lines << QStringLiteral("member: ") + (member ? QStringLiteral("yes") : QStringLiteral("no"));
    if (member)
        lines << QStringLiteral("expires: ") + accounttexts::membershipText(profile);
    if (const QString badge = accounttexts::badgeText(profile.is_only_phone); !badge.isEmpty())
        lines << QStringLiteral("devices: ") + badge;
    co_return lines;
}

std::function<bool()>& showWindowHandler() {
    static std::function<bool()> handler;
    return handler;
}

QByteArray answerText(const QStringList& lines, int exitCode) {
    QByteArray out;
    for (const QString& line : lines)
        out += line.toUtf8() + '\n';
    out += "exit " + QByteArray::number(exitCode) + '\n';
    return out;
}

// Closes once what was written has gone out, then frees the socket.
void closeWhenSent(QLocalSocket* socket) {
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    socket->disconnectFromServer();
    if (socket->state() == QLocalSocket::UnconnectedState)
        socket->deleteLater();
}

// The user at the other end of a local socket, as the system recorded it when that process
// connected (or, seen from a terminal, when the client started listening); nullopt when the
// system does not say.
std::optional<uid_t> peerUid(const QLocalSocket& socket) {
    const int fd = int(socket.socketDescriptor());
#if defined(Q_OS_MACOS)
    uid_t uid = 0;
    gid_t gid = 0;
    if (::getpeereid(fd, &uid, &gid) == 0)
        return uid;
#elif defined(Q_OS_LINUX)
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 && size == sizeof credentials)
        return credentials.uid;
#else
    Q_UNUSED(fd)
#endif
    return std::nullopt;
}

QString userText(std::optional<uid_t> uid) {
    return uid ? QStringLiteral("uid %1").arg(*uid) : QStringLiteral("an unknown user");
}

// Connecting to the client: it answers, nothing answers, or what answers is another user's (a
// socket file someone else put there), which is sent nothing.
enum class Reach { Answered, NobodyAnswers, AnotherUser };
Reach connectToClient(QLocalSocket& socket, const QString& path, int waitMs, QString* why) {
    socket.connectToServer(path);
    if (!socket.waitForConnected(waitMs)) {
        *why = socket.errorString();
        return Reach::NobodyAnswers;
    }
    if (const std::optional<uid_t> uid = peerUid(socket); uid != ::geteuid()) {
        socket.abort();
        *why = QStringLiteral("%1 is listened on by %2, not by this user").arg(path, userText(uid));
        return Reach::AnotherUser;
    }
    return Reach::Answered;
}

// Sends one line and collects the answer until the client closes or stays silent for `waitMs`.
QByteArray exchange(QLocalSocket& socket, const QByteArray& line, int waitMs) {
    socket.write(line + '\n');
    socket.flush();
    QByteArray answer;
    while (socket.state() == QLocalSocket::ConnectedState || socket.bytesAvailable() > 0) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(waitMs))
            break;
        answer += socket.readAll();
    }
    return answer;
}

// The answer's lines without the last "exit N" line, and N (1 when the answer has none).
int splitAnswer(const QByteArray& answer, QStringList* lines) {
    int code = 1;
    for (const QString& line : QString::fromUtf8(answer).split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(u"exit "))
            code = line.mid(5).toInt();
        else if (lines)
            *lines << line;
    }
    return code;
}

} // namespace

ControlServer::ControlServer(QObject* parent) : QObject(parent) {
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server.nextPendingConnection())
            accept(socket);
    });
}

void ControlServer::accept(QLocalSocket* socket) {
    // The file's permissions keep others out where the system honours them; this holds where it
    // does not, and against a socket file someone opened up.
    if (const std::optional<uid_t> uid = peerUid(*socket); uid != ::geteuid()) {
        qCWarning(lcApp).noquote() << "terminal control: refused a connection from " + userText(uid);
        socket->abort();
        socket->deleteLater();
        return;
    }
    if (m_awaitingLine.size() + m_running >= kMaxConnections && !dropLongestWaiting()) {
        qCWarning(lcApp) << "terminal control: turned a connection away, already running" << m_running
                         << "commands";
        const QStringList busy{QStringLiteral("busy: too many terminal connections, try again")};
        socket->write(answerText(busy, 4));
        closeWhenSent(socket);
        return;
    }
    serve(socket);
}

bool ControlServer::dropLongestWaiting() {
    while (!m_awaitingLine.isEmpty()) {
        const QPointer<QLocalSocket> oldest = m_awaitingLine.takeFirst();
        if (!oldest)
            continue;
        qCInfo(lcApp) << "terminal control: closed the connection that waited longest without a command,"
                         " to serve a new one";
        oldest->abort(); // its task wakes on the hang-up and ends
        return true;
    }
    return false;
}

ControlServer::~ControlServer() {
    m_server.close();
}

void ControlServer::setShowWindow(std::function<bool()> showWindow) {
    showWindowHandler() = std::move(showWindow);
}

namespace {

// The user's runtime folder: XDG_RUNTIME_DIR, or where that is not set (a root shell) the
// per-user folder Qt makes for it (0700, below the temporary folder). Used only when it is this
// user's and closed to others, whoever made it; "" and `why` otherwise.
QString runtimeDir(QString* why) {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
#ifdef Q_OS_MACOS
    // There it is Application Support, which others may enter: a folder of our own inside it.
    if (!dir.isEmpty()) {
        dir += QStringLiteral("/Orvane");
        privatefiles::makePrivateDir(dir);
    }
#endif
    QString wrong;
    if (dir.isEmpty())
        wrong = QStringLiteral("no runtime folder (XDG_RUNTIME_DIR)");
    else if (!QDir::isAbsolutePath(dir))
        wrong = QStringLiteral("the runtime folder %1 is not an absolute path").arg(dir);
    else if (!privatefiles::isPrivateDir(dir, &wrong))
        wrong = QStringLiteral("the runtime folder is not private: ") + wrong;
    if (wrong.isEmpty())
        return dir;
    if (why)
        *why = wrong;
    return QString();
}

} // namespace

QString ControlServer::socketPath(QString* why) {
    const QString dir = runtimeDir(why);
    return dir.isEmpty() ? QString() : dir + QStringLiteral("/orvane-ctl.sock");
}

QString ControlServer::instanceLockPath() {
    const QString dir = runtimeDir(nullptr);
    return dir.isEmpty() ? QString() : dir + QStringLiteral("/orvane.lock");
}

bool ControlServer::listen() {
    // Only this user may open the socket: it can connect and disconnect the whole machine.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    QString why;
    const QString path = socketPath(&why);
    if (path.isEmpty()) {
        qCWarning(lcApp).noquote() << "terminal control unavailable: " + why;
        return false;
    }
    if (QFileInfo::exists(path)) {
        // Another running client keeps its socket; a file nobody answers on is left by a crash.
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(1000)) {
            probe.abort();
            qCWarning(lcApp) << "terminal control unavailable: another client answers at" << path;
            return false;
        }
        QLocalServer::removeServer(path);
        qCInfo(lcApp) << "removed a terminal control socket nobody answered on:" << path;
    }
    if (!m_server.listen(path)) {
        qCWarning(lcApp) << "terminal control unavailable:" << m_server.errorString();
        return false;
    }
    qCInfo(lcApp) << "terminal control at" << path;
    return true;
}

QCoro::Task<> ControlServer::serve(QLocalSocket* socket) {
    // The socket stays open until this task ends, whatever the terminal does: one that hangs up
    // mid-command leaves a closed socket, and the command still runs to its end. Only the
    // server's own end takes the socket (its child) away, so both are checked after every wait.
    QPointer<ControlServer> self(this);
    QPointer<QLocalSocket> peer(socket);
    m_awaitingLine.append(peer);
    bool running = false;
    const auto release = qScopeGuard([&self, &peer, &running] {
        if (self) {
            self->m_awaitingLine.removeAll(peer);
            if (running)
                --self->m_running;
        }
        if (peer)
            closeWhenSent(peer);
    });

    // Read one line, waking on data, on hang-up or at the idle limit.
    QTimer wake;
    wake.setSingleShot(true);
    connect(socket, &QLocalSocket::readyRead, &wake, [&wake] { wake.start(0); });
    connect(socket, &QLocalSocket::disconnected, &wake, [&wake] { wake.start(0); });
    const QDeadlineTimer idleDeadline(m_idleLimit);
    // Qt reads ahead of us no further than the longest line we take.
    socket->setReadBufferSize(controlline::kMaxLineBytes + 1);
    controlline::LineReader reader;
    while (reader.status() == controlline::LineReader::Status::Incomplete) {
        if (socket->bytesAvailable() > 0) {
            reader.feed(socket->read(reader.room()));
            continue;
        }
        if (socket->state() != QLocalSocket::ConnectedState)
            co_return; // hung up before a whole command, or made room for a newer one
        if (idleDeadline.hasExpired()) {
            qCInfo(lcApp) << "terminal control: closed a connection that sent no command within"
                          << m_idleLimit.count() << "ms";
            co_return;
        }
        wake.start(std::chrono::milliseconds(idleDeadline.remainingTime()));
        co_await qCoro(wake).waitForTimeout();
        if (!self || !peer)
            co_return;
    }
    m_awaitingLine.removeAll(peer);
    ++m_running;
    running = true;

    if (reader.status() == controlline::LineReader::Status::TooLong) {
        qCWarning(lcApp) << "terminal control: refused a command line over" << kMaxLineBytes << "bytes";
        const QStringList refusal{
            QStringLiteral("command line too long (at most %1 bytes)").arg(kMaxLineBytes), usage()};
        socket->write(answerText(refusal, 2));
        co_return;
    }
    QString why;
    const std::optional<QStringList> split = controlline::splitArguments(reader.line(), &why);
    if (!split) {
        qCWarning(lcApp).noquote() << "terminal control: refused a command line holding " + why;
        const QStringList refusal{QStringLiteral("not a command line: ") + why, usage()};
        socket->write(answerText(refusal, 2));
        co_return;
    }

    const QStringList args = *split;
    const Reply reply = co_await run(args);
    if (!self || !peer || peer->state() != QLocalSocket::ConnectedState) {
        qCInfo(lcApp) << "terminal control: the terminal hung up before the answer to" << args.value(0)
                      << "- answer dropped";
        co_return;
    }
    peer->write(answerText(reply.lines, reply.exitCode));
}

QCoro::Task<ControlServer::Reply> ControlServer::run(QStringList args) {
    if (std::optional<Reply> language = co_await runLanguageCommand(args))
        co_return *language;
    if (std::optional<Reply> settings = co_await runSettingsCommand(args))
        co_return *settings;
    if (auto shop = co_await runShopCommand(args))
        co_return *shop;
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
        auto& stats = Services::find<TrafficMeter>();
        reply.lines << statusLine();
        reply.lines << QStringLiteral("selected: ") + StoredChoices::getCurrentProxyNodeName();
        reply.lines << QStringLiteral("upload: ") + stats.uploadSpeed();
        reply.lines << QStringLiteral("download: ") + stats.downloadSpeed();
        reply.lines << settingsStatusLines();
        reply.lines << languageStatusLine();
    } else if (command == u"connect" || command == u"disconnect") {
        const bool wantUp = command == u"connect";
        const ConnectionController::Failure failure =
            wantUp ? co_await connection.connect() : co_await connection.disconnect();
        tell(failure, connectionmessages::forButton(failure, connection.state()));
        // Where the window would open the membership page.
        if (failure == ConnectionController::Failure::NotMember)
            reply.lines << QStringLiteral("not a member (see: orvane ctl products)");
        reply.lines << statusLine();
        const auto settled =
            wantUp ? ConnectionController::State::Started : ConnectionController::State::Stopped;
        if (reply.exitCode == 0)
            reply.exitCode = connection.state() == settled ? 0 : 1;
    } else if (command == u"nodes") {
        const QList<ProxyNode> nodes = co_await Services::find<NodeCatalog>().nodes();
        const QMap<QString, int> delays = Services::find<DelayTable>().delays();
        const QString selected = StoredChoices::getCurrentProxyNodeName();
        const auto mark = [&selected](const QString& tag) {
            return tag == selected ? QStringLiteral("*") : QStringLiteral(" ");
        };
        reply.lines << mark(regions::kAutomaticTag) + QStringLiteral(" ") + regions::kAutomaticTag;
        for (const ProxyNode& node : nodes) {
            const QString tag = regions::tagOf(node.source);
            const QString delay =
                delays.contains(tag) ? QStringLiteral("%1 ms").arg(delays.value(tag)) : QStringLiteral("-");
            reply.lines << QStringLiteral("%1 %2  %3  %4").arg(mark(tag), tag, node.title, delay);
        }
        reply.exitCode = nodes.isEmpty() ? 1 : 0;
    } else if (command == u"select") {
        const QString tag = args.value(1);
        QString title;
        if (tag == regions::kAutomaticTag) {
            //% "Auto Connect"
            title = qtTrId("node_auto_connect_title");
        } else {
            for (const ProxyNode& node : co_await Services::find<NodeCatalog>().nodes())
                if (regions::tagOf(node.source) == tag)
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
        reply.lines << QStringLiteral("selected: ") + StoredChoices::getCurrentProxyNodeName();
        if (reply.exitCode == 0)
            reply.exitCode = failure == ConnectionController::Failure::None ? 0 : 1;
    } else if (command == u"delays") {
        DelayTable& table = Services::find<DelayTable>();
        co_await table.measure();
        const QMap<QString, int> delays = table.delays();
        for (auto it = delays.cbegin(); it != delays.cend(); ++it)
            reply.lines << QStringLiteral("%1 %2 ms").arg(it.key()).arg(it.value());
        if (delays.isEmpty())
            reply.lines << QStringLiteral("no delays measured (not connected?)");
        reply.exitCode = delays.isEmpty() ? 1 : 0;
    } else if (command == u"account") {
        reply.lines = co_await accountLines();
        if (reply.lines.isEmpty()) {
            reply.lines << QStringLiteral("account: none (not signed in)");
            reply.exitCode = 1;
        }
    } else if (takesPassword(command) || command == u"send-code") {
        // The same form the sign-in and binding pages send, with the password typed once.
        const bool withCode = command != u"login" && command != u"send-code";
        const int needed = 2 + (withCode ? 1 : 0) + (takesPassword(command) ? 1 : 0);
        if (args.size() != needed) {
            reply.lines << usage();
            reply.exitCode = 2;
            co_return reply;
        }
        const QString email = args.value(1);
        const QString code = withCode ? args.value(2) : QString();
        const QString password = takesPassword(command)
                                     ? QString::fromUtf8(QByteArray::fromBase64(args.last().toLatin1()))
                                     : QString();
        using Mode = AccountActions::Mode;
        const Mode mode = command == u"register" ? Mode::Register
                          : command == u"reset"  ? Mode::Reset
                          : command == u"bind"   ? Mode::Bind
                                                 : Mode::SignIn;
        AccountActions::Outcome outcome;
        if (command == u"send-code")
            outcome = co_await AccountActions::sendCode(email, Mode::Register);
        else
            outcome = co_await AccountActions::submit(Services::find<AccountFlow>(), mode, email, code,
                                                      password, password, true);
        if (const QString message = accounttexts::message(outcome); !message.isEmpty())
            reply.lines << message;
        else if (outcome.ok)
            reply.lines << (command == u"send-code" ? QStringLiteral("code sent to %1").arg(email)
                                                    : QStringLiteral("bound to %1").arg(email));
        reply.exitCode = outcome.ok ? 0 : 1;
    } else if (command == u"logout") {
        co_await AccountActions::logout(Services::find<AccountFlow>());
        reply.lines << QStringLiteral("signed out; a new device account signs in");
    } else if (command == u"delete-account") {
        UserController& user = Services::find<UserController>();
        if (user.isSignedIn() && !user.isEmailAccount()) {
            // As in the window, where only an e-mail account is offered deletion.
            reply.lines << QStringLiteral(
                "only an e-mail account can be deleted (this is the device account)");
            reply.exitCode = 1;
            co_return reply;
        }
        const AccountActions::Outcome outcome =
            co_await AccountActions::deleteAccount(Services::find<AccountFlow>());
        reply.lines << accounttexts::message(outcome);
        reply.exitCode = outcome.ok ? 0 : 1;
    } else if (command == u"show") {
        // A second launch (or the terminal) brings the window forward.
        qCInfo(lcApp) << "terminal control: showing the window";
        const std::function<bool()>& showWindow = showWindowHandler();
        if (showWindow && showWindow()) {
            reply.lines << QStringLiteral("window shown");
        } else {
            reply.lines << QStringLiteral("no window to show");
            reply.exitCode = 1;
        }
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
    // One line of words: an argument that would split into others, or end the line, is refused.
    for (const QString& arg : args) {
        if (!controlline::isSendable(arg)) {
            err << "not an argument a terminal can send (empty, a space or a control character): \"" << arg
                << "\"\n";
            return 2;
        }
    }
    QString why;
    const QString path = ControlServer::socketPath(&why);
    if (path.isEmpty()) {
        err << "no terminal control here: " << why << "\n";
        return 3;
    }
    // The password first: the client closes a connection that stays silent for long.
    QStringList sent = args;
    if (takesPassword(args.first()) && args.size() >= 2)
        sent << QString::fromLatin1(readPassword().toUtf8().toBase64());
    QLocalSocket socket;
    if (const Reach reach = connectToClient(socket, path, 3000, &why); reach != Reach::Answered) {
        if (reach == Reach::AnotherUser)
            err << "not sending to the terminal socket: " << why << "\n";
        else
            err << "Orvane is not running (" << why << ")\n";
        return 3;
    }
    // Connecting may take the core's whole start-up; allow well beyond its time-outs.
    const QByteArray answer = exchange(socket, sent.join(u' ').toUtf8(), 60000);
    QStringList lines;
    const int code = splitAnswer(answer, &lines);
    for (const QString& line : std::as_const(lines))
        out << line << "\n";
    return code;
}

// How long a second launch waits for a client that is still starting to open its socket: start-up
// can wait on the network (the backend's address) and on the credential store.
constexpr qint64 kRunningInstanceWaitMs = 30000;

std::optional<int> showRunningInstance(InstanceLock& instanceLock) {
    const QString path = ControlServer::socketPath();
    // Another client runs, or is starting: its socket answers once its start-up is through. One
    // that is quitting closes its socket and then lets go of the lock: this launch then starts.
    QLocalSocket socket;
    QElapsedTimer waited;
    waited.start();
    while (true) {
        const InstanceLock::Result lock = instanceLock.tryLock();
        if (lock == InstanceLock::Result::Taken) {
            qCInfo(lcApp) << "no other client holds" << instanceLock.fileName() << "- starting";
            return std::nullopt;
        }
        if (lock == InstanceLock::Result::Unavailable) {
            // No lock to be had here (an unwritable folder): one client per user is then up to
            // the socket alone, as it is checked again when the socket opens.
            qCWarning(lcApp) << "no instance lock at" << instanceLock.fileName() << "- starting without it";
            return std::nullopt;
        }
        if (QString why; connectToClient(socket, path, 1000, &why) == Reach::Answered)
            break;
        socket.abort();
        if (waited.elapsed() > kRunningInstanceWaitMs) {
            qCWarning(lcApp) << "another client holds" << instanceLock.fileName() << "but does not answer at"
                             << path << "- not starting a second one";
            return 1;
        }
        QThread::msleep(100);
    }
    QStringList lines;
    const int code = splitAnswer(exchange(socket, QByteArrayLiteral("show"), 5000), &lines);
    if (code == 0) {
        qCInfo(lcApp) << "another client is already running; asked it to show its window";
        return 0;
    }
    // It holds the socket all the same: this launch must not start a second client beside it.
    qCWarning(lcApp) << "another client is already running but did not show its window:" << lines.join(u"; ");
    return 1;
}
