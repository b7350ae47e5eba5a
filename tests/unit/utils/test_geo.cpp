// Country detection and the once-made region decision.
#include "TestSupport.h"
#include "account/UserController.h"
#include "catalog/GeoDetector.h"
#include "connection/NetworkWatcher.h"
#include "storage/Preferences.h"
#include "storage/StoredChoices.h"
#include "utils/ServiceRegistry.h"

using namespace testsupport;

namespace {

using Answer = std::optional<QByteArray>;
Answer trace(const QByteArray& body) {
    return ScriptedServer::answer(200, "text/plain", body);
}

} // namespace

// Each data row runs against a local scripted server: ORVANE_TRACE_URL sends the detector there,
// and the row's answer decides what it reports. The variable stays set in the process after a
// test, so each test sets it again from its own server's base address before the first detection.
class GeoTest : public QObject {
    Q_OBJECT

private slots:
    void traceParsingAndCaching_data() {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("isp");
        QTest::addColumn<bool>("cached");
        QTest::newRow("ip and loc") << trace("fl=1\nip=203.0.113.7\nts=1.5\nloc=JP\nwarp=off\n")
                                    << "203.0.113.7"
                                    << "JP"
                                    << "Cloudflare" << true;
        QTest::newRow("no ip line") << trace("loc=SG\n") << "127.0.0.1"
                                    << "SG"
                                    << "Cloudflare" << true;
        // US is overwritten by DE. Neither the line with two equals signs nor the one with none
        // spoils the result.
        QTest::newRow("later line wins, odd lines skipped")
            << trace("loc=US\nloc=DE\nweird=a=b\nnoequals\n") << "127.0.0.1"
            << "DE"
            << "Cloudflare" << true;
        QTest::newRow("empty loc is invalid") << trace("ip=1.2.3.4\nloc=\n") << "127.0.0.1"
                                              << "CN"
                                              << "FallBack" << false;
        QTest::newRow("unreachable") << Answer(ScriptedServer::answer(503, "text/plain", "down"))
                                     << "127.0.0.1"
                                     << "CN"
                                     << "FallBack" << false;
    }
    void traceParsingAndCaching() {
        QFETCH(Answer, answer);
        QFETCH(QString, ip);
        QFETCH(QString, country);
        QFETCH(QString, isp);
        QFETCH(bool, cached);
        CleanProfile profile;
        ScriptedServer server;
        server.script({answer});
        qputenv("ORVANE_TRACE_URL", (server.base() + "/cdn-cgi/trace").toUtf8());
        QCoro::waitFor(Preferences::getInstance());

        const GeoInfo info = QCoro::waitFor(GeoDetector::detect());
        QCOMPARE(info.ip, ip);
        QCOMPARE(info.countryCode, country);
        QCOMPARE(info.isp, isp);
        QCOMPARE(
            Preferences::getData<std::optional<QString>>(PrefKeys::cachedGeoInfo, std::nullopt).has_value(),
            cached);
        // Only a cached row can be asked twice, because the script holds a single answer. The
        // request count staying at 1 after two detections proves that the second never reached the
        // server.
        if (cached) {
            QCOMPARE(QCoro::waitFor(GeoDetector::detect()).countryCode, country);
            QCOMPARE(server.requests().size(), 1); // answered from the cache
        }
    }

    void unreadableCacheAsksAgain() {
        CleanProfile profile;
        ScriptedServer server;
        server.script({trace("ip=198.51.100.1\nloc=VN\n")});
        qputenv("ORVANE_TRACE_URL", (server.base() + "/cdn-cgi/trace").toUtf8());
        // The entry exists but does not parse, which is a different case from an empty cache.
        // Detection must neither fail nor use the fallback CN, but fetch VN with one request.
        QCoro::waitFor(Preferences::setData(PrefKeys::cachedGeoInfo, QStringLiteral("not json")));
        QCOMPARE(QCoro::waitFor(GeoDetector::detect()).countryCode, QStringLiteral("VN"));
        QCOMPARE(server.requests().size(), 1);
    }

    // The first decision uses the detected country and the profile's source; afterwards only
    // the stored region counts.
    void regionDecision_data() {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("inChina");
        QTest::newRow("detected JP, no profile") << trace("loc=JP\n") << "" << false;
        QTest::newRow("detected cn (any case)") << trace("loc=cn\n") << "" << true;
        // Either signal is enough: the account source Cn outweighs the detected JP, whatever its
        // letter case.
        QTest::newRow("account from CN") << trace("loc=JP\n") << "Cn" << true;
        // This row has no answer, so the test body substitutes a 502. Detection then falls back to
        // CN, which makes the decision true.
        QTest::newRow("trace unreachable") << Answer() << "" << true;
    }
    void regionDecision() {
        QFETCH(Answer, answer);
        QFETCH(QString, source);
        QFETCH(bool, inChina);
        CleanProfile profile;
        ScriptedServer server;
        server.script({answer ? answer : Answer(ScriptedServer::answer(502, "text/plain", ""))});
        qputenv("ORVANE_TRACE_URL", (server.base() + "/cdn-cgi/trace").toUtf8());
        qputenv("ORVANE_API_BASE", "http://127.0.0.1:9/api");
        QCoro::waitFor(Preferences::getInstance());
        Services::put(std::make_unique<NetworkWatcher>());

        QCOMPARE(QCoro::waitFor(GeoDetector::isFromChina(source)), inChina);
        // The first-selection flag is polled rather than read once, so the check also holds if it
        // is cleared shortly after the decision returns.
        QVERIFY(spinUntil([] { return !StoredChoices::loadIsFirstSelectedRegion(); }));
        QCOMPARE(StoredChoices::loadSelectedRegion(),
                 inChina ? QStringLiteral("CN") : QStringLiteral("OTHER"));

        // a later change of network or account does not move the decision; the setting does
        server.script({trace(inChina ? "loc=US\n" : "loc=CN\n")});
        // With the cached country gone, an answer from the cache cannot hide a new detection. In
        // the JP row the server would now say CN, yet the decision must stay false.
        Preferences::remove(PrefKeys::cachedGeoInfo);
        QCOMPARE(QCoro::waitFor(GeoDetector::isFromChina(source)), inChina);
        // Saving the opposite region flips the result with the source unchanged: the JP row stores
        // CN and turns true, and the other three store OTHER and turn false.
        QCoro::waitFor(StoredChoices::saveSelectedRegion(inChina ? "OTHER" : "CN"));
        QCOMPARE(QCoro::waitFor(GeoDetector::isFromChina(source)), !inChina);
    }
};

QTEST_GUILESS_MAIN(GeoTest)
#include "test_geo.moc"
