#include "ClientInstall.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <sys/types.h>

namespace testsupport {

// A file that can't be opened reads as empty text, so before any tool has written calls.log there
// are simply no proxy changes.
QString fileText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QList<qint64> ourCores() {
    QList<qint64> pids;
    // Both sides are resolved to canonical paths, because /proc/PID/exe is a link to the
    // executable and the program's own path may contain links too.
    const QString core = QFileInfo(programPath("libcore")).canonicalFilePath();
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (number && QFileInfo("/proc/" + entry + "/exe").canonicalFilePath() == core)
            pids << pid;
    }
    return pids;
}

Client::Client(const QString& apiBase) {
    QDir(m_home.path()).mkpath("runtime");
    QDir(m_home.path()).mkpath("macos");
    // The runtime folder has to belong to its user alone, mode 0700, as the XDG rules ask.
    QFile::setPermissions(m_home.path() + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_env = QProcessEnvironment::systemEnvironment();
    m_env.insert("XDG_CONFIG_HOME", m_home.path() + "/config");
    m_env.insert("XDG_DATA_HOME", m_home.path() + "/data");
    m_env.insert("XDG_CACHE_HOME", m_home.path() + "/cache");
    m_env.insert("XDG_RUNTIME_DIR", m_home.path() + "/runtime");
    m_env.insert("ORVANE_LOG", "debug");
    m_env.insert("ORVANE_API_BASE", apiBase + "/api");
    m_env.insert("ORVANE_HOST_FILE_URL", apiBase + "/host_bl.txt");
    m_env.insert("ORVANE_TRACE_URL", apiBase + "/cdn-cgi/trace");
    m_env.insert("ORVANE_FAKE_MACOS_DIR", tools());
    m_env.insert("ORVANE_NETWORKSETUP_PATH", fixturesPath("fake-macos/networksetup"));
    m_env.insert("PATH", fixturesPath("fake-macos") + ":" + m_env.value("PATH"));
    m_app.setProcessEnvironment(m_env);
    m_app.setProcessChannelMode(QProcess::MergedChannels);
    m_app.setStandardOutputFile(m_home.path() + "/client.log");
}

Client::~Client() {
    if (m_app.state() != QProcess::NotRunning) {
        // A killed client can't stop its core, so the cores are looked up only after it is gone.
        // The search goes by executable: every running libcore of this build is ended, whichever
        // client started it.
        m_app.kill();
        m_app.waitForFinished(5000);
    }
    for (qint64 pid : ourCores())
        ::kill(pid_t(pid), SIGKILL);
}

bool Client::start() {
    // The client keeps its sign-in in the session's credential store, which every client of a
    // test run shares: a token an earlier installation left, unknown to this backend, goes first.
    QProcess::execute(QStringLiteral("secret-tool"), {"clear", "server", "Orvane", "user", "session_token"});
    m_app.start(programPath("orvane"), {});
    // Each ctl call blocks until the terminal run ends, so the time limit of spinUntil is checked
    // only between calls.
    return m_app.waitForStarted() && spinUntil([this] { return ctl({"status"}).first == 0; }) &&
           spinUntil([this] { return ctl({"account"}).second.contains("member: yes"); });
}

QString Client::log() const {
    return fileText(m_home.path() + "/client.log");
}

QPair<int, QString> Client::ctl(const QStringList& args) const {
    QProcess terminal;
    terminal.setProcessEnvironment(m_env);
    terminal.setProcessChannelMode(QProcess::MergedChannels);
    terminal.start(programPath("orvane"), QStringList{"ctl"} + args);
    if (!terminal.waitForFinished(90000))
        terminal.kill();
    return {terminal.exitCode(), QString::fromUtf8(terminal.readAll())};
}

QStringList Client::proxyChanges() const {
    QStringList out;
    for (const QString& line : fileText(tools() + "/calls.log").split('\n'))
        if (line.startsWith("networksetup") && line.section('\t', 1, 1).startsWith("-set"))
            out << line.section('\t', 1, 3);
    return out;
}

bool Client::proxyOff() const {
    // The order counts: SOCKS, web, then secure web must be the last three changes. Fewer than
    // three can't match.
    return proxyChanges().mid(proxyChanges().size() - 3) ==
           QStringList{"-setsocksfirewallproxystate\tWi-Fi\toff", "-setwebproxystate\tWi-Fi\toff",
                       "-setsecurewebproxystate\tWi-Fi\toff"};
}

} // namespace testsupport
