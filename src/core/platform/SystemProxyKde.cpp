/*
 * Points KDE's proxy entries at the core and later puts the former ones back. prepare() reads them
 * into a record, point() writes ours, and undo() checks that ours are still there before restore()
 * writes the record back. Reads and writes first try the user's file directly through kdeconfig;
 * where ownFile() gives no path or the file is unsupported, the KDE command line tools do the
 * work. entries() fixes the keys and their order, and the lists read back are matched to it by
 * index. Both point() and restore() end by telling running programs to reread.
 */
#include "platform/SystemProxyKde.h"

#include "platform/KdeConfigFile.h"
#include "platform/ToolProcess.h"
#include "utils/Log.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <stdexcept>
#include <vector>

namespace {

// The tools get this bare name and find the file themselves; only ownFile() turns it into a path.
const QString kFile = QStringLiteral("kioslaverc");
const QString kGroup = QStringLiteral("Proxy Settings");
// The entry that turns the proxies on (1) or off (0).
const QString kTypeKey = QStringLiteral("ProxyType");
// What kreadconfig prints for an entry that is not there (no real entry looks like this).
const QString kAbsent = QStringLiteral("<orvane: no such entry>");

// The order of the names is the preference, so version 6 of a tool wins over version 5. An empty
// result means none was found.
QString firstTool(const QStringList& names) {
    for (const QString& name : names)
        if (const QString path = QStandardPaths::findExecutable(name); !path.isEmpty())
            return path;
    return QString();
}

} // namespace

// The first folder is the user's own and the rest are the system's. With /etc/xdg among the
// latter, an existing /etc/xdg/kioslaverc makes this return an empty path, which sends callers to
// the tools. The user's file itself need not exist yet.
QString KdeSystemProxy::ownFile() {
    QStringList folders = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    if (folders.isEmpty())
        return QString();
    const QString own = QDir(folders.takeFirst()).filePath(kFile);
    for (const QString& folder : folders)
        if (QFileInfo::exists(QDir(folder).filePath(kFile)))
            return QString(); // defaults or locks of the system's: KConfig's to weigh
    return own;
}

QString KdeSystemProxy::writeTool() {
    return firstTool({QStringLiteral("kwriteconfig6"), QStringLiteral("kwriteconfig5")});
}

QString KdeSystemProxy::readTool() {
    return firstTool({QStringLiteral("kreadconfig6"), QStringLiteral("kreadconfig5")});
}

// The variable can list several desktops, as in "ubuntu:KDE", and one match in any case is enough.
// Both tools are required even though the file is often handled directly, since they are the
// fallback.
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
            {kTypeKey, QStringLiteral("1")}};
}

// Passing kAbsent as the default tells a missing entry from an empty one, which would otherwise
// print alike. A failing tool throws instead of passing for a missing entry.
QCoro::Task<std::optional<QString>> KdeSystemProxy::read(QString key) {
    const tools::ToolResult got =
        co_await tools::runTool(readTool(), QStringLiteral("--file"), kFile, QStringLiteral("--group"),
                                kGroup, QStringLiteral("--key"), key, QStringLiteral("--default"), kAbsent);
    if (got.exitCode != 0)
        throw std::runtime_error(("kreadconfig " + key + ": " + got.err.trimmed()).toStdString());
    QString value = got.out;
    // Just the one line end the tool adds is cut; trimming would also take spaces that belong to
    // the value.
    if (value.endsWith(u'\n'))
        value.chop(1);
    if (value == kAbsent)
        co_return std::nullopt;
    co_return value;
}

QCoro::Task<QList<std::optional<QString>>> KdeSystemProxy::readOurEntries() {
    if (const QString file = ownFile(); !file.isEmpty()) {
        QStringList keys;
        for (const auto& [key, ours] : entries())
            keys << key;
        if (std::optional<QList<std::optional<QString>>> values = kdeconfig::read(file, kGroup, keys))
            co_return *values;
    }
    // All the tool processes run side by side, and awaiting them in order keeps the values lined
    // up with entries().
    std::vector<QCoro::Task<std::optional<QString>>> reads; // each started as it is made
    for (const auto& [key, ours] : entries())
        reads.push_back(read(key));
    QList<std::optional<QString>> values;
    for (QCoro::Task<std::optional<QString>>& reading : reads)
        values << co_await std::move(reading);
    co_return values;
}

// No value means the entry is deleted, with an empty argument in the place where the value would
// go. A tool that exits with an error is logged and answered with false, not thrown.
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

QCoro::Task<bool> KdeSystemProxy::writeAll(QList<QPair<QString, std::optional<QString>>> values) {
    if (const QString file = ownFile(); !file.isEmpty()) {
        QString error;
        // Only Unsupported goes on to the tools; a failed write ends here with false.
        switch (kdeconfig::write(file, kGroup, values, &error)) {
        case kdeconfig::Outcome::Written:
            co_return true;
        case kdeconfig::Outcome::Failed:
            qCWarning(lcCore).noquote() << "writing the KDE proxy settings failed: " + error;
            co_return false;
        case kdeconfig::Outcome::Unsupported:
            break; // the tools know more
        }
    }
    // One write after another: KConfig locks the file for each, and a second writer waits out
    // a back-off far longer than the write itself.
    bool written = true;
    // The write stands before && so that it runs even after an earlier one failed: each entry is
    // tried, and one failure makes the result false.
    for (const auto& [key, value] : values)
        written = co_await write(key, value) && written;
    co_return written;
}

