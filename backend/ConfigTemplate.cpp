/*
 * Produces the proxy core's JSON configuration, either assembled from regions and their servers or
 * taken whole from a file. Upstreams are validated completely while loading, so the assembly can
 * use them without further checks. The outbounds refer to each other by tag: a selector offers the
 * automatic groups, and each group lists the servers it tests. Loading upstreams reports failure
 * through an error string, while loading a finished configuration throws.
 */
#include "ConfigTemplate.h"

#include <QFile>
#include <QRegularExpression>
#include <stdexcept>

using nlohmann::ordered_json;

namespace ConfigTemplate {

// The order carries through build(), which lists the groups and servers of the regions in this
// sequence.
QStringList regionsFor(bool fromCn) {
    // Users in mainland China get Taiwan instead of the United States.
    return fromCn ? QStringList{"HK", "JP", "SG", "TW"} : QStringList{"HK", "JP", "SG", "US"};
}

namespace {

// Stops at the first fault and puts `where` in front of the reason, so the message points at the
// exact entry in the file.
std::optional<Upstream> parseUpstream(const ordered_json& item, const QString& where, QString* error) {
    auto fail = [&](const QString& why) {
        *error = where + ": " + why;
        return std::nullopt;
    };
    if (!item.is_object())
        return fail("must be an object");
    for (const char* key : {"server", "method", "password"}) {
        // contains() has to come first, because operator[] on a const object requires the key to
        // exist.
        if (!item.contains(key) || !item[key].is_string() || item[key].get<std::string>().empty())
            return fail(QStringLiteral("\"%1\" must be a non-empty string").arg(QLatin1String(key)));
    }
    if (!item.contains("server_port") || !item["server_port"].is_number_integer())
        return fail("\"server_port\" must be an integer");
    // Read in a wide type so that the range check sees the real number; only then is it narrowed
    // to int.
    const auto port = item["server_port"].get<long long>();
    if (port < 1 || port > 65535)
        return fail("\"server_port\" must be between 1 and 65535");

    Upstream u;
    u.server = QString::fromStdString(item["server"].get<std::string>());
    u.serverPort = static_cast<int>(port);
    u.method = QString::fromStdString(item["method"].get<std::string>());
    u.password = QString::fromStdString(item["password"].get<std::string>());
    return u;
}

} // namespace

std::optional<UpstreamMap> loadUpstreams(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    const auto doc = ordered_json::parse(file.readAll().toStdString(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        *error = QStringLiteral("%1 is not a JSON object").arg(path);
        return std::nullopt;
    }

    // Accepts "HK" but neither "hk" nor "HKG". The codes must match those from regionsFor()
    // exactly, as build() looks them up by plain comparison.
    static const QRegularExpression regionCode(QStringLiteral("^[A-Z]{2}$"));
    UpstreamMap out;
    for (const auto& [key, list] : doc.items()) {
        const QString region = QString::fromStdString(key);
        if (!regionCode.match(region).hasMatch()) {
            *error =
                QStringLiteral("%1: region \"%2\" is not a two-letter upper-case code").arg(path, region);
            return std::nullopt;
        }
        // An empty list is refused because build() would turn it into a group without members; a
        // region with no servers is left out of the file instead.
        if (!list.is_array() || list.empty()) {
            *error = QStringLiteral("%1: region %2 must hold a non-empty list").arg(path, region);
            return std::nullopt;
        }
        std::vector<Upstream> servers;
        for (std::size_t i = 0; i < list.size(); ++i) {
            // The index counts from zero, so the first Hong Kong entry is reported as HK[0]. On
            // failure `error` is already set, and one bad entry rejects the whole file.
            auto u = parseUpstream(list[i], QStringLiteral("%1: %2[%3]").arg(path, region).arg(i), error);
            if (!u)
                return std::nullopt;
            servers.push_back(*u);
        }
        out.emplace(region, std::move(servers));
    }
    return out;
}

// Servers and groups are gathered separately because the finished list puts the groups first.
// Regions must not repeat, or their tags would collide. Upstreams for regions that weren't asked
// for are ignored.
ordered_json build(const QStringList& regions, const UpstreamMap& upstreams) {
    ordered_json outbounds = ordered_json::array();
    ordered_json groups = ordered_json::array();
    ordered_json allMembers = ordered_json::array();
    ordered_json selectorMembers = ordered_json::array({"ALL-auto"});

    for (const QString& region : regions) {
        const auto found = upstreams.find(region);
        // A region without upstreams still runs the loop once, for its single direct outbound, so
        // its group is not empty.
        const std::size_t count = found == upstreams.end() ? 1 : found->second.size();
        ordered_json members = ordered_json::array();
        for (std::size_t i = 0; i < count; ++i) {
            // Numbers start at 1 and are padded to at least two digits: the first server of HK is
            // "HK-01", the hundredth "HK-100".
            const std::string tag =
                QStringLiteral("%1-%2").arg(region).arg(i + 1, 2, 10, QChar(u'0')).toStdString();
            ordered_json out;
            if (found == upstreams.end()) {
                out = {{"type", "direct"}, {"tag", tag}};
            } else {
                const Upstream& u = found->second[i];
                out = {{"type", "shadowsocks"},
                       {"tag", tag},
                       {"server", u.server.toStdString()},
                       {"server_port", u.serverPort},
                       {"method", u.method.toStdString()},
                       {"password", u.password.toStdString()}};
            }
            // The same tag goes to the region's group and to the group across all regions, so each
            // server can be picked through either.
            outbounds.push_back(std::move(out));
            members.push_back(tag);
            allMembers.push_back(tag);
        }
        const std::string groupTag = (region + "-auto").toStdString();
        groups.push_back(
            {{"type", "urltest"}, {"tag", groupTag}, {"outbounds", members}, {"interval", "10m"}});
        selectorMembers.push_back(groupTag);
    }

    // Final order: the selector, the overall group, the region groups, the servers, then the plain
    // direct outbound. Groups and servers are moved out here and must not be read afterwards.
    ordered_json all = ordered_json::array();
    all.push_back(
        {{"type", "selector"}, {"tag", "select"}, {"outbounds", selectorMembers}, {"default", "ALL-auto"}});
    all.push_back({{"type", "urltest"}, {"tag", "ALL-auto"}, {"outbounds", allMembers}, {"interval", "10m"}});
    for (auto& g : groups)
        all.push_back(std::move(g));
    for (auto& o : outbounds)
        all.push_back(std::move(o));
    // The private-address rule in the route section names this tag, so the two must change
    // together.
    all.push_back({{"type", "direct"}, {"tag", "direct"}});

    ordered_json config;
    config["log"] = {{"level", "info"}, {"timestamp", true}};
    // Listens on loopback only, so programs on other machines cannot use the proxy. array() fixes
    // the outer level as a list; the inner braces, being string-keyed pairs, become one object in
    // it.
    config["inbounds"] = ordered_json::array(
        {{{"type", "mixed"}, {"tag", "mixed-in"}, {"listen", "127.0.0.1"}, {"listen_port", 7890}}});
    config["outbounds"] = std::move(all);
    // Private addresses bypass the proxy; other traffic goes to "select", which starts out on
    // "ALL-auto".
    config["route"] = {{"rules", ordered_json::array({{{"ip_is_private", true}, {"outbound", "direct"}}})},
                       {"final", "select"}};
    config["experimental"] = {{"clash_api", {{"external_controller", "127.0.0.1:13564"}}}};
    return config;
}

// Reads the file anew on each call, so an edit takes effect at the next one. Only the outermost
// type is checked; the contents are the provider's responsibility.
ordered_json loadConfig(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("cannot read %1: %2").arg(path, file.errorString()).toStdString());
    auto config = ordered_json::parse(file.readAll().toStdString(), nullptr, false);
    if (config.is_discarded() || !config.is_object())
        throw std::runtime_error(QStringLiteral("%1 is not a JSON object").arg(path).toStdString());
    return config;
}

} // namespace ConfigTemplate
