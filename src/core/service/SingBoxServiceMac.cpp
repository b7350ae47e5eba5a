#include "service/SingBoxServiceMac.h"

#include "platform/SystemProxyMac.h"
#include "service/ClashApiService.h"
#include "service/GlobalService.h"
#include "service/LoadingOverlay.h"
#include "service/ProxyNodeController.h"
#include "service/ServiceRegistry.h"
#include "storage/SpUtil.h"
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
#include <stdexcept>

using namespace std::chrono_literals;
using SystemProxyMac::ToolResult;

namespace {

QString& applicationDirOverride() {
    static QString dir;
    return dir;
}

GlobalService* globalService() {
    return Services::isRegistered<GlobalService>() ? &Services::find<GlobalService>() : nullptr;
}

// 32 random bytes, hex: the control interface's password for one core's lifetime.
QString newSecret() {
    QByteArray bytes(32, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    return QString::fromLatin1(bytes.toHex());
}

QString portText() {
    return QString::number(SingBoxServiceMac::kProxyPort);
}

constexpr int kTerminateGraceMs = 5000;

struct PointedService {
    QString service;
    qint64 pid = 0;
};

// The record of the service pointed at the core; a damaged record reads as none.
PointedService pointedService() {
    PointedService pointed;
    const QString text = SpUtil::getData<QString>(SingBoxServiceMac::kPointedServiceKey, {});
    const Json record = Json::parse(text.toStdString(), nullptr, false);
    if (!record.is_object())
        return pointed;
    if (auto it = record.find("service"); it != record.end() && it->is_string())
        pointed.service = toQ(it->get<std::string>());
    if (auto it = record.find("pid"); it != record.end() && it->is_number_integer())
        pointed.pid = it->get<qint64>();
    return pointed;
}

} // namespace

SingBoxServiceMac::SingBoxServiceMac() : m_initDone(std::make_unique<async::Wakeup>()) {}

SingBoxServiceMac::~SingBoxServiceMac() {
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

void SingBoxServiceMac::setApplicationDirForTests(const QString& dir) {
    applicationDirOverride() = dir;
}

// ---- init --------------------------------------------------------------------------------

QCoro::Task<> SingBoxServiceMac::init() {
    // 1.
    supportDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    workingDir = QDir(supportDir).filePath(QStringLiteral("Working"));
    tmpDir = QDir(supportDir).filePath(QStringLiteral("Tmp"));
    // 2.
    qCInfo(lcCore).noquote() << "workingDir directory: " + workingDir;
    // 3.
    for (const QString& dir : {supportDir, workingDir, tmpDir})
        QDir().mkpath(dir);

    // A previous run that ended while connected may have left the proxy pointing at nothing.
    // Whatever happens there, the runner becomes ready: start() waits for it.
    QString failure;
    try {
        co_await _recoverProxyLeftBehind();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!failure.isEmpty())
        qCWarning(lcCore).noquote() << "Failed to clear the proxy left by the last session: " + failure;

    m_initFinished = true;
    emit m_initDone->fired();
}

QCoro::Task<> SingBoxServiceMac::_recoverProxyLeftBehind() {
    if (SpUtil::getData<QString>(kPointedServiceKey, {}).isEmpty())
        co_return;
    const PointedService pointed = pointedService();
    const QString service = pointed.service;
    const qint64 pid = pointed.pid;
    if (service.isEmpty()) {
        co_await SpUtil::remove(kPointedServiceKey);
        co_return;
    }
    if (process) // a connection of this run owns the record now
        co_return;

    // That core may have outlived its client; while it runs, the proxy still leads somewhere.
    if (pid > 0) {
        try {
            const ToolResult ps = co_await SystemProxyMac::runTool(QStringLiteral("ps"), QStringLiteral("-p"),
                                                                   QString::number(pid), QStringLiteral("-o"),
                                                                   QStringLiteral("comm="));
            if (ps.exitCode == 0 && QFileInfo(ps.out.trimmed()).fileName() == kExecutableName) {
                qCInfo(lcCore).noquote()
                    << "the core of an earlier session is still running; its proxy stays";
                co_return;
            }
        } catch (const std::exception& e) {
            qCWarning(lcCore).noquote()
                << "cannot tell whether an earlier core still runs: " + QString::fromUtf8(e.what());
        }
    }

    qCWarning(lcCore).noquote() << "the last session ended while connected; clearing the proxy of " + service;
    if (co_await _turnOffProxyOf(service))
        co_await SpUtil::remove(kPointedServiceKey);
}

// ---- start -------------------------------------------------------------------------------

QCoro::Task<bool> SingBoxServiceMac::start() {
    // The runner is ready once init (and its clean-up of an earlier session) has finished.
    if (!m_initFinished)
        co_await qCoro(m_initDone.get(), &async::Wakeup::fired);

    // 1. a fresh configuration
    QString config = co_await Services::find<ProxyNodeController>().generatorGlobalPerConfigV2();
    if (config.isEmpty()) {
        LoadingOverlay::instance().toast(LoadingOverlay::Kind::Error, QStringLiteral("当前没有节点"));
        co_return false;
    }

    // 2. our inbound, our control interface; the text holds server passwords, so only its
    //    size and tags go to the log
    const QString secret = newSecret();
    Log::registerSecret(secret);
    try {
        config = adaptConfig(config, secret);
        ClashApiService::setSecret(secret);
        qCDebug(lcCore).noquote() << "currentConfig length: " + QString::number(config.size()) +
                                         ", selector outbounds: " +
                                         ProxyNodeController::_filterRegionOutbounds(
                                             ProxyNodeController::_extractSelectOutbounds(config))
                                             .join(',');
    } catch (const std::exception& e) {
        qCCritical(lcCore).noquote() << "Failed to modify inbounds config: " + QString::fromUtf8(e.what());
    }

    // 3. config.json
    const QString configPath = QDir(workingDir).absoluteFilePath(kConfigFileName);
    {
        QSaveFile file(configPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(config.toUtf8()) < 0 || !file.commit())
            throw std::runtime_error(
                QStringLiteral("cannot write %1: %2").arg(configPath, file.errorString()).toStdString());
    }

    QString failure;
    try {
        // 4.–5. the executable
        const QString executable = findExecutable();
        if (executable.isEmpty()) {
            qCCritical(lcCore).noquote() << "Could not find " + kExecutableName;
            LoadingOverlay::instance().toast(LoadingOverlay::Kind::Error, QStringLiteral("找不到核心组件"));
            co_return false;
        }

        // 6. make sure it may run: chmod +x, as a system call rather than a tool process, which
        // would cost the press a few milliseconds for nothing
        {
            QFile file(executable);
            const QFileDevice::Permissions executableBits =
                QFileDevice::ExeOwner | QFileDevice::ExeUser | QFileDevice::ExeGroup | QFileDevice::ExeOther;
            const QFileDevice::Permissions now = file.permissions();
            if ((now & executableBits) != executableBits && !file.setPermissions(now | executableBits))
                qCWarning(lcCore).noquote() << "Failed to chmod +x " + executable + ": " + file.errorString();
        }

        // 7.
        qCInfo(lcCore).noquote() << "Starting libcore process: " + executable + " run -c " + configPath;
        qCInfo(lcCore).noquote() << "libcore working directory: " + workingDir;

        // 8. the child process
        auto* core = new QProcess(this);
        core->setProgram(executable);
        core->setArguments({QStringLiteral("run"), QStringLiteral("-c"), configPath});
        core->setWorkingDirectory(workingDir);

        // 9. its output goes to our log
        connect(core, &QProcess::readyReadStandardOutput, this, [core] {
            qCDebug(lcCore).noquote()
                << "libcore stdout: " + QString::fromUtf8(core->readAllStandardOutput());
        });
        connect(core, &QProcess::readyReadStandardError, this, [core] {
            qCCritical(lcCore).noquote()
                << "libcore stderr: " + QString::fromUtf8(core->readAllStandardError());
        });

        // 10. its exit, whenever it comes
        connect(core, &QProcess::finished, this, [this, core](int exitCode, QProcess::ExitStatus status) {
            _onCoreExited(core, exitCode, status);
        });

        process = core;
        m_starting = core;
        const QPointer<QProcess> started(core); // the exit handler may delete it meanwhile
        core->start(QIODevice::ReadOnly);

        // The proxy is pointed at the core only once it serves; a core that dies on its
        // configuration must not leave the proxy pointing at a dead port. Waiting for the
        // control interface also covers waiting for the process to start.
        const bool ready = co_await _waitUntilControlAnswers(core);
        m_starting = nullptr;
        if (!ready) {
            if (started && started->error() == QProcess::FailedToStart) {
                const QString error = started->errorString();
                if (process == started)
                    process = nullptr;
                started->deleteLater();
                throw std::runtime_error(error.toStdString());
            }
            throw std::runtime_error("libcore exited while starting");
        }

        // 11.
        co_await setSystemProxy();
        co_return true;
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    // 12.
    qCCritical(lcCore).noquote() << "Failed to start libcore process: " + failure;
    co_return false;
}

QCoro::Task<bool> SingBoxServiceMac::_waitUntilControlAnswers(QPointer<QProcess> core) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < kReadyTimeoutMs) {
        if (!core || process != core || core->state() == QProcess::NotRunning)
            co_return false;
        if (co_await ClashApiService::ping()) {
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

void SingBoxServiceMac::_onCoreExited(QProcess* core, int exitCode, QProcess::ExitStatus status) {
    // A core killed by a signal never ended cleanly, whatever its code reads.
    const int code = status == QProcess::CrashExit && exitCode == 0 ? -1 : exitCode;
    qCInfo(lcCore).noquote() << "libcore process exited with code " + QString::number(code);
    core->deleteLater();
    // Only the current core speaks for the connection: a late exit of an older one must not
    // drop the newer handle or clear the newer connection's proxy.
    if (process != core)
        return;
    process = nullptr;
    if (m_starting == core) // start() reports this one itself; the proxy was never set
        return;
    if (code != 0)
        clearSystemProxy(); // not awaited
}

// ---- stop --------------------------------------------------------------------------------

QCoro::Task<> SingBoxServiceMac::stop() {
    // 1. end our core
    if (process) {
        QProcess* core = process;
        process = nullptr;
        _endProcess(core);
    }
    // 2. and any core we no longer hold a handle for
    SystemProxyMac::runDetached(QStringLiteral("killall"), {kExecutableName});
    // 3.
    co_await clearSystemProxy();
}

void SingBoxServiceMac::_endProcess(QProcess* core) {
    core->terminate();
    // A core that ignores the request is not left behind.
    QTimer::singleShot(kTerminateGraceMs, core, [core] {
        if (core->state() != QProcess::NotRunning)
            core->kill();
    });
}

QCoro::Task<bool> SingBoxServiceMac::selectOutbound(QString /*group: always "select"*/, QString tag) {
    co_return co_await ClashApiService::changeSelect(tag);
}

// ---- system proxy ------------------------------------------------------------------------

QCoro::Task<> SingBoxServiceMac::setSystemProxy() {
    // 1. the state says connected before anything is tried
    if (GlobalService* global = globalService()) {
        global->isConnected.trigger(true);
        global->connectionStatus.trigger(ConnectionStatus::Started);
    }

    QString failure;
    try {
        // 2.
        const QString service = co_await _detectActiveService();
        qCInfo(lcCore).noquote() << "Setting system proxy for service: " + service;

        // Remember what we point at the core, so a crash can be undone at the next start-up.
        Json record = Json::object();
        record["service"] = toStd(service);
        record["pid"] = process ? qint64(process->processId()) : qint64(0);
        const QVariant recordText = toQ(record.dump());
        co_await SpUtil::setData(kPointedServiceKey, recordText);

        // 3. SOCKS first: its answer tells whether we may change the settings directly
        const QString networksetup = Settings::networksetupPath();
        const ToolResult socks = co_await SystemProxyMac::runTool(
            networksetup, QStringLiteral("-setsocksfirewallproxy"), service, kProxyHost, portText());
        if (socks.exitCode == 0) {
            // 4.
            co_await SystemProxyMac::runTool(networksetup, QStringLiteral("-setwebproxy"), service,
                                             kProxyHost, portText());
            co_await SystemProxyMac::runTool(networksetup, QStringLiteral("-setsecurewebproxy"), service,
                                             kProxyHost, portText());
        } else {
            // 5. ask for an administrator's approval
            qCWarning(lcCore).noquote() << "Direct proxy setting failed (exitCode " +
                                               QString::number(socks.exitCode) +
                                               "). Requesting admin privileges...";
            qCDebug(lcCore).noquote() << "stderr: " + socks.err;
            const QString statement = SystemProxyMac::adminStatement(
                SystemProxyMac::setProxyShellCommand(networksetup, service, kProxyHost, kProxyPort));
            const ToolResult admin = co_await SystemProxyMac::runTool(QStringLiteral("osascript"),
                                                                      QStringLiteral("-e"), statement);
            if (admin.exitCode != 0) {
                qCCritical(lcCore).noquote() << "Admin proxy setting failed: " + admin.err;
                qCCritical(lcCore).noquote() << "Output: " + admin.out;
            }
        }
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    // 6.
    if (!failure.isEmpty())
        qCCritical(lcCore).noquote() << "Failed to set system proxy: " + failure;
}

QCoro::Task<> SingBoxServiceMac::clearSystemProxy() {
    // 1.
    if (GlobalService* global = globalService()) {
        global->isConnected.trigger(false);
        global->connectionStatus.trigger(ConnectionStatus::Stopped);
    }

    QString failure;
    try {
        // 2.
        const QString service = co_await _detectActiveService();
        qCInfo(lcCore).noquote() << "Clearing system proxy for service: " + service;

        // 3.–5.
        bool cleared = co_await _turnOffProxyOf(service);

        // The service we pointed at the core may no longer be the active one (the user moved
        // from Wi-Fi to a cable): it is cleared too, or it keeps leading to a dead port.
        const QString pointed = pointedService().service;
        if (!pointed.isEmpty() && pointed != service) {
            qCInfo(lcCore).noquote() << "Clearing system proxy for service: " + pointed;
            cleared = co_await _turnOffProxyOf(pointed) && cleared;
        }
        if (cleared)
            co_await SpUtil::remove(kPointedServiceKey);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    // 6.
    if (!failure.isEmpty())
        qCCritical(lcCore).noquote() << "Failed to clear system proxy: " + failure;
}

QCoro::Task<bool> SingBoxServiceMac::_turnOffProxyOf(QString service) {
    // 3. SOCKS first: its answer tells whether we may change the settings directly
    const QString networksetup = Settings::networksetupPath();
    const ToolResult socks = co_await SystemProxyMac::runTool(
        networksetup, QStringLiteral("-setsocksfirewallproxystate"), service, QStringLiteral("off"));
    if (socks.exitCode == 0) {
        // 4.
        co_await SystemProxyMac::runTool(networksetup, QStringLiteral("-setwebproxystate"), service,
                                         QStringLiteral("off"));
        co_await SystemProxyMac::runTool(networksetup, QStringLiteral("-setsecurewebproxystate"), service,
                                         QStringLiteral("off"));
        co_return true;
    }
    // 5. ask for an administrator's approval
    qCWarning(lcCore).noquote() << "Direct proxy clearing failed (exitCode " +
                                       QString::number(socks.exitCode) + "). Requesting admin privileges...";
    const QString statement =
        SystemProxyMac::adminStatement(SystemProxyMac::clearProxyShellCommand(networksetup, service));
    const ToolResult admin =
        co_await SystemProxyMac::runTool(QStringLiteral("osascript"), QStringLiteral("-e"), statement);
    if (admin.exitCode != 0) {
        qCCritical(lcCore).noquote() << "Admin proxy clearing failed: " + admin.err;
        co_return false;
    }
    co_return true;
}

// ---- network service ---------------------------------------------------------------------

QCoro::Task<QString> SingBoxServiceMac::_detectActiveService() {
    QString failure;
    try {
        // 1. the default route
        const ToolResult route = co_await SystemProxyMac::runTool(
            QStringLiteral("route"), QStringLiteral("-n"), QStringLiteral("get"), QStringLiteral("default"));
        if (route.exitCode != 0) {
            qCWarning(lcCore).noquote() << "route command failed: " + route.err;
            co_return kFallbackService;
        }

        // 2.–3. its interface
        QString interface;
        bool found = false;
        for (const QString& line : route.out.split(u'\n')) {
            if (!line.trimmed().startsWith(u"interface:"))
                continue;
            interface = line.section(u':', 1, 1).trimmed();
            found = true;
            break;
        }
        if (!found)
            co_return kFallbackService;
        qCInfo(lcCore).noquote() << "Default interface detected: " + interface;

        // 4. the service order
        const ToolResult order = co_await SystemProxyMac::runTool(QStringLiteral("networksetup"),
                                                                  QStringLiteral("-listnetworkserviceorder"));
        if (order.exitCode != 0) {
            qCWarning(lcCore).noquote() << "listnetworkserviceorder failed: " + order.err;
            co_return kFallbackService;
        }

        // 5. "(n) Name" opens a service, "(Hardware Port: …, Device: enX)" names its device
        static const QRegularExpression header(QStringLiteral(R"(^\(\d+\)\s+(.+))"));
        QString current;
        for (QString rawLine : order.out.split(u'\n')) {
            const QString line = rawLine.trimmed();
            if (line.isEmpty())
                continue;
            if (header.match(line).hasMatch()) {
                // The name keeps every character but the line ending: some service names end
                // in a space, and networksetup refuses the name without it.
                if (rawLine.endsWith(u'\r'))
                    rawLine.chop(1);
                current = header.match(rawLine.mid(rawLine.indexOf(u'('))).captured(1);
                continue;
            }
            if (!current.isEmpty() && line.contains(QStringLiteral("Device: ") + interface)) {
                qCInfo(lcCore).noquote() << "Mapped interface " + interface + " to service: " + current;
                co_return current;
            }
        }

        // 6.
        qCWarning(lcCore).noquote() << "Could not map interface " + interface + " to a service name";
        co_return kFallbackService;
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    // 7.
    qCWarning(lcCore).noquote() << "Error detecting active service: " + failure;
    co_return kFallbackService;
}

// ---- configuration -----------------------------------------------------------------------

Json SingBoxServiceMac::replacementInbound() {
    Json inbound = Json::object();
    inbound["listen"] = toStd(kProxyHost);
    inbound["listen_port"] = kProxyPort;
    inbound["tag"] = "mixed-in";
    inbound["type"] = "mixed";
    inbound["sniff"] = true;
    inbound["sniff_override_destination"] = true;
    inbound["set_system_proxy"] = false;
    return inbound;
}

QString SingBoxServiceMac::adaptConfig(const QString& config, const QString& secret) {
    // Only two members change; the rest (megabytes, at times) is copied as it stands.
    std::optional<QString> text = configtext::compact(config);
    if (!text) // the document parser says what is wrong (or takes over, should it disagree)
        text = toQ(Json::parse(config.toStdString()).dump());
    if (!text->startsWith(u'{'))
        throw std::runtime_error("the configuration is not a JSON object");

    const QString inbounds = QStringLiteral("\"inbounds\":[%1]").arg(toQ(replacementInbound().dump()));
    // Loopback only, and only for us: a backend asking for 0.0.0.0 would open the core's
    // control to the network, and without a secret any local web page could drive it.
    auto experimental = [&](QStringView value) {
        Json object = value.isNull() ? Json::object() : Json::parse(value.toUtf8().toStdString());
        Json& clash = object["clash_api"];
        clash["external_controller"] = toStd(kControlAddress);
        clash["secret"] = toStd(secret);
        return QStringLiteral("\"experimental\":") + toQ(object.dump());
    };

    // Every inbound the backend listed goes; ours keeps the member's place (or is appended).
    QString out;
    out.reserve(text->size() + inbounds.size() + 200);
    out += u'{';
    bool inboundsDone = false, experimentalDone = false;
    auto add = [&out](QStringView member) {
        if (out.size() > 1)
            out += u',';
        out += member;
    };
    for (const configtext::Member& member : configtext::members(*text)) {
        if (member.key == u"inbounds") {
            if (!std::exchange(inboundsDone, true))
                add(inbounds);
        } else if (member.key == u"experimental") {
            if (!std::exchange(experimentalDone, true))
                add(experimental(member.value));
        } else {
            add(member.whole);
        }
    }
    if (!inboundsDone)
        add(inbounds);
    if (!experimentalDone)
        add(experimental(QStringView()));
    out += u'}';
    return out;
}

QString SingBoxServiceMac::findExecutable() {
    const QString appDir = applicationDirOverride().isEmpty() ? QCoreApplication::applicationDirPath()
                                                              : applicationDirOverride();
    // 1. beside our executable
    const QString beside = QDir(appDir).filePath(kExecutableName);
    if (QFileInfo(beside).isFile())
        return beside;
    // 2. the bundle's Resources (Contents/MacOS/../Resources)
    const QString resources = QDir::cleanPath(appDir + QStringLiteral("/../Resources/") + kExecutableName);
    if (QFileInfo(resources).isFile())
        return resources;
    // 3. the current directory
    qCCritical(lcCore).noquote() << "Executable " + kExecutableName + " not found in bundle";
    const QString current = QFileInfo(kExecutableName).absoluteFilePath();
    if (QFileInfo(current).isFile())
        return current;
    // 4.
    return QString();
}
