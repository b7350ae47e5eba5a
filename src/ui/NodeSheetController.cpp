/*
 * Loads the regions, measures their delays, recommends the fastest and switches the connection to
 * a chosen one. loadData() and changeProxy() are coroutines that can still be waiting when the
 * sheet closes, so both check m_mounted before updating the page, and a count of Busy guards keeps
 * the object alive until the last one ends. Measured delays live in the shared DelayTable, whose
 * change signal carries them into the rows. The static functions further down turn a latency or
 * region code into what a row shows, and NodeListModel calls them too.
 */
#include "NodeSheetController.h"

#include "account/UserController.h"
#include "catalog/DelayTable.h"
#include "catalog/NodeCatalog.h"
#include "connection/ConnectionController.h"
#include "engine/CoreControlClient.h"
#include "presentation/ConnectionMessages.h"
#include "presentation/LoadingOverlay.h"
#include "storage/StoredChoices.h"
#include "utils/AppLocalizations.h"
#include "utils/Async.h"
#include "utils/Log.h"
#include "utils/ServiceRegistry.h"

#include <QCoro/QCoroTimer>
#include <QQmlEngine>
#include <algorithm>
#include <chrono>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {

using regions::tagOf;

} // namespace

// Scope guard held as a local of each coroutine, so the count stays up across every co_await and
// falls on any way out, early returns included.
class NodeSheetController::Busy {
public:
    explicit Busy(NodeSheetController* page) : m_page(page) { ++m_page->m_busy; }
    ~Busy() {
        // The last guard deletes a closed sheet; dispose() does it when nothing is running.
        // deleteLater waits for the event loop, so the coroutine finishes unwinding first.
        if (--m_page->m_busy == 0 && m_page->m_disposed)
            m_page->deleteLater();
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    NodeSheetController* m_page;
};

NodeSheetController::NodeSheetController(QObject* parent)
    : QObject(parent), m_catalog(Services::find<NodeCatalog>()), m_user(Services::find<UserController>()),
      m_connection(Services::find<ConnectionController>()), m_delays(Services::find<DelayTable>()) {
    // Rows follow the delay test as it fills the table.
    connect(&m_delays, &DelayTable::changed, this, [this] {
        if (m_mounted)
            m_rows.setDelays(m_delays.delays());
    });
    // An open sheet names regions, badges and loads in the new language at once.
    connect(&LanguageChanges::instance(), &LanguageChanges::changed, this, [this] {
        m_rows.retranslate();
        emit recommendationChanged();
    });
}

NodeSheetController::~NodeSheetController() {
    m_mounted = false;
}

void NodeSheetController::initState() {
    loadData(m_connection.isConnected());
}

void NodeSheetController::dispose() {
    m_mounted = false;
    if (m_disposed)
        return;
    m_disposed = true;
    // From here on we decide when this object goes, not the sheet or the script engine.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
    // A parent being destroyed would delete this object under a waiting coroutine.
    setParent(nullptr);
    if (m_busy == 0)
        deleteLater();
}

// ---- loading ---------------------------------------------------------------------------

QCoro::Task<> NodeSheetController::loadData(bool refresh) {
    Busy busy(this);

    // the node list
    m_nodes = co_await m_catalog.nodes();

    // the stored selection (shown with the list)
    m_currentNodeName = StoredChoices::getCurrentProxyNodeName();

    // mainland China is never offered
    m_nodes->removeIf([](const ProxyNode& node) { return node.source == u"CN"; });

    // our display order
    std::stable_sort(m_nodes->begin(), m_nodes->end(), &NodeSheetController::comesBefore);

    // the groups: the first title wins, earlier loads keep their places
    for (const ProxyNode& node : *m_nodes) {
        // A refresh adds only new regions. The entry of a region that has gone stays, and setNodes
        // makes no rows for it.
        const bool known = std::any_of(m_regionTitles.cbegin(), m_regionTitles.cend(),
                                       [&node](const auto& entry) { return entry.first == node.source; });
        if (!known)
            m_regionTitles.append({node.source, node.title});
    }

    // the list appears
    if (m_mounted) {
        // Delays go in before the rows are built, so setNodes fills in the current latencies at
        // once.
        m_rows.setDelays(m_delays.delays());
        m_rows.setNodes(*m_nodes, m_regionTitles);
        emit nodesChanged();
        setCurrentNodeName(m_currentNodeName);
    }

    // a refresh measures everything afresh
    if (refresh)
        m_delays.clear();

    // delay refresh until every node has a delay, at most five rounds
    for (int round = 1; round <= kDelayRounds; ++round) {
        co_await m_delays.measure();
        if (!m_nodes || m_nodes->isEmpty())
            break;
        const QMap<QString, int> delays = m_delays.delays();
        // Delays are kept by region tag, so one entry covers every node of a region; an entry of 0
        // counts as present too.
        const bool complete =
            std::all_of(m_nodes->cbegin(), m_nodes->cend(),
                        [&delays](const ProxyNode& node) { return delays.contains(tagOf(node.source)); });
        if (complete)
            break;
        // No pause after the last round: five measurements have at most four pauses of one second.
        if (round < kDelayRounds)
            co_await QCoro::sleepFor(1s);
    }

    // the recommendation, only when refreshed and not in automatic mode; it is never cleared
    if (m_mounted && refresh && m_nodes && !m_nodes->isEmpty() &&
        !m_currentNodeName.contains(regions::kAutomaticTag)) {
        // With no usable delay the earlier recommendation stays.
        if (const auto best = fastest(*m_nodes, m_delays.delays())) {
            m_recommendedNode = best->first;
            m_recommendedDelay = best->second;
            emit recommendationChanged();
        }
    }
}

void NodeSheetController::setCurrentNodeName(const QString& tag) {
    // loadData() passes the stored tag itself to announce it, so the signal goes out even when
    // nothing changed.
    m_currentNodeName = tag;
    m_rows.setSelectedTag(tag);
    emit currentNodeNameChanged();
}

bool NodeSheetController::comesBefore(const ProxyNode& a, const ProxyNode& b) {
    return regions::comesBefore(regions::Order::NodeSheet, a.source, b.source);
}

std::optional<std::pair<ProxyNode, int>> NodeSheetController::fastest(const QList<ProxyNode>& nodes,
                                                                      const QMap<QString, int>& delays) {
    // kNoDelay is both the default for a missing delay and the starting bound, so the strict
    // comparison drops unmeasured nodes. With HK 80, JP 0, SG missing and US 60, HK is taken
    // first, JP and SG are passed over, and US wins with 60.
    int bestDelay = kNoDelay;
    std::optional<ProxyNode> bestNode;
    for (const ProxyNode& node : nodes) {
        const int delay = delays.value(tagOf(node.source), kNoDelay);
        if (delay > 0 && delay < bestDelay) {
            bestDelay = delay;
            bestNode = node;
        }
    }
    if (!bestNode)
        return std::nullopt;
    return std::pair{*bestNode, bestDelay};
}

// ---- switching -------------------------------------------------------------------------

QCoro::Task<> NodeSheetController::changeProxy(QString title, QString tag) {
    // The title and tag are taken by value, so they outlive the caller's strings while the switch
    // waits.
    Busy busy(this);
    qCDebug(lcUi).noquote() << "changeProxy: " + tag;

    // signed out: the sign-in page, nothing else
    if (!m_user.isSignedIn()) {
        if (m_mounted)
            emit loginPageRequested();
        co_return;
    }

    //% "Loading..."
    LoadingOverlay::instance().showSpinner(qtTrId("common_loading"));
    const ConnectionController::Failure failure = co_await m_connection.switchTo(tag, title);
    // Taken down before the result is looked at, so each outcome below clears the spinner.
    LoadingOverlay::instance().dismiss();

    using Failure = ConnectionController::Failure;
    if (failure == Failure::NotMember) {
        if (m_mounted) // a closed sheet opens no pages
            emit vipPageRequested();
        co_return;
    }
    if (failure == Failure::None) {
        // Recorded even when the sheet has closed; the rows and the signal follow only while it is
        // open.
        m_currentNodeName = tag;
        if (m_mounted)
            setCurrentNodeName(tag);
    }
    const QString told = connectionmessages::forNodeSwitch(failure, m_connection.state());
    if (told.isEmpty())
        co_return;
    // Anything that went wrong past the start's own answer is an error notice.
    const bool error = failure == Failure::StartTimeout || failure == Failure::ConfigNotWritable;
    // Failures other than those two are shown as a plain toast.
    LoadingOverlay::instance().toast(failure == Failure::None ? LoadingOverlay::Kind::Success
                                     : error                  ? LoadingOverlay::Kind::Error
                                                              : LoadingOverlay::Kind::Plain,
                                     told);
}

// ---- what QML shows --------------------------------------------------------------------

QVariantMap NodeSheetController::recommendation() const {
    if (!m_recommendedNode)
        return {};
    const ProxyNode& node = *m_recommendedNode;
    return {{"source", node.source},
            {"title", node.title},
            {"name", countryNameIn(node.source, node.title, AppLocalizations::currentLanguage())},
            {"delay", m_recommendedDelay},
            {"tag", tagOf(node.source)}};
}

int NodeSheetController::rowLatency(const QMap<QString, int>& delays, const QString& source) {
    // An unmeasured region reads as 58 and looks the part: green, signal level 3, FAST unless
    // selected, and a load of 28% (58 % 50 + 20).
    const int latency = delays.value(tagOf(source), 0);
    return latency == 0 ? kDefaultLatency : latency;
}

NodeSheetController::DelayColour NodeSheetController::delayColour(int latency) {
    // At the limits, 149 is green, 150 and 449 are orange, and 450 is red.
    if (latency > 449)
        return DelayColour::Red;
    if (latency > 149)
        return DelayColour::Orange;
    return DelayColour::Green;
}

QColor NodeSheetController::colourOf(DelayColour colour) {
    switch (colour) {
    case DelayColour::Red:
        return QColor(0xFF, 0x5C, 0x5C);
    case DelayColour::Orange:
        return QColor(0xFF, 0xA7, 0x26);
    case DelayColour::Green:
        break;
    }
    return QColor(0x4C, 0xD0, 0x7D);
}

int NodeSheetController::signalLevel(int latency) {
    if (latency < 100)
        return 3;
    if (latency < 300)
        return 2;
    return 1;
}

NodeSheetController::Badge NodeSheetController::badge(int latency, bool selected) {
    // Selection comes before speed: a selected row at 40 shows Connected, not Fast. Unselected, 99
    // is still Fast and 100 has no badge.
    if (selected)
        return Badge::Connected;
    if (latency <= 99)
        return Badge::Fast;
    return Badge::None;
}

QString NodeSheetController::badgeText(Badge badge) {
    switch (badge) {
    case Badge::Connected:
        //% "Connected"
        return qtTrId("node_connected");
    case Badge::Fast:
        //% "FAST"
        return qtTrId("node_fast");
    case Badge::None:
        break;
    }
    return {};
}

// The percentage comes from the latency alone and runs from 20 to 69 for latencies of 0 or more:
// 149 gives 69, 150 gives 20.
QString NodeSheetController::loadText(int latency) {
    //% "Load"
    return qtTrId("node_load") + QStringLiteral(": ") + QString::number(latency % 50 + 20) + u'%';
}

// ---- region names ----------------------------------------------------------------------

const QList<NodeSheetController::CountryRow>& NodeSheetController::countryRows() {
    static const QList<CountryRow> rows = [] {
        QList<CountryRow> named;
        for (const regions::Region& region : regions::all())
            if (!region.sheetName.isNull())
                named.append({QStringList{region.code} + region.aliases, region.sheetName.catalogueId});
        return named;
    }();
    return rows;
}

QString NodeSheetController::countryNameIn(const QString& code, const QString& fallback,
                                           const QString& language) {
    const regions::Region* region = regions::find(code);
    // The null check must come first; an unknown code and a region without a sheet name both take
    // the fallback.
    if (!region || region->sheetName.isNull())
        return fallback;
    return region->sheetName.in(language);
}
