#include "engine/SingBoxRunner.h"

#include "engine/CoreConfig.h"
#include "engine/CoreControlClient.h"
#include "engine/NodeList.h"
#include "platform/SystemProxy.h"
#include "platform/ToolProcess.h"
#include "storage/Preferences.h"
#include "utils/Async.h"
#include "utils/Log.h"
#include "utils/Settings.h"

#include <QCoreApplication>
#include <QCoro/QCoroProcess>
#include <QCoro/QCoroTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <stdexcept>
#include <sys/types.h>
#include <utility>

using namespace std::chrono_literals;
using tools::ToolResult;

namespace {

QString& applicationDirOverride() {
    static QString dir;
    return dir;
}

// 32 random bytes, hex: the control interface's password for one core's lifetime.
QString newSecret() {
    QByteArray bytes(32, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    return QString::fromLatin1(bytes.toHex());
}

constexpr int kTerminateGraceMs = 5000;

// The record of what the system proxy was pointed at and what was there before; a damaged
// record reads as none (null).
Json pointedRecord() {
    const QString text = Preferences::getData<QString>(SingBoxRunner::kPointedServiceKey, {});
    Json record = Json::parse(text.toStdString(), nullptr, false);
    return record.is_object() ? record : Json();
}

qint64 pidOf(const Json& record) {
    if (auto it = record.find("pid"); it != record.end() && it->is_number_integer())
        return it->get<qint64>();
    return 0;
}

// The facility that wrote a record; the first records knew only macOS and did not say.
QString facilityOf(const Json& record) {
    if (auto it = record.find("facility"); it != record.end() && it->is_string())
        return toQ(it->get<std::string>());
    return QStringLiteral("macos");
}

} // namespace

SingBoxRunner::SingBoxRunner()
    : m_initDone(std::make_unique<async::Wakeup>()),
      m_systemProxy(SystemProxy::create(coreconfig::kProxyHost, coreconfig::kProxyPort)) {}

SingBoxRunner::~SingBoxRunner() {
    // The program keeps its runner until exit; tests do not. A core left running would hold
    // the ports for whoever comes next.
    for (QProcess* core : findChildren<QProcess*>()) {
        disconnect(core, nullptr, this, nullptr);
        core->disconnect();
        if (core->state() != QProcess::NotRunning) {
            core->terminate();
            if (!core->waitForFinished(2000))
                core->kill();
            core->waitForFinished(1000);
        }
    }
}

void SingBoxRunner::setApplicationDirForTests(const QString& dir) {
    applicationDirOverride() = dir;
}

// ---- init --------------------------------------------------------------------------------

QCoro::Task<> SingBoxRunner::init() {
    supportDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    workingDir = QDir(supportDir).filePath(QStringLiteral("Working"));
    qCInfo(lcCore).noquote() << "workingDir directory: " + workingDir;
    qCInfo(lcCore).noquote() << "system proxy: " + m_systemProxy->facility();
    // Private to this user: the configuration written there holds the upstream passwords.
    for (const QString& dir : {supportDir, workingDir})
        if (QString error; !coreconfig::makePrivateDir(dir, &error))
            qCWarning(lcCore).noquote() << "cannot prepare " + dir + ": " + error;

    // A previous run that ended while connected may have left its core running and the proxy
    // pointing at it. Whatever happens there, the runner becomes ready: start() waits for it.
    QString failure;
    try {
        co_await endCoreLeftBehind();
        co_await recoverProxyLeftBehind();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!failure.isEmpty())
        qCWarning(lcCore).noquote() << "Failed to clear the proxy left by the last session: " + failure;

    m_initFinished = true;
    emit m_initDone->fired();
}

void SingBoxRunner::recordCore(qint64 pid, const QString& executable) {
    Json record = Json::object();
    record["pid"] = pid;
    record["executable"] = toStd(executable);
    Preferences::setDataDurably(kCoreProcessKey, toQ(record.dump())); // on disk before it returns
}

void SingBoxRunner::forgetCore() {
    Preferences::remove(kCoreProcessKey); // not awaited
}

QString SingBoxRunner::executableOf(qint64 pid) {
    // Linux says it in /proc; macOS through ps, whose "comm" is the executable's full path there.
    const QFileInfo proc(QStringLiteral("/proc/%1/exe").arg(pid));
    if (QFileInfo::exists(QStringLiteral("/proc/self/exe")))
        return proc.symLinkTarget();
    QProcess ps;
    ps.start(QStringLiteral("ps"),
             {QStringLiteral("-p"), QString::number(pid), QStringLiteral("-o"), QStringLiteral("comm=")});
    if (!ps.waitForFinished(2000) || ps.exitCode() != 0)
        return QString();
    return QString::fromUtf8(ps.readAllStandardOutput()).trimmed();
}

QCoro::Task<> SingBoxRunner::endCoreLeftBehind() {
    const QString text = Preferences::getData<QString>(kCoreProcessKey, {});
    if (text.isEmpty())
        co_return;
    const Json record = Json::parse(text.toStdString(), nullptr, false);
    qint64 pid = 0;
    QString executable;
    if (record.is_object()) {
        if (auto it = record.find("pid"); it != record.end() && it->is_number_integer())
            pid = it->get<qint64>();
        if (auto it = record.find("executable"); it != record.end() && it->is_string())
            executable = toQ(it->get<std::string>());
    }
    // Only a core we started, still the same program from our own directory: the pid may
    // belong to anything by now.
    const QString ours = findExecutable();
    auto stillOurs = [&] {
        return QFileInfo(executableOf(pid)).canonicalFilePath() == QFileInfo(ours).canonicalFilePath();
    };
    if (pid > 0 && !executable.isEmpty() && executable == ours && stillOurs()) {
        qCWarning(lcCore) << "ending the core an earlier session left running, pid" << pid;
        ::kill(pid_t(pid), SIGTERM);
        for (int i = 0; i < 50 && stillOurs(); ++i)
            co_await QCoro::sleepFor(100ms);
        if (stillOurs())
            ::kill(pid_t(pid), SIGKILL);
    }
    co_await Preferences::remove(kCoreProcessKey);
}

QCoro::Task<> SingBoxRunner::recoverProxyLeftBehind() {
    if (Preferences::getData<QString>(kPointedServiceKey, {}).isEmpty())
        co_return;
    const Json record = pointedRecord();
    if (record.is_null()) {
        co_await Preferences::remove(kPointedServiceKey);
        co_return;
    }

    // That core may have outlived its client; while it runs, the proxy still leads somewhere.
    if (const qint64 pid = pidOf(record); pid > 0) {
        try {
            // A core ended a moment ago may linger as a zombie that nobody has reaped yet: it
            // serves nothing.
            const ToolResult ps = co_await tools::runTool(
                QStringLiteral("ps"), QStringLiteral("-p"), QString::number(pid), QStringLiteral("-o"),
                QStringLiteral("stat="), QStringLiteral("-o"), QStringLiteral("comm="));
            const QString state = ps.out.trimmed().section(u' ', 0, 0);
            const QString command = ps.out.trimmed().section(u' ', 1).trimmed();
            if (ps.exitCode == 0 && !state.startsWith(u'Z') &&
                QFileInfo(command).fileName() == kExecutableName) {
                qCInfo(lcCore).noquote()
                    << "the core of an earlier session is still running; its proxy stays";
                co_return;
            }
        } catch (const std::exception& e) {
            qCWarning(lcCore).noquote()
                << "cannot tell whether an earlier core still runs: " + QString::fromUtf8(e.what());
        }
    }

    qCWarning(lcCore).noquote() << "the last session ended while connected; putting back the system proxy: " +
                                       toQ(record.dump());
    const auto writer = proxyFor(record);
    if (co_await writer->undo(record))
        co_await Preferences::remove(kPointedServiceKey);
}

std::unique_ptr<SystemProxy> SingBoxRunner::proxyFor(const Json& record) const {
    return SystemProxy::named(facilityOf(record), coreconfig::kProxyHost, coreconfig::kProxyPort);
}

// ---- start -------------------------------------------------------------------------------

QCoro::Task<CoreRunner::StartResult> SingBoxRunner::start(QString configuration) {
    // The runner is ready once init (and its clean-up of an earlier session) has finished.
    if (!m_initFinished)
        co_await qCoro(m_initDone.get(), &async::Wakeup::fired);

    QString config = std::move(configuration);
    if (config.isEmpty())
        co_return StartResult::NoConfiguration;

    // our inbound, our control interface; the text holds server passwords, so only its size
    // and tags go to the log. A configuration we cannot adapt is never run as it came.
    const QString secret = newSecret();
    Log::registerSecret(secret);
    QString adaptError;
    if (std::optional<QString> adapted = coreconfig::adapt(config, secret, workingDir, &adaptError)) {
        config = *adapted;
        CoreControlClient::setSecret(secret);
        qCDebug(lcCore).noquote()
            << "currentConfig length: " + QString::number(config.size()) + ", selector outbounds: " +
                   nodelist::regionOutbounds(nodelist::selectorMembers(config)).join(',');
    } else {
        qCCritical(lcCore).noquote() << "Failed to modify inbounds config: " + adaptError;
        co_return StartResult::ConfigNotWritable;
    }

    // config.json, readable by this user only: it holds the upstream passwords
    const QString configPath = QDir(workingDir).absoluteFilePath(kConfigFileName);
    if (QString error; !coreconfig::writePrivateFile(configPath, config.toUtf8(), &error)) {
        qCCritical(lcCore).noquote() << error;
        co_return StartResult::ConfigNotWritable;
    }

    // the executable
    const QString executable = findExecutable();
    if (executable.isEmpty()) {
        qCCritical(lcCore).noquote() << "Could not find " + kExecutableName;
        co_return StartResult::CoreMissing;
    }

    // make sure it may run: chmod +x, as a system call rather than a tool process, which would
    // cost the press a few milliseconds for nothing
    {
        QFile file(executable);
        const QFileDevice::Permissions executableBits =
            QFileDevice::ExeOwner | QFileDevice::ExeUser | QFileDevice::ExeGroup | QFileDevice::ExeOther;
        const QFileDevice::Permissions now = file.permissions();
        if ((now & executableBits) != executableBits && !file.setPermissions(now | executableBits))
            qCWarning(lcCore).noquote() << "Failed to chmod +x " + executable + ": " + file.errorString();
    }

    qCInfo(lcCore).noquote() << "Starting libcore process: " + executable + " run -c " + configPath;
    qCInfo(lcCore).noquote() << "libcore working directory: " + workingDir;

    // the child process, its output into our log, its exit whenever it comes
    auto* core = new QProcess(this);
    core->setProgram(executable);
    core->setArguments({QStringLiteral("run"), QStringLiteral("-c"), configPath});
    core->setWorkingDirectory(workingDir);
    connect(core, &QProcess::readyReadStandardOutput, this, [core] {
        qCDebug(lcCore).noquote() << "libcore stdout: " + QString::fromUtf8(core->readAllStandardOutput());
    });
    connect(core, &QProcess::readyReadStandardError, this, [core] {
        qCCritical(lcCore).noquote() << "libcore stderr: " + QString::fromUtf8(core->readAllStandardError());
    });
    connect(core, &QProcess::finished, this, [this, core](int exitCode, QProcess::ExitStatus status) {
        onCoreExited(core, exitCode, status);
    });
    connect(core, &QProcess::started, this,
            [this, core, executable] { recordCore(core->processId(), executable); });

    process = core;
    m_starting = core;
    const QPointer<QProcess> started(core); // the exit handler may delete it meanwhile
    core->start(QIODevice::ReadOnly);
    // What the proxy will change is read, and kept for a crash's repair, while the core starts.
    QCoro::Task<ProxyPlan> proxyPlan = planSystemProxy();

    // The proxy is pointed at the core only once it serves: a core that dies on its
    // configuration must not leave the proxy pointing at a dead port. Waiting for the control
    // interface also covers waiting for the process to start.
    const bool ready = co_await waitUntilControlAnswers(core);
    if (!ready) {
        m_starting = nullptr;
        // nothing was pointed: nothing to repair
        if ((co_await std::move(proxyPlan)).record)
            co_await Preferences::remove(kPointedServiceKey);
        if (started && started->error() == QProcess::FailedToStart) {
            qCCritical(lcCore).noquote() << "Failed to start libcore process: " + started->errorString();
            if (process == started)
                process = nullptr;
            started->deleteLater();
            co_return StartResult::CoreWontRun;
        }
        qCCritical(lcCore).noquote() << "Failed to start libcore process: libcore exited while starting";
        co_return StartResult::CoreExited;
    }

    const bool pointed = co_await pointSystemProxy(co_await std::move(proxyPlan));

    // The core may have died while the proxy was being pointed: "Started" must not stand on a
    // dead port. Its exit may not have reached the event loop yet, hence the look without
    // waiting.
    if (started && started->state() != QProcess::NotRunning)
        started->waitForFinished(0);
    const bool stillRuns = started && process == started && started->state() != QProcess::NotRunning;
    m_starting = nullptr;
    if (!stillRuns) {
        qCCritical(lcCore).noquote()
            << "Failed to start libcore process: libcore exited while the system proxy was pointed at it";
        if (!co_await clearSystemProxy())
            qCCritical(lcCore) << "the system proxy still points at the exited core; the next start-up "
                                  "tries the clearing again";
        co_return StartResult::CoreExited;
    }
    if (!pointed)
        co_return StartResult::ProxyFailed;
    co_return StartResult::Started;
}

QCoro::Task<bool> SingBoxRunner::waitUntilControlAnswers(QPointer<QProcess> core) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < kReadyTimeoutMs) {
        if (!core || process != core || core->state() == QProcess::NotRunning)
            co_return false;
        if (co_await CoreControlClient::ping()) {
            qCDebug(lcCore) << "control interface answers" << waited.elapsed() << "ms after the start";
            co_return !core.isNull() && process == core;
        }
        // Again in 5 ms, or as soon as the core writes something: it logs when it listens.
        async::WakeupPtr wake = async::makeWakeup();
        if (core) {
            connect(core, &QProcess::readyReadStandardError, wake.get(), &async::Wakeup::fired);
            connect(core, &QProcess::readyReadStandardOutput, wake.get(), &async::Wakeup::fired);
            connect(core, &QProcess::finished, wake.get(), &async::Wakeup::fired);
        }
        QTimer::singleShot(5, wake.get(), &async::Wakeup::fired);
        co_await qCoro(wake.get(), &async::Wakeup::fired);
    }
    if (!core || process != core)
        co_return false;
    qCWarning(lcCore) << "the core's control interface did not answer within" << kReadyTimeoutMs
                      << "ms; going on";
    co_return true;
}

