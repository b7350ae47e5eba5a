#include "platform/SystemProxyMac.h"

#include "utils/Async.h"

#include <QProcess>
#include <memory>
#include <stdexcept>

namespace SystemProxyMac {

QCoro::Task<ToolResult> run(QString program, QStringList arguments) {
    auto process = std::make_unique<QProcess>();
    async::WakeupPtr wake = async::makeWakeup();
    bool done = false;
    bool failedToStart = false;
    QObject::connect(process.get(), &QProcess::finished, wake.get(), [&] {
        done = true;
        emit wake->fired();
    });
    QObject::connect(process.get(), &QProcess::errorOccurred, wake.get(), [&](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        failedToStart = true;
        done = true;
        emit wake->fired();
    });
    process->start(program, arguments);
    if (!done)
        co_await qCoro(wake.get(), &async::Wakeup::fired);
    QObject::disconnect(process.get(), nullptr, wake.get(), nullptr);

    if (failedToStart)
        throw std::runtime_error(QStringLiteral("%1: %2").arg(program, process->errorString()).toStdString());
    if (process->exitStatus() == QProcess::CrashExit)
        throw std::runtime_error(QStringLiteral("%1 ended abnormally").arg(program).toStdString());
    ToolResult result;
    result.exitCode = process->exitCode();
    result.out = QString::fromUtf8(process->readAllStandardOutput());
    result.err = QString::fromUtf8(process->readAllStandardError());
    co_return result;
}

void runDetached(const QString& program, const QStringList& arguments) {
    QProcess::startDetached(program, arguments);
}

QString shellQuote(const QString& text) {
    // Inside single quotes nothing is special except the quote itself, which is closed,
    // escaped and reopened.
    QString quoted = text;
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

QString appleScriptString(const QString& text) {
    QString escaped = text;
    escaped.replace(u'\\', QStringLiteral("\\\\"));
    escaped.replace(u'"', QStringLiteral("\\\""));
    return u'"' + escaped + u'"';
}

QString adminStatement(const QString& shellCommand) {
    return QStringLiteral("do shell script %1 with administrator privileges\n")
        .arg(appleScriptString(shellCommand));
}

QString setProxyShellCommand(const QString& networksetup, const QString& service, const QString& host,
                             int port) {
    const QString tool = shellQuote(networksetup);
    const QString name = shellQuote(service);
    const QString target = shellQuote(host) + u' ' + QString::number(port);
    QStringList steps;
    for (const char* option : {"-setwebproxy", "-setsecurewebproxy", "-setsocksfirewallproxy"})
        steps << QStringLiteral("%1 %2 %3 %4").arg(tool, QLatin1String(option), name, target);
    return steps.join(QStringLiteral("; "));
}

QString clearProxyShellCommand(const QString& networksetup, const QString& service) {
    const QString tool = shellQuote(networksetup);
    const QString name = shellQuote(service);
    QStringList steps;
    for (const char* option : {"-setwebproxystate", "-setsecurewebproxystate", "-setsocksfirewallproxystate"})
        steps << QStringLiteral("%1 %2 %3 off").arg(tool, QLatin1String(option), name);
    return steps.join(QStringLiteral("; "));
}

} // namespace SystemProxyMac
