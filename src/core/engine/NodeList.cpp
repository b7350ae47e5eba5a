/*
 * Turns configuration text into the nodes shown to the user, in steps the caller chains: compact
 * the text, read the selector's tags, keep the region ones, sort them, build nodes. The steps
 * share no state, and node ids follow list positions, so sorting has to come before the nodes are
 * built. Tags are read by walking the JSON text, with a pattern search when that yields none.
 */
#include "engine/NodeList.h"

#include "model/CountryHelper.h"
#include "model/Regions.h"
#include "utils/ConfigText.h"

#include <QRegularExpression>
#include <algorithm>
#include <stdexcept>

namespace nodelist {

namespace {

// "TW-Taipei-1" gives "TW"; a tag without a dash is returned whole.
QString codeOf(const QString& tag) {
    return tag.section(u'-', 0, 0);
}

// A JSON value "as text": strings as they are, anything else in its JSON form.
QString asText(const Json& v) {
    return v.is_string() ? toQ(v.get<std::string>()) : toQ(v.dump());
}

} // namespace

QString prepareConfig(const QString& plain) {
    std::optional<QString> text = configtext::compact(plain);
    if (!text)
        throw std::runtime_error("the configuration is unusable: " + configtext::fault(plain).toStdString());
    return *text;
}

QList<ProxyNode> nodesFor(const QStringList& tags) {
    QList<ProxyNode> nodes;
    nodes.reserve(tags.size());
    for (int p = 0; p < tags.size(); ++p) {
        ProxyNode node;
        // The id is the position counted from 1, so the same tag gets another id when the list
        // changes.
        node.id = p + 1;
        node.source = codeOf(tags[p]);
        node.title = CountryHelper::getCountryName(node.source, QStringLiteral("zh"));
        node.isFree = 0;
        nodes.append(node);
    }
    return nodes;
}

Json selectorMembers(const QString& config, QString* unreadable) {
    Json result = Json::array();

    // the selector "select" of the parsed configuration
    try {
        // Checked before any walking, so the steps below work on text that passed; the throw leads
        // to the catch, which hands over the reason.
        if (const QString fault = configtext::fault(config); !fault.isEmpty())
            throw std::runtime_error(fault.toStdString());
        // Views into `config`, valid only while that string lives unchanged.
        QStringView outbounds;
        for (const configtext::Member& member : configtext::members(config))
            if (member.key == u"outbounds")
                outbounds = member.value; // the last of duplicate keys counts, as in a document
        for (QStringView out : configtext::elements(outbounds)) {
            if (!out.startsWith(u'{'))
                continue;
            // Keys may come in any order, so the whole object is read before deciding.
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
            // A value that is not an array leaves the result empty, and the first matching
            // selector ends the search either way.
            if (members.startsWith(u'['))
                result = Json::parse(members.toUtf8().toStdString()); // within the limits: checked above
            break;
        }
    } catch (const std::exception& e) {
        // Written only on failure; for readable text the caller's string stays as it was.
        if (unreadable)
            *unreadable = QString::fromUtf8(e.what());
        result = Json::array();
    }
    // An empty list from readable text also goes on to the pattern search.
    if (!result.empty())
        return result;

    // a configuration we cannot parse may still name its selector's members
    static const QRegularExpression selector(
        QStringLiteral(
            R"re("type"\s*:\s*"selector".*?"tag"\s*:\s*"select".*?"outbounds"\s*:\s*\[([^\]]*)\])re"),
        QRegularExpression::DotMatchesEverythingOption);
    // Takes the characters between two quotes as they stand, undoing no escapes: ["TW-1", "JP-2"]
    // yields TW-1 and JP-2.
    static const QRegularExpression quoted(QStringLiteral(R"re("([^"]+)")re"));
    const QRegularExpressionMatch match = selector.match(config);
    if (match.hasMatch()) {
        auto it = quoted.globalMatch(match.captured(1));
        while (it.hasNext())
            result.push_back(toStd(it.next().captured(1)));
    }
    return result;
}

QStringList regionOutbounds(const Json& tags) {
    QStringList kept;
    if (!tags.is_array())
        return kept;
    for (const Json& element : tags) {
        const QString tag = asText(element);
        // "TW-1" stays; "all-auto" goes, whatever its case, and so does "direct", which has no
        // dash.
        if (tag.isEmpty() || tag.toUpper().startsWith(u"ALL-") || !tag.contains(u'-'))
            continue;
        kept.append(tag);
    }
    return kept;
}

QStringList sortRegions(QStringList tags) {
    // Stable, so tags of one code keep their given order: JP-2 listed before JP-1 stays before it.
    std::stable_sort(tags.begin(), tags.end(), [](const QString& a, const QString& b) {
        return regions::comesBefore(regions::Order::NodeList, codeOf(a), codeOf(b));
    });
    return tags;
}

QStringList fallbackRegionOutbounds() {
    // Returned in this written order; sortRegions() is not applied here.
    static const QStringList codes{"TW", "FR", "SG", "AE", "MY", "JP", "VN",
                                   "HK", "US", "CA", "GB", "TR", "NZ", "KR"};
    QStringList tags;
    for (const QString& code : codes)
        tags.append(regions::tagOf(code));
    return tags;
}

} // namespace nodelist
