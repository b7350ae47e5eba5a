#include "service/AppServices.h"

#include "service/GlobalService.h"
#include "service/ServiceRegistry.h"
#include "storage/SpUtil.h"
#include "utils/Log.h"

QCoro::Task<> initAppService() {
    co_await SpUtil::getInstance();

    co_await Services::putAsync<GlobalService>([]() -> QCoro::Task<std::unique_ptr<GlobalService>> {
        auto service = std::make_unique<GlobalService>();
        co_await service->init();
        co_return service;
    });

    qCInfo(lcApp) << "services ready";
}
