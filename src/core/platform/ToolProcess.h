#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <chrono>

// Runs the operating system's tools (networksetup, route, osascript, kwriteconfig5, ps) as child
// processes, never through a shell.
namespace tools {

struct ToolResult {
    int exitCode = -1;
    QString out;
    QString err;
};

using Limit = std::chrono::milliseconds;

// How long a tool may run before it is ended: an ordinary tool answers within moments, a tool
// that waits for a person (the administrator prompt) gets their time too. A tool that hangs
// must not hold a connect or a disconnect forever.
Limit ordinaryLimit();
Limit approvalLimit();
// Tests shorten both.
void setLimitsForTests(Limit ordinary, Limit approval);

// Runs a tool to its end and hands back its exit code and output (UTF-8). Throws
// std::runtime_error when there is no answer to hand back: the tool cannot be started at all
// (missing, not executable, an argument holding a NUL character, which would reach it cut
// short), ends by a signal, or outlives `limit` (it is killed then). Callers
// treat that like any other failure of their step. A zero `limit` is the ordinary one.
QCoro::Task<ToolResult> run(QString program, QStringList arguments, Limit limit = Limit::zero());

// The same with the arguments listed in place (a braced list cannot stand inside co_await).
template <class... Args> QCoro::Task<ToolResult> runTool(QString program, const Args&... arguments) {
    return run(std::move(program), QStringList{QString(arguments)...});
}

// Starts a tool and forgets it (its outcome does not matter to the caller).
void runDetached(const QString& program, const QStringList& arguments);

} // namespace tools
