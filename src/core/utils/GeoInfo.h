#pragma once

#include "utils/Json.h"

#include <QCoro/QCoroTask>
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

class GeoDetector {
public:
    static constexpr int kTimeoutMs = 1000;

    // The cached answer if valid, else the trace endpoint's (then cached), else the fallback.
    // Never fails.
    static QCoro::Task<GeoInfo> detect();
    // Throws on network errors.
    static QCoro::Task<GeoInfo> _fromCloudflare();
    // The trace endpoint's "key=value" lines.
    static GeoInfo parseTrace(const QString& body);
};
