// libFuzzer target: any configuration text, through the node list as the client derives it
// (prepared, its selector's members, the region outbounds, their order, one node per tag).
#include "engine/NodeList.h"

#include <QSet>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char* why) {
    std::fprintf(stderr, "%s\n", why);
    std::abort();
}

void derive(const QString& config) {
    const Json members = nodelist::selectorMembers(config);
    if (!members.is_array())
        fail("the selector's members are not a list");
    const QStringList regions = nodelist::regionOutbounds(members);
    for (const QString& tag : regions)
        if (!tag.contains(u'-') || tag.toUpper().startsWith(u"ALL-"))
            fail("a tag that names no region was kept");
    const QStringList sorted = nodelist::sortRegions(regions);
    QStringList a = regions, b = sorted;
    a.sort();
    b.sort();
    if (a != b)
        fail("sorting lost or added tags");
    const QList<ProxyNode> nodes = nodelist::nodesFor(sorted);
    if (nodes.size() != sorted.size())
        fail("not one node per tag");
    for (qsizetype i = 0; i < nodes.size(); ++i)
        if (nodes[i].id != i + 1)
            fail("node ids are not 1..n in order");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    derive(text); // the text as it is: a cached configuration may be anything
    try {
        derive(nodelist::prepareConfig(text));
    } catch (const std::exception&) {
    }
    return 0;
}
