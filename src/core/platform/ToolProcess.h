#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

// Runs the operating system's tools (networksetup, route, osascript, kwriteconfig5, ps) as child
// processes, never through a shell.
namespace tools {

struct ToolResult {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs a tool to its end and hands back its exit code and output (UTF-8). Throws
// std::runtime_error when the tool cannot be started at all (missing, not executable) or
// ends by a signal, so callers treat it like any other failure of their step.
QCoro::Task<ToolResult> run(QString program, QStringList arguments);

// The same with the arguments listed in place (a braced list cannot stand inside co_await).
template <class... Args> QCoro::Task<ToolResult> runTool(QString program, const Args&... arguments) {
    return run(std::move(program), QStringList{QString(arguments)...});
}

// Starts a tool and forgets it (its outcome does not matter to the caller).
void runDetached(const QString& program, const QStringList& arguments);

} // namespace tools
