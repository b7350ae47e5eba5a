#pragma once

#include <QString>

// The command macOS runs with an administrator's approval when networksetup refuses a change
// directly: one osascript statement whose AppleScript string holds one sh command line. Every
// character of the service name (and of the tool's path and the host) stays part of its word
// through both languages: nothing in it ends a string or a word early, and nothing in it runs.
namespace macadmin {

// One sh word that stays exactly `text`, whatever characters it holds.
QString shellQuote(const QString& text);
// An AppleScript string literal whose value is exactly `text`; it holds no line break of its
// own, so the statement stays on one line.
QString appleScriptString(const QString& text);
// The osascript statement that runs `shellCommand` once with administrator rights (macOS asks
// the user for approval), ending in a line feed.
QString adminStatement(const QString& shellCommand);
// The sh commands for the administrator path: web, secure web and SOCKS proxy of `service` set
// to host:port, or turned off, in that order. Each fails (non-zero) when any of the three does.
QString setProxyShellCommand(const QString& networksetup, const QString& service, const QString& host,
                             int port);
QString clearProxyShellCommand(const QString& networksetup, const QString& service);

} // namespace macadmin
