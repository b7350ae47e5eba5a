// The node selection sheet: the region list and its order, the delays and the recommendation,
// the row values, switching (hot and cold, with its failures and gates), the region names,
// and screenshots of the sheet in English and Chinese.
#include "NodeSheetController.h"
#include "TestSupport.h"
#include "UiHarness.h"
#include "account/UserController.h"
#include "api/ApiClient.h"
#include "catalog/DelayTable.h"
#include "catalog/NodeCatalog.h"
#include "connection/ConnectionController.h"
#include "connection/NetworkWatcher.h"
#include "connection/TrafficMeter.h"
#include "engine/CoreControlClient.h"
#include "engine/NodeList.h"
#include "model/CountryHelper.h"
#include "presentation/AppNotificationController.h"
#include "presentation/LoadingOverlay.h"
#include "storage/Preferences.h"
#include "storage/StoredChoices.h"
#include "utils/AppLocalizations.h"
#include "utils/ServiceRegistry.h"

#include <QApplication>
#include <QCoro/QCoroTimer>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QSignalSpy>
#include <stdexcept>

using namespace testsupport;

namespace {

// A core configuration whose selector offers automatic mode and these regions.
QString configWith(const QStringList& codes) {
    // The list starts with automatic mode, which gets no outbound of its own below. Each code then
    // adds two entries under one tag: "HK" becomes the selector member "HK-auto" and a urltest
    // outbound tagged "HK-auto".
    Json members = Json::array({"ALL-auto"});
    Json outbounds = Json::array();
    for (const QString& code : codes) {
        members.push_back(toStd(code + "-auto"));
        outbounds.push_back(
            {{"type", "urltest"}, {"tag", toStd(code + "-auto")}, {"outbounds", Json::array({"direct"})}});
    }
    // The selector goes in after the loop because it copies members; built earlier, it would offer
    // ALL-auto alone. It is placed at the front, ahead of the region outbounds. Its tag, "select",
    // is the group name the switching tests expect in the runner log.
    outbounds.insert(outbounds.begin(),
                     Json{{"type", "selector"}, {"tag", "select"}, {"outbounds", members}});
    return toQ(Json{{"outbounds", outbounds}}.dump());
}

// The HTTP status is 200 even for a refusal: an application error travels in the body, as in
// PageWorld's {"code":500}.
QByteArray json(const QByteArray& body) {
    return ScriptedServer::answer(200, "application/json", body);
}

// What the core runner does beyond the recording one: a selector that refuses or fails.
struct RunnerScript {
    // The defaults describe a selector that accepts at once. selectThrows outranks selectResult,
    // and the delay comes before either outcome.
    bool selectResult = true;
    bool selectThrows = false;
    int selectDelayMs = 0;
};
// One script for the whole process, because the runners are made inside a factory and the tests
// hold no pointer to them. It outlives a test, so PageWorld resets it at the start.
RunnerScript& runnerScript() {
    static RunnerScript script;
    return script;
}

// Overrides the selector call and inherits everything else from RecordingRunner, so start, stop
// and proxy calls land in the same runnerLog() and their order relative to the switch can be
// compared.
class ScriptedRunner : public RecordingRunner {
public:
    // Both strings are taken by value: a coroutine keeps its own copies in its frame, so they stay
    // valid across the sleep even if the caller's strings are gone.
    QCoro::Task<bool> selectOutbound(QString group, QString tag) override {
        // Logged before the delay and before any failure, so a refused or throwing switch still
        // shows up in the calls, and closedPageFinishesItsSwitch can see the call while it is
        // suspended.
        runnerLog().calls << "select " + group + " " + tag;
        if (runnerScript().selectDelayMs > 0)
            co_await QCoro::sleepFor(std::chrono::milliseconds(runnerScript().selectDelayMs));
        // Thrown inside the coroutine, so the exception is stored in the task and reaches whoever
        // awaits it, not the code that merely started the call.
        if (runnerScript().selectThrows)
            throw std::runtime_error("control interface went away");
        co_return runnerScript().selectResult;
    }
};

// The services this page consults, with the configuration already cached for this country, a
// signed-in member, a stand-in backend that refuses everything, and a stand-in control
// interface that answers every delay test with `delays` (raw milliseconds).
struct PageWorld {
    // Members are destroyed in reverse order, so the profile is set up before the two servers and
    // outlives them.
    CleanProfile profile;
    ScriptedServer backend;
    ScriptedServer control;

