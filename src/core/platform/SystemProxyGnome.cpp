/*
 * Switches the GNOME proxy by writing batches of GSettings entries. settings() is the one list of
 * what gets changed: prepare() records the former values of its keys, point() writes its values,
 * and readsAsOurs() compares against it. undo() makes that comparison before it calls restore(),
 * which writes without looking. The record lives with the caller, not in the object. prepare() has
 * to run before point(), or the record would hold our own values as the former ones.
 */
#include "platform/SystemProxyGnome.h"

#include "platform/GSettingsStore.h"
#include "utils/Log.h"

#include <QDir>
#include <QFileInfo>
#include <stdexcept>

namespace {

// A GVariant string literal.
QString quoted(const QString& text) {
    QString escaped = text;
    // Backslashes go first; done second, this step would double the ones added before quotes. The
    // text it's ends up as 'it\'s'.
    escaped.replace(u'\\', QStringLiteral("\\\\"));
    escaped.replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + escaped + u'\'';
}

// Any backend name other than the two below, an unset one included, is judged as dconf.
bool backendKeepsChanges() {
    const QString backend = qEnvironmentVariable("GSETTINGS_BACKEND");
    if (backend == QLatin1String("keyfile"))
        return true;
    if (backend == QLatin1String("memory"))
        return false;
    // dconf: its GIO module, and a session bus to reach its service
    QStringList moduleDirs = {qEnvironmentVariable("GIO_MODULE_DIR"), QStringLiteral("/usr/lib/gio/modules"),
                              QStringLiteral("/usr/lib64/gio/modules")};
    // On Debian-like systems the modules sit below a folder per architecture, such as
    // /usr/lib/x86_64-linux-gnu/gio/modules.
    for (const QString& multiarch :
         QDir(QStringLiteral("/usr/lib")).entryList({QStringLiteral("*-linux-*")}, QDir::Dirs))
        moduleDirs << QStringLiteral("/usr/lib/") + multiarch + QStringLiteral("/gio/modules");
    bool dconf = false;
    for (const QString& dir : moduleDirs)
        dconf = dconf || (!dir.isEmpty() && QFileInfo::exists(dir + QStringLiteral("/libdconfsettings.so")));
    // Either an address in the environment or the usual socket in the runtime folder counts as a
    // bus; no connection is tried.
    const bool bus = !qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS").isEmpty() ||
                     (!qEnvironmentVariable("XDG_RUNTIME_DIR").isEmpty() &&
                      QFileInfo::exists(qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/bus")));
    return dconf && bus;
}

} // namespace

bool GnomeSystemProxy::reachable() {
    return gsettings::schemaInstalled(kSchema) && backendKeepsChanges();
}

QList<GnomeSystemProxy::Setting> GnomeSystemProxy::settings() const {
    // The hosts and ports, then the mode. A batch reaches the settings as one change, so
    // nobody reads "manual" with the hosts of before.
    QList<Setting> list;
    for (const char* kind : {"http", "https", "socks"}) {
        const QString schema = kSchema + u'.' + QLatin1String(kind);
        list << Setting{schema, QStringLiteral("host"), quoted(host())}
             << Setting{schema, QStringLiteral("port"), QString::number(port())};
    }
    list << Setting{kSchema, QStringLiteral("mode"), quoted(QStringLiteral("manual"))};
    return list;
}

QCoro::Task<Json> GnomeSystemProxy::prepare() {
    const QList<Setting> ours = settings();
    QList<gsettings::Key> keys;
    for (const Setting& setting : ours)
        keys << gsettings::Key{setting.schema, setting.key};
    const QStringList values = co_await gsettings::read(keys);
    Json previous = Json::array();
    for (qsizetype i = 0; i < ours.size(); ++i)
        previous.push_back(Json::array({toStd(ours[i].schema), toStd(ours[i].key), toStd(values.value(i))}));
    Json record = Json::object();
    record["facility"] = toStd(facility());
    record["previous"] = previous;
    qCInfo(lcCore).noquote() << "Setting the GNOME system proxy, before: " + toQ(previous.dump());
    co_return record;
}

QCoro::Task<bool> GnomeSystemProxy::point(Json /*record*/) {
    QList<gsettings::Entry> entries;
    for (const Setting& setting : settings())
        entries << gsettings::Entry{setting.schema, setting.key, setting.ours};
    co_return co_await gsettings::write(entries);
}

// Ports are left out when undo() asks, so a changed port alone does not keep it from restoring. A
// value missing from the answer compares as a null string and so counts as not ours.
QCoro::Task<bool> GnomeSystemProxy::readsAsOurs(bool withPorts) {
    QList<Setting> ours;
    QList<gsettings::Key> keys;
    for (const Setting& setting : settings()) {
        if (!withPorts && setting.key == QLatin1String("port"))
            continue;
        ours << setting;
        keys << gsettings::Key{setting.schema, setting.key};
    }
    const QStringList values = co_await gsettings::read(keys);
    for (qsizetype i = 0; i < ours.size(); ++i)
        if (values.value(i) != ours[i].ours)
            co_return false;
    co_return true;
}

QCoro::Task<bool> GnomeSystemProxy::readsAsPointed() {
    co_return co_await readsAsOurs(true);
}

// One host and port pair that is ours is enough here, while readsAsOurs() wants all of them to
// match.
QCoro::Task<bool> GnomeSystemProxy::stillLeadsToCore(Json /*record*/) {
    QList<gsettings::Key> keys = {{kSchema, QStringLiteral("mode")}};
    for (const char* kind : {"http", "https", "socks"}) {
        const QString schema = kSchema + u'.' + QLatin1String(kind);
        keys << gsettings::Key{schema, QStringLiteral("host")}
             << gsettings::Key{schema, QStringLiteral("port")};
    }
    const QStringList values = co_await gsettings::read(keys);
    if (values.value(0) != quoted(QStringLiteral("manual")))
        co_return false;
    // Index 0 is the mode, then come pairs: 1 and 2 for http, 3 and 4 for https, 5 and 6 for
    // socks. The bound i + 1 keeps a short answer from being read past its end.
    for (qsizetype i = 1; i + 1 < values.size(); i += 2)
        if (values[i] == quoted(host()) && values[i + 1] == QString::number(port()))
            co_return true;
    co_return false;
}

QCoro::Task<bool> GnomeSystemProxy::undo(Json record) {
    // Settings the user has changed since are theirs now: they stay.
    if (!co_await readsAsOurs(false)) {
        qCInfo(lcCore) << "the GNOME proxy no longer leads to the core; left as it is";
        co_return true;
    }
    co_return co_await restore(std::move(record));
}

QCoro::Task<bool> GnomeSystemProxy::restore(Json record) {
    const auto previous = record.is_object() ? record.find("previous") : record.end();
    if (!record.is_object() || previous == record.end() || !previous->is_array()) {
        // Nothing kept (the record is gone): the proxy leads to us, so it is turned off.
        qCInfo(lcCore) << "Clearing the GNOME system proxy";
        // Only the mode changes; the hosts and ports stay stored but are not used while it is
        // none.
        const QList<gsettings::Entry> off = {
            {kSchema, QStringLiteral("mode"), quoted(QStringLiteral("none"))}};
        co_return co_await gsettings::write(off);
    }
    qCInfo(lcCore).noquote() << "Putting back the GNOME system proxy: " + toQ(previous->dump());
    QList<gsettings::Entry> entries;
    // Walks the record backwards, so the mode, recorded last, is the first entry of the batch.
    for (auto it = previous->rbegin(); it != previous->rend(); ++it) {
        if (!it->is_array() || it->size() != 3 || !(*it)[0].is_string() || !(*it)[1].is_string() ||
            !(*it)[2].is_string())
            continue;
        const QString schema = toQ((*it)[0].get<std::string>());
        // The dot matters: org.gnome.system.proxy.http passes, while a schema that merely begins
        // with the same letters does not.
        if (schema != kSchema && !schema.startsWith(kSchema + u'.'))
            continue; // a damaged record never writes elsewhere
        // Recorded values are already GVariant text as read, so they go back without quoted(),
        // which would wrap them a second time.
        entries << gsettings::Entry{schema, toQ((*it)[1].get<std::string>()),
                                    toQ((*it)[2].get<std::string>())};
    }
    co_return co_await gsettings::write(entries);
}
