#include "platform/SystemProxyGnome.h"

#include "platform/ToolProcess.h"
#include "utils/Log.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <stdexcept>

namespace {

const QString kTool = QStringLiteral("gsettings");

// A GVariant string literal.
QString quoted(const QString& text) {
    QString escaped = text;
    escaped.replace(u'\\', QStringLiteral("\\\\"));
    escaped.replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + escaped + u'\'';
}

QCoro::Task<QString> readSetting(QString schema, QString key) {
    const tools::ToolResult got = co_await tools::runTool(kTool, QStringLiteral("get"), schema, key);
    if (got.exitCode != 0)
        throw std::runtime_error(
            ("gsettings get " + schema + " " + key + ": " + got.err.trimmed()).toStdString());
    co_return got.out.trimmed();
}

QCoro::Task<bool> writeSetting(QString schema, QString key, QString value) {
    const tools::ToolResult set = co_await tools::runTool(kTool, QStringLiteral("set"), schema, key, value);
    if (set.exitCode != 0) {
        qCWarning(lcCore).noquote() << "gsettings set " + schema + " " + key +
                                           " failed: " + set.err.trimmed();
        co_return false;
    }
    co_return true;
}

bool schemaInstalled() {
    QStringList dirs;
    if (const QString own = qEnvironmentVariable("GSETTINGS_SCHEMA_DIR"); !own.isEmpty())
        dirs << own;
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dataDirs.isEmpty())
        dataDirs = QStringLiteral("/usr/local/share:/usr/share");
    for (const QString& dir : dataDirs.split(u':', Qt::SkipEmptyParts))
        dirs << dir + QStringLiteral("/glib-2.0/schemas");
    for (const QString& dir : dirs)
        if (QFileInfo::exists(dir + QStringLiteral("/org.gnome.system.proxy.gschema.xml")))
            return true;
    return false;
}

bool backendKeepsChanges() {
    const QString backend = qEnvironmentVariable("GSETTINGS_BACKEND");
    if (backend == QLatin1String("keyfile"))
        return true;
    if (backend == QLatin1String("memory"))
        return false;
    // dconf: its GIO module, and a session bus to reach its service
    QStringList moduleDirs = {qEnvironmentVariable("GIO_MODULE_DIR"), QStringLiteral("/usr/lib/gio/modules"),
                              QStringLiteral("/usr/lib64/gio/modules")};
    for (const QString& multiarch :
         QDir(QStringLiteral("/usr/lib")).entryList({QStringLiteral("*-linux-*")}, QDir::Dirs))
        moduleDirs << QStringLiteral("/usr/lib/") + multiarch + QStringLiteral("/gio/modules");
    bool dconf = false;
    for (const QString& dir : moduleDirs)
        dconf = dconf || (!dir.isEmpty() && QFileInfo::exists(dir + QStringLiteral("/libdconfsettings.so")));
    const bool bus = !qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS").isEmpty() ||
                     (!qEnvironmentVariable("XDG_RUNTIME_DIR").isEmpty() &&
                      QFileInfo::exists(qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/bus")));
    return dconf && bus;
}

} // namespace

bool GnomeSystemProxy::reachable() {
    return !QStandardPaths::findExecutable(kTool).isEmpty() && schemaInstalled() && backendKeepsChanges();
}

QList<GnomeSystemProxy::Setting> GnomeSystemProxy::settings() const {
    // The hosts and ports first and the mode last, so that nobody reads "manual" with the
    // hosts of before; undone in the opposite order.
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
    Json previous = Json::array();
    for (const Setting& setting : settings()) {
        const QString value = co_await readSetting(setting.schema, setting.key);
        previous.push_back(Json::array({toStd(setting.schema), toStd(setting.key), toStd(value)}));
    }
    Json record = Json::object();
    record["facility"] = toStd(facility());
    record["previous"] = previous;
    qCInfo(lcCore).noquote() << "Setting the GNOME system proxy, before: " + toQ(previous.dump());
    co_return record;
}

QCoro::Task<bool> GnomeSystemProxy::point(Json /*record*/) {
    bool pointed = true;
    for (const Setting& setting : settings())
        pointed = co_await writeSetting(setting.schema, setting.key, setting.ours) && pointed;
    co_return pointed;
}

QCoro::Task<bool> GnomeSystemProxy::stillOurs() {
    const QList<Setting> ours = settings();
    for (const Setting& setting : ours)
        if (setting.key != QLatin1String("port") &&
            co_await readSetting(setting.schema, setting.key) != setting.ours)
            co_return false;
    co_return true;
}

QCoro::Task<bool> GnomeSystemProxy::undo(Json record) {
    // Settings the user has changed since are theirs now: they stay.
    if (!co_await stillOurs()) {
        qCInfo(lcCore) << "the GNOME proxy no longer leads to the core; left as it is";
        co_return true;
    }
    const auto previous = record.is_object() ? record.find("previous") : record.end();
    if (!record.is_object() || previous == record.end() || !previous->is_array()) {
        // Nothing kept (the record is gone): the proxy leads to us, so it is turned off.
        qCInfo(lcCore) << "Clearing the GNOME system proxy";
        co_return co_await writeSetting(kSchema, QStringLiteral("mode"), quoted(QStringLiteral("none")));
    }
    qCInfo(lcCore).noquote() << "Putting back the GNOME system proxy: " + toQ(previous->dump());
    bool restored = true;
    for (auto it = previous->rbegin(); it != previous->rend(); ++it) {
        if (!it->is_array() || it->size() != 3 || !(*it)[0].is_string() || !(*it)[1].is_string() ||
            !(*it)[2].is_string())
            continue;
        const QString schema = toQ((*it)[0].get<std::string>());
        if (schema != kSchema && !schema.startsWith(kSchema + u'.'))
            continue; // a damaged record never writes elsewhere
        restored = co_await writeSetting(schema, toQ((*it)[1].get<std::string>()),
                                         toQ((*it)[2].get<std::string>())) &&
                   restored;
    }
    co_return restored;
}
