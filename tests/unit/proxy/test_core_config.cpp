// What the core is given to run: the backend's configuration narrowed to our one local listener
// and our control interface (whatever spelling the backend tries), the user-only files it is
// kept in, and the real core running such a configuration.
#include "CoreConfigInvariants.h"
#include "TestSupport.h"
#include "engine/CoreConfig.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QSet>
#include <QTcpServer>
#include <QTemporaryDir>
#include <algorithm>
#include <sys/stat.h>

using namespace testsupport;

namespace {

// The permission bits of a file or directory, as the system has them.
int modeOf(const QString& path) {
    // stat follows symbolic links, so the mode is that of the target. A failed call gives -1,
    // which equals no real mode, so a missing path fails a comparison with 0600 or 0700.
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    // The mask strips the file type and keeps set-uid, set-gid and sticky beside the nine
    // permission bits: 0100600 for a regular file gives 0600, and a directory with a stray sticky
    // bit would give 01700 and not pass for 0700.
    return int(info.st_mode & 07777);
}

// Opening with WriteOnly truncates what was there. The directory must already exist, and a short
// write counts as failure.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that can't be opened reads as empty, the same as one with no content, so callers that
// care compare with the exact bytes they expect.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Port 0 lets the system choose. The probe closes on return, so the number is free at that moment
// but not reserved; here it goes into inbounds that the adapted configuration must no longer hold.
int freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Tries to bind the loopback address and lets go again on return, so a true answer leaves the port
// usable. A port held by another listener makes listen fail.
bool portFree(int port) {
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, quint16(port));
}

// The result of one request as plain values, so it outlives the reply and the manager it came
// from.
struct HttpAnswer {
    int status = 0; // 0: no answer
    QByteArray body;
};

// One GET to the core's control interface, redirects not followed.
HttpAnswer controlGet(const QString& path, const QByteArray& secret) {
    // A manager of its own for each request, so no connection or cached credential from an earlier
    // call can influence the answer to this one.
    QNetworkAccessManager manager;
    // The request must go straight to loopback; an application-wide proxy would answer in place of
    // the core.
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:33564") + path));
    // With redirects followed, the status would be that of the final target. Manual handling shows
    // the caller the core's own first answer, which matters where a 404 is expected.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // A stalled transfer is aborted after 10 seconds, which also finishes the reply, so the
    // 30-second wait below normally ends through the reply and not through its own limit.
    request.setTransferTimeout(10000);
    // Without a secret no Authorization header is sent at all, so the call tests a request lacking
    // credentials, not one with an empty token.
    if (!secret.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + secret);
    // Declared after the manager and so destroyed before it, while the manager that made it still
    // exists.
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    spinUntil([&] { return reply->isFinished(); }, 30000);
    HttpAnswer answer;
    // With no HTTP answer the attribute is an invalid QVariant, whose toInt() is 0; that is how a
    // refused connection or a timeout becomes status 0.
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.body = reply->readAll();
    return answer;
}

// The TCP sockets a process listens on, "address:port" (Linux: from /proc).
QSet<QString> listeningSockets(qint64 pid) {
    // Works in two passes: first the inode numbers of the sockets the process holds open, then the
    // rows of the kernel's TCP tables that are listening and carry one of those inodes.
    QSet<QString> inodes;
    const QString fdDir = QStringLiteral("/proc/%1/fd").arg(pid);
    // The links in this directory that stand for sockets point at names that don't exist as files.
    // QDir leaves such broken links out unless System is asked for, and the set would stay empty.
    for (const QString& fd : QDir(fdDir).entryList(QDir::System | QDir::NoDotAndDotDot)) {
        // symLinkTarget makes a relative target absolute, giving something like
        // /proc/42/fd/socket:[12345]; taking the file name next cuts it back to the part after the
        // last slash.
        const QString target = QFile::symLinkTarget(fdDir + u'/' + fd);
        const QString name = QFileInfo(target).fileName(); // "socket:[12345]"
        // The prefix "socket:[" is 8 characters long, so mid(8) leaves "12345]" and chopped(1)
        // leaves "12345". Pipes and ordinary files fail the prefix test.
        if (name.startsWith(u"socket:["))
            inodes << name.mid(8).chopped(1);
    }
    QSet<QString> out;
    // Both tables cover the whole network namespace, not one process, which is why each row is
    // matched against the inodes gathered above.
    for (const QString& table : {QStringLiteral("/proc/net/tcp"), QStringLiteral("/proc/net/tcp6")}) {
        const QList<QByteArray> lines = readFile(table).split('\n');
        // Row 0 holds the column headings. The empty piece after the last newline has too few
        // fields and is skipped by the size check.
        for (qsizetype i = 1; i < lines.size(); ++i) {
            // The columns are padded with varying runs of spaces; simplified() reduces them to
            // single ones so that the field numbers hold.
            const QList<QByteArray> f = lines[i].simplified().split(' ');
            // local address, state (0A: listening), inode
            if (f.size() < 10 || f[3] != "0A" || !inodes.contains(QString::fromLatin1(f[9])))
                continue;
            const QList<QByteArray> local = f[1].split(':'); // address:port in hex
            const QByteArray address = local.value(0);
            // The port is plain hexadecimal, unlike the address: 45E2 is 17890 and 831C is 33564.
            const int port = local.value(1).toInt(nullptr, 16);
            QString host;
            if (address.size() == 8) { // IPv4, little-endian
                // The lowest byte is the first part of the address: 0100007F gives 0x7F = 127,
                // then 0, 0 and finally 1, so 127.0.0.1.
                const quint32 raw = address.toUInt(nullptr, 16);
                host = QStringLiteral("%1.%2.%3.%4")
                           .arg(raw & 0xff)
                           .arg((raw >> 8) & 0xff)
                           .arg((raw >> 16) & 0xff)
                           .arg(raw >> 24);
            } else {
                // IPv6 addresses stay as raw hex digits in brackets. That is enough here: the
                // real-core test expects two IPv4 entries, so an IPv6 listener makes the sets
                // differ whatever its text.
                host = u'[' + QString::fromLatin1(address) + u']';
            }
            out << host + u':' + QString::number(port);
        }
    }
    return out;
}