void SingBoxRunner::onCoreExited(QProcess* core, int exitCode, QProcess::ExitStatus status) {
    // A core killed by a signal never ended cleanly, whatever its code reads.
    const int code = status == QProcess::CrashExit && exitCode == 0 ? -1 : exitCode;
    qCInfo(lcCore).noquote() << "libcore process exited with code " + QString::number(code);
    const bool requested = core->property(kStopRequested).toBool();
    core->deleteLater();
    // Only the current core speaks for the connection: a late exit of an older one must not
    // drop the newer handle or clear the newer connection's proxy.
    if (process != core && !requested)
        return;
    if (process == core) {
        process = nullptr;
        forgetCore();
    }
    if (m_starting == core) // start() reports this one itself; the proxy was never set
        return;
    emit coreExited(code, requested);
}

// ---- stop --------------------------------------------------------------------------------

QCoro::Task<bool> SingBoxRunner::stop() {
    // The proxy is cleared while the core still serves it, and the core ends only once nothing
    // leads to it any more. A clearing that fails (a declined approval, a settings service that
    // is down, a tool that hangs) leaves the proxy pointing at a live core instead of a dead
    // port; the caller stays connected so that the user can try again.
    if (!co_await clearSystemProxy()) {
        if (process)
            qCWarning(lcCore) << "the system proxy still points at the core; the core keeps running";
        co_return false;
    }
    // Only our own core: a name-wide kill would end other users' and other programs' cores.
    if (process) {
        QProcess* core = process;
        process = nullptr;
        forgetCore();
        endProcess(core);
    }
    co_return true;
}

