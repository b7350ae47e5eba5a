/*
 * Builds the list of selectable regions from the core configuration and keeps that configuration
 * in the cache. Fetched text is decrypted, compacted and given its control port before it is
 * cached, so the list builder can take the cached text as it stands. To build the list, it pulls
 * out the members of the selector "select", filters and sorts their tags and makes one node per
 * tag. The configtext functions check JSON and walk it by position, so a large document need not
 * become a tree; the walkers rely on text that has passed the check.
 */
#include "service/ProxyNodeController.h"

#include "api/Requests.h"
#include "service/GlobalService.h"
#include "service/LoadingOverlay.h"
#include "service/ServiceRegistry.h"
#include "storage/CacheUtils.h"
#include "utils/CountryHelper.h"
#include "utils/CrytoUtils.h"
#include "utils/Log.h"

#include <QCoro/QCoroTimer>
#include <QHash>
#include <QRegularExpression>
#include <QVarLengthArray>
#include <algorithm>
#include <chrono>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {

// The region order: walking this list, a code keeps the position of its last occurrence, so
// JP and SG end up last among the ranked codes.
const QHash<QString, int>& regionRank() {
    static const QHash<QString, int> rank = [] {
        const QStringList order = {"HK", "SG", "JP", "TW", "VN", "MY", "KR", "US",
                                   "CA", "GB", "FR", "TR", "AE", "NZ", "JP", "SG"};
        QHash<QString, int> r;
        // QHash::insert replaces the value of a key it already holds, which is what makes the last
        // occurrence count: JP goes in as 2 and ends as 14, SG goes in as 1 and ends as 15. HK
        // keeps 0 and TW keeps 3.
        for (int i = 0; i < order.size(); ++i)
            r.insert(order[i], i);
        return r;
    }();
    return rank;
}

// The part before the first dash: "HK-auto" gives "HK", and a tag without a dash comes back whole.
// Case is kept, so a lower-case code finds no rank in regionRank().
QString codeOf(const QString& tag) {
    return tag.section(u'-', 0, 0);
}

// A JSON value "as text": strings as they are, anything else in its JSON form.
QString asText(const Json& v) {
    return v.is_string() ? toQ(v.get<std::string>()) : toQ(v.dump());
}

QString requiredText(const Json& data, const char* key) {
    // The key is checked before it is read, because operator[] on a const Json must not be given a
    // missing key.
    if (!data.is_object() || !data.contains(key) || !data[key].is_string())
        throw std::runtime_error(std::string("configuration answer has no text \"") + key + "\"");
    return toQ(data[key].get<std::string>());
}

} // namespace

// ---- configuration text ------------------------------------------------------------------