    // An empty region list leaves the configuration uncached, which sheetInTheWindow uses to hold
    // the sheet in its loading state. The default for delays, an empty object, means no tag gets a
    // measurement.
    explicit PageWorld(const QStringList& regions, const QByteArray& delays = "{}") {
        RecordingRunner::install();
        // Clears whatever the previous test or data row scripted; the static would otherwise carry
        // a refusal or a delay into this one.
        runnerScript() = RunnerScript{};
        // Set after install(), so that ScriptedRunner is the factory left in place whatever
        // install() sets up.
        CoreRunner::setFactoryForTests([] { return std::make_unique<ScriptedRunner>(); });
        backend.script({json(R"({"code":500,"message":"refused in tests"})")});
        control.script({json(delays)});
        apiClientAt(backend.base());
        // This address is static state, not owned by this object, which is why the destructor has
        // to replace it.
        CoreControlClient::setBaseUrlForTests(control.base());

        // waitFor() spins the event loop until the coroutine ends, so the stored values are in
        // place before the services below are created.
        QCoro::waitFor(Preferences::getInstance());
        QCoro::waitFor(StoredChoices::saveSelectedRegion(QStringLiteral("OTHER")));
        QCoro::waitFor(Preferences::setData(PrefKeys::userConsentAccepted, 1));
        if (!regions.isEmpty())
            QCoro::waitFor(StoredChoices::setCurrentConfig(false, configWith(regions)));

        Services::put(std::make_unique<NetworkWatcher>());
        auto& user = Services::put(std::make_unique<UserController>());
        // The login needs the UserController registered just above, and so does setMember(), which
        // looks it up in the registry.
        user.adoptLogin(signedInWith("tok-node-page-000001"));
        setMember(1);
        recordedConnection();
        Services::put(std::make_unique<NodeCatalog>());
        // Comes last so that anything the setup recorded is dropped; switchingNeedsAMember
        // compares the log with an empty list.
        runnerLog().calls.clear();
    }
    // The destructor body runs before the members go, so the address is replaced while the control
    // server still exists.
    ~PageWorld() { CoreControlClient::setBaseUrlForTests(QString()); }

    // Replaces the whole user record with one that carries an id and this flag. nullopt leaves the
    // flag unset, which the page treats differently from 0: see unknownMembershipSwitches.
    static void setMember(std::optional<int> isVip) {
        UserInfo info = UserInfo::fromJson(Json{{"id", "5"}});
        info.is_vip = isVip;
        Services::find<UserController>().setUserInfo(info);
    }
    static NetworkWatcher& global() { return Services::find<NetworkWatcher>(); }
    static ConnectionController& connection() { return Services::find<ConnectionController>(); }
    static void connect() { setConnected(true); }
};

// Keeps the order of the nodes, so one QCOMPARE on the result checks both which regions are
// present and how they are sorted.
QStringList sources(const QList<ProxyNode>& nodes) {
    QStringList codes;
    for (const ProxyNode& node : nodes)
        codes << node.source;
    return codes;
}

QVariant rowValue(NodeSheetController& page, int row, NodeListModel::Role role) {
    return page.rows()->data(page.rows()->index(row), role);
}

// The group captions, as the rows that open a group carry them.
QStringList captions(NodeSheetController& page) {
    // One entry per row that opens a group, in row order. A region split over two groups would
    // therefore appear twice, and a group without rows does not appear at all.
    QStringList names;
    for (int row = 0; row < page.rows()->rowCount(); ++row)
        if (rowValue(page, row, NodeListModel::GroupStartRole).toBool())
            names << rowValue(page, row, NodeListModel::CaptionRole).toString();
    return names;
}

// An invalid QVariant converts to 0, a value no caller expects, so a missing latency cannot pass
// for the 58 ms fallback.
int latencyOf(NodeSheetController& page, const QString& source) {
    return rowValue(page, page.rows()->rowOf(source), NodeListModel::LatencyRole).toInt();
}

} // namespace

// Qt Test runs each private slot as a test, and a slot with a matching _data function once per
// row. Tests that need the services build a PageWorld of their own, so stored choices and scripts
// start afresh each time. The English translator is the one thing kept for the whole run.
class NodePageTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTranslator> m_english;

