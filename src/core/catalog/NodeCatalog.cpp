/*
 * Turns the backend's encrypted answer into a cached configuration and a list of nodes.
 * downloadConfiguration() does the fetching and decrypting; fetchConfiguration() adds a cache
 * write it waits for, while configurationForStart() puts that write off. nodes() reads the cache
 * first and downloads only when it is empty. The country decision runs through all of it: it goes
 * into the request and selects the cache entry.
 */
#include "catalog/NodeCatalog.h"

#include "api/Requests.h"
#include "catalog/GeoDetector.h"
#include "engine/NodeList.h"
#include "storage/StoredChoices.h"
#include "utils/ClientPlatform.h"
#include "utils/ConfigCipher.h"
#include "utils/Log.h"

#include <QCoro/QCoroTimer>
#include <QTimer>
#include <chrono>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {

// The order of the tests matters: the const operator[] may only be used on an object that has the
// key. The exception names the missing key and reaches whoever asked for the download.
QString requiredText(const Json& data, const char* key) {
    if (!data.is_object() || !data.contains(key) || !data[key].is_string())
        throw std::runtime_error(std::string("configuration answer has no text \"") + key + "\"");
    return toQ(data[key].get<std::string>());
}

} // namespace

NodeCatalog::NodeCatalog(std::function<QString()> profileSource)
    : m_profileSource(std::move(profileSource)) {}

QCoro::Task<bool> NodeCatalog::isFromChina() const {
    return GeoDetector::isFromChina(m_profileSource ? m_profileSource() : QString());
}

// The object is passed as a parameter because parameters live in the coroutine frame, whereas
// captures would die with the temporary lambda at its first suspension. The catalog itself must
// outlive the fetch.
void NodeCatalog::prefetch() {
    // The background fetch warms the cache; its failures are only worth a log line here.
    [](NodeCatalog* self) -> QCoro::Task<> {
        try {
            co_await self->fetchConfiguration();
        } catch (const std::exception& e) {
            qCWarning(lcCore).noquote()
                << "background configuration fetch failed: " + QString::fromUtf8(e.what());
        }
    }(this);
}

// The write is awaited, so the configuration is in the cache by the time the caller gets the text.
QCoro::Task<QString> NodeCatalog::fetchConfiguration() {
    const Download download = co_await downloadConfiguration();
    co_await cacheConfiguration(download);
    co_return download.text;
}

// Takes its argument by value so that the coroutine owns the text across the wait, even when the
// caller's copy is gone. An empty text is not stored, so a refusal leaves the earlier
// configuration in place.
QCoro::Task<> NodeCatalog::cacheConfiguration(Download download) {
    if (!download.text.isEmpty())
        co_await StoredChoices::setCurrentConfig(download.fromChina, download.text);
}

// Refusal and failure both come out as an empty text, but only a failure is logged. The deferred
// write is tied to this object, so it is dropped if the catalog is destroyed before the timer
// fires.
QCoro::Task<QString> NodeCatalog::configurationForStart() {
    Download download;
    try {
        download = co_await downloadConfiguration();
    } catch (const std::exception& e) {
        qCWarning(lcCore).noquote() << "configuration unreadable: " + QString::fromUtf8(e.what());
        co_return QString();
    }
    // after the start has launched the core: the next turn of the event loop
    QTimer::singleShot(0, this, [download] { cacheConfiguration(download); });
    co_return download.text;
}

// The country used for the request travels back in the Download, so the text is cached under the
// country it was asked for even if the decision changes in between.
QCoro::Task<NodeCatalog::Download> NodeCatalog::downloadConfiguration() {
    // the country decision
    const bool isFromCN = co_await isFromChina();

    // the configuration request
    Json body = Json::object();
    body["is_from_cn"] = isFromCN;
    body["platform"] = clientplatform::kLowerCaseName;
    body["is_list_mode"] = false;
    const BaseResponse response = co_await ProxyRequest::getConfigs(std::move(body));

    // refused
    if (!response.ok())
        co_return Download{QString(), isFromCN};

    // decrypt, re-encode compactly
    const QString encrypted = requiredText(response.data, "encrypted");
    const QString iv = requiredText(response.data, "iv");
    co_return Download{nodelist::prepareConfig(ConfigCipher::decryptAES(encrypted, iv)), isFromCN};
}

// Exceptions lead to another attempt with retryCount one higher; callers start at 0.
QCoro::Task<QList<ProxyNode>> NodeCatalog::nodes(int retryCount) {
    QString failure;
    try {
        // the cached configuration of this country, or a fresh one
        const bool isFromCN = co_await isFromChina();
        QString config = StoredChoices::getCurrentConfig(isFromCN);
        if (config.isEmpty())
            config = co_await fetchConfiguration();

        // nothing to show
        if (config.isEmpty()) {
            // A refusal is reported at once: the retries below are for exceptions only.
            emit listingFailed(Problem::NoConfiguration);
            co_return QList<ProxyNode>();
        }

        // the configuration holds server passwords: its size only
        qCDebug(lcCore).noquote() << "config length: " + QString::number(config.size());

        // extract, filter, sort (or fall back)
        QString unreadable;
        // An unreadable configuration is logged and the work goes on, so it does not use up a
        // retry.
        const Json raw = nodelist::selectorMembers(config, &unreadable);
        if (!unreadable.isEmpty())
            qCWarning(lcCore).noquote() << "extract json error: " + unreadable;
        qCDebug(lcCore).noquote() << "raw outs count: " + QString::number(raw.size());
        const QStringList filtered = nodelist::regionOutbounds(raw);
        qCDebug(lcCore).noquote() << "filtered outs: " + filtered.join(',');
        QStringList sorted = nodelist::sortRegions(filtered);
        // An empty result, for instance when the filter keeps no member, is replaced by the
        // built-in regions, so the list still has something to offer.
        if (sorted.isEmpty()) {
            sorted = nodelist::fallbackRegionOutbounds();
            qCWarning(lcCore).noquote() << "use fallback outbounds: " + sorted.join(',');
        }
        qCDebug(lcCore).noquote() << "sorted outs: " + sorted.join(',');

        // one node per tag
        const QList<ProxyNode> nodes = nodelist::nodesFor(sorted);
        qCDebug(lcCore).noquote() << "proxyList size: " + QString::number(nodes.size());
        co_return nodes;
    } catch (const std::exception& e) {
        // Only the text is kept here, since co_await is not allowed in a catch handler and the
        // pause before the retry needs it.
        failure = QString::fromUtf8(e.what());
    }

    // retry a few times, then give up with a message
    qCWarning(lcCore).noquote() << "nodes failed: " + failure;
    // Counts 0, 1 and 2 each wait 100 ms and try again; the failure at 3 ends it, which makes four
    // attempts and 300 ms of pauses. The listener is told once, by the innermost call.
    if (retryCount > 2) {
        emit listingFailed(Problem::Unreachable);
        co_return QList<ProxyNode>();
    }
    co_await QCoro::sleepFor(100ms);
    co_return co_await nodes(retryCount + 1);
}