namespace configtext {

namespace {

bool isSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}
bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// The value 0 to 15 of a hex digit in either case, or -1 for any other character.
int hexValue(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// The four hex digits of a \u escape at p; -1 when they are not there.
int unicodeEscape(const char16_t* p, const char16_t* end) {
    if (end - p < 4)
        return -1;
    int value = 0;
    for (int i = 0; i < 4; ++i) {
        const int h = hexValue(p[i]);
        if (h < 0)
            return -1;
        // Each digit shifts the earlier ones up by one hex place: "00e9" runs through 0, 0, 14 and
        // ends at 14 * 16 + 9 = 233.
        value = value * 16 + h;
    }
    return value;
}

// A string starting at its opening quote; returns the position after the closing quote, or
// nullptr when it is not a valid JSON string (control characters, bad escapes, lone surrogates).
const char16_t* scanString(const char16_t* p, const char16_t* end) {
    for (++p; p < end; ++p) {
        const char16_t c = *p;
        if (c == u'"')
            return p + 1;
        if (c < 0x20)
            return nullptr;
        if (c != u'\\')
            continue;
        // Steps onto the escaped character, so that an escaped quote is not taken for the end of
        // the string.
        if (++p == end)
            return nullptr;
        switch (*p) {
        case u'"':
        case u'\\':
        case u'/':
        case u'b':
        case u'f':
        case u'n':
        case u'r':
        case u't':
            break;
        case u'u': {
            const int code = unicodeEscape(p + 1, end);
            // A low half that comes first has no high half before it, so it is refused here; the
            // valid pairs are consumed together below.
            if (code < 0 || (code >= 0xDC00 && code <= 0xDFFF))
                return nullptr;
            // Leaves p on the last hex digit; the loop's own ++p then moves to the next character.
            p += 4;
            if (code >= 0xD800 && code <= 0xDBFF) { // a high surrogate needs its low half
                if (end - p < 3 || p[1] != u'\\' || p[2] != u'u')
                    return nullptr;
                const int low = unicodeEscape(p + 3, end);
                if (low < 0xDC00 || low > 0xDFFF)
                    return nullptr;
                // Passes the backslash, the u and the four digits of the low half, again stopping
                // on the last digit for the loop to step over.
                p += 6;
            }
            break;
        }
        default:
            return nullptr;
        }
    }
    return nullptr;
}

// -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
const char16_t* scanNumber(const char16_t* p, const char16_t* end) {
    if (p < end && *p == u'-')
        ++p;
    if (p == end || !isDigit(*p))
        return nullptr;
    // A leading zero ends the integer part. For "01" the scan stops after the 0, and scan() then
    // refuses the 1 because it expects a comma or a closing bracket there.
    if (*p++ != u'0')
        while (p < end && isDigit(*p))
            ++p;
    if (p < end && *p == u'.') {
        if (++p == end || !isDigit(*p))
            return nullptr;
        while (p < end && isDigit(*p))
            ++p;
    }
    if (p < end && (*p == u'e' || *p == u'E')) {
        if (++p < end && (*p == u'+' || *p == u'-'))
            ++p;
        if (p == end || !isDigit(*p))
            return nullptr;
        while (p < end && isDigit(*p))
            ++p;
    }
    return p;
}

// Matches only the start of the text: "nullx" returns the position of the x, which scan() refuses
// as it does not fit after a value.
const char16_t* scanLiteral(const char16_t* p, const char16_t* end) {
    for (const char16_t* word : {u"true", u"false", u"null"}) {
        const qsizetype n = std::char_traits<char16_t>::length(word);
        if (end - p >= n && std::equal(word, word + n, p))
            return p + n;
    }
    return nullptr;
}

// Validates `text`; with `out` it also writes the tokens without the white space between them.
bool scan(QStringView text, char16_t* out, qsizetype* written) {
    // A state machine over the tokens, where `want` says what may come next. Nesting is kept in
    // `open` instead of in recursive calls, so deep input does not use up the call stack. The
    // output holds only characters copied from the input, so a buffer of text.size() units is
    // large enough.
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    char16_t* o = out;
    if (p < end && *p == 0xFEFF) // a byte order mark, as the document parser allows
        ++p;

    enum class Want { Value, ValueOrClose, Key, KeyOrClose, Colon, CommaOrClose, Nothing };
    Want want = Want::Value;
    QVarLengthArray<char16_t, 64> open; // '{' or '[' of every open container
    auto put = [&](const char16_t* from, const char16_t* to) {
        if (out)
            o = std::copy(from, to, o);
    };
    // A finished value either completes the document or sits in a container that must now continue
    // or close. It must run after removeLast(), so that it looks at the enclosing container.
    auto afterValue = [&] { want = open.isEmpty() ? Want::Nothing : Want::CommaOrClose; };

    while (true) {
        while (p < end && isSpace(*p))
            ++p;
        if (p == end)
            break;
        const char16_t c = *p;
        switch (want) {
        case Want::Nothing:
            return false;
        case Want::Colon:
            if (c != u':')
                return false;
            put(p, p + 1);
            ++p;
            want = Want::Value;
            continue;
        case Want::CommaOrClose:
            if (c == u',') {
                put(p, p + 1);
                ++p;
                // After a comma the closing bracket is no longer allowed, which refuses trailing
                // commas: in "[1,]" the state is Value when the ] arrives, and scanLiteral finds
                // nothing there.
                want = open.last() == u'{' ? Want::Key : Want::Value;
                continue;
            }
            if (c != (open.last() == u'{' ? u'}' : u']'))
                return false;
            put(p, p + 1);
            ++p;
            open.removeLast();
            afterValue();
            continue;
        case Want::KeyOrClose:
        case Want::ValueOrClose:
            if (c == (want == Want::KeyOrClose ? u'}' : u']')) {
                put(p, p + 1);
                ++p;
                open.removeLast();
                afterValue();
                continue;
            }
            // The container is not empty, so the same character is now handled below as the start
            // of a key or a value.
            want = want == Want::KeyOrClose ? Want::Key : Want::Value;
            break;
        default:
            break;
        }
        if (want == Want::Key) {
            const char16_t* next = c == u'"' ? scanString(p, end) : nullptr;
            if (!next)
                return false;
            put(p, next);
            p = next;
            want = Want::Colon;
            continue;
        }
        // a value
        if (c == u'{' || c == u'[') {
            put(p, p + 1);
            ++p;
            open.append(c);
            want = c == u'{' ? Want::KeyOrClose : Want::ValueOrClose;
            continue;
        }
        const char16_t* next = c == u'"'                 ? scanString(p, end)
                               : c == u'-' || isDigit(c) ? scanNumber(p, end)
                                                         : scanLiteral(p, end);
        if (!next)
            return false;
        put(p, next);
        p = next;
        afterValue();
    }
    if (written)
        *written = o - out;
    // Only one complete value passes. Empty text is still at Value here, and an unclosed container
    // is at CommaOrClose or another unfinished state.
    return want == Want::Nothing;
}

// The end of the (valid) value starting at i.
qsizetype skipValue(QStringView t, qsizetype i) {
    // Finds the end without checking the syntax, so i must be inside `t` and the text must already
    // be valid. The returned position is one past the value's last character.
    const qsizetype n = t.size();
    auto skipString = [&](qsizetype j) {
        for (++j; j < n; ++j) {
            // The character after a backslash is skipped unseen, so an escaped quote does not end
            // the string.
            if (t[j] == u'\\')
                ++j;
            else if (t[j] == u'"')
                return j + 1;
        }
        return n;
    };
    const QChar c = t[i];
    if (c == u'"')
        return skipString(i);
    if (c == u'{' || c == u'[') {
        int depth = 0;
        for (qsizetype j = i; j < n;) {
            const QChar d = t[j];
            // Strings are jumped over whole, because brackets inside them must not change the
            // depth.
            if (d == u'"') {
                j = skipString(j);
                continue;
            }
            if (d == u'{' || d == u'[')
                ++depth;
            else if ((d == u'}' || d == u']') && --depth == 0)
                return j + 1;
            ++j;
        }
        return n;
    }
    // A number or literal has no closing mark; it runs up to the next comma, closing bracket or
    // white space.
    qsizetype j = i;
    while (j < n && t[j] != u',' && t[j] != u'}' && t[j] != u']' && !isSpace(t[j].unicode()))
        ++j;
    return j;
}

qsizetype skipSpace(QStringView t, qsizetype i) {
    while (i < t.size() && isSpace(t[i].unicode()))
        ++i;
    return i;
}

} // namespace

// Returns the text without white space between tokens, or nullopt if it is not valid JSON. Key
// order, number spelling and duplicate keys stay as written, which parsing and dumping would not
// guarantee.
std::optional<QString> compact(QStringView text) {
    QString out(text.size(), Qt::Uninitialized);
    qsizetype written = 0;
    if (!scan(text, reinterpret_cast<char16_t*>(out.data()), &written))
        return std::nullopt;
    // The buffer was sized for the whole input; this cuts the part that was never written.
    out.truncate(written);
    return out;
}

bool isJson(QStringView text) {
    return scan(text, nullptr, nullptr);
}

// Splits an object into its members in document order, duplicates included; text that does not
// start with { gives an empty list. For {"a":1,"b":[2]} the first pass has the key at 1 to 4 and
// the value at 5 to 6, so `value` is 1 and `whole` is "a":1 with its quotes.
QList<Member> members(QStringView object) {
    QList<Member> result;
    qsizetype i = skipSpace(object, 0);
    if (i >= object.size() || object[i] != u'{')
        return result;
    i = skipSpace(object, i + 1);
    while (i < object.size() && object[i] == u'"') {
        const qsizetype keyEnd = skipValue(object, i);
        Member member;
        // The key is decoded, so a name spelled with escapes still compares equal to its plain
        // form.
        member.key = asText(object.mid(i, keyEnd - i));
        const qsizetype valueStart = skipSpace(object, skipSpace(object, keyEnd) + 1); // past ':'
        const qsizetype valueEnd = skipValue(object, valueStart);
        member.value = object.mid(valueStart, valueEnd - valueStart);
        member.whole = object.mid(i, valueEnd - i);
        result.append(member);
        i = skipSpace(object, valueEnd);
        if (i < object.size() && object[i] == u',')
            i = skipSpace(object, i + 1);
    }
    return result;
}

// Splits an array into views of its elements, nested values unopened. The views point into the
// caller's text, which must outlive them. Text that does not start with [, an empty view included,
// gives an empty list.
QList<QStringView> elements(QStringView array) {
    QList<QStringView> result;
    qsizetype i = skipSpace(array, 0);
    if (i >= array.size() || array[i] != u'[')
        return result;
    i = skipSpace(array, i + 1);
    while (i < array.size() && array[i] != u']') {
        const qsizetype valueEnd = skipValue(array, i);
        result.append(array.mid(i, valueEnd - i));
        i = skipSpace(array, valueEnd);
        if (i < array.size() && array[i] == u',')
            i = skipSpace(array, i + 1);
    }
    return result;
}

// A string loses its quotes and has its escapes decoded; any other value is returned as it is
// written. The JSON parser is called only when there is a backslash, so ordinary keys and tags
// cost one copy.
QString asText(QStringView value) {
    if (value.size() < 2 || value.front() != u'"')
        return value.toString();
    const QStringView inner = value.mid(1, value.size() - 2);
    if (!inner.contains(u'\\'))
        return inner.toString();
    return toQ(Json::parse(value.toUtf8().toStdString()).get<std::string>());
}

} // namespace configtext

