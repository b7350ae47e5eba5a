#pragma once

#include "model/ProxyNode.h"
#include "model/Regions.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <utility>

class ConnectionController;
class NodeCatalog;
class UserController;

// The node selection sheet behind the screen: loads the regions of the current configuration,
// keeps the delays and the recommendation, and switches the core's selector (starting the core
// first when it is not running). One instance per opening of the sheet; the sheet calls
// dispose() when it closes, and the object outlives the sheet until its work has finished, so
// a switch under way still stores its result.
class NodeSheetController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY nodesChanged)
    // [{code, caption, nodes: [{source, title, tag}]}] in display order.
    Q_PROPERTY(QVariantList groups READ groups NOTIFY nodesChanged)
    Q_PROPERTY(QString currentNodeName READ currentNodeName NOTIFY currentNodeNameChanged)
    Q_PROPERTY(bool autoSelected READ autoSelected NOTIFY currentNodeNameChanged)
    // {} or {source, title, name, delay, tag}.
    Q_PROPERTY(QVariantMap recommendation READ recommendation NOTIFY recommendationChanged)
    // Region code → the latency its row shows (58 when nothing was measured).
    Q_PROPERTY(QVariantMap latencies READ latencies NOTIFY latenciesChanged)
    // The tag of automatic selection over every region.
    Q_PROPERTY(QString automaticTag READ automaticTag CONSTANT)

public:
    static constexpr int kDelayRounds = 5;
    static constexpr int kNoDelay = 99999;
    static constexpr int kDefaultLatency = 58;

    explicit NodeSheetController(QObject* parent = nullptr);
    ~NodeSheetController() override;

    // ---- the page ----------------------------------------------------------------------
    // Opening: loads with a refresh exactly when connected.
    Q_INVOKABLE void initState();
    // The sheet has closed: no more rebuilds; the object deletes itself once idle.
    Q_INVOKABLE void dispose();
    Q_INVOKABLE void refresh() { loadData(true); }
    Q_INVOKABLE void choose(const QString& title, const QString& tag) { changeProxy(title, tag); }

    QCoro::Task<> loadData(bool refresh);
    QCoro::Task<> changeProxy(QString title, QString tag);

    bool mounted() const { return m_mounted; }
    bool loading() const { return !_nodes.has_value(); }
    QVariantList groups() const;
    QString currentNodeName() const { return _currentNodeName; }
    bool autoSelected() const { return _currentNodeName.contains(regions::kAutomaticTag); }
    QString automaticTag() const { return regions::kAutomaticTag; }
    QVariantMap recommendation() const;
    QVariantMap latencies() const;

    const std::optional<QList<ProxyNode>>& nodes() const { return _nodes; }
    const QList<std::pair<QString, QString>>& regionTitles() const { return _regionTitles; }
    const std::optional<ProxyNode>& recommendedNode() const { return _recommendedNode; }
    int recommendedDelay() const { return _recommendedDelay; }

    // ---- rules, as pure functions ------------------------------------------------------
    // The display order: ranked regions first by rank, the rest by code.
    static bool comesBefore(const ProxyNode& a, const ProxyNode& b);
    // The fastest node with a measured delay above 0 (ties keep the earlier node).
    static std::optional<std::pair<ProxyNode, int>> fastest(const QList<ProxyNode>& nodes,
                                                            const QMap<QString, int>& delays);
    // The latency a row shows for a region: its measured delay, 58 when none or 0.
    static int rowLatency(const QMap<QString, int>& delays, const QString& source);

    enum class DelayColour { Green, Orange, Red };
    enum class Badge { None, Connected, Fast };
    static DelayColour delayColour(int latency);
    static QColor colourOf(DelayColour colour);
    static int signalLevel(int latency);
    static Badge badge(int latency, bool selected);
    static QString badgeText(Badge badge);
    static QString loadText(int latency);

    // Everything a region row shows besides its name, for QML.
    Q_INVOKABLE QVariantMap rowValues(int latency, bool selected) const;

    // The region's sheet name (regions::Region::sheetName) in the interface language ("en",
    // "zh", "vi", "ru"; anything else is English); a code the sheet does not name gives the
    // fallback. The code is compared in upper case, aliases included.
    static QString countryNameIn(const QString& code, const QString& fallback, const QString& language);
    Q_INVOKABLE QString countryName(const QString& code, const QString& fallback) const;

    // The regions this sheet names: their codes (the table's code first, then its aliases) and
    // their catalogue entries, in the region table's order.
    struct CountryRow {
        QStringList codes;
        const char* catalogueId;
    };
    static const QList<CountryRow>& countryRows();

signals:
    void nodesChanged();
    void currentNodeNameChanged();
    void recommendationChanged();
    void latenciesChanged();
    // The user must sign in first / become a member first.
    void loginPageRequested();
    void vipPageRequested();

private:
    // Counts the coroutines under way so that a disposed page is deleted only once idle.
    class Busy;
    friend class Busy;

    NodeCatalog& proxyNodeController;
    UserController& userController;
    ConnectionController& connection;

    std::optional<QList<ProxyNode>> _nodes;
    QString _currentNodeName = regions::tagOf(QStringLiteral("HK"));
    QList<std::pair<QString, QString>> _regionTitles; // code → title, insertion-ordered
    std::optional<ProxyNode> _recommendedNode;
    int _recommendedDelay = 0;

    bool m_mounted = true;
    bool m_disposed = false;
    int m_busy = 0;
};
