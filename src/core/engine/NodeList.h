#pragma once

#include "model/ProxyNode.h"
#include "utils/Json.h"

#include <QList>
#include <QString>
#include <QStringList>

// From the configuration's text to the list of regions the user picks from: the members of the
// selector "select", the region outbounds among them in the region order, one node per tag.
// Plain functions of text; nothing here reaches the network, the disk or the log.
namespace nodelist {

// Decrypted plain text → compact JSON, members in their order, as cached for the node list
// and adapted for the core at each start. Throws when the text is not JSON we can walk.
QString prepareConfig(const QString& plain);

// The tags the selector "select" names; an empty array when there is none. When the text is no
// JSON we can walk, `unreadable` says why, and the tags are looked for in the text itself.
Json selectorMembers(const QString& config, QString* unreadable = nullptr);
QStringList regionOutbounds(const Json& tags);
QStringList sortRegions(QStringList tags);
QStringList fallbackRegionOutbounds();
QList<ProxyNode> nodesFor(const QStringList& tags);

} // namespace nodelist
