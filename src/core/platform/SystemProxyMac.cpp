#include "platform/SystemProxyMac.h"

#include "platform/MacAdminCommand.h"
#include "platform/ToolProcess.h"
#include "utils/Log.h"
#include "utils/Settings.h"

#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <stdexcept>

using tools::ToolResult;

Json MacSystemProxy::recordFor(const QString& service) const {
    Json record = Json::object();
    record["facility"] = toStd(facility());
    record["service"] = toStd(service);
    return record;
}

QString MacSystemProxy::serviceOf(const Json& record) {
    if (!record.is_object())
        return QString();
    if (auto it = record.find("service"); it != record.end() && it->is_string())
        return toQ(it->get<std::string>());
    return QString();
}

QCoro::Task<Json> MacSystemProxy::prepare() {
    const QString service = co_await detectActiveService();
    qCInfo(lcCore).noquote() << "Setting system proxy for service: " + service;
    co_return recordFor(service);
}

QCoro::Task<bool> MacSystemProxy::point(Json record) {
    co_return co_await pointProxyOf(serviceOf(record));
}

QCoro::Task<bool> MacSystemProxy::undo(Json record) {
    const QString service = serviceOf(record);
    if (service.isEmpty())
        co_return true;
    co_return co_await turnOffProxyOf(service);
}

QCoro::Task<bool> MacSystemProxy::clear(Json record) {
    const QString service = co_await detectActiveService();
    qCInfo(lcCore).noquote() << "Clearing system proxy for service: " + service;
    bool cleared = co_await turnOffProxyOf(service);

    // The service we pointed at the core may no longer be the active one (the user moved
    // from Wi-Fi to a cable): it is cleared too, or it keeps leading to a dead port.
    const QString pointed = serviceOf(record);
    if (!pointed.isEmpty() && pointed != service) {
        qCInfo(lcCore).noquote() << "Clearing system proxy for service: " + pointed;
        cleared = co_await turnOffProxyOf(pointed) && cleared;
    }
    co_return cleared;
}

QCoro::Task<bool> MacSystemProxy::stillLeadsToCore(Json record) {
    // The services clear() turns off: the active one and the one the record names.
    const QString active = co_await detectActiveService();
    QStringList services = {active};
    if (const QString pointed = serviceOf(record); !pointed.isEmpty() && pointed != active)
        services << pointed;
    const QString networksetup = Settings::networksetupPath();
    const QStringList kinds = {QStringLiteral("-getwebproxy"), QStringLiteral("-getsecurewebproxy"),
                               QStringLiteral("-getsocksfirewallproxy")};
    for (const QString& service : services) {
        for (const QString& kind : kinds) {
            // "Enabled: Yes", "Server: 127.0.0.1", "Port: 17890", one a line
            const ToolResult got = co_await tools::runTool(networksetup, kind, service);
            if (got.exitCode != 0)
                throw std::runtime_error(
                    ("networksetup " + kind + " " + service + ": " + got.err.trimmed()).toStdString());
            QMap<QString, QString> fields;
            for (const QString& line : got.out.split(u'\n'))
                fields.insert(line.section(u':', 0, 0).trimmed(), line.section(u':', 1).trimmed());
            if (fields.value(QStringLiteral("Enabled")) == QLatin1String("Yes") &&
                fields.value(QStringLiteral("Server")) == host() &&
                fields.value(QStringLiteral("Port")) == QString::number(port()))
                co_return true;
        }
    }
    co_return false;
}

QCoro::Task<std::optional<Json>> MacSystemProxy::moved(Json record) {
    const QString pointed = serviceOf(record);
    const QString service = co_await detectActiveService();
    if (pointed.isEmpty() || service == pointed)
        co_return std::nullopt;
    qCInfo(lcCore).noquote() << "the network moved from " + pointed + " to " + service +
                                    "; the proxy follows";
    co_return recordFor(service);
}

QCoro::Task<bool> MacSystemProxy::pointProxyOf(QString service) {
    const QString portText = QString::number(port());
    // SOCKS first: its answer tells whether we may change the settings directly
    const QString networksetup = Settings::networksetupPath();
    const ToolResult socks = co_await tools::runTool(networksetup, QStringLiteral("-setsocksfirewallproxy"),
                                                     service, host(), portText);
    if (socks.exitCode == 0) {
        // The web proxies count as much as SOCKS: browsers use them. One that is refused fails
        // the point, and the stop that follows undoes what went through.
        const QStringList webProxies = {QStringLiteral("-setwebproxy"), QStringLiteral("-setsecurewebproxy")};
        for (const QString& option : webProxies) {
            const ToolResult set = co_await tools::runTool(networksetup, option, service, host(), portText);
            if (set.exitCode != 0) {
                qCCritical(lcCore).noquote() << "networksetup " + option + " failed (exitCode " +
                                                    QString::number(set.exitCode) + "): " + set.err.trimmed();
                co_return false;
            }
        }
        co_return true;
    }
    // ask for an administrator's approval
    qCWarning(lcCore).noquote() << "Direct proxy setting failed (exitCode " +
                                       QString::number(socks.exitCode) + "). Requesting admin privileges...";
    qCDebug(lcCore).noquote() << "stderr: " + socks.err;
    const ToolResult admin =
        co_await runAsAdministrator(macadmin::setProxyShellCommand(networksetup, service, host(), port()));
    if (admin.exitCode != 0) {
        qCCritical(lcCore).noquote() << "Admin proxy setting failed: " + admin.err;
        qCCritical(lcCore).noquote() << "Output: " + admin.out;
        co_return false;
    }
    co_return true;
}

