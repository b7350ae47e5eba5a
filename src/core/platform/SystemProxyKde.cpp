#include "platform/SystemProxyKde.h"

#include "platform/ToolProcess.h"
#include "utils/Log.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStandardPaths>
#include <stdexcept>

namespace {

const QString kFile = QStringLiteral("kioslaverc");
const QString kGroup = QStringLiteral("Proxy Settings");
// What kreadconfig prints for an entry that is not there (no real entry looks like this).
const QString kAbsent = QStringLiteral("<orvane: no such entry>");

QString firstTool(const QStringList& names) {
    for (const QString& name : names)
        if (const QString path = QStandardPaths::findExecutable(name); !path.isEmpty())
            return path;
    return QString();
}

} // namespace

QString KdeSystemProxy::writeTool() {
    return firstTool({QStringLiteral("kwriteconfig6"), QStringLiteral("kwriteconfig5")});
}

QString KdeSystemProxy::readTool() {
    return firstTool({QStringLiteral("kreadconfig6"), QStringLiteral("kreadconfig5")});
}

bool KdeSystemProxy::reachable() {
    const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts);
    const bool kde = desktops.contains(QStringLiteral("KDE"), Qt::CaseInsensitive);
    return kde && !writeTool().isEmpty() && !readTool().isEmpty();
}

QList<QPair<QString, QString>> KdeSystemProxy::entries() const {
    // KDE writes a proxy as "scheme://host port".
    const QString target = host() + u' ' + QString::number(port());
    return {{QStringLiteral("httpProxy"), QStringLiteral("http://") + target},
            {QStringLiteral("httpsProxy"), QStringLiteral("http://") + target},
            {QStringLiteral("socksProxy"), QStringLiteral("socks://") + target},
            {QStringLiteral("ProxyType"), QStringLiteral("1")}};
}

QCoro::Task<std::optional<QString>> KdeSystemProxy::read(QString key) {
    const tools::ToolResult got =
        co_await tools::runTool(readTool(), QStringLiteral("--file"), kFile, QStringLiteral("--group"),
                                kGroup, QStringLiteral("--key"), key, QStringLiteral("--default"), kAbsent);
    if (got.exitCode != 0)
        throw std::runtime_error(("kreadconfig " + key + ": " + got.err.trimmed()).toStdString());
    QString value = got.out;
    if (value.endsWith(u'\n'))
        value.chop(1);
    if (value == kAbsent)
        co_return std::nullopt;
    co_return value;
}

QCoro::Task<bool> KdeSystemProxy::write(QString key, std::optional<QString> value) {
    QStringList arguments = {QStringLiteral("--file"), kFile, QStringLiteral("--group"), kGroup,
                             QStringLiteral("--key"),  key};
    if (value)
        arguments << *value;
    else
        arguments << QStringLiteral("--delete") << QString();
    const tools::ToolResult set = co_await tools::run(writeTool(), arguments);
    if (set.exitCode != 0) {
        qCWarning(lcCore).noquote() << "kwriteconfig " + key + " failed: " + set.err.trimmed();
        co_return false;
    }
    co_return true;
}

void KdeSystemProxy::tellProgramsToReread() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qCInfo(lcCore) << "no session bus; KDE programs read the proxy when they next start";
        return;
    }
    // KIO's scheduler listens for this under both names (Frameworks 5 and 6).
    for (const char* member : {"reparseSlaveConfiguration", "reparseConfiguration"}) {
        QDBusMessage signal = QDBusMessage::createSignal(
            QStringLiteral("/KIO/Scheduler"), QStringLiteral("org.kde.KIO.Scheduler"), QLatin1String(member));
        signal << QString();
        bus.send(signal);
    }
}

QCoro::Task<Json> KdeSystemProxy::prepare() {
    Json previous = Json::object();
    for (const auto& [key, ours] : entries()) {
        const std::optional<QString> value = co_await read(key);
        previous[toStd(key)] = value ? Json(toStd(*value)) : Json(nullptr);
    }
    Json record = Json::object();
    record["facility"] = toStd(facility());
    record["previous"] = previous;
    qCInfo(lcCore).noquote() << "Setting the KDE system proxy, before: " + toQ(previous.dump());
    co_return record;
}

QCoro::Task<bool> KdeSystemProxy::point(Json /*record*/) {
    bool pointed = true;
    for (const auto& [key, ours] : entries())
        pointed = co_await write(key, ours) && pointed;
    tellProgramsToReread();
    co_return pointed;
}

QCoro::Task<bool> KdeSystemProxy::undo(Json record) {
    // Settings the user has changed since are theirs now: they stay.
    for (const auto& [key, ours] : entries()) {
        if (co_await read(key) != std::optional<QString>(ours)) {
            qCInfo(lcCore) << "the KDE proxy no longer leads to the core; left as it is";
            co_return true;
        }
    }
    const auto previous = record.is_object() ? record.find("previous") : record.end();
    bool restored = true;
    if (!record.is_object() || previous == record.end() || !previous->is_object()) {
        // Nothing kept (the record is gone): the proxy leads to us, so it is turned off.
        qCInfo(lcCore) << "Clearing the KDE system proxy";
        restored = co_await write(QStringLiteral("ProxyType"), QStringLiteral("0"));
    } else {
        qCInfo(lcCore).noquote() << "Putting back the KDE system proxy: " + toQ(previous->dump());
        // Only our own entries, whatever a damaged record holds; the type first.
        QList<QPair<QString, QString>> keys = entries();
        std::reverse(keys.begin(), keys.end());
        for (const auto& [key, ours] : keys) {
            const auto kept = previous->find(toStd(key));
            std::optional<QString> value;
            if (kept != previous->end() && kept->is_string())
                value = toQ(kept->get<std::string>());
            restored = co_await write(key, value) && restored;
        }
    }
    tellProgramsToReread();
    co_return restored;
}
