#pragma once

#include "utils/Async.h"

#include <QThreadPool>
#include <memory>
#include <optional>
#include <type_traits>

namespace async {

// Runs `work` on the global thread pool and resumes the caller on its own thread with the
// result, so that a long computation never holds up the event loop. The work must not throw
// and must touch nothing the calling thread uses meanwhile.
template <class Work> QCoro::Task<std::invoke_result_t<Work>> onWorker(Work work) {
    using Result = std::invoke_result_t<Work>;
    auto result = std::make_shared<std::optional<Result>>();
    // The waiting coroutine keeps the wake-up alive until it fires: a task runs to its end.
    WakeupPtr done = makeWakeup();
    QThreadPool::globalInstance()->start([result, done = done.get(), work = std::move(work)]() mutable {
        result->emplace(work());
        QMetaObject::invokeMethod(done, &Wakeup::fired, Qt::QueuedConnection);
    });
    co_await qCoro(done.get(), &Wakeup::fired);
    co_return std::move(**result);
}

} // namespace async