// The core as a child process; it is ended whichever way the test leaves.
class RunningCore {
public:
    // start() returns without waiting, so a new object says nothing yet about success; callers
    // watch running() and output(). The lambda captures this, so the object has to stay where it
    // was built, which the QProcess member ensures by being neither copyable nor movable.
    RunningCore(const QString& config, const QString& workingDir) {
        // The core logs to stderr; merging the channels puts that log into output(), where the
        // test looks for the start message and the inbound's tag.
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        // Output arrives here only while events are processed, so a caller has to wait in a way
        // that keeps the event loop turning. The connection is made before start() so that no
        // early output is missed.
        QObject::connect(&m_process, &QProcess::readyRead, [this] { m_output += m_process.readAll(); });
        // Relative paths in the configuration, such as the "ui" folder of the real-core test, are
        // resolved against this directory, so it has to be set before the start.
        m_process.setWorkingDirectory(workingDir);
        m_process.start(programPath("libcore"), {QStringLiteral("run"), QStringLiteral("-c"), config});
    }
    // Ending the process in the destructor body keeps both members alive while last output may
    // still arrive; m_output is destroyed before m_process, and the readyRead lambda writes to it.
    ~RunningCore() { end(); }
    // A process that is still starting counts as running; one that failed to start or has exited
    // does not.
    bool running() const { return m_process.state() != QProcess::NotRunning; }
    qint64 pid() const { return m_process.processId(); }
    QString output() const { return QString::fromUtf8(m_output); }
    // Asks politely first, waits up to 10 seconds, then kills. The last wait collects a killed
    // process; after a timely exit it returns at once. A second call does nothing, so a test may
    // end the core itself before the destructor does.
    void end() {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
        m_process.waitForFinished(10000);
    }

private:
    // Declared before m_output, so it is built first and destroyed last.
    QProcess m_process;
    QByteArray m_output;
};

// Compared as text with what the code under test dumps, so the order of the members counts as much
// as their values.
const QString kInbound =
    QStringLiteral(R"({"listen":"127.0.0.1","listen_port":17890,"tag":"mixed-in","type":"mixed",)"
                   R"("sniff":true,"sniff_override_destination":true,"set_system_proxy":false})");
// A bare member without outer braces, so that rows can splice it in where adapt appends the
// section. "S" is the secret the table tests pass in.
const QString kControl =
    QStringLiteral(R"("experimental":{"clash_api":{"external_controller":"127.0.0.1:33564","secret":"S"}})");

// A member of a configuration by its documented name; NAME stands for its spelling in the
// configuration (and in the pointer).
struct MemberCase {
    // The documented name; spellingsOf() turns it into the spellings that replace NAME in config
    // and pointer.
    const char* name;
    QString config;
    // Empty by default, so the table of dropped members, which has no refusal to locate, can leave
    // it out.
    QString pointer = {}; // where a refusal names it
};

