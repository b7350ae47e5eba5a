// The backend's request handling in-process: the connection guard over byte streams, the rate
// limits' memory, and the fuzz target's inputs replayed.

#include "BackendRequestHarness.h"
#include "Limits.h"
#include "RateLimit.h"
#include "RequestGuard.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QtTest>

using Verdict = RequestGuard::Verdict;
// Test table columns carry their values through Qt's meta-type system, which is how addColumn and
// QFETCH can handle a Verdict.
Q_DECLARE_METATYPE(Verdict)

namespace {

// The build writes the source folder beside the tests.
QString sourcePath(const QString& relative) {
    QFile file(QCoreApplication::applicationDirPath() + QStringLiteral("/test-source-dir"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no %s: the build writes it beside the tests", qPrintable(file.fileName()));
    // Trimming drops a line end after the folder name, which would otherwise sit in the middle of
    // the path.
    return QString::fromUtf8(file.readAll()).trimmed() + u'/' + relative;
}

// The head comes out at exactly `size` bytes, blank line included: the start takes 27 and the end
// 4, so a size of 100 gets 69 bytes of padding. Sizes below 31 leave no room for padding and
// cannot be met.
QByteArray headOfSize(qsizetype size) {
    const QByteArray start = "GET / HTTP/1.1\r\nX-Padding: ";
    return start + QByteArray(size - start.size() - 4, 'p') + "\r\n\r\n";
}

} // namespace

// Qt Test runs each private slot as a test; one whose name ends in _data fills the table first,
// and its namesake then runs once per row.
class BackendHandlingTest : public QObject {
    Q_OBJECT

private slots:
    // The guard judges a request from the pieces it comes in, however they are cut.
    void guardJudgesRequestsAsTheyCome_data() {
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::addColumn<Verdict>("verdict");

        // The rows below with 65536 and 65537 written out expect a limit of 65536, so changing the
        // constant means changing them too.
        const qsizetype body = limits::kMaxBodyBytes;
        const QByteArray post = "POST /api/v1/login HTTP/1.1\r\nHost: h\r\n";
        QTest::newRow("small request")
            << QList<QByteArray>{post + "Content-Length: 2\r\n\r\n{}"} << Verdict::Pass;
        // The header alone must settle the verdict, before a single body byte has come.
        QTest::newRow("declared over the limit, no body yet")
            << QList<QByteArray>{post + "Content-Length: 65537\r\n\r\n"} << Verdict::BodyTooLarge;
        QTest::newRow("declared and sent at the limit")
            << QList<QByteArray>{post + "Content-Length: 65536\r\n\r\n", QByteArray(body, 'a')}
            << Verdict::Pass;
        // The first piece ends right after the colon, so the guard has to keep the unfinished
        // header line until its value arrives.
        QTest::newRow("bare line feeds, name in any case, cut anywhere")
            << QList<QByteArray>{"POST / HTTP/1.1\ncontent-LENGTH:", " 999999\n", "\n"}
            << Verdict::BodyTooLarge;
        QTest::newRow("end of the head cut between pieces")
            << QList<QByteArray>{post + "Content-Length: 70000\r", "\n\r", "\n"} << Verdict::BodyTooLarge;
        // The small first length must not hide the second one.
        QTest::newRow("any of two lengths over the limit")
            << QList<QByteArray>{post + "Content-Length: 2\r\nContent-Length: 70000\r\n\r\n"}
            << Verdict::BodyTooLarge;
        QTest::newRow("length the server cannot read either")
            << QList<QByteArray>{post + "Content-Length: lots\r\n\r\n", QByteArray(100, 'a')}
            << Verdict::Pass;
        // These bytes hold no line feed and so form no real chunk: the limit has to count what
        // arrives after the head, not a decoded body. The lone "b" is the byte that goes over.
        QTest::newRow("chunks past the limit")
            << QList<QByteArray>{post + "Transfer-Encoding: chunked\r\n\r\n", QByteArray(body, 'a'), "b"}
            << Verdict::BodyTooLarge;
        QTest::newRow("head at its limit")
            << QList<QByteArray>{headOfSize(limits::kMaxHeadBytes)} << Verdict::Pass;
        QTest::newRow("head a byte over")
            << QList<QByteArray>{headOfSize(limits::kMaxHeadBytes + 1)} << Verdict::HeadTooLarge;
        QTest::newRow("head without end")
            << QList<QByteArray>{"GET / HTTP/1.1\r\n", QByteArray(limits::kMaxHeadBytes, 'h')}
            << Verdict::HeadTooLarge;
        // Line feeds before any request line count towards the head as well, or a peer could send
        // them forever.
        QTest::newRow("blank lines without end")
            << QList<QByteArray>{QByteArray(limits::kMaxHeadBytes, '\n'), "\r\n"} << Verdict::HeadTooLarge;
    }

    void guardJudgesRequestsAsTheyCome() {
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(Verdict, verdict);
        RequestGuard guard;
        Verdict last = Verdict::Pass;
        // Only the verdict on the last piece is compared, so a row has to be cut with its deciding
        // bytes at the end.
        for (const QByteArray& piece : pieces)
            last = guard.feed(piece);
        QCOMPARE(last, verdict);
    }

    // Each request of a connection has the whole limit; bytes sent on ahead count for the next.
    void guardCountsEachRequestOfAConnection() {
        // One body of 60000 bytes fits under the limit but two do not, so the second Pass below
        // shows that counting starts again with nextRequest().
        const QByteArray request =
            "POST /a HTTP/1.1\r\nContent-Length: 60000\r\n\r\n" + QByteArray(60000, 'a');
        RequestGuard guard;
        QCOMPARE(guard.feed(request), Verdict::Pass);
        QCOMPARE(guard.nextRequest({}), Verdict::Pass);
        QCOMPARE(guard.feed(request), Verdict::Pass);
        QCOMPARE(guard.method(), QByteArray("POST"));
        QCOMPARE(guard.path(), QByteArray("/a"));
        // The bytes handed over are judged at once, without another feed(), and the line end left
        // in front of the request line is skipped.
        QCOMPARE(guard.nextRequest("\r\nPOST /b HTTP/1.1\r\nContent-Length: 70000\r\n\r\n"),
                 Verdict::BodyTooLarge);
        QCOMPARE(guard.path(), QByteArray("/b"));
    }

    void rateLimitsWaitAndForget() {
        // Each pair is a number of events and a window in seconds: here two a minute and three an
        // hour.
        RateLimit limit({{2, 60}, {3, 3600}});
        limit.record("a", 0);
        QCOMPARE(limit.wait("a", 5), 0);
        limit.record("a", 10);
        QCOMPARE(limit.wait("a", 10), 50); // two within the minute: wait for the first to leave it
        QCOMPARE(limit.wait("b", 10), 0);  // keys are counted apart
        limit.record("a", 60);
        // With events at 0, 10 and 60 the minute asks for 10 more seconds and the hour for 3540;
        // the longest wait is the answer.
        QCOMPARE(limit.wait("a", 60), 3600 - 60); // three within the hour
        limit.forget("a");
        QCOMPARE(limit.wait("a", 60), 0);

        RateLimit none({{1, 0}}); // a gap of no seconds limits nothing
        none.record("a", 0);
        QCOMPARE(none.wait("a", 0), 0);
    }

    // Strangers inventing keys cost bounded memory, and keys whose events have aged out go.
    void rateLimitMemoryIsBounded() {
        // The second argument caps the number of keys kept.
        RateLimit limit({{5, 3600}}, 1000);
        // The times run from 10 to 109, a thousand keys to each second, so no event is an hour old
        // yet and the cap can hold only by dropping keys that are still live.
        for (int i = 0; i < 100000; ++i)
            limit.record(QString::number(i), 10 + i / 1000);
        QVERIFY2(limit.trackedKeys() <= 1000, qPrintable(QString::number(limit.trackedKeys())));
        // A new key must still be counted when the table is full: five events use up its
        // allowance, so it has to wait.
        for (int i = 0; i < 5; ++i)
            limit.record("latest", 200);
        QVERIFY(limit.wait("latest", 200) > 0);

        // The first of these events is at 3800, when even "latest" from 200 is an hour old.
        // Nothing here asks for a clean-up, yet one key must remain.
        for (int i = 0; i < 2000; ++i)
            limit.record("later", 200 + 3600 + i);
        QCOMPARE(limit.trackedKeys(), 1);
    }

    // The fuzz target's seeds and every input it once failed on keep the rules of an answer.
    void fuzzInputsKeepTheRules_data() {
        QTest::addColumn<QString>("file");
        for (const QString& folder : {QStringLiteral("corpus"), QStringLiteral("regressions")}) {
            // A folder that does not exist gives an empty listing and therefore no rows, not an
            // error.
            const QDir dir(sourcePath("tests/fuzz/" + folder + "/backend_request"));
            for (const QString& name : dir.entryList(QDir::Files)) {
                // A leading dot does not hide a file on every platform, so the listing filter
                // alone would not keep such files out.
                if (!name.startsWith(u'.'))
                    QTest::addRow("%s/%s", qPrintable(folder), qPrintable(name)) << dir.filePath(name);
            }
        }
    }

    void fuzzInputsKeepTheRules() {
        QFETCH(QString, file);
        QFile input(file);
        QVERIFY(input.open(QIODevice::ReadOnly));
        const QByteArray bytes = input.readAll();
        // With a harness for each row, the data folder starts empty and the message handler is put
        // back when the row ends, even if QVERIFY2 returns early.
        backendfuzz::Harness harness;
        const QString broken = harness.run(bytes);
        QVERIFY2(broken.isEmpty(), qPrintable(broken));
    }
};

// No GUI is needed, but an application object is: sourcePath() asks it for the program's folder
// and the harness waits on an event loop.
QTEST_GUILESS_MAIN(BackendHandlingTest)
#include "test_backend_handling.moc"
