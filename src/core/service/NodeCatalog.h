#pragma once

#include "model/ProxyNode.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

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
};
