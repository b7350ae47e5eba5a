#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

// The macOS tools behind the system proxy: networksetup, route, osascript, killall, chmod.
// Thin on purpose: the runner decides what to run, this runs it and quotes for it.
namespace SystemProxyMac {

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

// One shell word that stays exactly `text`, whatever characters it holds.
QString shellQuote(const QString& text);
// An AppleScript string literal whose value is exactly `text`.
QString appleScriptString(const QString& text);

// The osascript statement that runs `shellCommand` once with administrator rights
// (macOS asks the user for approval).
QString adminStatement(const QString& shellCommand);

// The shell commands for the administrator path: web, secure web and SOCKS proxy of `service`
// set to host:port, or turned off, in that order.
QString setProxyShellCommand(const QString& networksetup, const QString& service, const QString& host,
                             int port);
QString clearProxyShellCommand(const QString& networksetup, const QString& service);

} // namespace SystemProxyMac
