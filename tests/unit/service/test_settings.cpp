// The function settings: which region the stored code selects, applying a region (stored,
// that side's cache dropped and fetched again, a running connection left alone), the VPN mode
// and its toasts, and the protection switches.
#include "TestSupport.h"
#include "catalog/NodeCatalog.h"
#include "connection/ConnectionController.h"
#include "flows/SettingsActions.h"
#include "presentation/LoadingOverlay.h"
#include "presentation/SettingsTexts.h"
#include "storage/Preferences.h"
#include "storage/StoredChoices.h"
#include "utils/ServiceRegistry.h"

#include <QSignalSpy>

using namespace testsupport;

namespace {

// A configuration answer the default key decrypts (made with openssl): one selector and a
// control section.
const QByteArray kConfigAnswer =
    R"({"code":0,"message":"ok","data":{"iv":"AAECAwQFBgcICQoLDA0ODw==","encrypted":")"
    R"(jZhb1MANXp6Nr4/7TSs2/8OF6OjdhKhAaaIc3mhtuEvHLd4wUkJYSaksO01PInLXS2QqMVHdo1L8JVzDDtt26rprnsnK3fOX3t1RC3YgHWZBuIoW)"
    R"(lBMoy4v8GRBUiFstSd28qRYa2uv3s9n60v9OUXDyXLR4SH9gvyGWO8ziyFOqSdWV9LTMRUyK7AXx3IFELshT/)"
    R"(tV5jhVzkSVsZTpOLw=="}})";

// Every answer built here carries HTTP status 200, a refusal included; only the "code" field in
// the body tells them apart.
QByteArray jsonAnswer(const QByteArray& body) {
    return ScriptedServer::answer(200, "application/json", body);
}

// What the overlay was asked to do, in order: "spinner", "dismiss", or "toast:<text>".
struct OverlaySpy {
    QStringList events;
    QMetaObject::Connection a, b, c;
    // The overlay is a single instance that outlives the spy, and the lambdas hold this spy's
    // address. A copied spy would not record anything, because the connections keep pointing at
    // the first one.
    OverlaySpy() {
        LoadingOverlay& overlay = LoadingOverlay::instance();
        a = QObject::connect(&overlay, &LoadingOverlay::spinnerRequested, [this] { events << "spinner"; });
        b = QObject::connect(&overlay, &LoadingOverlay::dismissRequested, [this] { events << "dismiss"; });
        c = QObject::connect(
            &overlay, &LoadingOverlay::toastRequested,
            [this](LoadingOverlay::Kind, const QString& text) { events << "toast:" + text; });
    }
    // The connections were made without a receiver object, so Qt does not end them by itself. Left
    // in place, the next overlay signal would write into a destroyed list.
    ~OverlaySpy() {
        QObject::disconnect(a);
        QObject::disconnect(b);
        QObject::disconnect(c);
    }
};

// The configuration requests the backend saw, as their "is_from_cn" values.
QList<bool> configRequests(const ScriptedServer& server) {
    QList<bool> sides;
    for (const QByteArray& request : server.requests()) {
        // Other requests to the backend are passed over, so the result counts configuration
        // fetches alone.
        if (!request.startsWith("POST /v1/auth/get_configs"))
            continue;
        // The body starts after the blank line, and the 4 skips its "\r\n\r\n". A missing or
        // non-boolean field throws here instead of passing for false.
        const Json body = Json::parse(request.mid(request.indexOf("\r\n\r\n") + 4).toStdString());
        sides << body.at("is_from_cn").get<bool>();
    }
    return sides;
}

} // namespace

class SettingsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each data row too, so the recording runner is in place before a row
    // touches the connection.
    void init() { RecordingRunner::install(); }

    void storedRegionCodeSelectsARegion_data() {
        QTest::addColumn<QVariant>("stored"); // invalid: nothing stored
        QTest::addColumn<QString>("region");
        QTest::newRow("nothing stored") << QVariant() << "CN";
        QTest::newRow("cn") << QVariant("cn") << "CN";
        QTest::newRow("CN") << QVariant("CN") << "CN";
        QTest::newRow("OTHER") << QVariant("OTHER") << "OTHER";
        QTest::newRow("other") << QVariant("other") << "OTHER";
        // A code that is not known reads like a missing one; the rows above show that case does
        // not matter.
        QTest::newRow("unknown") << QVariant("xx") << "CN";
    }
    void storedRegionCodeSelectsARegion() {
        QFETCH(QVariant, stored);
        QFETCH(QString, region);
        CleanProfile profile;
        QCoro::waitFor(Preferences::getInstance());
        // An invalid value means that the key stays absent, which is a different case from storing
        // something unknown.
        if (stored.isValid())
            QCoro::waitFor(Preferences::setData(PrefKeys::selectedRegion, stored));
        QCOMPARE(SettingsActions::storedRegion().code, region);
    }

    // Choosing a region, the one already chosen included, stores it, drops that side's cached
    // configuration and fetches it again for that side; a running core is not touched.
    void applyingARegionStoresDropsAndFetches_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("refused"); // the backend refuses the configuration
        QTest::newRow("CN to OTHER") << "CN"
                                     << "OTHER" << false << false;
        QTest::newRow("OTHER again") << "OTHER"
                                     << "OTHER" << false << false;
        QTest::newRow("CN again") << "CN"
                                  << "CN" << false << false;
        QTest::newRow("OTHER while connected") << "CN"
                                               << "OTHER" << true << false;
        // The old cache is dropped before the answer is known, so a refusal leaves this side
        // empty.
        QTest::newRow("refused: the old cache is gone") << "CN"
                                                        << "CN" << false << true;
    }
    void applyingARegionStoresDropsAndFetches() {
        QFETCH(QString, before);
        QFETCH(QString, chosen);
        QFETCH(bool, connected);
        QFETCH(bool, refused);
        CleanProfile profile;
        ScriptedServer backend;
        // One answer is scripted, for the one configuration request the change should make.
        backend.script({jsonAnswer(refused ? QByteArray(R"({"code":500,"message":"no"})") : kConfigAnswer)});
        apiClientAt(backend.base());
        QCoro::waitFor(Preferences::getInstance());
        QCoro::waitFor(StoredChoices::saveSelectedRegion(before));
        // This flag picks the cache side to check and is also the "is_from_cn" value that the
        // request must carry.
        const bool china = chosen == u"CN";
        // Both sides get a recognisable text, so the checks can tell a dropped side from one left
        // alone. With "OTHER" chosen, china is false: the first line fills the other side and the
        // second fills the CN side.
        QCoro::waitFor(StoredChoices::setCurrentConfig(china, QStringLiteral("old configuration")));
        QCoro::waitFor(StoredChoices::setCurrentConfig(!china, QStringLiteral("the other side's")));
        NodeCatalog& catalog = Services::put(std::make_unique<NodeCatalog>());
        ConnectionController& connection = recordedConnection();
        if (connected)
            setConnected(true);
        // Calls recorded while setting up are dropped, so the empty log checked below speaks for
        // the region change alone.
        runnerLog().calls.clear();

        OverlaySpy overlay;
        const RegionModel region = china ? RegionModel::china() : RegionModel::other();
        // A refusal still returns true. Only a fetch that throws gives false, as in
        // aFailedFetchOnlyDismisses().
        QVERIFY(QCoro::waitFor(settingstexts::applyRegionUnderOverlay(region, &catalog)));

        QCOMPARE(Preferences::getData<QString>(PrefKeys::selectedRegion, {}), chosen);
        // The default passed here is true, so reading false proves that the flag was really
        // written.
        QCOMPARE(Preferences::getData<bool>(PrefKeys::firstSelectedRegion, true), false);
        // Comparing the whole list checks two things: there was exactly one fetch, and it was for
        // the chosen side.
        QCOMPARE(configRequests(backend), QList<bool>{china});
        const QString fresh = StoredChoices::getCurrentConfig(china);
        if (refused)
            QCOMPARE(fresh, QString()); // dropped, and nothing came in its place
        else
            QVERIFY2(fresh.contains(u"\"tag\":\"select\""), qPrintable(fresh)); // fetched and cached again
        QCOMPARE(StoredChoices::getCurrentConfig(!china), QStringLiteral("the other side's"));
        // value(0) gives an empty string for an empty list, so a missing spinner fails the
        // comparison and does not read out of range.
        QCOMPARE(overlay.events.value(0), QStringLiteral("spinner"));
        QVERIFY(runnerLog().calls.isEmpty()); // neither stopped nor restarted
        QCOMPARE(connection.isConnected(), connected);
    }

    // A fetch that throws dismisses the overlay and says nothing; the region is stored already.
    void aFailedFetchOnlyDismisses() {
        CleanProfile profile;
        ScriptedServer backend;
        // The answer reports success but has no "encrypted" field, so there is nothing to decrypt
        // and the fetch throws.
        backend.script({jsonAnswer(R"({"code":0,"message":"ok","data":{"iv":"AAECAwQFBgcICQoLDA0ODw=="}})")});
        apiClientAt(backend.base());
        QCoro::waitFor(Preferences::getInstance());
        QCoro::waitFor(StoredChoices::saveSelectedRegion(QStringLiteral("CN")));
        NodeCatalog catalog;

        OverlaySpy overlay;
        // The exception ends inside the call and comes out as false; waitFor would otherwise
        // rethrow it here.
        QVERIFY(!QCoro::waitFor(settingstexts::applyRegionUnderOverlay(RegionModel::other(), &catalog)));
        QCOMPARE(overlay.events.first(), QStringLiteral("spinner"));
        QCOMPARE(overlay.events.last(), QStringLiteral("dismiss"));
        // Joining the events lets one search cover a toast with any text at any position.
        QVERIFY(!overlay.events.join(u'|').contains(u"toast:"));
        // The region is stored before the fetch starts, so it stays changed when the fetch fails.
        QCOMPARE(Preferences::getData<QString>(PrefKeys::selectedRegion, {}), QStringLiteral("OTHER"));
    }

    void vpnModeLabels_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("description");
        QTest::newRow("tun") << "tun"
                             << "TUN 模式"
                             << "接管系统流量，启动和停止时需要系统授权";
        QTest::newRow("mixed") << "mixed"
                               << "代理模式"
                               << "通过系统代理转发流量，兼容性更高";
        // An unknown mode falls back to the TUN texts and is not shown under its own name.
        QTest::newRow("anything else reads as tun") << "socks"
                                                    << "TUN 模式"
                                                    << "接管系统流量，启动和停止时需要系统授权";
    }
    void vpnModeLabels() {
        QFETCH(QString, mode);
        QFETCH(QString, label);
        QFETCH(QString, description);
        QCOMPARE(settingstexts::vpnModeLabel(mode), label);
        QCOMPARE(settingstexts::vpnModeDescription(mode), description);
    }

    // The same mode changes nothing; another one is stored and the toast says when it applies.
    void changingTheVpnMode_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("message"); // "" when nothing changes
        // Nothing is stored in a clean profile and the mode then reads as "tun", so choosing "tun"
        // is no change.
        QTest::newRow("same mode") << "tun" << false << "";
        QTest::newRow("disconnected") << "mixed" << false << "模式已切换，下次连接时生效";
        QTest::newRow("connected") << "mixed" << true << "模式已切换，请断开后重新连接生效";
    }
    void changingTheVpnMode() {
        QFETCH(QString, chosen);
        QFETCH(bool, connected);
        QFETCH(QString, message);
        CleanProfile profile;
        QCoro::waitFor(Preferences::getInstance());
        recordedConnection();
        if (connected)
            setConnected(true);
        runnerLog().calls.clear();

        // The action is given the old mode and the connection state as arguments, and its result
        // carries what modeChangedText() needs to pick the message.
        const auto change = QCoro::waitFor(SettingsActions::changeVpnMode(
            SettingsActions::storedVpnMode(), chosen, recordedConnection().isConnected()));
        // The expected message doubles as the flag: an empty one means that no change should be
        // reported.
        QCOMPARE(change.changed, !message.isEmpty());
        QCOMPARE(settingstexts::modeChangedText(change), message);
        QCOMPARE(SettingsActions::storedVpnMode(), chosen);
        // The key exists only after a real change. In the "same mode" row it stays absent, and the
        // "tun" read above is the default.
        QCOMPARE(Preferences::getDynamic(PrefKeys::macVpnMode).isValid(), !message.isEmpty());
        QVERIFY(runnerLog().calls.isEmpty()); // the connection is not touched
    }

    // On is stored as 1 and off as 2, each switch under its own key. With nothing stored, both
    // count as on.
    void protectionSwitchesAreStoredAsOneAndTwo() {
        CleanProfile profile;
        QCoro::waitFor(Preferences::getInstance());
        using P = SettingsActions::Protection;
        QVERIFY(SettingsActions::isProtectionOn(P::Site));
        QVERIFY(SettingsActions::isProtectionOn(P::Ads));
        QVERIFY(QCoro::waitFor(SettingsActions::setProtection(P::Ads, false)));
        // The fallback 0 is neither of the stored values, so a write that did not happen cannot
        // pass.
        QCOMPARE(Preferences::getData<int>(PrefKeys::adsProtect, 0), 2);
        QVERIFY(!SettingsActions::isProtectionOn(P::Ads));
        // Turning one switch off must leave the other as it was.
        QVERIFY(SettingsActions::isProtectionOn(P::Site));
        QVERIFY(QCoro::waitFor(SettingsActions::setProtection(P::Ads, true)));
        QCOMPARE(Preferences::getData<int>(PrefKeys::adsProtect, 0), 1);
        QVERIFY(QCoro::waitFor(SettingsActions::setProtection(P::Site, false)));
        QCOMPARE(Preferences::getData<int>(PrefKeys::netProtect, 0), 2);
    }
};

QTEST_GUILESS_MAIN(SettingsTest)
#include "test_settings.moc"