// The lambda takes the controller as a parameter instead of capturing it: parameters are copied
// into the coroutine's frame, while captures would go with the temporary lambda at the end of this
// statement, with the fetch still suspended.
ProxyNodeController::ProxyNodeController() {
    // The background fetch warms the cache; its failures are only worth a log line here.
    [](ProxyNodeController* self) -> QCoro::Task<> {
        try {
            co_await self->generatorGlobalPerConfigV2();
        } catch (const std::exception& e) {
            qCWarning(lcCore).noquote()
                << "background configuration fetch failed: " + QString::fromUtf8(e.what());
        }
    }(this);
}

// Goes to the backend on every call and does not look in the cache. A refusal returns "" and
// leaves the cached configuration alone; an answer lacking its texts, or one that fails to parse,
// throws to the caller before anything is cached.
QCoro::Task<QString> ProxyNodeController::generatorGlobalPerConfigV2() {
    // 1. the country decision
    const bool isFromCN = co_await Services::find<GlobalService>().isFromCN();

    // 2. the configuration request
    Json body = Json::object();
    // The same decision goes into the request and later selects the cache slot, so an answer is
    // stored under the country it was made for.
    body["is_from_cn"] = isFromCN;
    body["platform"] = "macos";
    body["is_list_mode"] = false;
    const BaseResponse response = co_await ProxyRequest::getConfigs(std::move(body));

    // 3. refused
    if (!response.ok())
        co_return QString();

    // 4.–6. decrypt, re-encode compactly, move the control port
    const QString encrypted = requiredText(response.data, "encrypted");
    const QString iv = requiredText(response.data, "iv");
    const QString config = prepareConfig(CrytoUtils::decryptAES(encrypted, iv));

    // 7. cache under this country
    co_await CacheUtils::setCurrentConfig(isFromCN, config);
    co_return config;
}

