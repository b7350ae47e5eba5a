/*
 * Converts a node list entry to and from JSON under the same five keys.
 */
#include "model/ProxyNode.h"

Json ProxyNode::toJson() const {
    Json j = Json::object();
    j["id"] = id;
    j["title"] = toStd(title);
    j["c_json"] = cJson;
    j["is_free"] = isFree;
    j["source"] = toStd(source);
    return j;
}

ProxyNode ProxyNode::fromJson(const Json& j) {
    ProxyNode node;
    node.id = json::integer(j, "id");
    node.title = json::text(j, "title");
    // Taken as it is, whatever its JSON type; without the key it stays null.
    if (auto it = j.find("c_json"); it != j.end())
        node.cJson = *it;
    node.isFree = json::integer(j, "is_free");
    node.source = json::text(j, "source");
    return node;
}
