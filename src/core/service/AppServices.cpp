#include "service/AppServices.h"

#include "api/ApiHostProvider.h"
#include "api/LogsInterceptors.h"
#include "service/LoadingOverlay.h"
#include "storage/CacheUtils.h"
#include "storage/DeviceUtil.h"
#include "service/AppNotificationController.h"
#include "service/AppStatsController.h"
#include "service/ConnectionController.h"
#include "service/GlobalService.h"
#include "service/ProxyNodeController.h"
#include "service/ServiceRegistry.h"
#include "service/ThemeManager.h"
#include "service/UserController.h"
#include "storage/SpUtil.h"
#include "service/GeoDetector.h"
#include "utils/Log.h"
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

void connectRequestPipeline() {
    LogsInterceptors::Context context;
    context.version = [] { return SpUtil::getData<QString>(PrefKeys::version, QString()); };
    context.deviceId = [] { return DeviceUtil::getDeviceIdFromCache(); };
    context.language = [] { return SpUtil::getData<QString>(PrefKeys::lan, QString()); };
    context.dismissOverlay = [] { LoadingOverlay::instance().dismiss(); };
    context.showError = [](const QString& text) { LoadingOverlay::instance().toast(LoadingOverlay::Kind::Error, text); };
    LogsInterceptors::setContext(std::move(context));
}

QCoro::Task<> initAppService() {
    connectRequestPipeline();
    co_await SpUtil::getInstance();
    Tls::trustExtraCertificates();
    GeoDetector::detect(); // not awaited: its answer is cached before anyone needs it
    co_await ApiHostProvider::instance().init();

    // A change of network re-detects the country and retries the device login.
    GlobalService::setNetworkHooks({[] { GeoDetector::detect(); },
                                    [] {
                                        if (Services::isRegistered<UserController>())
                                            Services::find<UserController>().loginByUUID();
                                    }});

    co_await registerAfterInit<UserController>();
    // The one owner of the connection, with the core runner whose set-up starts now.
    Services::put(std::make_unique<ConnectionController>(CoreService::create(), Services::find<UserController>()));
    co_await registerAfterInit<GlobalService>();
    Services::put(std::make_unique<ProxyNodeController>()); // starts a configuration fetch
    Services::put(std::make_unique<AppStatsController>());
    Services::put(std::make_unique<ThemeManager>(ThemeManager::Dark));
    Services::lazyPut<AppNotificationController>([] { return std::make_unique<AppNotificationController>(); });

    qCInfo(lcApp) << "services ready";
}
