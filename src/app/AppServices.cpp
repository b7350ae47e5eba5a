#include "AppServices.h"

#include "account/UserController.h"
#include "api/ApiHostProvider.h"
#include "api/RequestInterceptor.h"
#include "catalog/DelayTable.h"
#include "catalog/GeoDetector.h"
#include "catalog/NodeCatalog.h"
#include "connection/ConnectionController.h"
#include "connection/NetworkWatcher.h"
#include "connection/TrafficMeter.h"
#include "engine/SingBoxRunner.h"
#include "flows/AccountFlow.h"
#include "flows/AccountGate.h"
#include "flows/MembershipGuard.h"
#include "presentation/AppNotificationController.h"
#include "presentation/ConnectionToasts.h"
#include "presentation/LoadingOverlay.h"
#include "presentation/RequestPipeline.h"
#include "presentation/ReviewService.h"
#include "storage/CredentialStore.h"
#include "storage/DeviceId.h"
#include "storage/Preferences.h"
#include "storage/StoredChoices.h"
#include "utils/Log.h"
#include "utils/ServiceRegistry.h"
#include "utils/Tls.h"

namespace {

// The toolkit's theme modes are system = 0, light = 1, dark = 2.
constexpr int kDarkThemeMode = 2;

template <class T> QCoro::Task<T*> registerAfterInit() {
    return Services::putAsync<T>([]() -> QCoro::Task<std::unique_ptr<T>> {
        auto service = std::make_unique<T>();
        co_await service->init();
        co_return service;
    });
}

} // namespace

namespace {

std::unique_ptr<CoreRunner> createCoreRunner() {
    const CoreRunner::Factory& replaced = CoreRunner::testFactory();
    std::unique_ptr<CoreRunner> runner = replaced ? replaced() : std::make_unique<SingBoxRunner>();
    runner->init(); // started, not awaited: its clean-up of an earlier session runs meanwhile
    return runner;
}

// The configuration is fetched ahead once the device is signed in (a request without the token
// would be refused), so that the first connect finds it cached.
void prefetchConfigurationOnceSignedIn(UserController& session, NodeCatalog& catalog) {
    if (session.isSignedIn()) {
        catalog.prefetch();
        return;
    }
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = QObject::connect(&session, &UserController::loggedIn, &catalog, [once, &catalog] {
        QObject::disconnect(*once);
        catalog.prefetch();
    });
}

} // namespace

QCoro::Task<> initAppService(std::function<void()> pagesCanBuild) {
    configureOverlay();
    connectRequestPipeline();
    // The user session's set-up below waits for the stored token: the credential store answers
    // while the preferences open and the backend address is chosen.
    CredentialStore::startReadingToken();
    co_await Preferences::getInstance();
    co_await ReviewService::countLaunch();
    Tls::trustExtraCertificates();
    GeoDetector::detect(); // not awaited: its answer is cached before anyone needs it
    co_await ApiHostProvider::instance().init();

    // A change of network re-detects the country, retries the device login, refreshes the views
    // of the account and moves a running connection's proxy along.
    NetworkWatcher::setNetworkHooks({[] { GeoDetector::detect(); },
                                     [] {
                                         if (Services::isRegistered<UserController>())
                                             Services::find<UserController>().loginByUUID();
                                     },
                                     [] {
                                         if (Services::isRegistered<AccountFlow>())
                                             Services::find<AccountFlow>().backOnline();
                                     },
                                     [] {
                                         if (Services::isRegistered<ConnectionController>())
                                             Services::find<ConnectionController>().networkChanged();
                                     }});

    // The account and the connection, built once, each given what it works with. Everything up to
    // the notices is wired before the session's first sign-in can answer.
    UserController& session = *co_await registerAfterInit<UserController>();
    NodeCatalog& catalog =
        Services::put(std::make_unique<NodeCatalog>([&session] { return session.userInfo().source; }));
    AccountGate& gate = Services::put(std::make_unique<AccountGate>(session, catalog));
    // The one owner of the connection, with the core runner whose set-up starts now.
    ConnectionController& connection =
        Services::put(std::make_unique<ConnectionController>(createCoreRunner(), gate));
    AccountFlow& account = Services::put(std::make_unique<AccountFlow>(session, connection));
    Services::put(std::make_unique<MembershipGuard>(session, connection));
    DelayTable& delays =
        Services::put(std::make_unique<DelayTable>([&connection] { return connection.isConnected(); }));
    QObject::connect(&connection, &ConnectionController::nodeInUse, &delays, [&delays] { delays.measure(); });
    Services::put(std::make_unique<AppNotificationController>()).follow(session, account);
    showConnectionToasts(connection, LoadingOverlay::instance());
    showCatalogueToasts(catalog, LoadingOverlay::instance());

    if (pagesCanBuild)
        pagesCanBuild();
    co_await registerAfterInit<NetworkWatcher>();
    prefetchConfigurationOnceSignedIn(session, catalog); // not awaited
    Services::put(std::make_unique<TrafficMeter>());
    // The product runs dark; the mode is stored for whoever reads the preferences.
    co_await Preferences::setData(PrefKeys::themeMode, kDarkThemeMode);
    qCInfo(lcApp) << "services ready";
}
