// The request pipeline against a server that misbehaves on demand: envelopes, failures,
// time-outs, the host file, and exactly which headers go out in which order.
#include "TestSupport.h"
#include "api/ApiClient.h"
#include "api/ApiHostProvider.h"
#include "api/Requests.h"
#include "presentation/LoadingOverlay.h"
#include "storage/Preferences.h"
#include "storage/StoredChoices.h"
#include "utils/ConfigText.h"

#include <QElapsedTimer>
#include <QFile>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

using namespace testsupport;

namespace {

using Answer = std::optional<QByteArray>;

// The content type is all that sets this apart from textAnswer, so a row picks the helper to
// choose the label. The body goes out as given, which lets rows send broken or oversized JSON.
Answer jsonAnswer(int status, const QByteArray& body) {
    return ScriptedServer::answer(status, "application/json", body);
}
// Serves for plain text as well as HTML: gateway errors and the host file's body are sent through
// it too.
Answer textAnswer(int status, const QByteArray& body) {
    return ScriptedServer::answer(status, "text/html", body);
}

// {"code":code,"<member>":"<text>"}
QByteArray textEnvelope(int code, const QByteArray& member, const QByteArray& text) {
    // Nothing is escaped here, so a quote, a backslash or a line break in the text would break the
    // JSON. The callers pass long runs of one letter.
    return "{\"code\":" + QByteArray::number(code) + ",\"" + member + "\":\"" + text + "\"}";
}

// An envelope whose data is one object with a member more than the text limits allow.
QByteArray wideAnswer() {
    // Member k0 is already in the opening text and the loop's bound is inclusive, which gives the
    // one member too many. With a limit of 3 it would write k0, k1, k2 and k3. The two braces at
    // the end close data and the envelope.
    QByteArray wide = R"({"code":0,"data":{"k0":0)";
    for (int i = 1; i <= configtext::kMaxMembers; ++i)
        wide += ",\"k" + QByteArray::number(i) + "\":0";
    return wide + "}}";
}

// Header names of a raw request, in the order they were sent.
QList<QByteArray> headerNames(const QByteArray& request) {
    // Only the part before the blank line is read, so a colon in the body can't pass for a header.
    QList<QByteArray> names;
    const QList<QByteArray> lines = request.left(request.indexOf("\r\n\r\n")).split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i)
        names << lines[i].left(lines[i].indexOf(':')).trimmed();
    return names;
}

// Finds the first header of that name, whatever its case. A header sent with no value gives ""
// while one not sent gives "<absent>", and headersGoOutInOrder relies on that difference for the
// device id and the token.
QByteArray header(const QByteArray& request, const QByteArray& name) {
    for (const QByteArray& line : request.left(request.indexOf("\r\n\r\n")).split('\n'))
        if (line.toLower().startsWith(name.toLower() + ":"))
            return line.mid(name.size() + 1).trimmed();
    return "<absent>";
}

// A name other than "localhost" that /etc/hosts maps to 127.0.0.1 and nothing else. Qt never
// proxies "localhost" or a loopback address, so only such a name shows whether a request honours
// the system proxy; it resolves from the file alone, without asking a name server.
QString loopbackAliasFromHosts() {
    QFile file(QStringLiteral("/etc/hosts"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // The list keeps the order of the file, which the hash does not, so the same hosts file gives
    // the same alias on each run.
    QStringList names;
    QHash<QString, QSet<QString>> addresses;
    while (!file.atEnd()) {
        const QStringList fields = QString::fromUtf8(file.readLine())
                                       .section(u'#', 0, 0)
                                       .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        for (qsizetype i = 1; i < fields.size(); ++i) {
            const QString name = fields[i].toLower();
            if (!addresses.contains(name))
                names << name;
            addresses[name].insert(fields[0]);
        }
    }
    for (const QString& name : names)
        if (!name.startsWith(u"localhost") && addresses[name] == QSet<QString>{QStringLiteral("127.0.0.1")})
            return name;
    return {};
}

// Every proxy variable names a dead port and Qt follows the system settings, like a machine whose
// system proxy still points at a crashed core. All is put back when it goes.
class DeadSystemProxy {
public:
    // The earlier Qt setting has to be read before the body switches it on, or the destructor
    // would have nothing true to go back to.
    DeadSystemProxy() : m_usedSystemSettings(QNetworkProxyFactory::usesSystemConfiguration()) {
        for (const char* name : kProxyVariables) {
            // An unset variable is saved as an empty value; the destructor reads emptiness as "was
            // not set".
            m_saved.insert(name, qgetenv(name));
            qputenv(name, "http://127.0.0.1:1");
        }
        // The exception lists are removed as well. An entry there that matched the alias would let
        // requests bypass the dead proxy, and the test would pass without proving anything.
        for (const char* name : kExceptionVariables) {
            m_saved.insert(name, qgetenv(name));
            qunsetenv(name);
        }
        QNetworkProxyFactory::setUseSystemConfiguration(true);
    }
    // Restoring in the destructor matters because a failing QCOMPARE or QVERIFY returns from the
    // test at once; the tests that follow still get the old environment.
    ~DeadSystemProxy() {
        for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it) {
            // A variable that was set but empty is unset here too, as the saved value can't tell
            // the two apart.
            if (it.value().isEmpty())
                qunsetenv(it.key().constData());
            else
                qputenv(it.key().constData(), it.value());
        }
        QNetworkProxyFactory::setUseSystemConfiguration(m_usedSystemSettings);
    }

private:
    static constexpr const char* kProxyVariables[] = {"http_proxy",  "HTTP_PROXY", "https_proxy",
                                                      "HTTPS_PROXY", "all_proxy",  "ALL_PROXY"};
    static constexpr const char* kExceptionVariables[] = {"no_proxy", "NO_PROXY"};
    bool m_usedSystemSettings;
    // Variable name to the value it had before; empty stands for unset.
    QHash<QByteArray, QByteArray> m_saved;
};

} // namespace