private slots:
    // The English catalogue, as the application ships it.
    void initTestCase() {
        m_english = AppLocalizations::lookupAppLocalizations("en");
        // The application keeps a bare pointer and takes no ownership, so m_english must hold the
        // translator for as long as texts are looked up.
        QCoreApplication::installTranslator(m_english.get());
    }

    // Ranked regions first, by this page's priority; the rest by code; mainland China never.
    void regionsAreListedInPriorityOrder() {
        // The configuration lists the regions in a different order from the one expected below,
        // and CN has the shortest delay of all, 9 ms, so its absence cannot come from a slow or
        // missing measurement.
        PageWorld world({"US", "HK", "DE", "SG", "CN"});
        // every region already measured: one delay round is enough
        recordedDelays().replace(
            {{"US-auto", 210}, {"HK-auto", 40}, {"DE-auto", 160}, {"SG-auto", 75}, {"CN-auto", 9}});
        NodeSheetController page;
        // The page counts as loading from construction, before any load has been asked for, so a
        // sheet never shows an empty list as if it were final.
        QVERIFY(page.loading());
        QCoro::waitFor(page.loadData(false));

        QVERIFY(!page.loading());
        QCOMPARE(sources(*page.nodes()), (QStringList{"HK", "SG", "DE", "US"}));
        QCOMPARE(captions(page), (QStringList{"Hong Kong", "Singapore", "Germany", "United States"}));
        // With no stored choice the page falls back to automatic mode, and autoSelected() follows
        // from that name.
        QCOMPARE(page.currentNodeName(), QStringLiteral("ALL-auto")); // nothing stored yet
        QVERIFY(page.autoSelected());
        QCOMPARE(latencyOf(page, "SG"), 75);
        QVERIFY(!page.recommendedNode()); // disconnected and not refreshed

        // a refresh while disconnected clears every delay: each row falls back to 58 ms and
        // there is still no recommendation (nothing was measured)
        QCoro::waitFor(page.loadData(true));
        QVERIFY(recordedDelays().delays().isEmpty());
        for (const QString& code : QStringList{"HK", "SG", "DE", "US"})
            QCOMPARE(latencyOf(page, code), 58);
        QVERIFY(!page.recommendedNode());
    }

    // The first title of a region wins and a later load keeps the earlier groups in place.
    void laterLoadsKeepEarlierGroups() {
        // The second configuration drops SG, keeps JP and adds HK. HK's delay is recorded up
        // front, so the second load finds a measurement for each region it lists.
        PageWorld world({"SG", "JP"});
        recordedDelays().replace({{"SG-auto", 90}, {"JP-auto", 90}, {"HK-auto", 90}});
        NodeSheetController page;
        QCoro::waitFor(page.loadData(false));
        QCoro::waitFor(StoredChoices::setCurrentConfig(false, configWith({"HK", "JP"})));
        QCoro::waitFor(page.loadData(false));
        // Nodes are sorted by priority on each load, so HK precedes JP here, while the titles
        // below keep the order in which regions were first seen.
        QCOMPARE(sources(*page.nodes()), (QStringList{"HK", "JP"}));
        QStringList codes;
        for (const auto& [code, title] : page.regionTitles())
            codes << code;
        // SG stays in the titles although it has no nodes any more, and HK is appended after JP in
        // spite of its higher priority.
        QCOMPARE(codes, (QStringList{"SG", "JP", "HK"}));
        QCOMPARE(captions(page), (QStringList{"Japan", "Hong Kong"})); // no nodes, no group
    }

    // A delay that arrives, or a new selection, changes only the rows it concerns.
    void rowsChangeOneByOne() {
        PageWorld world({"HK", "JP", "SG"});
        recordedDelays().replace({{"HK-auto", 90}, {"JP-auto", 90}, {"SG-auto", 90}});
        NodeSheetController page;
        // Loading comes before the spies are created, so the signals of the first fill are not
        // counted below.
        QCoro::waitFor(page.loadData(false));
        NodeListModel& rows = *page.rows();
        QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&rows, &QAbstractItemModel::modelReset);
        // Takes the row of each signal's top-left index and empties the spy, so each comparison
        // sees just the signals since the previous one.
        auto changedRows = [&changed] {
            QList<int> result;
            for (const QList<QVariant>& args : changed)
                result << args.at(0).toModelIndex().row();
            changed.clear();
            return result;
        };

        // The whole map is replaced, yet JP alone differs, 90 to 310, so a single row may signal.
        // At 310 ms the signal drops to one bar.
        recordedDelays().replace({{"HK-auto", 90}, {"JP-auto", 310}, {"SG-auto", 90}});
        QCOMPARE(changedRows(), QList<int>{rows.rowOf("JP")});
        QCOMPARE(latencyOf(page, "JP"), 310);
        QCOMPARE(rowValue(page, rows.rowOf("JP"), NodeListModel::SignalLevelRole).toInt(), 1);

        rows.setSelectedTag("SG-auto");
        // Until now automatic mode was selected, which has no row in this list, so no row loses
        // the selection and SG is the only change.
        QCOMPARE(changedRows(), QList<int>{rows.rowOf("SG")});
        rows.setSelectedTag("HK-auto");
        // Moving the selection touches two rows: the one that gains it and the one that loses it.
        QCOMPARE(changedRows(), (QList<int>{rows.rowOf("HK"), rows.rowOf("SG")}));
        // The role carries a key, not display text; badgeText() turns a badge into the translated
        // word. HK's 90 ms would earn the fast badge, but being selected takes precedence.
        QCOMPARE(rowValue(page, rows.rowOf("HK"), NodeListModel::BadgeRole).toString(),
                 QStringLiteral("connected"));
        // A model reset would make a view rebuild its delegates, so updates have to go through
        // dataChanged alone.
        QCOMPARE(reset.size(), 0);
    }

    // While connected the delays are measured afresh through the core's control interface and
    // the fastest region is offered, ties going to the region listed first.
    void recommendationIsTheFastestRegionWhileConnected_data() {
        // An empty recommended value stands for "no recommendation", and the delay column is then
        // not looked at.
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("recommended");
        QTest::addColumn<int>("delay");
        QTest::newRow("one region selected") << "HK-auto"
                                             << "SG" << 80;
        QTest::newRow("automatic mode") << "ALL-auto"
                                        << "" << 0;
    }
    void recommendationIsTheFastestRegionWhileConnected() {
        QFETCH(QString, selection);
        QFETCH(QString, recommended);
        QFETCH(int, delay);
        // The control interface's raw figures are shown as a tenth: 1200 becomes 120 ms and 800
        // becomes 80. JP and SG therefore tie at 80, and SG wins because it is listed before JP.
        PageWorld world({"HK", "JP", "SG"}, R"({"ALL-auto":900,"HK-auto":1200,"JP-auto":800,"SG-auto":800})");
        world.connect();
        // If this 5 survived, HK would be the fastest region and nothing better could be offered;
        // the check for 120 below shows that it was replaced.
        recordedDelays().replace({{"HK-auto", 5}}); // stale: the refresh clears it
        QCoro::waitFor(StoredChoices::setCurrentProxyNodeName(selection));

        NodeSheetController page;
        // Attached before initState(), so that a recommendation made early in the load is not
        // missed.
        QSignalSpy recommendation(&page, &NodeSheetController::recommendationChanged);
        page.initState(); // connected: loads with a refresh
        // The list being ready and the delays being in are separate conditions, and the checks
        // below need both.
        QVERIFY(spinUntil([&] { return !page.loading() && recordedDelays().delays().contains("SG-auto"); }));

        QCOMPARE(latencyOf(page, "HK"), 120);
        QCOMPARE(latencyOf(page, "JP"), 80);
        // In automatic mode nothing is offered even though regions have been measured, and the
        // change signal must stay silent. With HK selected at 120 ms, SG at 80 ms is worth
        // offering.
        if (recommended.isEmpty()) {
            QVERIFY(!page.recommendedNode());
            QCOMPARE(recommendation.size(), 0);
            QVERIFY(page.recommendation().isEmpty());
        } else {
            QVERIFY(spinUntil([&] { return recommendation.size() == 1; }));
            QCOMPARE(page.recommendedNode()->source, recommended);
            QCOMPARE(page.recommendedDelay(), delay);
            QCOMPARE(page.recommendation().value("name").toString(), QStringLiteral("Singapore"));
            QCOMPARE(page.recommendation().value("tag").toString(), QStringLiteral("SG-auto"));
        }
    }

    // An empty delay map gives no result at all. In the second call HK's 0 counts as not measured
    // and SG has no entry, so JP wins with 300 although it is the slowest figure in the map.
    void fastestSkipsUnmeasuredAndZero() {
        const QList<ProxyNode> nodes = nodelist::nodesFor({"HK-auto", "SG-auto", "JP-auto"});
        QVERIFY(!NodeSheetController::fastest(nodes, {}));
        const auto best = NodeSheetController::fastest(nodes, {{"HK-auto", 0}, {"JP-auto", 300}});
        QVERIFY(best);
        QCOMPARE(best->first.source, QStringLiteral("JP"));
        QCOMPARE(best->second, 300);
    }

    // Everything a row shows is derived from its latency (and whether it is selected).
    void rowValues_data() {
        // The rows sit on the edges. Red starts at 450. Bars go from three to two at 100 and are
        // down to one by 449. The fast badge needs less than 100, so 99 has it and 100 does not.
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("latency");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<int>("colour");
        QTest::addColumn<int>("bars");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("load");
        using C = NodeSheetController::DelayColour;
        // Each load in this table fits 20 plus the remainder of the latency divided by 50: 450
        // gives 20 + 0 = 20%, 449 gives 20 + 49 = 69%, and 58 gives 20 + 8 = 28%.
        QTest::newRow("450 red") << "en" << 450 << false << int(C::Red) << 1 << ""
                                 << "Load: 20%";
        QTest::newRow("449 orange") << "en" << 449 << false << int(C::Orange) << 1 << ""
                                    << "Load: 69%";
        QTest::newRow("299 orange") << "en" << 299 << false << int(C::Orange) << 2 << ""
                                    << "Load: 69%";
        QTest::newRow("149 green") << "en" << 149 << false << int(C::Green) << 2 << ""
                                   << "Load: 69%";
        QTest::newRow("100 no badge") << "en" << 100 << false << int(C::Green) << 2 << ""
                                      << "Load: 20%";
        QTest::newRow("99 fast") << "en" << 99 << false << int(C::Green) << 3 << "FAST"
                                 << "Load: 69%";
        QTest::newRow("58 default") << "en" << 58 << false << int(C::Green) << 3 << "FAST"
                                    << "Load: 28%";
        // Same latency as the row above; selection replaces the badge and leaves colour, bars and
        // load alone.
        QTest::newRow("selected beats fast") << "en" << 58 << true << int(C::Green) << 3 << "Connected"
                                             << "Load: 28%";
        QTest::newRow("selected and slow") << "en" << 700 << true << int(C::Red) << 1 << "Connected"
                                           << "Load: 20%";
        // The same 58 ms in another language: texts change, while colour and bars do not.
        QTest::newRow("zh fast") << "zh" << 58 << false << int(C::Green) << 3 << "最快"
                                 << "负载: 28%";
        QTest::newRow("ru selected") << "ru" << 58 << true << int(C::Green) << 3 << "ПОДКЛЮЧЕНО"
                                     << "Загр.: 28%";
    }
    void rowValues() {
        QFETCH(QString, language);
        QFETCH(int, latency);
        QFETCH(bool, selected);
        QFETCH(int, colour);
        QFETCH(int, bars);
        QFETCH(QString, badge);
        QFETCH(QString, load);
        auto catalogue = AppLocalizations::lookupAppLocalizations(language);
        // Qt asks the most recently installed translator first, so this one takes over from the
        // English one installed for the whole run.
        QCoreApplication::installTranslator(catalogue.get());

        QCOMPARE(int(NodeSheetController::delayColour(latency)), colour);
        QCOMPARE(NodeSheetController::signalLevel(latency), bars);
        QCOMPARE(NodeSheetController::badgeText(NodeSheetController::badge(latency, selected)), badge);
        QCOMPARE(NodeSheetController::loadText(latency), load);
        // Puts English back in front for the next row. If a comparison fails and returns early,
        // the translator's own destructor removes it from the application.
        QCoreApplication::removeTranslator(catalogue.get());
    }

    void rowLatencyFallsBackTo58() {
        // The map is keyed by node tag while rowLatency() takes the bare region code, so "SG" has
        // to find "SG-auto".
        const QMap<QString, int> delays{{"HK-auto", 0}, {"SG-auto", 77}};
        QCOMPARE(NodeSheetController::rowLatency(delays, "HK"), 58); // measured 0
        QCOMPARE(NodeSheetController::rowLatency(delays, "JP"), 58); // not measured
        QCOMPARE(NodeSheetController::rowLatency(delays, "SG"), 77);
    }

    // Signed out: the sign-in page; not a member: the membership page. Neither touches the core
    // or the stored selection.
    void switchingNeedsAMember_data() {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("wantsLogin");
        QTest::addColumn<bool>("wantsVip");
        // The signed-out row has the membership flag at 0 as well, and still expects just the
        // login page: the sign-in gate comes before the membership gate.
        QTest::newRow("signed out") << false << true << false;
        QTest::newRow("not a member") << true << false << true;
    }
    void switchingNeedsAMember() {
        QFETCH(bool, signedIn);
        QFETCH(bool, wantsLogin);
        QFETCH(bool, wantsVip);
        PageWorld world({"HK"});
        // An empty LoginInfo undoes the login that PageWorld set up.
        Services::find<UserController>().adoptLogin(signedIn ? signedInWith("tok-node-page-000001")
                                                             : LoginInfo{});
        // The backend refuses the profile fetch that changeProxy() makes, so the flag set here is
        // still the one that decides.
        PageWorld::setMember(0);
        NodeSheetController page;
        QSignalSpy login(&page, &NodeSheetController::loginPageRequested);
        QSignalSpy vip(&page, &NodeSheetController::vipPageRequested);
        // The overlay is shared by the whole process; spies created here count what happens from
        // this point on.
        QSignalSpy spinner(&LoadingOverlay::instance(), &LoadingOverlay::spinnerRequested);
        QSignalSpy toasts(&LoadingOverlay::instance(), &LoadingOverlay::toastRequested);

        QCoro::waitFor(page.changeProxy("中国香港", "HK-auto"));
        QCOMPARE(login.size(), wantsLogin ? 1 : 0);
        QCOMPARE(vip.size(), wantsVip ? 1 : 0);
        QCOMPARE(spinner.size(), signedIn ? 1 : 0); // the profile is fetched behind the spinner
        QCOMPARE(toasts.size(), 0);
        // Neither a start nor a selector call: the gates are passed before the core is approached.
        QCOMPARE(runnerLog().calls, QStringList());
        // Invalid means the keys were never written, which is stricter than finding the automatic
        // choice in them.
        QVERIFY(!Preferences::getDynamic(PrefKeys::currentProxy).isValid());
        QVERIFY(!Preferences::getDynamic(PrefKeys::currentProxyShowName).isValid());
    }

    // A membership flag the profile does not carry is not a "no".
    void unknownMembershipSwitches() {
        PageWorld world({"HK"}, R"({"HK-auto":1200})");
        world.connect();
        // Overrides the membership that PageWorld's constructor granted.
        PageWorld::setMember(std::nullopt);
        NodeSheetController page;
        QSignalSpy vip(&page, &NodeSheetController::vipPageRequested);
        QCoro::waitFor(page.changeProxy("中国香港", "HK-auto"));
        QCOMPARE(vip.size(), 0);
        QCOMPARE(StoredChoices::getCurrentProxyNodeName(), QStringLiteral("HK-auto"));
        // the delay test it started finishes while the services are still here
        QVERIFY(spinUntil([&] { return recordedDelays().delays().contains("HK-auto"); }));
    }

    // Connected: the running core switches its selector. Disconnected: the core starts first and
    // the switch waits for the system proxy. Only a complete switch is stored.
    void switching_data() {
        // calls is the expected beginning of the runner log, and status is the connection state at
        // the moment changeProxy() returns.
        QTest::addColumn<bool>("connected");
        QTest::addColumn<CoreRunner::StartResult>("startResult");
        QTest::addColumn<int>("startDelayMs");
        QTest::addColumn<bool>("selectResult");
        QTest::addColumn<bool>("selectThrows");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("status");
        const int plain = int(LoadingOverlay::Kind::Plain), success = int(LoadingOverlay::Kind::Success),
                  error = int(LoadingOverlay::Kind::Error);
        // The log line reads "select", then the group, then the tag; the group itself is also
        // called "select", as in configWith().
        const QString select = "select select HK-auto";
        const QString timeout = "Connection timeout, please try again";
        using R = CoreRunner::StartResult;
        QTest::newRow("hot switch") << true << R::Started << 0 << true << false << QStringList{select}
                                    << success << "Switch success"
                                    << "Started";
        // A refusal and an exception give different messages, but both leave the running
        // connection up and the stored choice as it was.
        QTest::newRow("hot, selector refuses") << true << R::Started << 0 << false << false
                                               << QStringList{select} << plain << timeout << "Started";
        QTest::newRow("hot, selector fails")
            << true << R::Started << 0 << true << true << QStringList{select} << plain << "Connection failed"
            << "Started";
        // The selector call comes last: it has to wait until the core is up and the system proxy
        // is set.
        QTest::newRow("cold start") << false << R::Started << 0 << true << false
                                    << QStringList{"start", "setSystemProxy", select} << success
                                    << "Switch success"
                                    << "Started";
        QTest::newRow("cold, start refused") << false << R::CoreExited << 0 << true << false
                                             << QStringList{"start"} << plain << "Start Failed! Try again"
                                             << "Stopped";
        // When the selector refuses after a cold start, the core that was started for the switch
        // keeps running; nothing is stored.
        QTest::newRow("cold, selector refuses")
            << false << R::Started << 0 << false << false << QStringList{"start", "setSystemProxy", select}
            << plain << timeout << "Started";
        // Here the start gets as far as the proxy and is then taken back, in the order stop,
        // clearSystemProxy. The selector is never reached, so its scripted result plays no part.
        QTest::newRow("cold, proxy declined")
            << false << R::ProxyFailed << 0 << true << false
            << QStringList{"start", "setSystemProxy", "stop", "clearSystemProxy"} << plain
            << "Start Failed! Try again"
            << "Stopped";
        // The start takes 800 ms against the 300 ms limit set in the test, so the switch gives up
        // first. Only "start" is listed because the calls that undo the late start come after the
        // compared part.
        QTest::newRow("cold, start too slow") << false << R::Started << 800 << true << false
                                              << QStringList{"start"} << error << "Connection failed"
                                              << "Stopped";
    }
    void switching() {
        QFETCH(bool, connected);
        QFETCH(CoreRunner::StartResult, startResult);
        QFETCH(int, startDelayMs);
        QFETCH(bool, selectResult);
        QFETCH(bool, selectThrows);
        QFETCH(QStringList, calls);
        QFETCH(int, kind);
        QFETCH(QString, toast);
        QFETCH(QString, status);
        PageWorld world({"HK", "SG"}, R"({"HK-auto":1200,"SG-auto":800})");
        if (connected)
            world.connect();
        // Clearing and scripting follow connect(), so they apply to the switch under test and not
        // to the setup.
        runnerLog().calls.clear();
        runnerLog().startResult = startResult;
        runnerLog().startDelayMs = startDelayMs;
        // The fields are given in declaration order: result, throws, delay.
        runnerScript() = {selectResult, selectThrows, 0};
        world.connection().setStartLimits(ConnectionController::kConnectStartLimitMs, 300);
        // An earlier choice is stored so that a failed switch has something to preserve. The shown
        // name is kept together with the tag, as "name,tag".
        QCoro::waitFor(StoredChoices::setCurrentProxyShowName("自动连接,ALL-auto"));
        QCoro::waitFor(StoredChoices::setCurrentProxyNodeName("ALL-auto"));

        NodeSheetController page;
        QSignalSpy spinner(&LoadingOverlay::instance(), &LoadingOverlay::spinnerRequested);
        QSignalSpy toasts(&LoadingOverlay::instance(), &LoadingOverlay::toastRequested);
        QCoro::waitFor(page.changeProxy("中国香港", "HK-auto"));
        // Read before the wait below, since a slow start can still move the state after
        // changeProxy() has returned.
        const QString finalStatus = ConnectionController::stateName(world.connection().state());
        // a slow start still finishes behind our back, and is undone; let it before the services go
        QVERIFY(spinUntil([&] { return !world.connection().isBusy(); }));

        QCOMPARE(spinner.size(), 1);
        QCOMPARE(spinner[0][0].toString(), QStringLiteral("Loading..."));
        // Compares the beginning of the log, as a late start adds its own calls afterwards. If too
        // few calls were made, mid() returns a shorter list and the comparison still fails.
        QCOMPARE(runnerLog().calls.mid(0, calls.size()), calls);
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(int(toasts[0][0].value<LoadingOverlay::Kind>()), kind);
        QCOMPARE(toasts[0][1].toString(), toast);
        QCOMPARE(finalStatus, status);

        // The success message tells the rows apart; the two stored values must then either both
        // change or both stay.
        const bool switched = toast == u"Switch success";
        QCOMPARE(StoredChoices::getCurrentProxyShowName(),
                 switched ? QStringLiteral("中国香港,HK-auto") : QStringLiteral("自动连接,ALL-auto"));
        QCOMPARE(StoredChoices::getCurrentProxyNodeName(),
                 switched ? QStringLiteral("HK-auto") : QStringLiteral("ALL-auto"));
        // SG is not the node switched to, so its 80 (raw 800) shows that the whole list was
        // measured. Waiting also keeps the services alive until that test is done.
        if (switched && connected) // a hot switch measures the delays again right away
            QVERIFY(spinUntil([&] { return recordedDelays().delays().value("SG-auto") == 80; }));
    }

    // The page's own region names: a fixed table per interface language that agrees with the
    // catalogue, compared in upper case, unlike CountryHelper's.
    void countryNames() {
        const auto& rows = NodeSheetController::countryRows();
        // 55 rows hold 57 codes, so some rows answer to more than one code.
        QCOMPARE(rows.size(), 55);
        QStringList codes;
        for (const auto& row : rows)
            codes << row.codes;
        QCOMPARE(codes.size(), 57);
        // removeDuplicates() returns how many entries it removed; 0 means no code leads to two
        // rows.
        QCOMPARE(codes.removeDuplicates(), 0);

        for (const QString& language : QStringList{"en", "zh", "vi", "ru"}) {
            // The catalogue is handed to text() directly and not installed, so the comparison does
            // not depend on the current interface language.
            auto catalogue = AppLocalizations::lookupAppLocalizations(language);
            for (const auto& row : rows) {
                // The "?" fallback makes a name missing from the table differ from the catalogue's
                // text.
                const QString name = NodeSheetController::countryNameIn(row.codes[0], "?", language);
                QVERIFY2(name == AppLocalizations::text(catalogue.get(), row.catalogueId, QString()),
                         qPrintable(language + " " + row.codes[0] + " " + name));
            }
        }

        struct Case {
            QString code, language, expected;
        };
        // Besides plain lookups these cover lower case ("hk"), alternative codes ("uk", "IDN"), a
        // language without a table ("de" yields English) and an unknown code, which returns the
        // fallback.
        const QList<Case> cases{
            {"hk", "en", "Hong Kong"},  {"HK", "zh", "中国香港"},  {"uk", "en", "United Kingdom"},
            {"IDN", "ru", "Индонезия"}, {"KR", "vi", "Hàn Quốc"},  {"CN", "en", "China"},
            {"AE", "en", "UAE"},        {"ALL", "zh", "全部地区"}, {"JP", "de", "Japan"},
            {"XX", "en", "fallback"},
        };
        for (const Case& c : cases)
            QCOMPARE(NodeSheetController::countryNameIn(c.code, "fallback", c.language), c.expected);
        // CountryHelper keeps its own wording and its exact-case lookup
        QCOMPARE(CountryHelper::getCountryName("hk", "en"), QStringLiteral("hk"));
        QCOMPARE(CountryHelper::getCountryName("CN", "en"), QStringLiteral("Mainland China"));
    }

    // A sheet closed in the middle of a switch still completes and stores it, then goes away.
    void closedPageFinishesItsSwitch() {
        PageWorld world({"HK"}, R"({"HK-auto":1200})");
        world.connect();
        // Holds the switch inside the selector call long enough for the page to be disposed of
        // meanwhile.
        runnerScript().selectDelayMs = 300;
        // Created without a parent, so its lifetime rests on dispose(); the QPointer turns null
        // when the object is really deleted.
        QPointer<NodeSheetController> page = new NodeSheetController;
        page->choose("中国香港", "HK-auto");
        // choose() returns without waiting for the switch, but the selector call has been made by
        // then.
        QCOMPARE(runnerLog().calls.last(), QStringLiteral("select select HK-auto")); // under way
        page->dispose();
        // Delivers any pending deleteLater() now. Without this, the page could still exist merely
        // because the deletion had not been processed, and the next check would prove nothing.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(page); // still busy
        QVERIFY(spinUntil([&] { return page.isNull(); }));
        QCOMPARE(StoredChoices::getCurrentProxyNodeName(), QStringLiteral("HK-auto"));
        QCOMPARE(StoredChoices::getCurrentProxyShowName(), QStringLiteral("中国香港,HK-auto"));
        // The delay test started by the switch outlives the page, so it is awaited before
        // PageWorld goes.
        QVERIFY(spinUntil([&] { return recordedDelays().delays().contains("HK-auto"); }));
    }

    // The sheet in the window: loading, then the list with a recommendation (both as screenshots),
    // and the three ways it closes.
    void sheetInTheWindow_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("zh") << "zh";
    }
    void sheetInTheWindow() {
        QFETCH(QString, language);
        // nothing cached yet: the list waits for the backend, which does not answer
        PageWorld world(
            {},
            R"({"HK-auto":1200,"SG-auto":800,"JP-auto":950,"TW-auto":1600,"US-auto":2300,"DE-auto":4600,"GB-auto":3100})");
        // Replaces the refusal PageWorld scripted: a refusal would end the load at once, while
        // silence keeps the spinner up for the first screenshot.
        world.backend.script({std::nullopt});
        // These two services are not part of PageWorld and are registered before the main window
        // loads. The lazy one is built on its first lookup.
        Services::put(std::make_unique<TrafficMeter>());
        Services::lazyPut<AppNotificationController>(
            [] { return std::make_unique<AppNotificationController>(); });
        world.connect();
        QCoro::waitFor(StoredChoices::setCurrentProxyNodeName("HK-auto"));
        QCoro::waitFor(StoredChoices::setCurrentProxyShowName("中国香港,HK-auto"));

        UiHarness ui;
        ui.setLanguage(language);
        QQuickWindow* window = ui.loadMain();
        QVERIFY(window);
        // One component serves all the openings below; each call of openSheet creates a new sheet
        // from it.
        QQmlComponent component(&ui.engine(),
                                QUrl("qrc:/qt/qml/Orvane/qml/pages/change_proxy/ChangeProxySheet.qml"));
        // Creation is split in two so that the parent is set before the component completes.
        // Returns null when the QML cannot be created; component.errorString() then tells why.
        auto openSheet = [&]() -> QObject* {
            QObject* sheet = component.beginCreate(ui.engine().rootContext());
            if (!sheet)
                return nullptr;
            sheet->setParent(window->contentItem());
            component.completeCreate();
            QMetaObject::invokeMethod(sheet, "open");
            return sheet;
        };

        QObject* sheet = openSheet();
        QVERIFY2(sheet, qPrintable(component.errorString()));
        // A progress of 1 marks the end of the opening animation, so the screenshot shows the
        // sheet at rest.
        QVERIFY(spinUntil([&] { return sheet->property("progress").toReal() >= 1; }));
        // Tracked separately because the sheet drops its controller on closing while the
        // controller itself lives on until its load ends.
        QPointer<QObject> controller = sheet->property("controller").value<QObject*>();
        QVERIFY(controller);
        QVERIFY(controller->property("loading").toBool());
        QVERIFY(ui.find("nodeSpinner")->property("visible").toBool());
        QVERIFY(QFile::exists(ui.screenshot("node-sheet-loading")));
        QMetaObject::invokeMethod(sheet, "close");
        QVERIFY(spinUntil([&] { return !sheet->property("visible").toBool(); }));
        QVERIFY(!sheet->property("controller").value<QObject*>());
        // the closed page finishes its load (the backend times out) and then goes away
        QVERIFY(spinUntil([&] { return controller.isNull(); }, 15000));
        delete sheet;
        // the failed fetch's notice fades before the next picture
        QVERIFY(spinUntil([&] { return !ui.find("toast")->property("visible").toBool(); }));

        // With a configuration cached, the next opening can fill its list without the backend. CN
        // is included to show that it gets no row.
        QCoro::waitFor(StoredChoices::setCurrentConfig(
            false, configWith({"US", "HK", "DE", "SG", "JP", "TW", "GB", "CN"})));
        sheet = openSheet();
        QVERIFY(sheet);
        // The controller is looked up afresh on each poll, and a null one simply counts as not
        // ready yet.
        QVERIFY(spinUntil([&] {
            auto* page = qobject_cast<NodeSheetController*>(sheet->property("controller").value<QObject*>());
            return page && page->recommendedNode();
        }));
        QVERIFY(spinUntil([&] { return sheet->property("progress").toReal() >= 1; }));
        QVERIFY(ui.find("recommendationCard")->property("visible").toBool());
        QQuickItem* hongKong = findItem(window->contentItem(), "nodeRow_HK");
        QVERIFY(hongKong);
        QVERIFY(hongKong->property("isSelected").toBool());
        // The raw 1200 from the control interface, shown as a tenth.
        QCOMPARE(hongKong->property("latency").toInt(), 120);
        QVERIFY(findItem(window->contentItem(), "nodeRow_GB"));
        QVERIFY(!findItem(window->contentItem(), "nodeRow_CN"));
        QVERIFY(QFile::exists(ui.screenshot("node-sheet-list")));

        // back plays the spring backwards, then the sheet closes
        QSignalSpy closed(sheet, SIGNAL(closed()));
        QVERIFY(ui.click("sheetBackButton"));
        // wait() needs a signal that comes after it is called; the closing animation makes sure
        // closed() is not emitted during the click itself.
        QVERIFY(closed.wait(2000));
        delete sheet;

        // pulling the handle down closes it at once, and so does a tap above the sheet
        for (bool drag : {true, false}) {
            sheet = openSheet();
            QVERIFY(spinUntil([&] { return sheet->property("progress").toReal() >= 1; }));
            // The spy uses the string form of the signal because the sheet is a QML type known
            // here just as a QObject.
            QSignalSpy shut(sheet, SIGNAL(closed()));
            if (drag) {
                // Pressed at y = 95 on the handle and moved to 260 in steps of 10, with a 10 ms
                // pause each, so the sheet receives a drag and not a single jump.
                QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, QPoint(200, 95));
                for (int y = 100; y <= 260; y += 10)
                    QTest::mouseMove(window, QPoint(200, y), 10);
                QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, QPoint(200, 260));
            } else {
                QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(200, 30));
            }
            // Counts signals instead of calling wait(), since an immediate close may already have
            // signalled during the mouse event.
            QVERIFY(spinUntil([&] { return shut.size() == 1; }));
            QVERIFY(sheet->property("progress").toReal() >= 1); // no spring on the way out
            QPointer<QObject> last = sheet;
            delete sheet;
            // the page of that opening goes once its load is done
            QVERIFY(spinUntil([&] { return last.isNull(); }));
        }
    }
};

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Declared after the application and so destroyed before it, which lets the translator it owns
    // unregister while the application still exists.
    NodePageTest test;
    // qExec() returns the number of failed tests, so the exit code is 0 when all pass.
    return QTest::qExec(&test, argc, argv);
}

#include "test_node_page.moc"