void SingBoxRunner::endProcess(QProcess* core) {
    core->setProperty(kStopRequested, true);
    core->terminate();
    // A core that ignores the request is not left behind.
    QTimer::singleShot(kTerminateGraceMs, core, [core] {
        if (core->state() != QProcess::NotRunning)
            core->kill();
    });
}

QCoro::Task<bool> SingBoxRunner::selectOutbound(QString /*group: always "select"*/, QString tag) {
    co_return co_await CoreControlClient::changeSelect(tag);
}

// ---- system proxy ------------------------------------------------------------------------

QCoro::Task<bool> SingBoxRunner::setSystemProxy() {
    co_return co_await pointSystemProxy(co_await planSystemProxy());
}

QCoro::Task<SingBoxRunner::ProxyPlan> SingBoxRunner::planSystemProxy() {
    ProxyPlan plan;
    if (!m_systemProxy->available())
        co_return plan;
    try {
        plan.record = co_await m_systemProxy->prepare();
        // Kept before anything is pointed, so that a crash can be undone at the next start-up.
        co_await recordPointed(*plan.record);
    } catch (const std::exception& e) {
        plan.record.reset();
        plan.failure = QString::fromUtf8(e.what());
    }
    co_return plan;
}

QCoro::Task<bool> SingBoxRunner::pointSystemProxy(ProxyPlan plan) {
    if (!m_systemProxy->available()) {
        static bool logged = false;
        if (!std::exchange(logged, true))
            qCWarning(lcCore) << "no system proxy setting on this desktop; only the terminal proxy works";
        emit systemProxyUnavailable();
        co_return true;
    }
    QString failure = plan.failure;
    if (plan.record) {
        try {
            if (co_await m_systemProxy->point(*plan.record)) {
                if (co_await m_systemProxy->readsAsPointed())
                    co_return true;
                co_await giveUpSystemProxy(*plan.record);
                co_return true;
            }
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        }
    }
    if (!failure.isEmpty())
        qCCritical(lcCore).noquote() << "Failed to set system proxy: " + failure;
    // Whatever part of it went through is undone by the stop that follows.
    co_return false;
}

