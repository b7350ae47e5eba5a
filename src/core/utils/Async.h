#pragma once

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <exception>
#include <memory>
#include <optional>

namespace async {

class Wakeup : public QObject {
    Q_OBJECT
signals:
    void fired();
};

// Deleting the Wakeup as soon as its awaiter has resumed also drops any second wake-up already
// queued for it, which would otherwise resume a coroutine that has moved on.
using WakeupPtr = std::unique_ptr<Wakeup>;
inline WakeupPtr makeWakeup() {
    return std::make_unique<Wakeup>();
}

// Waits for `task` at most `limit`. None when the limit passed first; the task itself runs on
// to completion either way. An exception of the task reaches the caller.
template <class T>
QCoro::Task<std::optional<T>> withTimeout(QCoro::Task<T> task, std::chrono::milliseconds limit) {
    struct Shared {
        std::optional<T> value;
        std::exception_ptr error;
        bool done = false;
    };
    auto shared = std::make_shared<Shared>();
    WakeupPtr wakeup = makeWakeup();
    QPointer<Wakeup> wake = wakeup.get();
    [](QCoro::Task<T> t, std::shared_ptr<Shared> s, QPointer<Wakeup> w) -> QCoro::Task<> {
        try {
            s->value.emplace(co_await std::move(t));
        } catch (...) {
            s->error = std::current_exception();
        }
        s->done = true;
        if (w)
            emit w->fired();
    }(std::move(task), shared, wake);
    if (!shared->done) {
        QTimer::singleShot(limit, wakeup.get(), [w = wakeup.get()] { emit w->fired(); });
        co_await qCoro(wakeup.get(), &Wakeup::fired);
    }
    if (shared->error)
        std::rethrow_exception(shared->error);
    co_return shared->done ? std::move(shared->value) : std::nullopt;
}

// The same for a task without a result: true when it finished within the limit.
inline QCoro::Task<bool> withTimeout(QCoro::Task<> task, std::chrono::milliseconds limit) {
    auto wrapped = [](QCoro::Task<> t) -> QCoro::Task<bool> {
        co_await std::move(t);
        co_return true;
    }(std::move(task));
    auto result = co_await withTimeout<bool>(std::move(wrapped), limit);
    co_return result.has_value();
}

} // namespace async