QString ProxyNodeController::prepareConfig(const QString& plain) {
    std::optional<QString> text = configtext::compact(plain);
    if (!text) {
        // Let the document parser say what is wrong (and take over, should it disagree).
        text = toQ(Json::parse(plain.toStdString()).dump());
    }
    // Deliberately textual: every occurrence moves, wherever it stands.
    static const QString controlPort = QStringLiteral("13564");
    // Only the first digit changes, turning 13564 into 33564. The length stays the same, so
    // nothing has to be moved, and the search resumes behind the five digits just handled.
    for (qsizetype at = text->indexOf(controlPort); at >= 0; at = text->indexOf(controlPort, at + 5))
        (*text)[at] = u'3';
    return *text;
}

// Starting from a retryCount of 0 there are up to four attempts, with 100 ms between them. Only
// exceptions lead to a retry; an empty configuration ends the call at once with a message.
// `proxyList` is replaced only on success, so after a failure it still holds the earlier nodes.
QCoro::Task<QList<ProxyNode>> ProxyNodeController::fetchProxyInfoV2(int retryCount) {
    // Carries the message out of the handler, since co_await is not allowed inside a catch block
    // and the retry has to wait.
    QString failure;
    try {
        // 1. the cached configuration of this country, or a fresh one
        const bool isFromCN = co_await Services::find<GlobalService>().isFromCN();
        QString config = CacheUtils::getCurrentConfig(isFromCN);
        if (config.isEmpty())
            config = co_await generatorGlobalPerConfigV2();

        // 2. nothing to show
        if (config.isEmpty()) {
            LoadingOverlay::instance().toast(LoadingOverlay::Kind::Error,
                                             QStringLiteral("Start Failed, Try Again"));
            co_return QList<ProxyNode>();
        }

        // 3. the configuration holds server passwords: its size only
        qCDebug(lcCore).noquote() << "config length: " + QString::number(config.size());

        // 4.–6. extract, filter, sort (or fall back)
        const Json raw = _extractSelectOutbounds(config);
        qCDebug(lcCore).noquote() << "raw outs count: " + QString::number(raw.size());
        const QStringList filtered = _filterRegionOutbounds(raw);
        qCDebug(lcCore).noquote() << "filtered outs: " + filtered.join(',');
        QStringList sorted = _sortRegions(filtered);
        // Reached when the configuration names no usable region, so the user still gets a list to
        // choose from. The fallback is used in its own order and is not sorted.
        if (sorted.isEmpty()) {
            sorted = _fallbackRegionOutbounds();
            qCWarning(lcCore).noquote() << "use fallback outbounds: " + sorted.join(',');
        }
        qCDebug(lcCore).noquote() << "sorted outs: " + sorted.join(',');

        // 7.–8. one node per tag
        proxyList = nodesFor(sorted);
        qCDebug(lcCore).noquote() << "proxyList size: " + QString::number(proxyList.size());
        co_return QList<ProxyNode>(proxyList); // a copy: an lvalue co_returned is moved from
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }

    // 9. retry a few times, then give up with a message
    qCWarning(lcCore).noquote() << "fetchProxyInfoV2 failed: " + failure;
    if (retryCount > 2) {
        LoadingOverlay::instance().toast(LoadingOverlay::Kind::Error, QStringLiteral("Net Error, Try Again"));
        co_return QList<ProxyNode>();
    }
    co_await QCoro::sleepFor(100ms);
    co_return co_await fetchProxyInfoV2(retryCount + 1);
}