QCoro::Task<> SingBoxRunner::giveUpSystemProxy(Json record) {
    // The desktop took the change but does not show it: its settings live where our reads do
    // not reach (a settings service started under another environment than ours). A change we
    // cannot see we cannot clear either, and it would outlive the core: it is put back now, and
    // this run goes on as on a desktop without a system proxy.
    const QString facility = m_systemProxy->facility();
    qCWarning(lcCore).noquote() << "the " + facility +
                                       " system proxy does not read back what was just written to it; "
                                       "putting it back and going on without a system proxy";
    bool restored = false;
    try {
        restored = co_await m_systemProxy->restore(record);
    } catch (const std::exception& e) {
        qCWarning(lcCore).noquote() << "putting back the " + facility +
                                           " proxy failed: " + QString::fromUtf8(e.what());
    }
    if (restored)
        co_await Preferences::remove(kPointedServiceKey);
    m_systemProxy = std::make_unique<NoSystemProxy>(m_systemProxy->host(), m_systemProxy->port());
    emit systemProxyUnavailable();
}

QCoro::Task<bool> SingBoxRunner::clearSystemProxy() {
    const Json record = pointedRecord();
    bool cleared = true;
    // A record another facility wrote (the user changed desktops) is undone by its writer.
    if (!record.is_null() && facilityOf(record) != m_systemProxy->facility()) {
        const auto writer = proxyFor(record);
        cleared = co_await clearThrough(*writer, record, true);
        cleared = co_await clearThrough(*m_systemProxy, Json(), false) && cleared;
    } else {
        cleared = co_await clearThrough(*m_systemProxy, record, false);
    }
    if (cleared)
        co_await Preferences::remove(kPointedServiceKey);
    co_return cleared;
}