QCoro::Task<bool> MacSystemProxy::turnOffProxyOf(QString service) {
    // SOCKS first: its answer tells whether we may change the settings directly
    const QString networksetup = Settings::networksetupPath();
    const ToolResult socks = co_await tools::runTool(
        networksetup, QStringLiteral("-setsocksfirewallproxystate"), service, QStringLiteral("off"));
    if (socks.exitCode == 0) {
        // Cleared only when all three are off: a web proxy still set leads browsers to a port
        // that is about to die. Both are tried whatever the first says.
        bool cleared = true;
        const QStringList webProxies = {QStringLiteral("-setwebproxystate"),
                                        QStringLiteral("-setsecurewebproxystate")};
        for (const QString& option : webProxies) {
            const ToolResult off =
                co_await tools::runTool(networksetup, option, service, QStringLiteral("off"));
            if (off.exitCode != 0) {
                qCCritical(lcCore).noquote() << "networksetup " + option + " failed (exitCode " +
                                                    QString::number(off.exitCode) + "): " + off.err.trimmed();
                cleared = false;
            }
        }
        co_return cleared;
    }
    // ask for an administrator's approval
    qCWarning(lcCore).noquote() << "Direct proxy clearing failed (exitCode " +
                                       QString::number(socks.exitCode) + "). Requesting admin privileges...";
    const ToolResult admin =
        co_await runAsAdministrator(macadmin::clearProxyShellCommand(networksetup, service));
    if (admin.exitCode != 0) {
        qCCritical(lcCore).noquote() << "Admin proxy clearing failed: " + admin.err;
        co_return false;
    }
    co_return true;
}

QCoro::Task<ToolResult> MacSystemProxy::runAsAdministrator(QString shellCommand) {
    // The prompt waits for a person: the longer limit.
    const QStringList arguments = {QStringLiteral("-e"), macadmin::adminStatement(shellCommand)};
    co_return co_await tools::run(QStringLiteral("osascript"), arguments, tools::approvalLimit());
}

QCoro::Task<QString> MacSystemProxy::detectActiveService() {
    QString failure;
    try {
        // the default route
        const ToolResult route = co_await tools::runTool(QStringLiteral("route"), QStringLiteral("-n"),
                                                         QStringLiteral("get"), QStringLiteral("default"));
        if (route.exitCode != 0) {
            qCWarning(lcCore).noquote() << "route command failed: " + route.err;
            co_return kFallbackService;
        }

        // its interface
        QString interface;
        bool found = false;
        for (const QString& line : route.out.split(u'\n')) {
            if (!line.trimmed().startsWith(u"interface:"))
                continue;
            interface = line.section(u':', 1, 1).trimmed();
            found = true;
            break;
        }
        if (!found)
            co_return kFallbackService;
        qCInfo(lcCore).noquote() << "Default interface detected: " + interface;

        // the service order
        const ToolResult order = co_await tools::runTool(QStringLiteral("networksetup"),
                                                         QStringLiteral("-listnetworkserviceorder"));
        if (order.exitCode != 0) {
            qCWarning(lcCore).noquote() << "listnetworkserviceorder failed: " + order.err;
            co_return kFallbackService;
        }

        // "(n) Name" opens a service, "(Hardware Port: …, Device: enX)" names its device
        static const QRegularExpression header(QStringLiteral(R"(^\(\d+\)\s+(.+))"));
        QString current;
        for (QString rawLine : order.out.split(u'\n')) {
            const QString line = rawLine.trimmed();
            if (line.isEmpty())
                continue;
            if (header.match(line).hasMatch()) {
                // The name keeps every character but the line ending: some service names end
                // in a space, and networksetup refuses the name without it.
                if (rawLine.endsWith(u'\r'))
                    rawLine.chop(1);
                current = header.match(rawLine.mid(rawLine.indexOf(u'('))).captured(1);
                continue;
            }
            if (!current.isEmpty() && line.contains(QStringLiteral("Device: ") + interface)) {
                qCInfo(lcCore).noquote() << "Mapped interface " + interface + " to service: " + current;
                co_return current;
            }
        }

        qCWarning(lcCore).noquote() << "Could not map interface " + interface + " to a service name";
        co_return kFallbackService;
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    qCWarning(lcCore).noquote() << "Error detecting active service: " + failure;
    co_return kFallbackService;
}