// Most tests here follow one path: a CleanProfile, a ScriptedServer loaded with answers, a client
// pointed at it, then QCoro::waitFor to run the call to its end and checks on the envelope, the
// raw request or the log. A function ending in _data fills the table for the test of the same
// name, which Qt then runs once per row. exchangeLimits goes below the client and drives
// http::exchange against a bare socket server, since it needs control over when each byte is
// written.
class HttpPipelineTest : public QObject {
    Q_OBJECT

private slots:
    // Code 99999 is the one BaseResponse::failure() carries, so it marks an answer the client
    // refused, while other codes come from the server. The method is a column because GET and POST
    // treat the text of an error answer differently.
    void envelopesAndFailures_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("success") << "GET" << jsonAnswer(200, R"({"code":0,"message":"ok","data":1})") << 0
                                 << "ok";
        QTest::newRow("no code is success") << "GET" << jsonAnswer(200, R"({"data":{}})") << 0 << "";
        QTest::newRow("server refusal")
            << "POST" << jsonAnswer(200, R"({"code":1403,"message":"wrong password"})") << 1403
            << "wrong password";
        QTest::newRow("html with 200") << "GET" << textAnswer(200, "<html>hi</html>") << 99999 << "";
        QTest::newRow("json list") << "GET" << jsonAnswer(200, "[1,2]") << 99999 << "";
        // The text "0" is not converted to the number 0, which would turn a malformed answer into
        // a success.
        QTest::newRow("wrong-typed code") << "GET" << jsonAnswer(200, R"({"code":"0"})") << 99999 << "";
        // A code must fit 32 bits; cut down to an int, 2^32 would read as 0, a success.
        QTest::newRow("code 2^32") << "GET" << jsonAnswer(200, R"({"code":4294967296})") << 99999 << "";
        // 2147483648 is 2^31, one more than an int holds. Cut to 32 bits it would come out as
        // -2147483648, a code the server never sent.
        QTest::newRow("code just above int")
            << "GET" << jsonAnswer(200, R"({"code":2147483648})") << 99999 << "";
        QTest::newRow("code just below int")
            << "GET" << jsonAnswer(200, R"({"code":-2147483649})") << 99999 << "";
        // This one is beyond 64 bits too, so reading the code into a wider integer first would not
        // be enough to check its range.
        QTest::newRow("code 1e20") << "GET" << jsonAnswer(200, R"({"code":1e20})") << 99999 << "";
        // The two ends of the int range are still valid codes and keep their message; together
        // with the rows just outside, they pin the bound exactly.
        QTest::newRow("largest int code")
            << "GET" << jsonAnswer(200, R"({"code":2147483647,"message":"m"})") << 2147483647 << "m";
        QTest::newRow("smallest int code")
            << "GET" << jsonAnswer(200, R"({"code":-2147483648,"message":"m"})") << int(-2147483648LL) << "m";
        // The same kind of answer is sent to a POST and a GET. The POST hands the server's text to
        // the caller, the GET drops it.
        QTest::newRow("502 text on post keeps text")
            << "POST" << textAnswer(502, "Bad gateway, try later") << 99999 << "Bad gateway, try later";
        QTest::newRow("502 text on get") << "GET" << textAnswer(502, "Bad gateway") << 99999 << "";
        // The HTTP status decides before the body does: the code 1 inside a 500 answer is not
        // passed on.
        QTest::newRow("500 json on post") << "POST" << jsonAnswer(500, R"({"code":1})") << 99999 << "";
        QTest::newRow("wrong-typed message")
            << "GET" << jsonAnswer(200, R"({"code":0,"message":5})") << 99999 << "";
        // Answers that would cost the client its stack, its time or its memory.
        QTest::newRow("200,000 nested brackets")
            << "GET" << jsonAnswer(200, QByteArray(200000, '[') + QByteArray(200000, ']')) << 99999 << "";
        // Apart from its width this is a valid success envelope, so nothing but the member limit
        // can make it fail.
        QTest::newRow("an object wider than the limit")
            << "GET" << jsonAnswer(200, wideAnswer()) << 99999 << "";
        // The data alone fills the whole allowance, and the envelope around it takes the answer
        // over.
        QTest::newRow("an answer over the size limit")
            << "GET" << jsonAnswer(200, textEnvelope(0, "data", QByteArray(http::limits::kApi.maxBytes, 'x')))
            << 99999 << "";
        // An overlong message does not spoil the envelope: code 1507 still arrives. The text keeps
        // its first kMaxMessageChars characters and gains an ellipsis, so it ends one character
        // longer than the limit.
        QTest::newRow("a 1 MB message is cut")
            << "POST" << jsonAnswer(200, textEnvelope(1507, "message", QByteArray(1024 * 1024, 'n'))) << 1507
            << QString(http::limits::kMaxMessageChars, 'n') + QChar(0x2026);
    }
    void envelopesAndFailures() {
        QFETCH(QString, method);
        QFETCH(Answer, answer);
        QFETCH(int, code);
        QFETCH(QString, message);
        CleanProfile profile;
        ScriptedServer server;
        server.script({answer});
        ApiClient& http = apiClientAt(server.base());
        // A spy counts only what is emitted after it is made, so it has to exist before the
        // request starts.
        QSignalSpy dismissed(&LoadingOverlay::instance(), &LoadingOverlay::dismissRequested);
        const BaseResponse r =
            QCoro::waitFor(method == "GET" ? http.get("/x") : http.post("/x", Json{{"a", 1}}));
        QCOMPARE(r.code, code);
        QCOMPARE(r.messageText(), message);
        QVERIFY(dismissed.count() >= 1); // every answer or failure dismisses the overlay
    }

    // Each failure has its own record: a later failure never shows an earlier one's text.
    void failuresDoNotShareText() {
        CleanProfile profile;
        ScriptedServer server;
        // The second answer is fetched with a GET and has no text to keep, so text appearing there
        // could only be left over from the first.
        server.script({textAnswer(502, "first failure text"), textAnswer(503, "<html>")});
        ApiClient& http = apiClientAt(server.base());
        QCOMPARE(QCoro::waitFor(http.post("/a")).messageText(), QStringLiteral("first failure text"));
        QVERIFY(!QCoro::waitFor(http.get("/b")).message.has_value());
    }

    // A server that accepts the request and stays silent must end in the general failure code and
    // exactly one toast.
    void timeoutFailsWithToast() {
        CleanProfile profile;
        ScriptedServer server;
        // An empty optional in the script stands for no answer at all.
        server.script({std::nullopt});
        ApiClient& http = apiClientAt(server.base());
        QSignalSpy toasts(&LoadingOverlay::instance(), &LoadingOverlay::toastRequested);
        QElapsedTimer t;
        t.start();
        const BaseResponse r = QCoro::waitFor(http.get("/slow"));
        QCOMPARE(r.code, 99999);
        // The lower bound shows that the idle time-out ended the call and not some quicker failure
        // such as a refused connection. The 100 ms allow for a timer that fires slightly early.
        QVERIFY2(t.elapsed() >= http::limits::kApi.idleMs - 100,
                 qPrintable(QString::number(t.elapsed()) + r.messageText()));
        QCOMPARE(toasts.count(), 1);
        // The toast's text is the second argument of the signal.
        QCOMPARE(toasts[0][1].toString(), QStringLiteral("Network error, please try again"));

        // other failures show no toast
        server.script({textAnswer(500, "x")});
        // The spy keeps counting from the time-out above, so a total still at 1 means this failure
        // added none.
        QCoro::waitFor(http.get("/err"));
        QCOMPARE(toasts.count(), 1);
    }

    // Each bound of an exchange ends it with its own reason, however the server misbehaves.
    void exchangeLimits_data() {
        // Each row sends the head at once and then the piece up to the given number of times. An
        // empty failure text means the exchange must succeed.
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("piece"); // then written every 100 ms
        QTest::addColumn<int>("pieces");
        QTest::addColumn<QString>("failure");
        // A byte every 100 ms keeps the 1000 ms idle limit from running out, so only the limit on
        // the whole exchange can stop it. At 1500 ms about 15 of the 1000 promised bytes have
        // come.
        QTest::newRow("a trickle that never ends")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n") << QByteArray("x") << 1000
            << "Connection time out: no complete answer within 1500 ms";
        // No body byte is ever sent, so the refusal has to come from the announced length alone.
        QTest::newRow("announced too large")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 1000000000\r\n\r\n") << QByteArray() << 0
            << "Answer too large: more than 16384 bytes";
        // With no length given, the bytes must be counted as they come. Two pieces make 16384,
        // exactly the limit; the third, after about 300 ms, makes 24576 and breaks it well before
        // the time limit.
        QTest::newRow("unannounced too large")
            << QByteArray("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n") << QByteArray(8192, 'x') << 100
            << "Answer too large: more than 16384 bytes";
        QTest::newRow("within every bound")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nabc") << QByteArray() << 0 << "";
    }
    void exchangeLimits() {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, piece);
        QFETCH(int, pieces);
        QFETCH(QString, failure);
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        // Declared in the test's own scope because the handlers hold it by reference and run while
        // the exchange below is awaited.
        QTimer trickle;
        QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
            QTcpSocket* socket = server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [&, socket] {
                socket->readAll();
                socket->write(head);
                // The socket is the context object, so the handler is disconnected once the socket
                // is gone and never writes to a dead one. The count of pieces left is the lambda's
                // own copy, hence mutable.
                QObject::connect(&trickle, &QTimer::timeout, socket, [&, socket, left = pieces]() mutable {
                    if (left-- > 0)
                        socket->write(piece);
                });
                trickle.start(100);
            });
        });
        QNetworkAccessManager nam;
        nam.setProxy(QNetworkProxy::NoProxy);
        const QUrl url(QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort()));
        // The limits are, in order, the idle time, the time for the whole exchange and the size in
        // bytes. They are far smaller than a real call would need, to keep the rows quick.
        const http::Exchange answer = QCoro::waitFor(
            http::exchange(nam, QNetworkRequest(url), "GET", {}, http::Limits{1000, 1500, 16384}));
        QCOMPARE(answer.errorText, failure);
        QCOMPARE(answer.answered, failure.isEmpty());
        // After a failure the body is empty even though bytes had arrived in the trickle row, so a
        // caller can't mistake part of an answer for a whole one.
        QCOMPARE(answer.body, failure.isEmpty() ? QByteArray("abc") : QByteArray());
    }

    void unreachableServerFails() {
        CleanProfile profile;
        // Relies on nothing listening on this port, so the connection itself fails and no HTTP
        // status exists to judge.
        ApiClient& http = apiClientAt("http://127.0.0.1:9/api");
        QCOMPARE(QCoro::waitFor(http.post("/v1/login", Json{{"a", 1}})).code, 99999);
    }

    // 1507 on any answer starts the forced sign-out and the caller still gets the envelope.
    void code1507StartsForcedSignOut() {
        CleanProfile profile;
        ScriptedServer server;
        server.script({jsonAnswer(200, R"({"code":1507,"message":"too many devices"})")});
        ApiClient& http = apiClientAt(server.base());
        QStringList signedOut;
        // The first callback supplies the token for requests, the second is told which token to
        // sign out.
        http.interceptor().setSession({[] { return QStringLiteral("tok-abcdef123456"); },
                                       [&](const QString& token, const QString&) { signedOut << token; }});
        QCOMPARE(QCoro::waitFor(http.get("/v1/auth/user")).code, 1507);
        // Comparing the whole list checks both that the sign-out ran once and that it named the
        // token in use.
        QCOMPARE(signedOut, QStringList{"tok-abcdef123456"});
    }

    void headersGoOutInOrder() {
        CleanProfile profile;
        ScriptedServer server;
        server.script({jsonAnswer(200, R"({"code":0})")});
        ApiClient& http = apiClientAt(server.base() + "/api");
        QString token;
        // The callback reads the variable by reference, so assigning to it further down changes
        // the next request without setting the session again.
        http.interceptor().setSession({[&] { return token; }, {}});

        // first request on a clean machine: no token, empty device id, no language
        QCoro::waitFor(UserRequest::login(Json{{"account", "a"}}));
        QByteArray first = server.requests().last();
        QVERIFY(first.startsWith("POST /api/v1/login HTTP/1.1"));
        QCOMPARE(header(first, "Authorization"), QByteArray("<absent>"));
        // The header is sent even while there is no identifier yet: present and empty, not absent.
        QCOMPARE(header(first, "X-Device-Id"), QByteArray(""));
        QCOMPARE(header(first, "Content-Language"), QByteArray("<absent>"));
        QCOMPARE(header(first, "Cookie"), QByteArray("<absent>"));
        // The caller gave only the account; the platform in the body was added by
        // UserRequest::login.
        QVERIFY(first.endsWith(R"({"account":"a","platform":"MacOS"})"));

        // later: the identifier made in the meantime, the token, the version and the language
        QVERIFY(spinUntil([] { return !Preferences::getData<QString>(PrefKeys::deviceId, {}).isEmpty(); }));
        QCoro::waitFor(Preferences::setData(PrefKeys::lan, QStringLiteral("ru")));
        QCoro::waitFor(Preferences::setData(PrefKeys::version, QStringLiteral("1.0.0")));
        token = "tok-0123456789abcdef";
        QCoro::waitFor(UserRequest::getUserInfo());
        const QByteArray later = server.requests().last();
        QCOMPARE(header(later, "Authorization"), QByteArray("tok-0123456789abcdef"));
        // The identifier can't be known beforehand, so the header is compared with what was
        // stored.
        QCOMPARE(header(later, "X-Device-Id"),
                 Preferences::getData<QString>(PrefKeys::deviceId, {}).toUtf8());
        QCOMPARE(header(later, "Content-Language"), QByteArray("ru"));
        QCOMPARE(header(later, "Cookie"), QByteArray("i18n=ru; dark_mode=1"));
        QCOMPARE(header(later, "X-CLIENT-PLATFORM"), QByteArray("MacOS"));
        QCOMPARE(header(later, "Content-Type"), QByteArray("application/json"));

        // Drops the headers Qt adds by itself. The comparison is case-sensitive, so a name sent in
        // another spelling would be missing from the list and fail the check below.
        QList<QByteArray> ours;
        for (const QByteArray& name : headerNames(later))
            if (QList<QByteArray>{"X-CLIENT-PLATFORM", "Content-Type", "Authorization", "X-CLIENT-VERSION",
                                  "X-Device-Id", "Content-Language", "Cookie"}
                    .contains(name))
                ours << name;
        // The filtered list keeps the sending order and any repeats, so equality means these seven
        // went out once each and in this order.
        QCOMPARE(ours, (QList<QByteArray>{"X-CLIENT-PLATFORM", "Content-Type", "Authorization",
                                          "X-CLIENT-VERSION", "X-Device-Id", "Content-Language", "Cookie"}));
    }

    void requestLogsLeaveSecretsOut() {
        CleanProfile profile;
        LogCapture log;
        ScriptedServer server;
        server.script({jsonAnswer(200, R"({"code":0})")});
        ApiClient& http = apiClientAt(server.base());
        http.interceptor().setSession({[] { return QStringLiteral("tok-never-logged-42"); }, {}});
        QCoro::waitFor(UserRequest::registerAccount(
            Json{{"account", "a@b.c"}, {"account_key", "digest-never-logged"}, {"code", "424242"}}));
        // Shows that the request was logged at all. Without it the checks below would pass on an
        // empty log.
        QVERIFY(log.contains("a@b.c"));
        QVERIFY(!log.contains("digest-never-logged"));
        QVERIFY(!log.contains("424242"));
        QVERIFY(!log.contains("tok-never-logged-42"));
        // Even the header's name must stay out of the log, not just its value.
        QVERIFY(!log.contains("Authorization"));
    }

    // The host file wins only if it arrives with a good status and holds, after trimming, an https
    // address or an http one on loopback. In the other rows the built-in choice stands; the 404
    // row carries a valid address to show that the status counts.
    void hostFileChoice_data() {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("fromFile");
        QTest::newRow("trimmed https address")
            << textAnswer(200, "  https://api.example.test/api \n") << true;
        QTest::newRow("loopback http") << textAnswer(200, "http://127.0.0.1:8080/api") << true;
        QTest::newRow("404") << textAnswer(404, "https://api.example.test/api") << false;
        QTest::newRow("blank") << textAnswer(200, " \n\t") << false;
        QTest::newRow("plain http elsewhere") << textAnswer(200, "http://api.example.test/api") << false;
        QTest::newRow("not an address") << textAnswer(200, "api.example.test") << false;
        QTest::newRow("silent") << Answer() << false;
    }
    void hostFileChoice() {
        QFETCH(Answer, answer);
        QFETCH(bool, fromFile);
        CleanProfile profile;
        LogCapture log;
        ScriptedServer server;
        server.script({answer});
        // Both variables have to be in place before init() runs. The default differs from the
        // addresses in the rows, so the result tells which source was used.
        qputenv("ORVANE_HOST_FILE_URL", (server.base() + "/host_bl.txt").toUtf8());
        qputenv("ORVANE_API_BASE", "https://default.example.test/api");
        QElapsedTimer t;
        t.start();
        const QString host = QCoro::waitFor(ApiHostProvider::instance().init());
        // The host file never holds start-up for long: its time-out ends the wait (the margin
        // is for a busy machine, not for the network).
        QVERIFY(t.elapsed() < 10 * http::limits::kHostFile.idleMs);
        // The expected host is the scripted body: the 4 skips the blank line that ends the
        // headers. The answer is read only when fromFile is true, so the silent row never
        // dereferences its empty optional.
        const QString expected =
            fromFile ? QString::fromUtf8(answer->mid(answer->indexOf("\r\n\r\n") + 4)).trimmed()
                     : QStringLiteral("https://default.example.test/api");
        QCOMPARE(host, expected);
        // init() does more than return the address: it also points the shared client at it.
        QCOMPARE(ApiClient::instance().baseUrl(), expected);
        QVERIFY(log.contains("local host : " + expected));
        // a second call makes no request
        const int requests = int(server.requests().size());
        QCOMPARE(QCoro::waitFor(ApiHostProvider::instance().init()), expected);
        QCOMPARE(int(server.requests().size()), requests);
        qunsetenv("ORVANE_HOST_FILE_URL");
        qunsetenv("ORVANE_API_BASE");
    }

    // While connected the system proxy is our own core, and after a crash it names a dead port:
    // the host file and backend calls go straight to the server whatever proxy is configured.
    void backendIgnoresTheSystemProxy() {
        // Looked up before anything is changed, so a machine without such a name skips the test
        // and leaves no trace.
        const QString alias = loopbackAliasFromHosts();
        if (alias.isEmpty())
            QSKIP("/etc/hosts maps no name but localhost to 127.0.0.1 alone");
        CleanProfile profile;
        ScriptedServer server;
        // The address is built from the alias because a loopback address would bypass the proxy
        // anyway and prove nothing.
        const QString base = QStringLiteral("http://%1:%2").arg(alias).arg(server.port());
        DeadSystemProxy deadProxy;

        // This address is only compared as text. The backend call below goes to the alias again,
        // so nothing has to exist at that name.
        server.script({textAnswer(200, "https://api.example.test/api")});
        qputenv("ORVANE_HOST_FILE_URL", (base + "/host_bl.txt").toUtf8());
        const QString host = QCoro::waitFor(ApiHostProvider::instance().init());
        qunsetenv("ORVANE_HOST_FILE_URL");
        QCOMPARE(host, QStringLiteral("https://api.example.test/api"));

        server.script({jsonAnswer(200, R"({"code":0,"message":"ok"})")});
        const BaseResponse r = QCoro::waitFor(apiClientAt(base + "/api").get("/v1/x"));
        QCOMPARE(r.code, 0);
        // One request for the host file and one for the backend; both reached the server although
        // the configured proxy is dead.
        QCOMPARE(server.requests().size(), 2);
        // the origin form of the request line: nothing came through a proxy
        QVERIFY(server.requests().last().startsWith("GET /api/v1/x HTTP/1.1\r\n"));
    }
};

// Supplies an event loop without a GUI, which the sockets, timers and awaited calls above need.
QTEST_GUILESS_MAIN(HttpPipelineTest)
#include "test_http_pipeline.moc"