QCoro::Task<bool> SingBoxRunner::clearThrough(SystemProxy& proxy, Json record, bool undoOnly) {
    QString failure;
    try {
        bool cleared = false;
        if (undoOnly)
            cleared = co_await proxy.undo(record);
        else
            cleared = co_await proxy.clear(record);
        if (cleared)
            co_return true;
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    qCCritical(lcCore).noquote() << "Failed to clear system proxy" +
                                        (failure.isEmpty() ? QString() : ": " + failure);
    // What counts is where the proxy leads now: the part that failed may never have been set (a
    // declined approval at the connect), or the user has turned it off meanwhile.
    try {
        if (!co_await proxy.stillLeadsToCore(record)) {
            qCInfo(lcCore) << "the system proxy no longer leads to the core all the same";
            co_return true;
        }
    } catch (const std::exception& e) {
        qCWarning(lcCore).noquote() << "cannot read the system proxy back: " + QString::fromUtf8(e.what());
    }
    co_return false;
}

QCoro::Task<> SingBoxRunner::followNetworkChange() {
    const Json record = pointedRecord();
    if (record.is_null())
        co_return;
    QString failure;
    try {
        const std::optional<Json> next = co_await m_systemProxy->moved(record);
        if (!next)
            co_return;
        if (co_await m_systemProxy->undo(record)) {
            co_await recordPointed(*next);
            if (co_await m_systemProxy->point(*next))
                co_return;
        }
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    qCWarning(lcCore).noquote() << "moving the system proxy with the network failed " + failure;
}

QCoro::Task<> SingBoxRunner::recordPointed(Json record) {
    record["pid"] = process ? qint64(process->processId()) : qint64(0);
    const QVariant recordText = toQ(record.dump());
    co_await Preferences::setDataDurably(kPointedServiceKey, recordText);
}

// ---- configuration -----------------------------------------------------------------------

QString SingBoxRunner::findExecutable() {
    const QString appDir = applicationDirOverride().isEmpty() ? QCoreApplication::applicationDirPath()
                                                              : applicationDirOverride();
    // Only where the package put it: beside our executable, or in the bundle's Resources
    // (Contents/MacOS/../Resources). Never the current directory, whose libcore anyone who
    // chose that directory could have put there, to run with this user's rights.
    const QString beside = QDir(appDir).filePath(kExecutableName);
    const QString resources = QDir::cleanPath(appDir + QStringLiteral("/../Resources/") + kExecutableName);
    for (const QString& candidate : {beside, resources})
        if (QFileInfo(candidate).isFile())
            return candidate;
    qCCritical(lcCore).noquote() << "Executable " + kExecutableName + " not found in bundle";
    return QString();
}