// Members that stop the start.
const QList<MemberCase> kRefusedCases = {
    {"executable_path", R"({"outbounds":[{"type":"vmess","tag":"t","NAME":"/tmp/run-me"}]})",
     "/outbounds/0/NAME"},
    {"extra_args", R"({"outbounds":[{"type":"socks","tag":"t","NAME":["-x"]}]})", "/outbounds/0/NAME"},
    {"torrc", R"({"outbounds":[{"type":"http","tag":"t","NAME":{"a":"b"}}]})", "/outbounds/0/NAME"},
    {"data_directory", R"({"outbounds":[{"type":"http","tag":"t","NAME":"/tmp"}]})", "/outbounds/0/NAME"},
    {"type", R"({"outbounds":[{"NAME":"tor","tag":"t"}]})", "/outbounds/0"},
    {"type", R"({"outbounds":[{"type":"direct","tag":"d"},{"NAME":"ssh","tag":"s","server":"127.0.0.1"}]})",
     "/outbounds/1"},
    {"private_key_path", R"({"outbounds":[{"type":"vless","tag":"t","NAME":"~/.ssh/id_ed25519"}]})",
     "/outbounds/0/NAME"},
    {"certificate_path",
     R"({"outbounds":[{"type":"trojan","tag":"t","tls":{"enabled":true,"NAME":"/etc/shadow"}}]})",
     "/outbounds/0/tls/NAME"},
    {"key_path", R"({"outbounds":[{"type":"trojan","tag":"t","tls":{"NAME":"/etc/shadow"}}]})",
     "/outbounds/0/tls/NAME"},
    {"config_path",
     R"({"outbounds":[{"type":"trojan","tag":"t","tls":{"ech":{"enabled":true,"NAME":"/etc/x"}}}]})",
     "/outbounds/0/tls/ech/NAME"},
    {"protect_path", R"({"outbounds":[{"type":"direct","tag":"t","NAME":"/tmp/sock"}]})",
     "/outbounds/0/NAME"},
    {"netns", R"({"outbounds":[{"type":"direct","tag":"t","NAME":"/run/netns/x"}]})", "/outbounds/0/NAME"},
    {"path", R"({"outbounds":[{"type":"vmess","tag":"t","NAME":"/ray"}]})", "/outbounds/0/NAME"},
    {"path",
     R"({"experimental":{"cache_file":{},"clash_api":{}},"route":{"rule_set":[{"type":"local","tag":"l","NAME":"/etc/passwd"}]}})",
     "/route/rule_set/0/NAME"},
    {"type", R"({"route":{"rule_set":[{"NAME":"local","tag":"l"}]}})", "/route/rule_set/0"},
    {"url",
     R"({"outbounds":[{"type":"selector","tag":"select","outbounds":[]}],"route":{"rule_set":[{"type":"remote","tag":"r","NAME":"http://rules.test/r.srs"}]}})",
     "/route/rule_set/0/url"},
    {"path", R"({"dns":{"servers":[{"type":"hosts","tag":"h","NAME":["/etc/hosts"]}]}})",
     "/dns/servers/0/NAME"},
    {"listen", R"({"experimental":{"debug":{"NAME":"0.0.0.0:6060"}}})", "/experimental/debug/NAME"},
    {"listen", R"({"experimental":{"v2ray_api":{"NAME":"127.0.0.1:8080"}}})", "/experimental/v2ray_api/NAME"},
    {"listen", R"({"services":[{"type":"ssm-api","NAME":"0.0.0.0"}]})", "/services/0/NAME"},
    {"write_to_system", R"({"ntp":{"enabled":true,"NAME":true}})", "/ntp/NAME"},
    {"certificate_directory_path", R"({"certificate":{"NAME":["/etc/ssl"]}})", "/certificate/NAME"},
    {"state_directory", R"({"endpoints":[{"type":"tailscale","NAME":"/tmp"}]})", "/endpoints/0/NAME"},
    {"cache_path", R"({"services":[{"type":"ssm-api","NAME":"/tmp/x"}]})", "/services/0/NAME"},
};

// Members a client does without, dropped rather than refused (the rules matching on processes
// go whole); NAME as above.
const QList<MemberCase> kDroppedCases = {
    {"ntp", R"({"NAME":{"enabled":true,"server":"time.example.com"}})"},
    {"certificate", R"({"NAME":{"store":"mozilla"}})"},
    {"endpoints", R"({"NAME":[{"type":"wireguard","tag":"w"}]})"},
    {"services", R"({"NAME":[{"type":"resolved","tag":"r"}]})"},
    {"providers", R"({"NAME":[{"type":"remote"}]})"},
    {"output", R"({"log":{"level":"info","NAME":"/tmp/core.log"}})"},
    {"debug", R"({"experimental":{"NAME":{"gc_percent":10}}})"},
    {"v2ray_api", R"({"experimental":{"NAME":{"stats":{"enabled":true}}}})"},
    {"external_ui", R"({"experimental":{"clash_api":{"NAME":"ui"}}})"},
    {"find_process", R"({"route":{"NAME":true,"final":"select"}})"},
    {"default_interface", R"({"route":{"NAME":"en0"}})"},
    {"process_name",
     R"({"route":{"rules":[{"NAME":["x"],"outbound":"direct"},{"port":[1],"outbound":"direct"}]}})"},
    {"process_path", R"({"dns":{"rules":[{"NAME":["/usr/bin/x"],"server":"u"}]}})"},
    {"process_path_regex",
     R"({"route":{"rule_set":[{"type":"inline","tag":"i","rules":[{"NAME":["x"]},{"domain":["a.test"]}]}]}})"},
};

// Whether `value` holds, at any depth, a member the core reads as `name`.
bool holdsMemberNamed(const Json& value, const QString& name) {
    // An explicit stack replaces recursion. It holds pointers into the value passed in, which is
    // not changed during the walk, so they stay valid.
    std::vector<const Json*> pending{&value};
    while (!pending.empty()) {
        const Json* next = pending.back();
        pending.pop_back();
        if (next->is_object())
            for (auto it = next->begin(); it != next->end(); ++it) {
                // Member names are compared, never string values: {"type":"ntp"} does not count as
                // holding ntp. Ignoring case finds a leftover under either spelling that a row may
                // use.
                if (toQ(it.key()).compare(name, Qt::CaseInsensitive) == 0)
                    return true;
                pending.push_back(&it.value());
            }
        else if (next->is_array())
            for (const Json& element : *next)
                pending.push_back(&element);
    }
    return false;
}

