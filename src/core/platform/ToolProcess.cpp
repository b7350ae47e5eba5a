#include "platform/ToolProcess.h"

#include "utils/Async.h"

#include <QProcess>
#include <memory>
#include <stdexcept>

namespace tools {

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

} // namespace tools