void KdeSystemProxy::tellProgramsToReread() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Having no bus is no failure, because the settings are already in the file by then.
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
    const QList<QPair<QString, QString>> ours = entries();
    const QList<std::optional<QString>> values = co_await readOurEntries();
    Json previous = Json::object();
    // An entry that was not there is kept as JSON null, so restore() can remove it again instead
    // of leaving an empty one.
    for (qsizetype i = 0; i < ours.size(); ++i)
        previous[toStd(ours[i].first)] = values[i] ? Json(toStd(*values[i])) : Json(nullptr);
    Json record = Json::object();
    record["facility"] = toStd(facility());
    record["previous"] = previous;
    qCInfo(lcCore).noquote() << "Setting the KDE system proxy, before: " + toQ(previous.dump());
    co_return record;
}

QCoro::Task<bool> KdeSystemProxy::point(Json /*record*/) {
    QList<QPair<QString, std::optional<QString>>> values;
    // With the tools each entry is a write of its own, so the addresses are in place before the
    // type turns them on.
    for (const auto& [key, ours] : entries())
        values << qMakePair(key, std::optional<QString>(ours)); // the type last
    const bool pointed = co_await writeAll(values);
    // Sent even when writing failed, since some of the entries may have been changed.
    tellProgramsToReread();
    co_return pointed;
}

// All entries must match, the type included; a missing one is nullopt and never equals ours.
QCoro::Task<bool> KdeSystemProxy::readsAsOurs() {
    const QList<QPair<QString, QString>> ours = entries();
    const QList<std::optional<QString>> now = co_await readOurEntries();
    for (qsizetype i = 0; i < ours.size(); ++i)
        if (now[i] != std::optional<QString>(ours[i].second))
            co_return false;
    co_return true;
}

QCoro::Task<bool> KdeSystemProxy::readsAsPointed() {
    co_return co_await readsAsOurs();
}

// Needs the type to be ours plus at least one address. If the user changed only httpProxy,
// readsAsOurs() says no, but this still says yes because of the other two.
QCoro::Task<bool> KdeSystemProxy::stillLeadsToCore(Json /*record*/) {
    const QList<QPair<QString, QString>> ours = entries();
    const QList<std::optional<QString>> now = co_await readOurEntries();
    bool manual = false;
    bool anyOurs = false;
    for (qsizetype i = 0; i < ours.size(); ++i) {
        if (ours[i].first == kTypeKey)
            manual = now[i] == std::optional<QString>(ours[i].second);
        else
            anyOurs = anyOurs || now[i] == std::optional<QString>(ours[i].second);
    }
    const bool leads = manual && anyOurs;
    co_return leads;
}

// A single differing entry is enough to leave everything alone, and that counts as success.
QCoro::Task<bool> KdeSystemProxy::undo(Json record) {
    // Settings the user has changed since are theirs now: they stay.
    if (!co_await readsAsOurs()) {
        qCInfo(lcCore) << "the KDE proxy no longer leads to the core; left as it is";
        co_return true;
    }
    co_return co_await restore(std::move(record));
}

QCoro::Task<bool> KdeSystemProxy::restore(Json record) {
    const auto previous = record.is_object() ? record.find("previous") : record.end();
    bool restored = true;
    if (!record.is_object() || previous == record.end() || !previous->is_object()) {
        // Nothing kept (the record is gone): the proxy leads to us, so it is turned off.
        qCInfo(lcCore) << "Clearing the KDE system proxy";
        // The addresses stay in the file; type 0 alone stops them from being used.
        QList<QPair<QString, std::optional<QString>>> off = {{kTypeKey, QStringLiteral("0")}};
        restored = co_await writeAll(off);
    } else {
        qCInfo(lcCore).noquote() << "Putting back the KDE system proxy: " + toQ(previous->dump());
        // Only our own entries, whatever a damaged record holds; the type first.
        QList<QPair<QString, std::optional<QString>>> values;
        // Prepending reverses entries(), giving ProxyType, socksProxy, httpsProxy, httpProxy. With
        // one write per entry, the former type is thus back before any address changes. A null,
        // missing or non-string value in the record leaves `value` empty, and the entry is
        // removed.
        for (const auto& [key, ours] : entries()) {
            const auto kept = previous->find(toStd(key));
            std::optional<QString> value;
            if (kept != previous->end() && kept->is_string())
                value = toQ(kept->get<std::string>());
            values.prepend(qMakePair(key, value));
        }
        restored = co_await writeAll(values);
    }
    tellProgramsToReread();
    co_return restored;
}
