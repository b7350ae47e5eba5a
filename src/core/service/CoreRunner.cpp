/*
 * Keeps one process-wide factory that decides which runner create builds, with SingBoxRunner as
 * the default; setFactory affects only later create calls.
 */
#include "service/CoreRunner.h"

#include "service/SingBoxRunner.h"

namespace {

CoreRunner::Factory& factory() {
    static CoreRunner::Factory f;
    return f;
}

} // namespace

void CoreRunner::setFactory(Factory f) {
    factory() = std::move(f);
}

std::unique_ptr<CoreRunner> CoreRunner::create() {
    std::unique_ptr<CoreRunner> runner = factory() ? factory()() : std::make_unique<SingBoxRunner>();
    runner->init(); // started, not awaited
    return runner;
}
