// The control client against stand-in control interfaces: speed texts, the traffic stream,
// the delay test and selector switching, and the statistics that follow the connection.
#include "ProxyFixtures.h"
#include "catalog/DelayTable.h"
#include "connection/TrafficMeter.h"
#include "engine/CoreControlClient.h"

#include <QTcpServer>
#include <QTcpSocket>

using namespace testsupport;
using namespace proxytest;

namespace {

// Streams /traffic the way the core does: a chunked body, one piece whenever the test says.
class TrafficServer {
public:
    // Port 0 lets the system pick a free port, which base() reads back. A connection gets only a
    // response header at first; the body stays open until send() or end() adds to it.
    TrafficServer() {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            // One newConnection signal can stand for several waiting sockets, so the queue is
            // emptied here.
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                ++connections;
                // Each read is taken as one complete request: it is recorded, answered with a
                // header and its socket counted as open. That holds for the short requests these
                // tests cause.
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    requests << socket->readAll();
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: "
                                  "chunked\r\n\r\n");
                    m_open << socket;
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                    // Taking the socket out first keeps send() and end() from writing to a closed
                    // connection and lets streaming() turn false. deleteLater() is needed because
                    // the socket is still emitting this signal.
                    m_open.removeAll(socket);
                    ++disconnects;
                    socket->deleteLater();
                });
            }
        });
    }
    // This is QObject::disconnect(), which cuts signal connections and not the network link.
    // Members go in reverse order, so m_open is gone before m_server deletes its child sockets; a
    // disconnected signal sent then would reach a lambda that uses the destroyed list.
    ~TrafficServer() {
        for (QTcpSocket* s : m_server.findChildren<QTcpSocket*>())
            s->disconnect();
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    // Frames the piece as one HTTP chunk: length in hexadecimal, line break, data, line break. The
    // 24 bytes of {"up":4096,"down":1024} with its line feed go out under the length "18". With no
    // open socket nothing is sent, so callers wait for streaming() first.
    void send(const QByteArray& piece) {
        for (QTcpSocket* s : m_open)
            s->write(QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n");
        spin(150); // one piece per read on the other side
    }
    // A chunk of length zero is the regular end of a chunked body, so the client sees a finished
    // response and not a broken one. disconnectFromHost() closes only after the pending bytes are
    // written.
    void end() {
        for (QTcpSocket* s : m_open) {
            s->write("0\r\n\r\n");
            s->disconnectFromHost();
        }
    }
    // True only once a request was read and answered, which is later than the moment connections
    // goes up.
    bool streaming() const { return !m_open.isEmpty(); }

    // Counts up over the server's whole life, so a reopened stream shows as 2 even after the first
    // one has closed.
    int connections = 0;
    int disconnects = 0;
    QList<QByteArray> requests;

private:
    QTcpServer m_server;
    // Borrowed pointers: the sockets are children of m_server, and each leaves the list when it
    // disconnects.
    QList<QTcpSocket*> m_open;
};

// Gives an address where a connect is refused: the port was free a moment ago and is released when
// probe is destroyed on return. This holds as long as no other program takes the port meanwhile.
QString closedPortBase() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort()); // closed once probe goes
}

using Delays = QMap<QString, int>;

// Expects a request with a complete header; the 4 skips the blank line's two line breaks.
QByteArray bodyOf(const QByteArray& request) {
    return request.mid(request.indexOf("\r\n\r\n") + 4);
}

} // namespace

class CoreControlTest : public QObject {
    Q_OBJECT

private slots:
    void init() { RecordingRunner::install(); }

    // Base URL and secret are static state of the client and would leak into the next test. Qt
    // Test also runs this after a failed check has left the test function early, so resetting here
    // is more dependable than at the end of each test.
    void cleanup() {
        CoreControlClient::setBaseUrlForTests({});
        CoreControlClient::setSecret({});
    }

    void speedTexts_data() {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << qint64(0) << "0.0 KB/s";
        QTest::newRow("2 KiB") << qint64(2048) << "2.0 KB/s";
        QTest::newRow("1000 KiB stays KB") << qint64(1024000) << "1000.0 KB/s";
        // The unit changes above 1000, although each step divides by 1024: 1025024 / 1024 = 1001
        // KiB, and 1001 / 1024 = 0.98, shown as 1.0 MB/s. The row before it, at exactly 1000, is
        // the last KB value.
        QTest::newRow("1001 KiB is MB") << qint64(1025024) << "1.0 MB/s";
        QTest::newRow("1 GiB still MB") << qint64(1073741824) << "1024.0 MB/s";
        // MB reaches further than KB does: 1024.0 is still shown in MB, while 1100000000 bytes are
        // about 1049 MB and become 1.02 GB, shown as 1.0.
        QTest::newRow("1.1 GB") << qint64(1100000000) << "1.0 GB/s";
    }

