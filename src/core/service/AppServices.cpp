#include "service/AppServices.h"

#include "api/ApiHostProvider.h"
#include "api/RequestInterceptor.h"
#include "service/AppNotificationController.h"
#include "service/ConnectionController.h"
#include "service/GeoDetector.h"
#include "service/LoadingOverlay.h"
#include "service/NetworkWatcher.h"
#include "service/NodeCatalog.h"
#include "service/ReviewService.h"
#include "service/ThemeManager.h"
#include "service/TrafficMeter.h"
#include "service/UserController.h"
#include "storage/CredentialStore.h"
#include "storage/DeviceId.h"
#include "storage/Preferences.h"
#include "storage/StoredChoices.h"
#include "utils/Log.h"
#include "utils/ServiceRegistry.h"
#include "utils/Tls.h"

namespace {

template <class T> QCoro::Task<T*> registerAfterInit() {
    return Services::putAsync<T>([]() -> QCoro::Task<std::unique_ptr<T>> {
        auto service = std::make_unique<T>();
        co_await service->init();
        co_return service;
    });
}

} // namespace

void registerTheme() {
    if (!Services::isRegistered<ThemeManager>())
        Services::put(std::make_unique<ThemeManager>(ThemeManager::Dark));
}

void configureOverlay() {
    LoadingOverlaySettings settings;
    settings.darkStyle = true;
    settings.indicator = QStringLiteral("fadingCircle");
    settings.indicatorSize = 45;
    settings.radius = 10;
    settings.displayMs = 2000;
    settings.passesInput = true;
    settings.dismissOnTap = false;
    LoadingOverlay::instance().configure(settings);
}

void connectRequestPipeline() {
    RequestInterceptor::Context context;
    context.version = [] { return Preferences::getData<QString>(PrefKeys::version, QString()); };
    context.deviceId = [] { return DeviceId::getDeviceIdFromCache(); };
    context.language = [] { return Preferences::getData<QString>(PrefKeys::lan, QString()); };
    context.dismissOverlay = [] { LoadingOverlay::instance().dismiss(); };
    context.showError = [](const QString& text) {
        LoadingOverlay::instance().toast(LoadingOverlay::Kind::Error, text);
    };
    RequestInterceptor::setContext(std::move(context));
}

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

    // A change of network re-detects the country and retries the device login.
    NetworkWatcher::setNetworkHooks({[] { GeoDetector::detect(); },
                                     [] {
                                         if (Services::isRegistered<UserController>())
                                             Services::find<UserController>().loginByUUID();
                                     },
                                     [] {
                                         if (Services::isRegistered<UserController>())
                                             emit Services::find<UserController>().signedIn();
                                     }});

    // The notices can be asked for from here on: the session's first sign-in may already
    // raise one while the services below are still starting. Built at the first request.
    Services::lazyPut<AppNotificationController>(
        [] { return std::make_unique<AppNotificationController>(); });
    co_await registerAfterInit<UserController>();
    // The one owner of the connection, with the core runner whose set-up starts now.
    Services::put(
        std::make_unique<ConnectionController>(CoreRunner::create(), Services::find<UserController>()));
    if (pagesCanBuild)
        pagesCanBuild();
    co_await registerAfterInit<NetworkWatcher>();
    Services::put(std::make_unique<NodeCatalog>()).prefetch(); // not awaited
    Services::put(std::make_unique<TrafficMeter>());
    registerTheme();
    co_await Services::find<ThemeManager>().loadThemeMode();
    qCInfo(lcApp) << "services ready";
}
