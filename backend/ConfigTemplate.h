#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

// One shadowsocks server that a region's traffic may leave through.
struct Upstream {
    QString server;
    int serverPort = 0;
    QString method;
    QString password;
};

// Region code ("HK") to its upstreams, in the order the file lists them.
using UpstreamMap = std::map<QString, std::vector<Upstream>>;

namespace ConfigTemplate {

// Regions served to users in mainland China and to everyone else.
QStringList regionsFor(bool fromCn);

// Reads the upstreams file; on failure returns nothing and sets `error` to a reason a person can act on.
std::optional<UpstreamMap> loadUpstreams(const QString& path, QString* error);

// The proxy core configuration for the given regions. A region without upstreams
// gets one "direct" outbound so the configuration stays usable on a bare machine.
nlohmann::ordered_json build(const QStringList& regions, const UpstreamMap& upstreams);

// A configuration a provider wrote itself, read from `path` as it stands (a JSON object); throws
// std::runtime_error when it cannot be read or is no JSON object.
nlohmann::ordered_json loadConfig(const QString& path);

} // namespace ConfigTemplate
