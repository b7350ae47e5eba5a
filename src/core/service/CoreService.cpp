/*
 * Builds the core service from the installed factory, or SingBoxServiceMac when none is set;
 * create may return before init has finished.
 */
#include "service/CoreService.h"

#include "service/SingBoxServiceMac.h"

namespace {

CoreService::Factory& factory() {
    static CoreService::Factory f;
    return f;
}

} // namespace

void CoreService::setFactory(Factory f) {
    factory() = std::move(f);
}

std::unique_ptr<CoreService> CoreService::create() {
    std::unique_ptr<CoreService> runner = factory() ? factory()() : std::make_unique<SingBoxServiceMac>();
    runner->init(); // started, not awaited
    return runner;
}
