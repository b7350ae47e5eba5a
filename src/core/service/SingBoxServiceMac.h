#pragma once

#include "service/CoreService.h"
#include "utils/Json.h"

#include <QPointer>
#include <QProcess>
#include <QString>
#include <memory>

namespace async {
class Wakeup;
}

// The macOS core runner: writes the core's config.json, runs `libcore` as a child process,
// points the active network service's system proxy at its mixed listener, and undoes it all.
class SingBoxServiceMac : public CoreService {
    Q_OBJECT
public:
    static inline const QString kExecutableName = QStringLiteral("libcore");
    static inline const QString kConfigFileName = QStringLiteral("config.json");
    static inline const QString kProxyHost = QStringLiteral("127.0.0.1");
    static constexpr int kProxyPort = 17890;
    static inline const QString kFallbackService = QStringLiteral("Wi-Fi");
    // The control interface, whatever the backend asked for: loopback only.
    static inline const QString kControlAddress = QStringLiteral("127.0.0.1:33564");
    // Which network service we pointed at the core, and which core: {"service", "pid"}.
    static inline const QString kPointedServiceKey = QStringLiteral("system_proxy_pointed_service");
    static constexpr int kReadyTimeoutMs = 5000;

    SingBoxServiceMac();
    ~SingBoxServiceMac() override;

    QString supportDir;
    QString workingDir;
    QString tmpDir;
    QPointer<QProcess> process;

    QCoro::Task<> init() override;
    QCoro::Task<bool> start() override;
    QCoro::Task<> stop() override;
    QCoro::Task<> setSystemProxy() override;
    QCoro::Task<> clearSystemProxy() override;
    QCoro::Task<bool> selectOutbound(QString group, QString tag) override;

    // The network service of the default route; "Wi-Fi" whenever that cannot be told.
    QCoro::Task<QString> _detectActiveService();

    // The configuration as the core gets it: exactly one local mixed inbound, and the control
    // interface on loopback behind `secret`. Throws when the text is not a JSON object.
    static QString adaptConfig(const QString& config, const QString& secret);
    static Json replacementInbound();

    // Where libcore is looked for: beside the executable, then the bundle's Resources, then
    // the current directory. "" when it is nowhere.
    static QString findExecutable();
    // Tests pretend the client lives in another directory.
    static void setApplicationDirForTests(const QString& dir);

private:
    QCoro::Task<bool> _turnOffProxyOf(QString service);
    QCoro::Task<> _recoverProxyLeftBehind();
    QCoro::Task<bool> _waitUntilControlAnswers(QPointer<QProcess> core);
    void _onCoreExited(QProcess* core, int exitCode, QProcess::ExitStatus status);
    void _endProcess(QProcess* core);

    std::unique_ptr<async::Wakeup> m_initDone;
    bool m_initFinished = false;
    // The core that start() is still waiting for; its early exit is a failed start, not a crash.
    QPointer<QProcess> m_starting;
};
