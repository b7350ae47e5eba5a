#pragma once
// Helpers shared by the proxy-core tests: configurations encrypted the way the backend does
// (with the openssl command line, not with our own code), a backend stand-in serving them,
// and the fake macOS tools' call log.

#include "TestSupport.h"
#include "api/ApiClient.h"
#include "api/ApiHostProvider.h"
#include "connection/NetworkWatcher.h"
#include "storage/StoredChoices.h"
#include "utils/Json.h"
#include "utils/ServiceRegistry.h"
#include "utils/Settings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <optional>

namespace proxytest {

inline const QByteArray kIv = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");

// AES-256-CBC with the configured key, Base64, exactly as `openssl enc` makes it.
inline QByteArray opensslEncrypt(const QByteArray& plain,
                                 const QByteArray& key = Settings::configKey().toUtf8(),
                                 const QByteArray& iv = kIv) {
    QProcess openssl;
    openssl.start("openssl", {"enc", "-aes-256-cbc", "-K", QString::fromLatin1(key.toHex()), "-iv",
                              QString::fromLatin1(iv.toHex()), "-base64", "-A"});
    openssl.waitForStarted();
    openssl.write(plain);
    openssl.closeWriteChannel();
    openssl.waitForFinished(10000);
    return openssl.readAllStandardOutput().trimmed();
}

// The backend's answer to get_configs for `plainConfig`.
inline QByteArray configAnswer(const QByteArray& plainConfig) {
    Json data = Json::object();
    data["encrypted"] = opensslEncrypt(plainConfig).toStdString();
    data["iv"] = kIv.toBase64().toStdString();
    Json envelope = {{"code", 0}, {"message", "ok"}};
    envelope["data"] = data;
    return testsupport::ScriptedServer::answer(200, "application/json",
                                               QByteArray::fromStdString(envelope.dump()));
}

inline QByteArray envelopeAnswer(const QByteArray& envelope) {
    return testsupport::ScriptedServer::answer(200, "application/json", envelope);
}

// A configuration shaped like the backend's, with the selector "select" over `members`.
inline QByteArray sampleConfig(const QStringList& members = {"ALL-auto", "HK-auto", "JP-auto"}) {
    Json selectMembers = Json::array();
    for (const QString& m : members)
        selectMembers.push_back(m.toStdString());
    Json config = Json::parse(R"({
        "log": {"level": "info"},
        "inbounds": [{"type": "tun", "tag": "tun-in"}, {"type": "mixed", "tag": "mixed-in", "listen_port": 7890}],
        "outbounds": [{"type": "direct", "tag": "direct"}],
        "route": {"final": "select"},
        "experimental": {"clash_api": {"external_controller": "0.0.0.0:13564"}}
    })");
    Json selector = {{"type", "selector"}, {"tag", "select"}};
    selector["outbounds"] = selectMembers;
    config["outbounds"].insert(config["outbounds"].begin(), selector);
    return QByteArray::fromStdString(config.dump(2));
}

// Whether a raw request asks for the configuration.
inline bool isConfigurationRequest(const QByteArray& request) {
    const QByteArray line = request.left(request.indexOf("\r\n"));
    return line.startsWith("POST ") && line.contains("/v1/auth/get_configs ");
}

// What a stand-in backend answers to the configuration request: the sample configuration,
// encrypted once per process; nothing for any other request.
inline std::optional<QByteArray> sampleConfigurationFor(const QByteArray& request) {
    if (!isConfigurationRequest(request))
        return std::nullopt;
    static const QByteArray answer = configAnswer(sampleConfig());
    return answer;
}

// Every client setting pointed at a stand-in backend; the region is decided ("OTHER"), so
// the country decision answers at once and the configuration lives under "current_config-2".
inline void useBackend(const QString& base) {
    qputenv("ORVANE_API_BASE", base.toUtf8());
    ApiClient::instance().setBaseUrl(base);
    QCoro::waitFor(StoredChoices::saveSelectedRegion("OTHER"));
}

inline NetworkWatcher& registerNetworkWatcher() {
    if (!Services::isRegistered<NetworkWatcher>())
        Services::put(std::make_unique<NetworkWatcher>());
    return Services::find<NetworkWatcher>();
}

// The fake macOS tools first on PATH, their state in `stateDir`.
inline void useFakeMacTools(const QString& stateDir) {
    const QString tools = testsupport::fixturesPath("fake-macos");
    static const QByteArray originalPath = qgetenv("PATH");
    qputenv("PATH", (tools + ":").toUtf8() + originalPath);
    qputenv("ORVANE_NETWORKSETUP_PATH", (tools + "/networksetup").toUtf8());
    qputenv("ORVANE_FAKE_MACOS_DIR", stateDir.toUtf8());
    QFile::remove(stateDir + "/calls.log");
}

// The recorded tool calls, one list per call: the tool, then its arguments.
inline QList<QStringList> toolCalls(const QString& stateDir) {
    QFile f(stateDir + "/calls.log");
    QList<QStringList> calls;
    if (!f.open(QIODevice::ReadOnly))
        return calls;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (!line.isEmpty())
            calls << QString::fromUtf8(line).split('\t');
    return calls;
}

inline void writeFile(const QString& path, const QByteArray& content) {
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(content);
}

} // namespace proxytest