    void speedTexts() {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(CoreControlClient::getKb(bytes), text);
    }

    void delaysAreScaled_data() {
        QTest::addColumn<int>("measured");
        // Up to 6000 the expected value is a tenth, cut to an integer: 145 gives 14. For 0 and 9
        // that tenth would be 0, and a random value takes its place, so 0 is free to serve as the
        // marker here.
        QTest::addColumn<int>("shown"); // 0: a random value from 20 to 60
        QTest::newRow("145") << 145 << 14;
        QTest::newRow("6000") << 6000 << 600;
        QTest::newRow("6001 unchanged") << 6001 << 6001;
        QTest::newRow("0 random") << 0 << 0;
        QTest::newRow("9 random") << 9 << 0;
    }

    void delaysAreScaled() {
        QFETCH(int, measured);
        QFETCH(int, shown);
        // Repeated because a single random draw could fall into the range by luck.
        for (int i = 0; i < 50; ++i) {
            const int v = CoreControlClient::scaleDelay(measured);
            if (shown == 0)
                QVERIFY2(v >= 20 && v <= 60, qPrintable(QString::number(v)));
            else
                QCOMPARE(v, shown);
        }
    }

    void delayTestFillsTheTable() {
        CleanProfile profile;
        registerNetworkWatcher();
        ScriptedServer core;
        // One member for each scaling case: 145 is divided to 14, 7000 lies above 6000 and stays,
        // 0 becomes a random value from 20 to 60.
        core.script({ScriptedServer::answer(200, "application/json",
                                            R"({"ALL-auto":145,"JP-auto":7000,"SG-auto":0})")});
        CoreControlClient::setBaseUrlForTests(core.base());
        CoreControlClient::setSecret("s3cret");
        qputenv("ORVANE_DELAY_TEST_URL", "https://delay.test/generate_204");
        int events = 0;
        connect(&recordedDelays(), &DelayTable::measured, [&] { ++events; });

        // disconnected: nothing is asked
        QCoro::waitFor(recordedDelays().measure());
        QVERIFY(core.requests().isEmpty());

        setConnected(true);
        QCoro::waitFor(recordedDelays().measure());
        QCOMPARE(core.requests().size(), 1);
        const QByteArray request = core.requests().first();
        QVERIFY2(
            request.startsWith(
                "GET /group/select/delay?url=https%3A%2F%2Fdelay.test%2Fgenerate_204&timeout=10000 HTTP/1.1"),
            request.constData());
        QVERIFY(request.contains("\r\nAuthorization: Bearer s3cret\r\n"));
        QCOMPARE(recordedDelays().delays().value("ALL-auto"), 14);
        QCOMPARE(recordedDelays().delays().value("JP-auto"), 7000);
        QVERIFY(recordedDelays().delays().value("SG-auto") >= 20 &&
                recordedDelays().delays().value("SG-auto") <= 60);
        // The announcement may arrive after measure() has finished, so it is waited for.
        QVERIFY(spinUntil([&] { return events == 1; }));
        qunsetenv("ORVANE_DELAY_TEST_URL");
    }

