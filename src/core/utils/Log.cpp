/*
 * Turns Qt log messages into finished lines: filters them by level, masks secrets, adds time,
 * label and category, and passes the result to a sink or to stderr. install() sets the level and
 * puts handler() in Qt's path, so messages of Qt itself take the same route as ours. Level, sink
 * and registered secrets share one State behind one mutex.
 */
#include "utils/Log.h"

#include "utils/Settings.h"

#include <QDateTime>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <cstdio>

Q_LOGGING_CATEGORY(lcApp, "orvane.app")
Q_LOGGING_CATEGORY(lcStorage, "orvane.storage")
Q_LOGGING_CATEGORY(lcApi, "orvane.api")
Q_LOGGING_CATEGORY(lcSession, "orvane.session")
Q_LOGGING_CATEGORY(lcCore, "orvane.core")
Q_LOGGING_CATEGORY(lcNet, "orvane.net")
Q_LOGGING_CATEGORY(lcGeo, "orvane.geo")
Q_LOGGING_CATEGORY(lcUi, "orvane.ui")

namespace Log {
namespace {

// Shorter values are too likely to appear by chance ("1", "en") to be masked everywhere.
constexpr int kMinSecretLength = 8;

struct State {
    QMutex mutex;
    QSet<QString> secrets;
    Level level = Level::Debug;
    Sink sink;
};

// Built at the first use, so a message or setting that arrives early still finds a constructed
// State.
State& state() {
    static State s;
    return s;
}

// Severity on the scale of Level, Debug 0 to Error 3. QtMsgType can't be compared directly, since
// QtInfoMsg is numbered after QtFatalMsg.
int rank(QtMsgType type) {
    switch (type) {
    case QtDebugMsg:
        return 0;
    case QtInfoMsg:
        return 1;
    case QtWarningMsg:
        return 2;
    case QtCriticalMsg:
        return 3;
    case QtFatalMsg:
        return 4;
    }
    return 4;
}

const char* label(QtMsgType type) {
    switch (type) {
    case QtDebugMsg:
        return "debug";
    case QtInfoMsg:
        return "info";
    case QtWarningMsg:
        return "warning";
    case QtCriticalMsg:
        return "error";
    case QtFatalMsg:
        return "fatal";
    }
    return "?";
}

void writeToStderr(QtMsgType, const QString& line) {
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

void handler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    State& s = state();
    Sink sink;
    {
        // The lock must end before mask() below, which takes the same non-recursive mutex; holding
        // it would deadlock. The sink is copied out for use after that. At level Warning (2) an
        // info message (rank 1) stops here, while a fatal one passes even at Off.
        QMutexLocker lock(&s.mutex);
        if (type != QtFatalMsg && (s.level == Level::Off || rank(type) < int(s.level)))
            return;
        sink = s.sink;
    }
    // One arg() call with four strings fills the places in a single pass, so a "%1" inside the
    // message stays as it is.
    const QString line =
        QStringLiteral("%1 %2 [%3] %4")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss.zzz")),
                 QLatin1String(label(type)), QLatin1String(context.category ? context.category : "default"),
                 mask(message));
    (sink ? sink : writeToStderr)(type, line);
}

} // namespace

std::optional<Level> parseLevel(const QString& name) {
    const QString n = name.trimmed().toLower();
    if (n == u"debug")
        return Level::Debug;
    if (n == u"info")
        return Level::Info;
    if (n == u"warning" || n == u"warn")
        return Level::Warning;
    if (n == u"error")
        return Level::Error;
    if (n == u"off" || n == u"none")
        return Level::Off;
    return std::nullopt;
}

void install() {
#ifdef NDEBUG
    Level level = Level::Off;
#else
    Level level = Level::Debug;
#endif
    // Unknown text gives no level and leaves the build's default in force.
    if (auto configured = parseLevel(Settings::logLevel()))
        level = *configured;
    setLevel(level);
    qInstallMessageHandler(handler);
}

// Later filter rules win in Qt, so the orvane rule has to follow the general one that turns debug
// off.
void setLevel(Level level) {
    QMutexLocker lock(&state().mutex);
    state().level = level;
    // Qt's own debug output stays quiet unless asked for; ours follows the level.
    QLoggingCategory::setFilterRules(level == Level::Debug
                                         ? QStringLiteral("*.debug=false\norvane.*.debug=true")
                                         : QStringLiteral("*.debug=false"));
}

Level level() {
    QMutexLocker lock(&state().mutex);
    return state().level;
}

void registerSecret(const QString& secret) {
    if (secret.size() < kMinSecretLength)
        return;
    QMutexLocker lock(&state().mutex);
    state().secrets.insert(secret);
}

QString mask(const QString& line) {
    // Secret-looking members are masked even before anyone registered their value,
    // e.g. a login answer logged on its way in.
    static const QRegularExpression member(
        QStringLiteral(R"re(("(?:token|account_key|password|secret|authorization)"\s*:\s*")[^"]*")re"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression header(QStringLiteral(R"re(\b(Authorization\s*[:=]\s*)\S+)re"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString out = line;
    // Group 1 holds the key and the opening quote, so "token": "abc" becomes "token": "***".
    out.replace(member, QStringLiteral("\\1***\""));
    out.replace(header, QStringLiteral("\\1***"));
    QSet<QString> secrets;
    {
        QMutexLocker lock(&state().mutex);
        // Works on a copy, so the replacing below runs without the lock.
        secrets = state().secrets;
    }
    for (const QString& secret : std::as_const(secrets))
        out.replace(secret, QStringLiteral("***"));
    return out;
}

// An empty sink brings stderr back, because handler() falls back to it.
void setSink(Sink sink) {
    QMutexLocker lock(&state().mutex);
    state().sink = std::move(sink);
}

} // namespace Log
