#pragma once

// What must hold of the administrator command for any service name (and tool path and host):
// read back as AppleScript reads the statement and as sh splits the command it runs, it is
// exactly the calls we mean, every word literal. The readers here are written from the two
// languages' rules, not from MacAdminCommand.cpp. Shared by the fuzz target and the unit test
// that replays its corpus and the inputs it once failed on.
#include "platform/MacAdminCommand.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace macadmin::invariants {

// The value of the AppleScript string literal that starts at `text[*at]` (a double quote), and
// `*at` moved past its closing quote; nullopt when AppleScript would not compile it. Inside, a
// backslash may only escape \ " n r t. Line breaks are refused too: the statement must stay on
// the one line osascript -e is given.
inline std::optional<QString> appleScriptValue(const QString& text, qsizetype* at) {
    qsizetype i = *at;
    if (i >= text.size() || text[i] != u'"')
        return std::nullopt;
    QString value;
    for (++i; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"') {
            *at = i + 1;
            return value;
        }
        if (c == u'\n' || c == u'\r')
            return std::nullopt;
        if (c != u'\\') {
            value += c;
            continue;
        }
        if (++i == text.size())
            return std::nullopt;
        switch (text[i].unicode()) {
        case u'\\':
            value += u'\\';
            break;
        case u'"':
            value += u'"';
            break;
        case u'n':
            value += u'\n';
            break;
        case u'r':
            value += u'\r';
            break;
        case u't':
            value += u'\t';
            break;
        default:
            return std::nullopt;
        }
    }
    return std::nullopt; // never closed
}

// One token of an sh command line: a word after quote removal, or an operator. A word is
// literal when nothing in it is expanded (no unquoted $, `, *, ?, [ or leading ~, no $ or ` in
// double quotes).
struct ShellToken {
    QString text;
    bool isOperator = false;
    bool literal = true;
    bool operator==(const ShellToken&) const = default;
};

inline ShellToken word(const QString& text) {
    return {text, false, true};
}
inline ShellToken expanded(const QString& text) {
    return {text, false, false};
}
inline ShellToken op(const QString& text) {
    return {text, true, true};
}

// Splits `command` as POSIX sh does before it runs anything: quotes, backslashes, blanks,
// operators and comments. nullopt for a quote left open.
inline std::optional<QList<ShellToken>> shellTokens(const QString& command) {
    QList<ShellToken> tokens;
    ShellToken current;
    bool inWord = false;
    const auto finish = [&] {
        if (inWord)
            tokens << current;
        current = ShellToken();
        inWord = false;
    };
    const QString operatorChars = QStringLiteral("&|;<>()\n");
    for (qsizetype i = 0; i < command.size(); ++i) {
        const QChar c = command[i];
        if (c == u'\'') {
            const qsizetype end = command.indexOf(u'\'', i + 1);
            if (end < 0)
                return std::nullopt;
            current.text += command.mid(i + 1, end - i - 1);
            inWord = true;
            i = end;
        } else if (c == u'"') {
            inWord = true;
            for (++i;; ++i) {
                if (i >= command.size())
                    return std::nullopt;
                const QChar d = command[i];
                if (d == u'"')
                    break;
                if (d == u'\\' && i + 1 < command.size() &&
                    QStringLiteral("$`\"\\\n").contains(command[i + 1])) {
                    if (command[++i] != u'\n')
                        current.text += command[i];
                    continue;
                }
                if (d == u'$' || d == u'`')
                    current.literal = false;
                current.text += d;
            }
        } else if (c == u'\\') {
            if (i + 1 < command.size()) {
                if (command[++i] != u'\n') { // a line continuation vanishes
                    current.text += command[i];
                    inWord = true;
                }
            }
        } else if (c == u' ' || c == u'\t') {
            finish();
        } else if (c == u'#' && !inWord) {
            while (i + 1 < command.size() && command[i + 1] != u'\n')
                ++i;
        } else if (operatorChars.contains(c)) {
            finish();
            QString text(c);
            if ((c == u'&' || c == u'|' || c == u';' || c == u'<' || c == u'>') && i + 1 < command.size() &&
                command[i + 1] == c)
                text += command[++i];
            tokens << op(text);
        } else {
            if (c == u'$' || c == u'`' || c == u'*' || c == u'?' || c == u'[' || (c == u'~' && !inWord))
                current.literal = false;
            current.text += c;
            inWord = true;
        }
    }
    finish();
    return tokens;
}

