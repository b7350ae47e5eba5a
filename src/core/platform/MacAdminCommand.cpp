/*
 * Builds command text in two nested layers and returns it; nothing is run here and no state is
 * kept. The two proxy builders pass each argument through shellQuote and join three tool calls
 * into one sh line. adminStatement then escapes that finished line once more with
 * appleScriptString. The order matters: AppleScript undoes its escapes first, and only then does
 * sh read the quotes.
 */
#include "platform/MacAdminCommand.h"

#include <QStringList>

namespace macadmin {

// The text it's becomes 'it'\''s'. Empty text becomes '', which still counts as a word, so later
// arguments keep their places.
QString shellQuote(const QString& text) {
    // Inside single quotes nothing is special except the quote itself, which is closed,
    // escaped and reopened.
    QString quoted = text;
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

QString appleScriptString(const QString& text) {
    QString escaped;
    escaped.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            escaped += QStringLiteral("\\\\");
            break;
        case u'"':
            escaped += QStringLiteral("\\\"");
            break;
        case u'\n':
            escaped += QStringLiteral("\\n");
            break;
        case u'\r':
            escaped += QStringLiteral("\\r");
            break;
        case u'\t':
            escaped += QStringLiteral("\\t");
            break;
        default:
            escaped += c;
        }
    }
    return u'"' + escaped + u'"';
}

// The text is escaped here, so callers pass the plain sh line; one already escaped would reach sh
// with extra backslashes.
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
    // The first refusal ends it and is its answer.
    return steps.join(QStringLiteral(" && "));
}

// If the first call exits with 4 and the others succeed, the line exits with 4; after several
// failures the last status wins.
QString clearProxyShellCommand(const QString& networksetup, const QString& service) {
    const QString tool = shellQuote(networksetup);
    const QString name = shellQuote(service);
    // All three are tried whatever one of them answers; a refusal of any is the answer.
    QStringList steps = {QStringLiteral("result=0")};
    for (const char* option : {"-setwebproxystate", "-setsecurewebproxystate", "-setsocksfirewallproxystate"})
        steps << QStringLiteral("%1 %2 %3 off || result=$?").arg(tool, QLatin1String(option), name);
    steps << QStringLiteral("exit $result");
    return steps.join(QStringLiteral("; "));
}

} // namespace macadmin
