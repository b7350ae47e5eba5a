#pragma once

#include "model/GeoInfo.h"

#include <QCoro/QCoroTask>
#include <QString>

// Finds out where this machine's public address appears to be, once, and remembers it.
class GeoDetector {
public:
    // The cached answer if valid, else the trace endpoint's (then cached), else the fallback.
    // Never fails.
    static QCoro::Task<GeoInfo> detect();
    // Whether the user counts as being in mainland China: decided once from the detected
    // country and the profile's source ("CN", …; "" while no profile is known), then the stored
    // region answers. Never fails.
    static QCoro::Task<bool> isFromChina(QString profileSource = {});
    // Throws on network errors.
    static QCoro::Task<GeoInfo> fromTraceEndpoint();
    // The trace endpoint's "key=value" lines.
    static GeoInfo parseTrace(const QString& body);
};
