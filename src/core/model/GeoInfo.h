#pragma once

#include "utils/Json.h"

#include <QString>

// Where this machine's public address appears to be.
struct GeoInfo {
    QString ip = QStringLiteral("127.0.0.1");
    QString countryCode = QStringLiteral("CN");
    QString isp;

    static GeoInfo fromJson(const Json& j);
    Json toJson() const;
    bool isValid() const { return !ip.isEmpty() && !countryCode.isEmpty(); }
    QString toString() const;

    // Used when nothing can be found out; never cached.
    static GeoInfo fallback();
};
