/*
 * Downloads, decrypts and caches the core's configuration, and derives the node list from the
 * members of its selector tagged "select". Both prefetch and nodes download through
 * fetchConfiguration, but nodes does so only when no cached text exists for the user's region. The
 * text then passes through selectorMembers, regionOutbounds, sortRegions and nodesFor, and the
 * finished list is also kept in proxyList. Failures travel as exceptions up to prefetch, which
 * logs them, or to nodes, which retries.
 */
#include "service/NodeCatalog.h"

#include "api/Requests.h"
#include "model/CountryHelper.h"
#include "model/Regions.h"
#include "service/GeoDetector.h"
#include "service/LoadingOverlay.h"
#include "storage/StoredChoices.h"
#include "utils/ClientPlatform.h"
#include "utils/ConfigCipher.h"
#include "utils/Log.h"
#include "utils/ServiceRegistry.h"

#include <QCoro/QCoroTimer>
#include <QRegularExpression>
#include <algorithm>
#include <chrono>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {

// The part before the first hyphen: "HK-01-a" gives "HK", and a tag without a hyphen comes back
// whole.
QString codeOf(const QString& tag) {
    return tag.section(u'-', 0, 0);
}

// A JSON value "as text": strings as they are, anything else in its JSON form.
QString asText(const Json& v) {
    return v.is_string() ? toQ(v.get<std::string>()) : toQ(v.dump());
}

// Throws instead of returning an empty text, so a malformed answer counts as a failure and not as
// an empty configuration. The contains check must precede data[key], since reading an absent key
// of a const Json is undefined.
QString requiredText(const Json& data, const char* key) {
    if (!data.is_object() || !data.contains(key) || !data[key].is_string())
        throw std::runtime_error(std::string("configuration answer has no text \"") + key + "\"");
    return toQ(data[key].get<std::string>());
}

} // namespace

NodeCatalog::NodeCatalog() = default;

void NodeCatalog::prefetch() {
    // The background fetch warms the cache; its failures are only worth a log line here.
    [](NodeCatalog* self) -> QCoro::Task<> {
        // Nobody awaits this task, so an exception has to be caught here to be noticed. The
        // catalog comes in as a parameter because the coroutine frame keeps parameters, while
        // captures would die with the temporary lambda; the catalog itself must outlive the fetch.
        try {
            co_await self->fetchConfiguration();
        } catch (const std::exception& e) {
            qCWarning(lcCore).noquote()
                << "background configuration fetch failed: " + QString::fromUtf8(e.what());
        }
    }(this);
}

QCoro::Task<QString> NodeCatalog::fetchConfiguration() {
    const Download download = co_await downloadConfiguration();
    // Awaited before the text is returned, so a failure to store it fails the whole fetch.
    co_await cacheConfiguration(download);
    co_return download.text;
}

// An empty text is not stored, so a refused download does not overwrite the configuration cached
// earlier. The download is taken by value to stay alive while the coroutine is suspended.
QCoro::Task<> NodeCatalog::cacheConfiguration(Download download) {
    if (!download.text.isEmpty())
        co_await StoredChoices::setCurrentConfig(download.fromChina, download.text);
}

// A refused request gives an empty text without an exception; missing fields or unusable JSON
// throw. The country decision travels with the text, so the cache files it under the same region
// the request was made for.
QCoro::Task<NodeCatalog::Download> NodeCatalog::downloadConfiguration() {
    // the country decision
    const bool isFromCN = co_await GeoDetector::isFromChina();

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
    co_return Download{prepareConfig(ConfigCipher::decryptAES(encrypted, iv)), isFromCN};
}

// Throws when the text is not JSON, which keeps broken text out of the cache.
QString NodeCatalog::prepareConfig(const QString& plain) {
    std::optional<QString> text = configtext::compact(plain);
    if (!text)
        throw std::runtime_error("the configuration is unusable: " + configtext::fault(plain).toStdString());
    return *text;
}

// Starting from 0, the attempts run with retryCount 0, 1, 2 and 3, with 100 ms between them; a
// failure at 3 gives up with a toast and an empty list. An empty configuration is no exception, so
// it ends at once without a retry.
QCoro::Task<QList<ProxyNode>> NodeCatalog::nodes(int retryCount) {
    // Carries the message out of the handler, because co_await is not allowed inside a catch block
    // and the retry needs it.
    QString failure;
    try {
        // the cached configuration of this country, or a fresh one
        const bool isFromCN = co_await GeoDetector::isFromChina();
        QString config = StoredChoices::getCurrentConfig(isFromCN);
        if (config.isEmpty())
            config = co_await fetchConfiguration();

        // nothing to show
        if (config.isEmpty()) {
            LoadingOverlay::instance().toast(LoadingOverlay::Kind::Error,
                                             QStringLiteral("Start Failed, Try Again"));
            co_return QList<ProxyNode>();
        }

        // the configuration holds server passwords: its size only
        qCDebug(lcCore).noquote() << "config length: " + QString::number(config.size());

        // extract, filter, sort (or fall back)
        const Json raw = selectorMembers(config);
        qCDebug(lcCore).noquote() << "raw outs count: " + QString::number(raw.size());
        const QStringList filtered = regionOutbounds(raw);
        qCDebug(lcCore).noquote() << "filtered outs: " + filtered.join(',');
        QStringList sorted = sortRegions(filtered);
        // Since selectorMembers swallows its own errors, a configuration it cannot read also ends
        // here, with the fallback list instead of a retry.
        if (sorted.isEmpty()) {
            sorted = fallbackRegionOutbounds();
            qCWarning(lcCore).noquote() << "use fallback outbounds: " + sorted.join(',');
        }
        qCDebug(lcCore).noquote() << "sorted outs: " + sorted.join(',');

        // one node per tag
        proxyList = nodesFor(sorted);
        qCDebug(lcCore).noquote() << "proxyList size: " + QString::number(proxyList.size());
        co_return QList<ProxyNode>(proxyList); // a copy: an lvalue co_returned is moved from
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }

    // retry a few times, then give up with a message
    qCWarning(lcCore).noquote() << "nodes failed: " + failure;
    if (retryCount > 2) {
        LoadingOverlay::instance().toast(LoadingOverlay::Kind::Error, QStringLiteral("Net Error, Try Again"));
        co_return QList<ProxyNode>();
    }
    co_await QCoro::sleepFor(100ms);
    co_return co_await nodes(retryCount + 1);
}