// What the statement for the administrator path must read as: set (the three calls with
// host and port, each only after the one before succeeded) or clear (the three turned off,
// each tried, the first refusal's code the answer).
inline QList<ShellToken> expectedSet(const QString& tool, const QString& service, const QString& host,
                                     int port) {
    QList<ShellToken> tokens;
    for (const char* option : {"-setwebproxy", "-setsecurewebproxy", "-setsocksfirewallproxy"}) {
        if (!tokens.isEmpty())
            tokens << op("&&");
        tokens << word(tool) << word(QLatin1String(option)) << word(service) << word(host)
               << word(QString::number(port));
    }
    return tokens;
}

inline QList<ShellToken> expectedClear(const QString& tool, const QString& service) {
    QList<ShellToken> tokens{word("result=0")};
    for (const char* option : {"-setwebproxystate", "-setsecurewebproxystate", "-setsocksfirewallproxystate"})
        tokens << op(";") << word(tool) << word(QLatin1String(option)) << word(service) << word("off")
               << op("||") << expanded("result=$?");
    tokens << op(";") << word("exit") << expanded("$result");
    return tokens;
}

inline QString describe(const QList<ShellToken>& tokens) {
    QStringList parts;
    for (const ShellToken& t : tokens)
        parts << (t.isOperator ? t.text : (t.literal ? "[" : "<") + t.text + (t.literal ? "]" : ">"));
    return parts.join(u' ');
}

// "" when `statement` reads back as `expected`, else what is wrong with it. A statement holding
// a NUL character passes: no tool is ever given one (tools::run refuses it), and it can only
// hold one when the name, the path or the host does.
inline QString violation(const QString& statement, const QList<ShellToken>& expected) {
    if (statement.contains(QChar(u'\0')))
        return QString();
    const QString prefix = QStringLiteral("do shell script ");
    const QString suffix = QStringLiteral(" with administrator privileges\n");
    if (!statement.startsWith(prefix))
        return QStringLiteral("not a do shell script statement");
    qsizetype at = prefix.size();
    const std::optional<QString> command = appleScriptValue(statement, &at);
    if (!command)
        return QStringLiteral("AppleScript would not compile the string");
    if (statement.mid(at) != suffix)
        return QStringLiteral("something other than the administrator option follows the string: ") +
               statement.mid(at);
    const std::optional<QList<ShellToken>> tokens = shellTokens(*command);
    if (!tokens)
        return QStringLiteral("sh would find a quote left open in: ") + *command;
    if (*tokens != expected)
        return QStringLiteral("sh reads\n  %1\ninstead of\n  %2").arg(describe(*tokens), describe(expected));
    return QString();
}

// Both statements for one service name, tool and host: "" when both read back right.
inline QString violation(const QString& tool, const QString& service, const QString& host, int port) {
    if (const QString why = violation(adminStatement(setProxyShellCommand(tool, service, host, port)),
                                      expectedSet(tool, service, host, port));
        !why.isEmpty())
        return QStringLiteral("setting: ") + why;
    if (const QString why =
            violation(adminStatement(clearProxyShellCommand(tool, service)), expectedClear(tool, service));
        !why.isEmpty())
        return QStringLiteral("clearing: ") + why;
    return QString();
}

// One case as the fuzz input encodes it: the first byte picks the port, the rest is the service
// name, then optionally the networksetup path and the host, separated by the byte 0xFE (never
// part of UTF-8 text).
inline QString violationOf(QByteArrayView input) {
    if (input.isEmpty())
        return QString();
    const int port = 1 + uchar(input[0]) * 257 % 65535;
    const QList<QByteArray> fields = input.sliced(1).toByteArray().split('\xfe');
    const QString service = QString::fromUtf8(fields.value(0));
    const QString tool =
        fields.size() > 1 ? QString::fromUtf8(fields[1]) : QStringLiteral("/usr/sbin/networksetup");
    const QString host = fields.size() > 2 ? QString::fromUtf8(fields[2]) : QStringLiteral("127.0.0.1");
    return violation(tool, service, host, port);
}

} // namespace macadmin::invariants
