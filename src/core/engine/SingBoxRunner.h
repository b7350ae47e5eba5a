#pragma once

#include "engine/CoreRunner.h"
#include "platform/SystemProxy.h"
#include "storage/StoredChoices.h"
#include "utils/Json.h"

#include <QPointer>
#include <QProcess>
#include <QString>
#include <memory>
#include <optional>

namespace async {
class Wakeup;
}

// The core runner: writes the core's config.json, runs `libcore` as a child process, points
// the desktop's system proxy (macOS network service, GNOME or KDE settings) at its mixed
// listener, and undoes it all.
class SingBoxRunner : public CoreRunner {
    Q_OBJECT
public:
    static inline const QString kExecutableName = QStringLiteral("libcore");
    static inline const QString kConfigFileName = QStringLiteral("config.json");
    // What the system proxy was pointed at and what was there before, and which core we run
    // (while it runs). A core an earlier session left behind is ended at start-up only when it
    // is still this program.
    static inline const QString kPointedServiceKey = PrefKeys::systemProxyPointedService;
    static inline const QString kCoreProcessKey = PrefKeys::coreProcess;
    static constexpr int kReadyTimeoutMs = 5000;

    SingBoxRunner();
    ~SingBoxRunner() override;

    QString supportDir;
    QString workingDir;
    QPointer<QProcess> process;

    QCoro::Task<> init() override;
    QCoro::Task<StartResult> start(QString configuration) override;
    QCoro::Task<bool> stop() override;
    QCoro::Task<bool> setSystemProxy() override;
    QCoro::Task<bool> clearSystemProxy() override;
    QCoro::Task<bool> selectOutbound(QString group, QString tag) override;
    QCoro::Task<> followNetworkChange() override;

    // The desktop's proxy setting this runner points at the core.
    SystemProxy& systemProxy() { return *m_systemProxy; }

    // Where libcore is looked for: beside the executable, then the bundle's Resources; never
    // the current directory. "" when it is in neither.
    static QString findExecutable();
    // Tests pretend the client lives in another directory.
    static void setApplicationDirForTests(const QString& dir);

private:
    // What pointing the desktop's proxy will change, read and recorded (the proxy itself is not
    // touched yet); nothing when the desktop has no proxy setting, a failure text when it
    // cannot be read.
    struct ProxyPlan {
        std::optional<Json> record;
        QString failure;
    };
    QCoro::Task<ProxyPlan> planSystemProxy();
    QCoro::Task<bool> pointSystemProxy(ProxyPlan plan);
    // The facility took a change that does not read back: it is put back, and the rest of this
    // run has no system proxy.
    QCoro::Task<> giveUpSystemProxy(Json record);
    // Clears (or, for a record of another facility, undoes) through `proxy`; a clearing that
    // fails still counts when, read back, nothing leads to the core.
    QCoro::Task<bool> clearThrough(SystemProxy& proxy, Json record, bool undoOnly);
    QCoro::Task<> recordPointed(Json record);
    std::unique_ptr<SystemProxy> proxyFor(const Json& record) const;
    QCoro::Task<> endCoreLeftBehind();
    QCoro::Task<> recoverProxyLeftBehind();
    void recordCore(qint64 pid, const QString& executable);
    void forgetCore();
    // The executable a process runs, "" when that cannot be told.
    static QString executableOf(qint64 pid);
    static constexpr const char* kStopRequested = "orvaneStopRequested";
    QCoro::Task<bool> waitUntilControlAnswers(QPointer<QProcess> core);
    void onCoreExited(QProcess* core, int exitCode, QProcess::ExitStatus status);
    void endProcess(QProcess* core);

    std::unique_ptr<async::Wakeup> m_initDone;
    bool m_initFinished = false;
    // The core that start() is still waiting for (until the proxy points at it); its early exit
    // is a failed start, not a crash.
    QPointer<QProcess> m_starting;
    std::unique_ptr<SystemProxy> m_systemProxy;
};
