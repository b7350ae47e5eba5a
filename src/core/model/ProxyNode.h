#pragma once

#include "utils/Json.h"

#include <QString>

// One selectable region of the node list. The core's outbound for it is regions::tagOf(source).
struct ProxyNode {
    int id = 0;           // position in the list, from 1
    QString title;        // Chinese display name, or the code when it has none
    Json cJson = nullptr; // never filled by this client
    int isFree = 0;
    QString source; // region code, e.g. "HK"

    // Keys in the order id, title, c_json, is_free, source.
    Json toJson() const;
    // Throws when a member has the wrong type.
    static ProxyNode fromJson(const Json& j);

    bool operator==(const ProxyNode&) const = default;
};