// Ids are positions counted from 1: "HK-1" and "JP-2" become node 1 with source "HK" and node 2
// with source "JP". An id is therefore tied to this order and may name another node once the tags
// change.
QList<ProxyNode> NodeCatalog::nodesFor(const QStringList& tags) {
    QList<ProxyNode> nodes;
    nodes.reserve(tags.size());
    for (int p = 0; p < tags.size(); ++p) {
        ProxyNode node;
        node.id = p + 1;
        node.source = codeOf(tags[p]);
        node.title = CountryHelper::getCountryName(node.source, QStringLiteral("zh"));
        node.isFree = 0;
        nodes.append(node);
    }
    return nodes;
}

// Walks the text in place first and tries a pattern search when that yields nothing, whether
// through an error or an empty or absent selector. The result is an array in either case.
Json NodeCatalog::selectorMembers(const QString& config) {
    Json result = Json::array();

    // the selector "select" of the parsed configuration
    try {
        // members and elements accept valid JSON only, so this check has to come before the walk.
        if (const QString fault = configtext::fault(config); !fault.isEmpty())
            throw std::runtime_error(fault.toStdString());
        QStringView outbounds;
        for (const configtext::Member& member : configtext::members(config))
            if (member.key == u"outbounds")
                outbounds = member.value; // the last of duplicate keys counts, as in a document
        for (QStringView out : configtext::elements(outbounds)) {
            if (!out.startsWith(u'{'))
                continue;
            QString type, tag;
            QStringView members;
            // Members may come in any order, "outbounds" even before "tag", so all three are
            // collected before the selector is judged.
            for (const configtext::Member& member : configtext::members(out)) {
                if (member.key == u"type")
                    type = configtext::asText(member.value);
                else if (member.key == u"tag")
                    tag = configtext::asText(member.value);
                else if (member.key == u"outbounds")
                    members = member.value;
            }
            if (type != u"selector" || tag != u"select")
                continue;
            // Only this small array becomes a Json document. A value that is not an array leaves
            // the result empty and leads to the pattern search.
            if (members.startsWith(u'['))
                result = Json::parse(members.toUtf8().toStdString());
            break;
        }
        qCDebug(lcCore).noquote() << "extract json outs count: " + QString::number(result.size());
    } catch (const std::exception& e) {
        qCWarning(lcCore).noquote() << "extract json error: " + QString::fromUtf8(e.what());
        result = Json::array();
    }
    if (!result.empty())
        return result;

    // a configuration we cannot parse may still name its selector's members
    static const QRegularExpression selector(
        QStringLiteral(
            R"re("type"\s*:\s*"selector".*?"tag"\s*:\s*"select".*?"outbounds"\s*:\s*\[([^\]]*)\])re"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression quoted(QStringLiteral(R"re("([^"]+)")re"));
    // The pattern needs type, tag and outbounds in that order. Its capture is the text between the
    // brackets, from which each quoted string is taken: "HK-1","JP-2" gives two tags.
    const QRegularExpressionMatch match = selector.match(config);
    if (match.hasMatch()) {
        auto it = quoted.globalMatch(match.captured(1));
        while (it.hasNext())
            result.push_back(toStd(it.next().captured(1)));
        qCDebug(lcCore).noquote() << "extract regex outs count: " + QString::number(result.size());
    }
    return result;
}

// Keeps tags that contain a hyphen and do not start with "ALL-" in any letter case: of "auto",
// "all-HK" and "HK-1" only the last stays.
QStringList NodeCatalog::regionOutbounds(const Json& tags) {
    QStringList kept;
    if (!tags.is_array())
        return kept;
    for (const Json& element : tags) {
        const QString tag = asText(element);
        if (tag.isEmpty() || tag.toUpper().startsWith(u"ALL-") || !tag.contains(u'-'))
            continue;
        kept.append(tag);
    }
    return kept;
}

// The comparison sees only the region codes, so the stable sort is what keeps tags of one region
// in their configuration order.
QStringList NodeCatalog::sortRegions(QStringList tags) {
    std::stable_sort(tags.begin(), tags.end(), [](const QString& a, const QString& b) {
        return regions::comesBefore(regions::Order::NodeList, codeOf(a), codeOf(b));
    });
    return tags;
}

// These tags are used in the order listed here, since nodes does not sort them again.
QStringList NodeCatalog::fallbackRegionOutbounds() {
    static const QStringList codes{"TW", "FR", "SG", "AE", "MY", "JP", "VN",
                                   "HK", "US", "CA", "GB", "TR", "NZ", "KR"};
    QStringList tags;
    for (const QString& code : codes)
        tags.append(regions::tagOf(code));
    return tags;
}