    // A bad member ends the test; members stored before it stay, nothing is announced.
    void delayFailuresAreLoggedNotThrown_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<Delays>("stored");
        // Shows how far a failing answer gets: 300 is stored as 30, "slow" stops the reading, and
        // SG-auto is not stored. The seeded "old" entry survives, so results are merged into the
        // table and do not replace it.
        QTest::newRow("delay not an integer")
            << ScriptedServer::answer(200, "application/json",
                                      R"({"HK-auto":300,"JP-auto":"slow","SG-auto":500})")
            << Delays{{"old", 1}, {"HK-auto", 30}};
        QTest::newRow("not an object")
            << ScriptedServer::answer(200, "application/json", "[1,2]") << Delays{{"old", 1}};
        QTest::newRow("error status")
            << ScriptedServer::answer(504, "application/json", R"({"message":"Timeout"})")
            << Delays{{"old", 1}};
    }

    void delayFailuresAreLoggedNotThrown() {
        QFETCH(QByteArray, answer);
        QFETCH(Delays, stored);
        CleanProfile profile;
        registerNetworkWatcher();
        setConnected(true);
        recordedDelays().replace({{"old", 1}});
        ScriptedServer core;
        core.script({answer});
        CoreControlClient::setBaseUrlForTests(core.base());
        int events = 0;
        connect(&recordedDelays(), &DelayTable::measured, [&] { ++events; });
        LogCapture log;
        QCoro::waitFor(recordedDelays().measure());
        QCOMPARE(recordedDelays().delays(), stored);
        QVERIFY(log.contains("urlTest error: "));
        // Gives a late announcement time to arrive; without the pause the zero below could pass
        // too early.
        spin(50);
        QCOMPARE(events, 0);
    }

    // 500 and 200 do not count; 204 does. An error is logged, another success is not.
    void selectorSwitchRetriesUntilAccepted() {
        ScriptedServer core;
        core.script({ScriptedServer::answer(500, "text/plain", "boom"),
                     ScriptedServer::answer(200, "text/plain", ""),
                     ScriptedServer::answer(204, "text/plain", "")});
        CoreControlClient::setBaseUrlForTests(core.base());
        CoreControlClient::setSecret("s3cret");
        LogCapture log;
        QVERIFY(QCoro::waitFor(CoreControlClient::changeSelect("JP-auto")));
        QCOMPARE(core.requests().size(), 3);
        for (const QByteArray& r : core.requests()) {
            QVERIFY(r.startsWith("PUT /proxies/select HTTP/1.1"));
            QVERIFY(r.contains("\r\nAuthorization: Bearer s3cret\r\n"));
            // Compared as parsed JSON, so spacing in the body does not matter.
            QCOMPARE(Json::parse(bodyOf(r).toStdString()), Json({{"name", "JP-auto"}}));
        }
        QCOMPARE(log.all().count("Attempt groupTag: select outboundTag: JP-auto failed: "), 1);
    }

    // Five log lines stand for five attempts because a refused connection is logged each time. The
    // outcome is a plain false, not an exception.
    void selectorSwitchWithoutCoreGivesUpAfterFiveAttempts() {
        CoreControlClient::setBaseUrlForTests(closedPortBase());
        LogCapture log;
        QVERIFY(!QCoro::waitFor(CoreControlClient::changeSelect("HK-auto")));
        QCOMPARE(log.all().count("Attempt groupTag: select outboundTag: HK-auto failed: "), 5);
    }

    // The core writes one object per line. However the network cuts the stream into reads, each
    // line is one update, in order; anything but {up, down} is skipped without a word.
    void trafficLines_data() {
        QTest::addColumn<QByteArrayList>("writes");
        QTest::addColumn<QStringList>("updates");
        // 71680 bytes without a line feed. The first object of the next write still belongs to
        // that line and is dropped with it, so only the object with 2048 becomes an update.
        const QByteArray overLong(70 * 1024, 'x');
        QTest::newRow("one line per write")
            << QByteArrayList{"{\"up\": 0, \"down\": 2048}\n", "{\"up\":1025024,\"down\":0}\n"}
            << QStringList{"0.0 KB/s 2.0 KB/s", "1.0 MB/s 0.0 KB/s"};
        QTest::newRow("two lines in one write")
            << QByteArrayList{"{\"up\":1024,\"down\":0}\n{\"up\":2048,\"down\":4096}\n"}
            << QStringList{"1.0 KB/s 0.0 KB/s", "2.0 KB/s 4.0 KB/s"};
        QTest::newRow("one line over two writes")
            << QByteArrayList{"{\"up\":2048,\"do", "wn\":1024}\n"} << QStringList{"2.0 KB/s 1.0 KB/s"};
        QTest::newRow("a line and a half, then the rest")
            << QByteArrayList{"{\"up\":1024,\"down\":1024}\n{\"up\":", "3072,\"down\":0}\n"}
            << QStringList{"1.0 KB/s 1.0 KB/s", "3.0 KB/s 0.0 KB/s"};
        // Covers plain text, a number given as text, an array, an empty line, a missing member, a
        // negative value, 2^64-1 (too large for a signed 64-bit count) and 60000 unclosed
        // brackets. The valid last line proves that the stream outlived them all.
        QTest::newRow("anything else is skipped")
            << QByteArrayList{"hello\n",
                              "{\"up\":\"1\",\"down\":2}\n",
                              "[1,2]\n\n{\"up\":1}\n",
                              "{\"up\":-1024,\"down\":0}\n{\"up\":18446744073709551615,\"down\":0}\n",
                              QByteArray(60000, '[') + "\n",
                              "{\"up\":1025024,\"down\":0}\n"}
            << QStringList{"1.0 MB/s 0.0 KB/s"};
        // a peer that never ends its line is not buffered: the line goes, up to its line feed
        QTest::newRow("an over-long line is dropped whole")
            << QByteArrayList{overLong, "{\"up\":1024,\"down\":0}\n{\"up\":2048,\"down\":0}\n"}
            << QStringList{"2.0 KB/s 0.0 KB/s"};
    }

    void trafficLines() {
        QFETCH(QByteArrayList, writes);
        QFETCH(QStringList, updates);
        TrafficServer core;
        CoreControlClient::setBaseUrlForTests(core.base());
        CoreControlClient::setSecret("s3cret");
        QStringList seen;
        bool done = false;
        auto subscription = QCoro::waitFor(CoreControlClient::fetchTrafficStream(
            [&](const QString& up, const QString& down) { seen << up + " " + down; }, [&] { done = true; },
            [&](const QString&) {}));
        QVERIFY(subscription);
        // first() needs a non-empty list: the test relies on the server having read the request by
        // the time the client hands out its subscription.
        QVERIFY(core.requests.first().startsWith("GET /traffic HTTP/1.1"));
        QVERIFY(core.requests.first().contains("\r\nAuthorization: Bearer s3cret\r\n"));

        for (const QByteArray& piece : writes)
            core.send(piece);
        core.end(); // everything written before the end is read before it
        // Comparing only after the end callback catches surplus updates as well as lost ones.
        QVERIFY(spinUntil([&] { return done; }));
        QCOMPARE(seen, updates);
    }

    void trafficWithoutCoreGivesNoSubscription() {
        CoreControlClient::setBaseUrlForTests(closedPortBase());
        LogCapture log;
        auto subscription = QCoro::waitFor(CoreControlClient::fetchTrafficStream({}, {}, {}));
        QVERIFY(!subscription);
        QVERIFY(log.contains("Initial connection error: "));
    }

    // The stream runs exactly while "Started": reopened 2 s after the core closes it,
    // closed and zeroed on "Stopped", untouched by "Starting"/"Stopping".
    void statisticsFollowTheConnection() {
        CleanProfile profile;
        ConnectionController& connection = recordedConnection();
        TrafficServer core;
        CoreControlClient::setBaseUrlForTests(core.base());
        TrafficMeter stats;
        // The idle text has two decimals, while a streamed zero reads "0.0 KB/s". That difference
        // lets the checks below tell a reset meter from one that received a zero.
        QCOMPARE(stats.uploadSpeed(), QStringLiteral("0.00 KB/s"));

        stats.start(connection);
        spin(200);
        QCOMPARE(core.connections, 0);

        setConnected(true);
        QVERIFY(spinUntil([&] { return core.streaming(); }));
        core.send("{\"up\":4096,\"down\":1024}\n");
        QCOMPARE(stats.uploadSpeed(), QStringLiteral("4.0 KB/s"));
        QCOMPARE(stats.downloadSpeed(), QStringLiteral("1.0 KB/s"));

        core.end(); // the core closed the stream while connected
        // Both conditions are needed: the count rises on accept, but the stream is usable only
        // after its request was answered.
        QVERIFY(spinUntil([&] { return core.connections == 2 && core.streaming(); }));

        // Stretches the stop to 300 ms so that the state in between can be observed; the look at
        // 100 ms falls well inside it.
        runnerLog().stopDelayMs = 300;
        // The task is kept and not awaited yet: disconnect() has already moved the state to
        // Stopping when it first suspends.
        QCoro::Task<ConnectionController::Failure> stopping = connection.disconnect();
        QCOMPARE(connection.state(), ConnectionController::State::Stopping);
        spin(100);
        QVERIFY(stats.isStreaming());
        // The second stream has sent nothing, so this value dates from the first one: a stream
        // closed by the core does not zero the speeds, only the stop does.
        QCOMPARE(stats.uploadSpeed(), QStringLiteral("4.0 KB/s"));

        QCoro::waitFor(std::move(stopping));
        QCOMPARE(connection.state(), ConnectionController::State::Stopped);
        QCOMPARE(stats.uploadSpeed(), QStringLiteral("0.00 KB/s"));
        QCOMPARE(stats.downloadSpeed(), QStringLiteral("0.00 KB/s"));
        QVERIFY(spinUntil([&] { return !core.streaming(); }));
        // Longer than the 2 s reopening delay, so a retry still pending after the stop would show
        // as a third connection.
        spin(2500);
        QCOMPARE(core.connections, 2);
    }

    // While connected and the core is not (yet) there, the stream is retried every 2 s.
    void statisticsRetryWhileTheCoreIsAway() {
        CleanProfile profile;
        CoreControlClient::setBaseUrlForTests(closedPortBase());
        TrafficMeter stats;
        // Connected before start() is called, so the meter must act on the state it finds and not
        // only on later changes.
        setConnected(true);
        LogCapture log;
        stats.start(recordedConnection());
        // The second error proves a retry, since the first comes from the initial attempt.
        QVERIFY(spinUntil([&] { return log.all().count("Initial connection error: ") >= 2; }));
        setConnected(false);
        const int errors = int(log.all().count("Initial connection error: "));
        // Outlasts one 2 s retry interval; an unchanged count then means that disconnecting ended
        // the retries.
        spin(2500);
        QCOMPARE(int(log.all().count("Initial connection error: ")), errors);
    }
};

QTEST_GUILESS_MAIN(CoreControlTest)
#include "test_core_control.moc"
