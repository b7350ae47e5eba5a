#pragma once

#include "NodeListModel.h"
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
class DelayTable;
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
    // The region rows in display order.
    Q_PROPERTY(NodeListModel* rows READ rows CONSTANT)
    Q_PROPERTY(QString currentNodeName READ currentNodeName NOTIFY currentNodeNameChanged)
    Q_PROPERTY(bool autoSelected READ autoSelected NOTIFY currentNodeNameChanged)
    // {} or {source, title, name, delay, tag}.
    Q_PROPERTY(QVariantMap recommendation READ recommendation NOTIFY recommendationChanged)
    Q_PROPERTY(bool hasRecommendation READ hasRecommendation NOTIFY recommendationChanged)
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
    bool loading() const { return !m_nodes.has_value(); }
    NodeListModel* rows() { return &m_rows; }
    QString currentNodeName() const { return m_currentNodeName; }
    bool autoSelected() const { return m_currentNodeName.contains(regions::kAutomaticTag); }
    QString automaticTag() const { return regions::kAutomaticTag; }
    QVariantMap recommendation() const;
    bool hasRecommendation() const { return m_recommendedNode.has_value(); }

    const std::optional<QList<ProxyNode>>& nodes() const { return m_nodes; }
    const QList<std::pair<QString, QString>>& regionTitles() const { return m_regionTitles; }
    const std::optional<ProxyNode>& recommendedNode() const { return m_recommendedNode; }
    int recommendedDelay() const { return m_recommendedDelay; }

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

    // The region's sheet name (regions::Region::sheetName) in the interface language ("en",
    // "zh", "vi", "ru"; anything else is English); a code the sheet does not name gives the
    // fallback. The code is compared in upper case, aliases included.
    static QString countryNameIn(const QString& code, const QString& fallback, const QString& language);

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
    // The user must sign in first / become a member first.
    void loginPageRequested();
    void vipPageRequested();

private:
    // Counts the coroutines under way so that a disposed page is deleted only once idle.
    class Busy;
    friend class Busy;

    void setCurrentNodeName(const QString& tag);

    NodeCatalog& m_catalog;
    UserController& m_user;
    ConnectionController& m_connection;
    DelayTable& m_delays;

    std::optional<QList<ProxyNode>> m_nodes;
    QString m_currentNodeName = regions::tagOf(QStringLiteral("HK"));
    QList<std::pair<QString, QString>> m_regionTitles; // code → title, insertion-ordered
    std::optional<ProxyNode> m_recommendedNode;
    int m_recommendedDelay = 0;

    bool m_mounted = true;
    bool m_disposed = false;
    int m_busy = 0;
    NodeListModel m_rows;
};
