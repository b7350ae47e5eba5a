#pragma once

#include "model/ProxyNode.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

// Fetches the encrypted core configuration, prepares and caches it per country, and derives
// the list of selectable regions from its selector "select".
class NodeCatalog : public QObject {
    Q_OBJECT
public:
    // Why there is no node list to show.
    enum class Problem {
        NoConfiguration, // the backend has no configuration for us
        Unreachable,     // it could not be fetched or read, after the retries
    };
    Q_ENUM(Problem)

    // `profileSource`: where the signed-in profile says the user signs up from (it takes part
    // in the first choice of region); none outside the program.
    explicit NodeCatalog(std::function<QString()> profileSource = {});
    // Starts one configuration fetch in the background, so that the first connect finds the
    // configuration cached. Start-up calls it once the device is signed in.
    void prefetch();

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

    // The configuration to start the core with: downloaded afresh, and cached for the node list
    // once the core is on its way (the write waits for the disk, the launch need not); "" when
    // the backend has none or its answer cannot be read. Never throws.
    QCoro::Task<QString> configurationForStart();

    // The node list from the cached (or a freshly fetched) configuration; empty, and
    // `listingFailed` told, when there is none. Never throws.
    QCoro::Task<QList<ProxyNode>> nodes(int retryCount = 0);

signals:
    void listingFailed(NodeCatalog::Problem problem);

private:
    QCoro::Task<bool> isFromChina() const;

    std::function<QString()> m_profileSource;
};