// Ids count from 1 in list order, so they belong to a position and not to a region. Two tags of
// one region make two nodes: "JP-a" and "JP-b" become ids 1 and 2, both with source JP.
QList<ProxyNode> ProxyNodeController::nodesFor(const QStringList& tags) {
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

// Returns an array in every case, empty when no members are found. Only the selector's own member
// list is parsed into Json; the rest of the configuration is walked as text.
Json ProxyNodeController::_extractSelectOutbounds(const QString& config) {
    Json result = Json::array();

    // 1. the selector "select" of the parsed configuration
    try {
        // The check comes first because members() and elements() assume valid JSON. For invalid
        // text the parser throws, and the handler below leaves the work to the pattern search.
        if (!configtext::isJson(config)) {
            // the parser's account of the fault (should it disagree, the walk below finds nothing)
            [[maybe_unused]] const Json checked = Json::parse(config.toStdString());
        }
        QStringView outbounds;
        for (const configtext::Member& member : configtext::members(config))
            if (member.key == u"outbounds")
                outbounds = member.value; // the last of duplicate keys counts, as in a document
        for (QStringView out : configtext::elements(outbounds)) {
            if (!out.startsWith(u'{'))
                continue;
            QString type, tag;
            QStringView members;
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
            if (members.startsWith(u'['))
                result = Json::parse(members.toUtf8().toStdString());
            // The first selector with this tag decides, even if it has no member array; the result
            // is then empty and the pattern search gets its turn.
            break;
        }
        qCDebug(lcCore).noquote() << "extract json outs count: " + QString::number(result.size());
    } catch (const std::exception& e) {
        qCWarning(lcCore).noquote() << "extract json error: " + QString::fromUtf8(e.what());
        result = Json::array();
    }
    if (!result.empty())
        return result;

    // 2. a configuration we cannot parse may still name its selector's members
    static const QRegularExpression selector(
        QStringLiteral(
            R"re("type"\s*:\s*"selector".*?"tag"\s*:\s*"select".*?"outbounds"\s*:\s*\[([^\]]*)\])re"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression quoted(QStringLiteral(R"re("([^"]+)")re"));
    // The pattern needs "type", "tag" and "outbounds" in that order. From
    // "outbounds":["HK-auto","SG-auto"] the first capture is the text between the brackets, and
    // the second pattern then takes one tag from each pair of quotes.
    const QRegularExpressionMatch match = selector.match(config);
    if (match.hasMatch()) {
        auto it = quoted.globalMatch(match.captured(1));
        while (it.hasNext())
            result.push_back(toStd(it.next().captured(1)));
        qCDebug(lcCore).noquote() << "extract regex outs count: " + QString::number(result.size());
    }
    return result;
}

// Keeps the tags that look like a region code with a suffix, in their original order. From
// "HK-auto", "all-auto" and "direct" only "HK-auto" stays: the second has the ALL- prefix, checked
// without regard to case, and the third has no dash.
QStringList ProxyNodeController::_filterRegionOutbounds(const Json& tags) {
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

// Ranked codes come first by rank, the others follow alphabetically: ZA, SG, HK, BR becomes HK
// (0), SG (15), BR, ZA. Tags sharing a code compare as equal, and the stable sort leaves them in
// the order of the configuration.
QStringList ProxyNodeController::_sortRegions(QStringList tags) {
    const QHash<QString, int>& rank = regionRank();
    std::stable_sort(tags.begin(), tags.end(), [&rank](const QString& a, const QString& b) {
        const QString ca = codeOf(a), cb = codeOf(b);
        const auto ra = rank.constFind(ca), rb = rank.constFind(cb);
        const bool rankedA = ra != rank.constEnd(), rankedB = rb != rank.constEnd();
        if (rankedA && rankedB)
            return *ra < *rb;
        if (rankedA != rankedB)
            return rankedA;
        return ca < cb;
    });
    return tags;
}

// Has one tag for each code in regionRank(), so a code added there needs an entry here as well to
// appear in the fallback.
QStringList ProxyNodeController::_fallbackRegionOutbounds() {
    return {"TW-auto", "FR-auto", "SG-auto", "AE-auto", "MY-auto", "JP-auto", "VN-auto",
            "HK-auto", "US-auto", "CA-auto", "GB-auto", "TR-auto", "NZ-auto", "KR-auto"};
}
