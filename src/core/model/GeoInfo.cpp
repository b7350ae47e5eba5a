/*
 * Converts the address record to and from JSON under the same three keys, filling gaps with
 * defaults.
 */
#include "model/GeoInfo.h"

GeoInfo GeoInfo::fromJson(const Json& j) {
    GeoInfo g;
    g.ip = json::text(j, "ip", QStringLiteral("127.0.0.1"));
    g.countryCode = json::text(j, "countryCode", QStringLiteral("CN"));
    g.isp = json::text(j, "isp", QString());
    return g;
}

Json GeoInfo::toJson() const {
    return Json{{"ip", toStd(ip)}, {"countryCode", toStd(countryCode)}, {"isp", toStd(isp)}};
}

QString GeoInfo::toString() const {
    return QStringLiteral("IP: %1, Country: %2, ISP: %3").arg(ip, countryCode, isp);
}

// The provider name "FallBack" tells this record apart from a parsed answer with nothing in it,
// whose provider is empty.
GeoInfo GeoInfo::fallback() {
    return GeoInfo{QStringLiteral("127.0.0.1"), QStringLiteral("CN"), QStringLiteral("FallBack")};
}
