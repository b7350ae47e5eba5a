#pragma once

#include "model/ProxyNode.h"
#include "service/CoreConfig.h" // configtext
#include "utils/Json.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

// Fetches the encrypted core configuration, prepares and caches it per country, and derives
// the list of selectable regions from its selector "select".
class NodeCatalog : public QObject {
    Q_OBJECT
public:
    NodeCatalog();
    // Starts one configuration fetch in the background, so that the first connect finds the
    // configuration cached. Start-up calls it once the session is registered.
    void prefetch();

    QList<ProxyNode> proxyList;

    // A fresh configuration, prepared and cached; "" when the backend refuses. Decryption and
    // parsing failures are thrown to the caller.
    QCoro::Task<QString> fetchConfiguration();

    // The same in two steps, for a caller that has something more urgent to do before the
    // cache is written to disk.
    struct Download {
        QString text; // "" when the backend refused
        bool fromChina = false;
    };
    QCoro::Task<Download> downloadConfiguration();
    static QCoro::Task<> cacheConfiguration(Download download);

    // The node list from the cached (or a freshly fetched) configuration. Never throws.
    QCoro::Task<QList<ProxyNode>> nodes(int retryCount = 0);

    // Decrypted plain text → the text the core gets: compact JSON, members in their order,
    // every "13564" moved to our control port "33564".
    static QString prepareConfig(const QString& plain);

    // The steps of the node list.
    static Json selectorMembers(const QString& config);
    static QStringList regionOutbounds(const Json& tags);
    static QStringList sortRegions(QStringList tags);
    static QStringList fallbackRegionOutbounds();
    static QList<ProxyNode> nodesFor(const QStringList& tags);
};