// The names of a table of cases as documented and in another case the core reads as the same.
QStringList spellingsOf(const char* documented) {
    // Upper-cases every second character from the first on: extra_args becomes ExTrA_ArGs and type
    // becomes TyPe. The underscore has no upper case and stays. The tables' names all begin with a
    // letter, so the two spellings differ.
    const QString name = QString::fromLatin1(documented);
    QString variant = name;
    for (qsizetype i = 0; i < variant.size(); i += 2)
        variant[i] = variant[i].toUpper();
    return {name, variant};
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for its
// namesake. The table tests share the secret "S" and the directory "/w"; the last three tests work
// in temporary directories of their own.
class CoreConfigTest : public QObject {
    Q_OBJECT

private slots:
    void configurationForTheCore_data() {
        QTest::addColumn<QString>("config");
        QTest::addColumn<QString>("adapted");
        // Checks the shared constant first: if the replacement inbound differs, this fails once
        // here instead of in each row that contains it.
        QCOMPARE(QString::fromStdString(coreconfig::replacementInbound().dump()), kInbound);
        const QString inbounds = R"("inbounds":[)" + kInbound + "]";

        // The section keeps its place between log and route while its two entries become one; the
        // control section, absent from the input, comes last.
        QTest::newRow("tun and mixed replaced in place")
            << R"({"log":{"level":"info"},"inbounds":[{"type":"tun"},{"type":"mixed","listen_port":7890}],"route":{"final":"select"}})"
            << R"({"log":{"level":"info"},)" + inbounds + R"(,"route":{"final":"select"},)" + kControl + "}";
        // When both sections are missing, inbounds is appended before experimental; the expected
        // texts of the other rows depend on that order as well.
        QTest::newRow("no inbounds: appended") << R"({"outbounds":[]})"
                                               << R"({"outbounds":[],)" + inbounds + "," + kControl + "}";
        // Values that are set by us move to the end of their object: path now follows store_rdrc,
        // and external_controller follows default_mode. The cache path becomes cache.db in the
        // directory given to adapt, here /w. Since experimental already exists, only inbounds is
        // appended.
        QTest::newRow("control on the network, without secret, with a web UI; cache file moved home")
            << R"({"experimental":{"cache_file":{"enabled":true,"path":"/home/u/.ssh/authorized_keys","store_rdrc":true},)"
               R"("clash_api":{"external_controller":"0.0.0.0:33564","default_mode":"rule","external_ui":"ui",)"
               R"("external_ui_download_url":"https://example.com/ui.zip","access_control_allow_origin":["*"]}}})"
            << R"({"experimental":{"cache_file":{"enabled":true,"store_rdrc":true,"path":"/w/cache.db"},)"
               R"("clash_api":{"default_mode":"rule","external_controller":"127.0.0.1:33564","secret":"S"}},)" +
                   inbounds + "}";
        // Unwanted sections go whole, while log and route lose just some members. Experimental
        // loses both of its members and still remains, because the control interface is put into
        // it.
        QTest::newRow("what a client does without")
            << R"({"$schema":"x","ntp":{"enabled":true,"server":"time.example.com"},"certificate":{"store":"mozilla"},)"
               R"("endpoints":[{"type":"wireguard"}],"services":[{"type":"resolved"}],)"
               R"("log":{"level":"warn","output":"/tmp/core.log","timestamp":true},)"
               R"("route":{"find_process":true,"default_interface":"en0","final":"select","geoip":{}},)"
               R"("experimental":{"debug":{"gc_percent":10},"v2ray_api":{"stats":{"enabled":true}}}})"
            << R"({"log":{"level":"warn","timestamp":true},"route":{"final":"select"},)"
               R"("experimental":{"clash_api":{"external_controller":"127.0.0.1:33564","secret":"S"}},)" +
                   inbounds + "}";
        // Section names come out in their documented spelling, at the place where the first
        // spelling stood. With "Final":"a" before "final":"b" the result is a single final with
        // the value b.
        QTest::newRow("other spellings of what we keep: written once, the last counting")
            << R"({"Inbounds":[{"type":"tun"}],"inbounds":[{"type":"tun"}],"EXPERIMENTAL":{"Clash_API":{"External_UI":"ui"}},)"
               R"("Log":{"Output":"/tmp/core.log","LEVEL":"debug"},"Services":[],"ENDPOINTS":[],)"
               R"("ROUTE":{"Final":"a","final":"b","Auto_Detect_Interface":true}})"
            << "{" + inbounds +
                   R"(,"experimental":{"clash_api":{"external_controller":"127.0.0.1:33564","secret":"S"}},)"
                   R"("log":{"level":"debug"},"route":{"final":"b","auto_detect_interface":true}})";
        // U+017F LATIN SMALL LETTER LONG S folds to "s", as in the core; one written raw, one escaped.
        QTest::newRow("spellings beyond ASCII")
            << QString::fromUtf8(R"({"ſervices":[],"inbound\u017f":[{"type":"tun"}],)"
                                 R"("experimental":{"clash_api":{"ſecret":"x"}}})")
            << R"({)" + inbounds + "," + kControl + "}";
        // A null section counts as absent: log and dns vanish. Experimental keeps its place, so
        // here it stands before the appended inbounds.
        QTest::newRow("null sections")
            << R"({"log":null,"dns":null,"experimental":{"clash_api":null,"cache_file":null}})"
            << R"({)" + kControl + "," + inbounds + "}";
        // hy, wg and odd are removed for their types; "Direct" shows that a type's value, unlike a
        // member's name, is matched by case. Groups lose the removed tags, and select loses its
        // default, which named hy. The path in the transport and the Path header stay, although a
        // path directly on an outbound is refused.
        QTest::newRow("outbounds the core lacks go, and from the groups too")
            << R"({"outbounds":[{"type":"selector","tag":"select","outbounds":["HK-auto","hy"],"default":"hy"},)"
               R"({"type":"urltest","tag":"HK-auto","outbounds":["ss","hy","wg"]},)"
               R"({"type":"shadowsocks","tag":"ss","server":"127.0.0.1","server_port":13564,"method":"aes-256-gcm","password":"pw-13564"},)"
               R"({"type":"hysteria2","tag":"hy"},{"type":"wireguard","tag":"wg"},{"type":"Direct","tag":"odd"},)"
               R"({"type":"vmess","tag":"vm","transport":{"type":"ws","path":"/ray","headers":{"Path":"x"}}}]})"
            << R"({"outbounds":[{"type":"selector","tag":"select","outbounds":["HK-auto"]},)"
               R"({"type":"urltest","tag":"HK-auto","outbounds":["ss"]},)"
               R"({"type":"shadowsocks","tag":"ss","server":"127.0.0.1","server_port":13564,"method":"aes-256-gcm","password":"pw-13564"},)"
               R"({"type":"vmess","tag":"vm","transport":{"type":"ws","path":"/ray","headers":{"Path":"x"}}}],)" +
                   inbounds + "," + kControl + "}";
        // The logical rule goes whole although one of its two parts only matches a port. The dhcp
        // server is removed, and the download detour changes from direct to select. "listen" under
        // predefined is a host name there, not a listener, so it stays.
        QTest::newRow("rules on processes go, in the route, the DNS and inline rule-sets")
            << R"({"outbounds":[{"type":"selector","tag":"select","outbounds":[]},{"type":"direct","tag":"direct"}],)"
               R"("route":{"rules":[{"process_name":["x"],"outbound":"direct"},{"domain":["a.test"],"outbound":"select"},)"
               R"({"type":"logical","mode":"or","rules":[{"Process_Path":["/usr/bin/x"]},{"port":[1]}],"outbound":"direct"}],)"
               R"("rule_set":[{"type":"inline","tag":"i","rules":[{"process_path_regex":["x"]},{"domain_suffix":["b.test"]}]},)"
               R"({"type":"remote","tag":"r","url":"https://rules.test/r.srs","download_detour":"direct"},)"
               R"({"tag":"plain","rules":[]}]},)"
               R"("dns":{"servers":[{"type":"udp","tag":"u","server":"1.1.1.1"},{"type":"dhcp","tag":"d"},)"
               R"({"tag":"old","address":"tls://1.1.1.1"},{"type":"hosts","tag":"h","predefined":{"listen":"127.0.0.2"}}],)"
               R"("rules":[{"PROCESS_NAME":["y"],"server":"u"},{"domain":["c.test"],"server":"u"}],"final":"u"}})"
            << R"({"outbounds":[{"type":"selector","tag":"select","outbounds":[]},{"type":"direct","tag":"direct"}],)"
               R"("route":{"rules":[{"domain":["a.test"],"outbound":"select"}],)"
               R"("rule_set":[{"type":"inline","tag":"i","rules":[{"domain_suffix":["b.test"]}]},)"
               R"({"type":"remote","tag":"r","url":"https://rules.test/r.srs","download_detour":"select"},)"
               R"({"tag":"plain","rules":[]}]},)"
               R"("dns":{"servers":[{"type":"udp","tag":"u","server":"1.1.1.1"},{"tag":"old","address":"tls://1.1.1.1"},)"
               R"({"type":"hosts","tag":"h","predefined":{"listen":"127.0.0.2"}}],)"
               R"("rules":[{"domain":["c.test"],"server":"u"}],"final":"u"},)" +
                   inbounds + "," + kControl + "}";
        // The output is compact, but the space inside the string "a b" survives. "Inbound" within
        // a rule and the value "Services" keep their capitals: spellings are not normalised there.
        QTest::newRow("white space aside, as written")
            << "{ \"log\" : { \"level\" : \"info\" } ,\n \"dns\" : {\"servers\":[ {\"tag\":\"a b\"} ]},"
               " \"route\":{\"rules\":[{\"Inbound\":[\"Services\"]}]} }"
            << R"({"log":{"level":"info"},"dns":{"servers":[{"tag":"a b"}]},"route":{"rules":[{"Inbound":["Services"]}]},)" +
                   inbounds + "," + kControl + "}";
    }

    void configurationForTheCore() {
        QFETCH(QString, config);
        QFETCH(QString, adapted);
        QString error;
        const std::optional<QString> result = coreconfig::adapt(config, "S", "/w", &error);
        QVERIFY2(result, qPrintable(error));
        // A comparison of text, not of parsed values, so member order, spelling and spacing are
        // all part of what is promised.
        QCOMPARE(*result, adapted);
        QVERIFY(Json::accept(result->toStdString()));
        QCOMPARE(coreconfig::adapt(*result, "S", "/w"), result); // adapting again changes nothing
    }

    // Whatever would reach this machine stops the start, in any spelling the core reads, and
    // the error names the member by its JSON pointer.
    void refusedMembers_data() {
        QTest::addColumn<QString>("config");
        QTest::addColumn<QString>("pointer");
        for (const MemberCase& c : kRefusedCases) {
            for (const QString& spelling : spellingsOf(c.name)) {
                QString at = c.pointer;
                // Configuration and pointer get the same spelling, because the error names the
                // member as the input wrote it. Pointers without NAME stay fixed: those of the
                // type rows end at the enclosing object, and the url row expects the documented
                // name for both spellings.
                at.replace("NAME", spelling);
                // The pointer is part of the row name because several cases share a member name,
                // such as type and path.
                QTest::addRow("%s %s", qPrintable(spelling), qPrintable(at))
                    << QString(c.config).replace("NAME", spelling) << at;
            }
        }
    }

    void refusedMembers() {
        QFETCH(QString, config);
        QFETCH(QString, pointer);
        QString error;
        QVERIFY(!coreconfig::adapt(config, "S", "/w", &error));
        // The colon closes the pointer, so /outbounds/0 is not satisfied by an error about
        // /outbounds/0/type. The prefix also tells a refusal from a failure to parse.
        QVERIFY2(error.startsWith("refused " + pointer + ":"), qPrintable(error));
    }

    // The fuzz target's seeds and every input it once failed on: adapted or refused, what comes
    // out is what the core may run, and adapting it again changes nothing.
    void fuzzInputsHoldTheRules_data() {
        QTest::addColumn<QString>("file");
        for (const QString& folder : {QStringLiteral("corpus"), QStringLiteral("regressions")}) {
            // One row for each file, so a failure names the input that caused it. A new regression
            // input only needs to be put in the folder.
            const QDir dir(sourcePath("tests/fuzz/" + folder + "/core_config"));
            for (const QString& name : dir.entryList(QDir::Files))
                if (!name.startsWith('.'))
                    QTest::addRow("%s/%s", qPrintable(folder), qPrintable(name)) << dir.filePath(name);
        }
    }

    void fuzzInputsHoldTheRules() {
        QFETCH(QString, file);
        // Bytes that are not valid UTF-8 become replacement characters, so any file can be fed in
        // as text.
        const QString config = QString::fromUtf8(readFile(file));
        const std::optional<QString> adapted = coreconfig::adapt(config, "S", "/w");
        // Being refused is a good outcome for these inputs; the rules below concern only what is
        // let through.
        if (!adapted)
            return;
        // An empty text means that no rule is broken. The last argument is the cache path that
        // follows from the directory "/w".
        const QString why = coreconfig::invariants::violation(*adapted, "S", "/w/cache.db");
        QVERIFY2(why.isEmpty(), qPrintable(why + "\n" + *adapted));
        QCOMPARE(coreconfig::adapt(*adapted, "S", "/w"), adapted);
    }

    void droppedMembers_data() {
        QTest::addColumn<QString>("config");
        QTest::addColumn<QString>("name");
        for (const MemberCase& c : kDroppedCases)
            for (const QString& spelling : spellingsOf(c.name))
                QTest::addRow("%s", qPrintable(spelling))
                    << QString(c.config).replace("NAME", spelling) << spelling;
    }

    void droppedMembers() {
        QFETCH(QString, config);
        QFETCH(QString, name);
        QString error;
        const std::optional<QString> adapted = coreconfig::adapt(config, "S", "/w", &error);
        QVERIFY2(adapted, qPrintable(error));
        // Parses the result rather than searching its text, so the name occurring as a value does
        // no harm and a nested member is still found.
        QVERIFY2(!holdsMemberNamed(Json::parse(adapted->toStdString()), name), qPrintable(*adapted));
        // what stood beside it stays
        if (config.contains("\"port\""))
            QVERIFY(adapted->contains(R"({"port":[1],"outbound":"direct"})"));
        // Applies to the inline rule-set case: its second rule must survive when the first one,
        // matching on a process, is dropped.
        if (config.contains("a.test"))
            QVERIFY(adapted->contains(R"({"domain":["a.test"]})"));
    }

    // The core is never started with text we could not walk.
    void unusableConfigurationsAreRefused_data() {
        QTest::addColumn<QString>("config");
        QTest::newRow("empty") << "";
        QTest::newRow("broken") << R"({"inbounds":[)";
        // A complete object followed by one more character; the whole text has to be JSON, not
        // just its beginning.
        QTest::newRow("trailing text") << R"({"inbounds":[]} x)";
        QTest::newRow("array") << "[1]";
        // A JSON string whose content looks like an object; it is still a string at the top level.
        QTest::newRow("string") << R"("{}")";
        // Seventy nested arrays inside the object. The brackets balance, so the text is valid JSON
        // and it is the depth that must cause the refusal.
        QTest::newRow("nested too deeply") << "{\"route\":" + QString(70, '[') + QString(70, ']') + "}";
        // Unlike null, which counts as an absent section, a value of the wrong kind is refused,
        // here and in the rows below.
        QTest::newRow("experimental not an object") << R"({"experimental":[]})";
        QTest::newRow("clash_api not an object") << R"({"experimental":{"clash_api":"127.0.0.1:9090"}})";
        QTest::newRow("log not an object") << R"({"log":"/tmp/core.log"})";
        QTest::newRow("outbounds not an array") << R"({"outbounds":{"type":"direct"}})";
        QTest::newRow("an outbound not an object") << R"({"outbounds":["direct"]})";
        QTest::newRow("rules not an array") << R"({"route":{"rules":{}}})";
    }

    void unusableConfigurationsAreRefused() {
        QFETCH(QString, config);
        QString error;
        QVERIFY(!coreconfig::adapt(config, "S", "/w", &error));
        // A refusal has to come with a reason the caller can show.
        QVERIFY(!error.isEmpty());
    }

    void privateDirectories() {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        QString error;

        // missing parents are made user-only too
        const QString deep = root.filePath("support/Working");
        // Neither support nor Working exists yet, so one call has to create both, and both are
        // checked.
        QVERIFY2(coreconfig::makePrivateDir(deep, &error), qPrintable(error));
        QCOMPARE(modeOf(root.filePath("support")), 0700);
        QCOMPARE(modeOf(deep), 0700);

        // an existing directory is narrowed; its existing parent stays as it is
        const QString open = root.filePath("open");
        QVERIFY(QDir(root.path()).mkdir("open"));
        // The mode is set with chmod because the one mkdir gives depends on the umask.
        QVERIFY(::chmod(QFile::encodeName(open).constData(), 0755) == 0);
        QVERIFY(QDir(open).mkdir("Tmp"));
        QVERIFY(::chmod(QFile::encodeName(open + "/Tmp").constData(), 0777) == 0);
        QVERIFY2(coreconfig::makePrivateDir(open + "/Tmp", &error), qPrintable(error));
        QCOMPARE(modeOf(open + "/Tmp"), 0700);
        // Only the directory asked for is narrowed. The parent was there before the call and may
        // be shared with others, so it must keep 0755.
        QCOMPARE(modeOf(open), 0755);

        // a file in the way
        QVERIFY(writeFile(root.filePath("file"), "x"));
        // Cleared so that the check below sees the message of this call and not an older one.
        error.clear();
        QVERIFY(!coreconfig::makePrivateDir(root.filePath("file"), &error));
        QVERIFY(error.contains(root.filePath("file")));
        // Here the file stands where a parent directory would be needed, so the path can't be
        // created either.
        QVERIFY(!coreconfig::makePrivateDir(root.filePath("file/below"), &error));
    }

    void privateFiles() {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString path = root.filePath("config.json");
        QString error;

        QVERIFY2(coreconfig::writePrivateFile(path, "{\"a\":1}", &error), qPrintable(error));
        QCOMPARE(readFile(path), QByteArray("{\"a\":1}"));
        QCOMPARE(modeOf(path), 0600);

        // a file left readable by others is replaced by a user-only one, nothing left beside it
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
        QVERIFY2(coreconfig::writePrivateFile(path, "{\"b\":2}", &error), qPrintable(error));
        QCOMPARE(readFile(path), QByteArray("{\"b\":2}"));
        QCOMPARE(modeOf(path), 0600);
        // Hidden entries are listed too, so a temporary file left behind under a dotted name would
        // be noticed.
        QCOMPARE(QDir(root.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"config.json"});

        // no directory: a failure that says where
        error.clear();
        // The missing parent is not created on the way: preparing the directory is the task of
        // makePrivateDir, which has to be called first.
        QVERIFY(!coreconfig::writePrivateFile(root.filePath("missing/config.json"), "{}", &error));
        QVERIFY(error.contains(root.filePath("missing/config.json")));
    }

    // The real core with what a backend could ask for beyond our needs: a web UI it would serve
    // (the files are there), a management service and inbounds of its own under another
    // spelling, a log file. It runs with our listener and our control interface, nothing else.
    void realCoreRunsOnlyWhatWeAllow() {
        // Without /proc the list of listening sockets can't be read, so the test is skipped on
        // such systems instead of failing.
        if (!QFile::exists("/proc/self/fd"))
            QSKIP("reads the core's sockets from /proc");
        QVERIFY2(QFile::exists(programPath("libcore")),
                 "the core is missing: scripts/install-core puts it there");
        // The ports are fixed; a core left by an earlier run would answer for ours.
        QVERIFY2(spinUntil([] { return portFree(17890) && portFree(33564); }, 30000),
                 "127.0.0.1:17890 or 127.0.0.1:33564 is taken by another program");

        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString working = root.filePath("Working");
        // Creates Working and ui in one call, both user-only.
        QVERIFY(coreconfig::makePrivateDir(working + "/ui"));
        // The marker is text that a served page would contain, so the check on /ui/ can tell it
        // from an ordinary error body.
        QVERIFY(writeFile(working + "/ui/index.html", "<html>orvane-ui-marker</html>"));

        Json raw = Json::object();
        raw["log"] = {{"level", "info"}, {"output", toStd(root.filePath("core.log"))}};
        // A second log section under another spelling with a path of its own, so that whichever of
        // the two got through would leave a file to find.
        raw["Log"] = {{"Output", toStd(root.filePath("core-other.log"))}};
        // Given a port that is free, so that an inbound left in the configuration could really
        // open and would show up among the listening sockets.
        raw["inbounds"] = Json::array({{{"type", "mixed"},
                                        {"tag", "backend-in"},
                                        {"listen", "127.0.0.1"},
                                        {"listen_port", freePort()}}});
        // The managed shadowsocks inbound is the one the ssm-api service below refers to by its
        // tag.
        raw["Inbounds"] = Json::array(
            {{{"type", "mixed"}, {"tag", "other-in"}, {"listen", "127.0.0.1"}, {"listen_port", freePort()}},
             {{"type", "shadowsocks"},
              {"tag", "managed"},
              {"listen", "127.0.0.1"},
              {"listen_port", freePort()},
              {"method", "2022-blake3-aes-128-gcm"},
              {"password", "AAAAAAAAAAAAAAAAAAAAAA=="},
              {"managed", true}}});
        raw["outbounds"] =
            Json::array({{{"type", "direct"}, {"tag", "direct"}},
                         {{"type", "selector"}, {"tag", "select"}, {"outbounds", {"direct"}}}});
        raw["services"] = Json::array({{{"type", "ssm-api"}, {"servers", {{"/", "managed"}}}}});
        // the core's cache pointed at a file of the user's: it would delete it and make its own
        const QString usersFile = root.filePath("authorized_keys");
        QVERIFY(writeFile(usersFile, "ssh-ed25519 AAAA user@host\n"));
        raw["experimental"] = {{"clash_api",
                                {{"external_controller", "0.0.0.0:33564"},
                                 {"external_ui", "ui"},
                                 {"external_ui_download_url", "http://127.0.0.1:9/ui.zip"},
                                 {"secret", ""}}},
                               {"cache_file", {{"enabled", true}, {"path", toStd(usersFile)}}},
                               {"debug", {{"gc_percent", 50}}}};

        QString error;
        const QByteArray secret = "core-config-test-secret";
        // The working directory takes the place of "/w" here, so the cache is expected at cache.db
        // inside it.
        const std::optional<QString> adapted = coreconfig::adapt(toQ(raw.dump()), secret, working, &error);
        QVERIFY2(adapted, qPrintable(error));
        const QString configPath = working + "/config.json";
        QVERIFY2(coreconfig::writePrivateFile(configPath, adapted->toUtf8(), &error), qPrintable(error));

        // Declared after the temporary directory, so on any early return the core is ended before
        // its files are removed.
        RunningCore core(configPath, working);
        const QStringList logFiles = {root.filePath("core.log"), root.filePath("core-other.log")};
        // Looks at both paths, since either spelling of the log section could have been the one to
        // take effect.
        auto loggedToFile = [&] {
            return std::any_of(logFiles.begin(), logFiles.end(),
                               [](const QString& f) { return QFile::exists(f); });
        };
        // Started: it says so on stderr, where its log belongs.
        QVERIFY(spinUntil(
            [&] { return core.output().contains("sing-box started") || loggedToFile() || !core.running(); },
            60000));
        // The wait above also ends when a log file appears or the core exits. This comes first so
        // that a misplaced log is reported as such, not as a missing start message.
        QVERIFY2(!loggedToFile(), "the core writes its log where the backend said");
        // If the core gave up, its own output is the failure message.
        QVERIFY2(core.running(), qPrintable(core.output()));

        // the control interface answers our secret only, and serves no UI
        const HttpAnswer hello = controlGet("/", secret);
        QCOMPARE(hello.status, 200);
        // Compared as parsed JSON, so spacing or a final newline in the body doesn't matter.
        QCOMPARE(Json::parse(hello.body.toStdString()), Json({{"hello", "clash"}}));
        QCOMPARE(controlGet("/", "").status, 401);
        // Asked with and without the secret, and 404 is expected both times: a 401 would mean that
        // the path exists behind the authorisation.
        for (const QByteArray& key : {secret, QByteArray()}) {
            const HttpAnswer ui = controlGet("/ui/", key);
            QCOMPARE(ui.status, 404);
            QVERIFY(!ui.body.contains("orvane-ui-marker"));
        }

        // our listener and the control interface, nothing else; the log goes to stderr
        QCOMPARE(listeningSockets(core.pid()), (QSet<QString>{"127.0.0.1:17890", "127.0.0.1:33564"}));
        // The tag mixed-in belongs to our replacement inbound, so this line in the log shows that
        // it is the one that was started.
        QVERIFY(core.output().contains("inbound/mixed[mixed-in]"));
        // Checked again now that requests have been handled, as a log file might have been opened
        // after the start.
        QVERIFY(!loggedToFile());
        // its cache is its own, in the working directory
        QCOMPARE(readFile(usersFile), QByteArray("ssh-ed25519 AAAA user@host\n"));
        // Shows that caching is in use at the new place, not merely switched off, which would also
        // have left the user's file untouched.
        QVERIFY(QFile::exists(working + "/cache.db"));

        // Ended explicitly so that the release of the ports can be checked while the test is still
        // running.
        core.end();
        QVERIFY(!core.running());
        QVERIFY(spinUntil([] { return portFree(17890) && portFree(33564); }, 30000));
    }
};

// Provides an application object with an event loop, which QProcess and the network classes need,
// but no display. The moc file is included below because the class with Q_OBJECT is defined in
// this source file and not in a header.
QTEST_GUILESS_MAIN(CoreConfigTest)
#include "test_core_config.moc"
