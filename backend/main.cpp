// orvane-backend: the reference provider backend (accounts, configuration, shop, web pages).

#include "Api.h"
#include "Catalog.h"
#include "ConfigTemplate.h"
#include "GuardedServer.h"
#include "Options.h"
#include "SecretHasher.h"
#include "SettingsDefaults.h"
#include "Store.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHttpServer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextStream>
#include <QtDebug>
#include <cstdio>
#include <optional>

namespace {

// Exit status for bad options and rejected --upstreams or --products files; failures of the data
// directory, database or socket return 1 instead.
constexpr int kUsageError = 2;

// Stops at the first bad value, with its message in *error and an empty result. Defaults are
// strings as well, so they pass through the same conversions as typed values.
std::optional<BackendOptions> parseOptions(const QCoreApplication& app, QString* error) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Reference backend for the Orvane client: accounts, encrypted proxy configurations, "
                       "the shop with a test checkout, and the small web pages the client links to."));
    parser.addHelpOption();
    // The last argument is the default that value() returns when the option is absent; options
    // declared without one give an empty string.
    const QCommandLineOption listen(QStringLiteral("listen"),
                                    QStringLiteral("Address to listen on (default 127.0.0.1)."),
                                    QStringLiteral("ADDR"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("Port; 0 picks a free one (default 0)."),
                                  QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption data(
        QStringLiteral("data"),
        QStringLiteral("Data directory: the SQLite file and outbox/ (default: the user's "
                       "application data directory)."),
        QStringLiteral("DIR"));
    const QCommandLineOption deviceLimit(QStringLiteral("device-limit"),
                                         QStringLiteral("Signed-in sessions kept per account (default 2)."),
                                         QStringLiteral("N"), QStringLiteral("2"));
    const QCommandLineOption trial(QStringLiteral("trial-minutes"),
                                   QStringLiteral("Membership minutes granted to new accounts (default 0)."),
                                   QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption fixedCode(
        QStringLiteral("fixed-code"),
        QStringLiteral("Send this verification code instead of a random one (tests)."),
        QStringLiteral("CODE"));
    const QCommandLineOption codeInterval(
        QStringLiteral("code-interval"),
        QStringLiteral("Seconds before another code may be sent to the same address (default 60)."),
        QStringLiteral("SECONDS"), QStringLiteral("60"));
    const QCommandLineOption traceLoc(QStringLiteral("trace-loc"),
                                      QStringLiteral("Country code /cdn-cgi/trace reports (default US)."),
                                      QStringLiteral("CC"), QStringLiteral("US"));
    const QCommandLineOption configKey(
        QStringLiteral("config-key"),
        QStringLiteral("32-character key encrypting the configurations (default: "
                       "$ORVANE_CONFIG_KEY, else the built-in key)."),
        QStringLiteral("KEY"));
    const QCommandLineOption upstreams(
        QStringLiteral("upstreams"),
        QStringLiteral("JSON file of shadowsocks upstreams per region (see README); "
                       "without it regions go out directly."),
        QStringLiteral("FILE"));
    const QCommandLineOption configFile(
        QStringLiteral("config"),
        QStringLiteral("JSON file served as the configuration instead of the one built from "
                       "--upstreams; read at every request."),
        QStringLiteral("FILE"));
    const QCommandLineOption hostFileBase(
        QStringLiteral("host-file-base"),
        QStringLiteral("What /host_bl.txt answers (default: this server + /api)."), QStringLiteral("URL"));
    const QCommandLineOption publicUrl(
        QStringLiteral("public-url"),
        QStringLiteral("Address clients reach this server at, for payment links "
                       "(default: http://ADDR:PORT)."),
        QStringLiteral("URL"));
    const QCommandLineOption minVersion(
        QStringLiteral("min-version"),
        QStringLiteral("Client version announced by /api/v2/config (default 1.0.0)."),
        QStringLiteral("VERSION"), QStringLiteral("1.0.0"));
    const QCommandLineOption announcement(
        QStringLiteral("announcement"),
        QStringLiteral("Announcement text /api/v2/config gives the macOS client (default: none)."),
        QStringLiteral("TEXT"));
    const QCommandLineOption demoPayments(
        QStringLiteral("demo-payments"),
        QStringLiteral("Serve the built-in test checkout, where paying costs nothing; without it "
                       "order creation is refused."));
    const QCommandLineOption products(
        QStringLiteral("products"),
        QStringLiteral("JSON file of the products and payment methods on offer (see README)."),
        QStringLiteral("FILE"));
    const QCommandLineOption logCodes(
        QStringLiteral("log-codes"),
        QStringLiteral("Also write every verification code to the log (development only: whoever "
                       "reads the log can then take over accounts)."));
    const QCommandLineOption trustedProxy(
        QStringLiteral("trusted-proxy"),
        QStringLiteral("Address of the reverse proxy in front: its requests are limited by the "
                       "client address it appends to X-Forwarded-For (default: none)."),
        QStringLiteral("ADDR"));
    // process() treats an option missing from this list as unknown and ends the program, so a new
    // option has to be added here too.
    parser.addOptions({listen, port, data, deviceLimit, trial, fixedCode, codeInterval, traceLoc, configKey,
                       upstreams, configFile, hostFileBase, publicUrl, minVersion, announcement, demoPayments,
                       products, logCodes, trustedProxy});
    parser.process(app); // --help and unknown options end the process here

    BackendOptions o;
    const QString address = parser.value(listen);
    // setAddress() reads numeric addresses and resolves no names, so localhost is mapped by hand.
    if (address == QLatin1String("localhost"))
        o.listen = QHostAddress::LocalHost;
    else if (!o.listen.setAddress(address)) {
        *error = QStringLiteral("--listen: \"%1\" is not an IP address").arg(address);
        return std::nullopt;
    }

    bool ok = false;
    const uint portValue = parser.value(port).toUInt(&ok);
    // The range check has to precede the cast: 65536 would wrap to 0 in a quint16 and silently ask
    // for a free port.
    if (!ok || portValue > 65535) {
        *error = QStringLiteral("--port: expected 0 to 65535");
        return std::nullopt;
    }
    o.port = static_cast<quint16>(portValue);

    o.deviceLimit = parser.value(deviceLimit).toInt(&ok);
    // With a limit of 0, Store::startSession would evict the very session it had just inserted.
    if (!ok || o.deviceLimit < 1) {
        *error = QStringLiteral("--device-limit: expected a whole number of at least 1");
        return std::nullopt;
    }
    o.trialMinutes = parser.value(trial).toInt(&ok);
    if (!ok || o.trialMinutes < 0) {
        *error = QStringLiteral("--trial-minutes: expected a whole number of at least 0");
        return std::nullopt;
    }

    o.fixedCode = parser.value(fixedCode).trimmed();
    // Without the option the value is empty and stays so; an option given with an empty value
    // fails the pattern, which wants at least one character.
    if (parser.isSet(fixedCode) &&
        !QRegularExpression(QStringLiteral("^[0-9A-Za-z]{1,16}$")).match(o.fixedCode).hasMatch()) {
        *error = QStringLiteral("--fixed-code: expected 1 to 16 letters or digits");
        return std::nullopt;
    }

    o.codeIntervalSeconds = parser.value(codeInterval).toInt(&ok);
    if (!ok || o.codeIntervalSeconds < 0) {
        *error = QStringLiteral("--code-interval: expected a whole number of at least 0");
        return std::nullopt;
    }

    // Upper-casing comes first, so "us" passes the pattern as US.
    o.traceLoc = parser.value(traceLoc).trimmed().toUpper();
    if (!QRegularExpression(QStringLiteral("^[A-Z]{2}$")).match(o.traceLoc).hasMatch()) {
        *error = QStringLiteral("--trace-loc: expected a two-letter country code");
        return std::nullopt;
    }

    // Later sources win: the built-in key, then the environment, then the option. An empty
    // environment variable counts as unset, while an empty --config-key is taken as given and
    // fails the length check.
    QString key = QString::fromUtf8(ORVANE_DEFAULT_CONFIG_KEY);
    const QString envKey = qEnvironmentVariable("ORVANE_CONFIG_KEY");
    if (!envKey.isEmpty())
        key = envKey;
    if (parser.isSet(configKey))
        key = parser.value(configKey);
    o.configKey = key.toUtf8();
    // Length is counted after the conversion to UTF-8: 32 characters of which one is é make 33
    // bytes and are refused.
    if (o.configKey.size() != 32) {
        *error = QStringLiteral("the configuration key must be 32 bytes of UTF-8 (AES-256), got %1")
                     .arg(o.configKey.size());
        return std::nullopt;
    }

    // The default folder is derived from the organization and application names, so main() sets
    // those before it calls parseOptions.
    o.dataDir = parser.isSet(data) ? parser.value(data)
                                   : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    o.upstreamsFile = parser.value(upstreams);
    o.configFile = parser.value(configFile);
    o.hostFileBase = parser.value(hostFileBase).trimmed();
    o.publicUrl = parser.value(publicUrl).trimmed();
    // All trailing slashes go, so the value has the same form as the result of reachableBase. One
    // made only of slashes ends up empty and counts as not given.
    while (o.publicUrl.endsWith(u'/'))
        o.publicUrl.chop(1);
    o.minVersion = parser.value(minVersion).trimmed();
    o.announcement = parser.value(announcement);
    o.demoPayments = parser.isSet(demoPayments);
    o.productsFile = parser.value(products);
    o.logCodes = parser.isSet(logCodes);
    if (parser.isSet(trustedProxy) && !o.trustedProxy.setAddress(parser.value(trustedProxy))) {
        *error =
            QStringLiteral("--trusted-proxy: \"%1\" is not an IP address").arg(parser.value(trustedProxy));
        return std::nullopt;
    }
    return o;
}

// An IPv6 address needs brackets in a URL, or its colons would run into the one before the port:
// ::1 with port 8080 is written [::1]:8080.
QString urlHost(const QHostAddress& address) {
    return address.protocol() == QAbstractSocket::IPv6Protocol ? u'[' + address.toString() + u']'
                                                               : address.toString();
}

// Where a browser on this machine reaches us: a wildcard address is not one.
QString reachableBase(const QHostAddress& listen, quint16 port) {
    QHostAddress host = listen;
    if (listen == QHostAddress::Any || listen == QHostAddress::AnyIPv4)
        host = QHostAddress::LocalHost;
    else if (listen == QHostAddress::AnyIPv6)
        host = QHostAddress::LocalHostIPv6;
    return QStringLiteral("http://%1:%2").arg(urlHost(host)).arg(port);
}

} // namespace

// Start-up order matters: options and the --upstreams and --products files are checked before
// anything is written to disk, the store is filled before the Api is built on it, and the port is
// announced after the socket listens. Each failure on the way logs its reason and returns before
// the event loop starts.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orvane-backend"));
    QCoreApplication::setOrganizationName(QStringLiteral("Orvane"));
    // Applies to all later Qt log output. Warnings and errors get a prefix, while informational
    // lines such as those of wire::logRequest carry just the time and text.
    qSetMessagePattern(
        QStringLiteral("%{time yyyy-MM-ddThh:mm:ss.zzz} "
                       "%{if-warning}warning: %{endif}%{if-critical}error: %{endif}%{message}"));

    QString error;
    const auto parsed = parseOptions(app, &error);
    if (!parsed) {
        qCritical().noquote() << error;
        return kUsageError;
    }
    BackendOptions options = *parsed;

    UpstreamMap upstreams;
    if (!options.upstreamsFile.isEmpty()) {
        auto loaded = ConfigTemplate::loadUpstreams(options.upstreamsFile, &error);
        if (!loaded) {
            qCritical().noquote() << "--upstreams:" << error;
            return kUsageError;
        }
        upstreams = std::move(*loaded);
        // The two lists are joined before the check, so a region is reported only when it is in
        // neither. This is a warning, not an error: the entry stays in upstreams and goes to the
        // Api with the rest.
        const QStringList served = ConfigTemplate::regionsFor(false) + ConfigTemplate::regionsFor(true);
        for (const auto& [region, list] : upstreams) {
            if (!served.contains(region))
                qWarning().noquote() << "--upstreams: region" << region << "is not served to any user";
        }
    }

    // A products file replaces the defaults as a whole, payment methods included; nothing is
    // merged.
    Catalog shop = catalog::defaults();
    if (!options.productsFile.isEmpty()) {
        auto loaded = catalog::load(options.productsFile, &error);
        if (!loaded) {
            qCritical().noquote() << "--products:" << error;
            return kUsageError;
        }
        shop = std::move(*loaded);
    }

    if (!QDir().mkpath(options.dataDir)) {
        qCritical().noquote() << "cannot create the data directory" << options.dataDir;
        return 1;
    }
    // Accounts, sessions and codes are for this user's eyes only.
    QFile::setPermissions(options.dataDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString databasePath = QDir(options.dataDir).filePath(QStringLiteral("orvane-backend.sqlite"));
    {
        // The exists() test is vital, because opening with WriteOnly would truncate a database
        // already there. Creating the empty file first lets its permissions be narrowed before
        // SQLite puts data in it; SQLite takes an empty file as a new database.
        QFile database(databasePath);
        if (!database.exists() && database.open(QIODevice::WriteOnly))
            database.close();
        // Also done for an existing file, so looser permissions are narrowed again at each start.
        database.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    // Locals are destroyed in reverse order, so store and hasher outlive the server and the Api
    // declared below them.
    Store store;
    if (!store.open(databasePath, &error)) {
        qCritical().noquote() << error;
        return 1;
    }

    try {
        // setProducts() reports by exception, unlike open(), which catches its own; uncaught, a
        // StoreError would terminate the program without this message.
        store.setProducts(shop.products);
    } catch (const StoreError& e) {
        qCritical().noquote() << e.what();
        return 1;
    }

    SecretHasher hasher;
    QHttpServer server;
    Api api(store, hasher, options, std::move(upstreams), std::move(shop.methods));
    api.install(server);

    // Our own listening socket, so that every connection is watched before the server reads it.
    auto* listener = new GuardedTcpServer(&server);
    if (!listener->listen(options.listen, options.port)) {
        qCritical().noquote() << "cannot listen on"
                              << urlHost(options.listen) + u':' + QString::number(options.port) + u':'
                              << listener->errorString();
        return 1;
    }
    listener->serve(server);
    // With --port 0 the system picks the port during listen(), so the real number is asked for
    // here rather than taken from options.port. The default public base depends on it and can be
    // set only now; the event loop is not running yet, so this still comes ahead of the first
    // request.
    const quint16 port = listener->serverPort();
    api.setPublicBase(options.publicUrl.isEmpty() ? reachableBase(options.listen, port) : options.publicUrl);

    // Scripts and tests read the port from this line, so it goes out alone and at once.
    QTextStream out(stdout);
    out << "orvane-backend listening on http://" << urlHost(options.listen) << ':' << port << Qt::endl;
    out.flush();
    // The flush above hands the text to the C stream, which buffers again when stdout is a pipe;
    // without this call a waiting script could see nothing until the program ends.
    std::fflush(stdout);

    return app.exec();
}
