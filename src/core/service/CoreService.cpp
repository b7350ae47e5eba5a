#include "service/CoreService.h"

#include "utils/Log.h"

namespace {

// Stands in until a real runner is built for this platform: every operation fails politely.
class UnavailableCoreService final : public CoreService {
public:
    QCoro::Task<> init() override { co_return; }
    QCoro::Task<bool> start() override {
        qCWarning(lcCore) << "no proxy core runner on this build";
        co_return false;
    }
    QCoro::Task<> stop() override { co_return; }
    QCoro::Task<> setSystemProxy() override { co_return; }
    QCoro::Task<> clearSystemProxy() override { co_return; }
    QCoro::Task<bool> selectOutbound(QString, QString) override { co_return false; }
};

CoreService::Factory& factory() {
    static CoreService::Factory f;
    return f;
}

} // namespace

void CoreService::setFactory(Factory f) { factory() = std::move(f); }

std::unique_ptr<CoreService> CoreService::create() {
    std::unique_ptr<CoreService> runner = factory() ? factory()() : std::make_unique<UnavailableCoreService>();
    runner->init(); // started, not awaited
    return runner;
}
