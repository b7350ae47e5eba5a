/*
 * Decides which country the client is in. detect() tries the cached location, then the trace
 * endpoint, then a fixed fallback, and isFromChina() turns that into a yes or no that is stored as
 * the region. Errors from parsing or the network are caught and logged in these two, while
 * fromTraceEndpoint() lets them through.
 */
#include "catalog/GeoDetector.h"

#include "api/ApiClient.h"
#include "storage/Preferences.h"
#include "storage/StoredChoices.h"
#include "utils/DirectNetwork.h"
#include "utils/Log.h"
#include "utils/Settings.h"

#include <QHash>
#include <stdexcept>

// "loc=DE" gives the country DE. A line that does not split into exactly two parts, such as
// "a=b=c", is skipped; a missing "ip" or "loc" takes the default given below.
GeoInfo GeoDetector::parseTrace(const QString& body) {
    QHash<QString, QString> values;
    for (const QString& line : body.split(u'\n')) {
        const QStringList pair = line.split(u'=');
        if (pair.size() == 2)
            values.insert(pair[0], pair[1]);
    }
    return GeoInfo{values.value(QStringLiteral("ip"), QStringLiteral("127.0.0.1")),
                   values.value(QStringLiteral("loc"), QStringLiteral("CN")), QStringLiteral("Cloudflare")};
}

QCoro::Task<GeoInfo> GeoDetector::fromTraceEndpoint() {
    QNetworkAccessManager nam;
    makeDirect(nam);
    QNetworkRequest request{QUrl(Settings::traceUrl())};
    const http::Exchange answer = co_await http::exchange(nam, request, "GET", {}, http::limits::kTrace);
    // The error text is empty only on a 2xx answer, so a 404 page is never parsed as a trace.
    if (!answer.errorText.isEmpty())
        throw std::runtime_error(answer.errorText.toStdString());
    co_return parseTrace(QString::fromUtf8(answer.body));
}

QCoro::Task<GeoInfo> GeoDetector::detect() {
    const QString cached = Preferences::getData<QString>(PrefKeys::cachedGeoInfo, QString());
    if (!cached.isEmpty()) {
        try {
            // A damaged entry throws here and is caught below, which leads on to a fresh request
            // instead of failing the call.
            const GeoInfo info = GeoInfo::fromJson(Json::parse(cached.toStdString()));
            if (info.isValid())
                co_return info;
        } catch (const std::exception& e) {
            qCDebug(lcGeo) << "cached location unreadable, asking again:" << e.what();
        }
    }
    try {
        const GeoInfo info = co_await fromTraceEndpoint();
        if (info.isValid()) {
            co_await Preferences::setData(PrefKeys::cachedGeoInfo, toQ(info.toJson().dump()));
            qCInfo(lcGeo).noquote() << "location:" << info.toString();
            co_return info;
        }
        qCInfo(lcGeo).noquote() << "trace answer not usable:" << info.toString();
    } catch (const std::exception& e) {
        qCInfo(lcGeo) << "trace endpoint not reachable:" << e.what();
    }
    // The fallback is not written to the cache, so the next call asks the endpoint again.
    co_return GeoInfo::fallback();
}

QCoro::Task<bool> GeoDetector::isFromChina(QString profileSource) {
    try {
        // A stored choice settles the matter without touching the network; the comparison is in
        // lower case because the region is saved as "CN".
        if (!StoredChoices::loadIsFirstSelectedRegion())
            co_return StoredChoices::loadSelectedRegion().toLower() == u"cn";

        const GeoInfo geo = co_await GeoDetector::detect();
        // Either sign is enough: a detected DE with a profile source "cn" still counts as China.
        const bool inChina = geo.countryCode.compare(u"CN", Qt::CaseInsensitive) == 0 ||
                             profileSource.compare(u"CN", Qt::CaseInsensitive) == 0;
        StoredChoices::saveSelectedRegion(inChina ? QStringLiteral("CN")
                                                  : QStringLiteral("OTHER")); // not awaited
        co_return inChina;
    } catch (const std::exception& e) {
        qCWarning(lcGeo) << "country decision failed: " << e.what();
        // C++ does not allow co_await inside a catch handler, so this save cannot be awaited here.
        StoredChoices::saveSelectedRegion(QStringLiteral("OTHER"));
        co_return false;
    }
}
