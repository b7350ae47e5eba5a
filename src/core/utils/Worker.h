#pragma once

#include "utils/Async.h"

#include <QThreadPool>
#include <memory>
#include <optional>
#include <type_traits>

namespace async {

namespace detail {

template <class Result>
QCoro::Task<Result> awaitWorker(std::shared_ptr<std::optional<Result>> result, WakeupPtr done) {
    co_await qCoro(done.get(), &Wakeup::fired);
    co_return std::move(**result);
}

} // namespace detail

// Runs `work` on the global thread pool and resumes the caller on its own thread with the
// result, so that a long computation never holds up the event loop. The work must not throw
// and must touch nothing the calling thread uses meanwhile.
//
// Not a coroutine itself, and callers name the work before awaiting it: the compiler we build
// with destroys a temporary that has a destructor twice when it stands in an awaited call.
template <class Work> QCoro::Task<std::invoke_result_t<Work>> onWorker(Work work) {
    using Result = std::invoke_result_t<Work>;
    auto result = std::make_shared<std::optional<Result>>();
    // The awaiting coroutine owns the wake-up and keeps it until it has fired; the worker only
    // posts to it, as the last thing it does.
    WakeupPtr done = makeWakeup();
    QThreadPool::globalInstance()->start([result, done = done.get(), work = std::move(work)]() mutable {
        result->emplace(work());
        QMetaObject::invokeMethod(done, &Wakeup::fired, Qt::QueuedConnection);
    });
    return detail::awaitWorker(std::move(result), std::move(done));
}

} // namespace async
