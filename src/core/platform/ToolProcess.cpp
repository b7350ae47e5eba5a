/*
 * Runs a child process from a coroutine without blocking the event loop on the normal path. run()
 * starts a QProcess and suspends on a wakeup object; the process's signals or a timer fire it, and
 * the flags they set decide between a ToolResult and an exception. The default time limits sit in
 * one shared struct that run() consults at each call.
 */
#include "platform/ToolProcess.h"

#include "utils/Async.h"

#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <stdexcept>

using namespace std::chrono_literals;

namespace tools {

namespace {

struct Limits {
    Limit ordinary = 10s;
    Limit approval = 2min;
};

Limits& limits() {
    static Limits current;
    return current;
}

} // namespace

Limit ordinaryLimit() {
    return limits().ordinary;
}

Limit approvalLimit() {
    return limits().approval;
}

void setLimitsForTests(Limit ordinary, Limit approval) {
    limits() = Limits{ordinary, approval};
}

QCoro::Task<ToolResult> run(QString program, QStringList arguments, Limit limit) {
    // The system hands a tool its arguments as C strings, which end at the first NUL: a service
    // name cut there would name another service. Such a call is not made at all.
    const auto cut = [](const QString& text) { return text.contains(QChar(u'\0')); };
    if (cut(program) || std::any_of(arguments.cbegin(), arguments.cend(), cut))
        throw std::runtime_error(
            QStringLiteral("%1: an argument holds a NUL character, which no tool can be given")
                .arg(program.section(QChar(u'\0'), 0, 0))
                .toStdString());
    if (limit <= Limit::zero())
        limit = ordinaryLimit();
    auto process = std::make_unique<QProcess>();
    async::WakeupPtr wake = async::makeWakeup();
    bool done = false;
    bool failedToStart = false;
    bool overran = false;
    QObject::connect(process.get(), &QProcess::finished, wake.get(), [&] {
        done = true;
        emit wake->fired();
    });
    // Other errors are passed over: after a crash QProcess also emits finished, which ends the
    // wait, while a failed start is never followed by finished.
    QObject::connect(process.get(), &QProcess::errorOccurred, wake.get(), [&](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        failedToStart = true;
        done = true;
        emit wake->fired();
    });
    QTimer overrun;
    overrun.setSingleShot(true);
    QObject::connect(&overrun, &QTimer::timeout, wake.get(), [&] {
        overran = true;
        emit wake->fired();
    });
    process->start(program, arguments);
    // A failed start can be reported inside start() itself. The wakeup has then already fired with
    // nobody waiting, so awaiting it now would miss it.
    if (!done) {
        overrun.start(limit);
        co_await qCoro(wake.get(), &async::Wakeup::fired);
    }
    overrun.stop();
    // If the process ends after the timer fired but before this resumes, done wins and its result
    // is used.
    if (overran && !done) {
        // Ended and reaped here, so that nothing of it outlives its caller's step.
        QObject::disconnect(process.get(), nullptr, wake.get(), nullptr);
        process->kill();
        process->waitForFinished(1000);
        throw std::runtime_error(QStringLiteral("%1 did not finish within %2 ms; ended")
                                     .arg(program)
                                     .arg(qint64(limit.count()))
                                     .toStdString());
    }
    // The handlers hold references to this coroutine's locals, so they are cut off before those go
    // away.
    QObject::disconnect(process.get(), nullptr, wake.get(), nullptr);

    if (failedToStart)
        throw std::runtime_error(QStringLiteral("%1: %2").arg(program, process->errorString()).toStdString());
    if (process->exitStatus() == QProcess::CrashExit)
        throw std::runtime_error(QStringLiteral("%1 ended abnormally").arg(program).toStdString());
    // A non-zero exit code is an answer, not an exception; callers judge it themselves.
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
