#include "SecretHasher.h"

#include "Limits.h"

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QPromise>
#include <QScopeGuard>
#include <exception>
#include <memory>
#include <openssl/crypto.h>

namespace {

// Runs `work` on `pool`. A plain function handing back a future, not a coroutine: the work (and
// what it holds) is never a coroutine's argument.
template <class Result, class Work> QFuture<Result> onPool(QThreadPool& pool, Work work) {
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> done = promise->future();
    promise->start();
    pool.start([promise, work = std::move(work)]() mutable {
        try {
            promise->addResult(work());
        } catch (...) {
            promise->setException(std::current_exception());
        }
        // OpenSSL keeps a random generator and an error queue per thread; a worker drops them
        // after each task instead of holding them for as long as the pool keeps the thread.
        OPENSSL_thread_stop();
        promise->finish();
    });
    return done;
}

} // namespace

SecretHasher::SecretHasher(int iterations) : m_iterations(iterations) {}

SecretHasher::~SecretHasher() {
    m_pool.waitForDone();
}

bool SecretHasher::busy() const {
    return m_pending >= limits::kMaxPendingHashes;
}

QCoro::Task<QString> SecretHasher::hash(QString secret) {
    ++m_pending;
    const auto done = qScopeGuard([this] { --m_pending; });
    QFuture<QString> hashing = onPool<QString>(
        m_pool, [secret, iterations = m_iterations] { return Crypto::hashSecret(secret, iterations); });
    co_return co_await hashing;
}

QCoro::Task<bool> SecretHasher::verify(QString stored, QString secret) {
    ++m_pending;
    const auto done = qScopeGuard([this] { --m_pending; });
    QFuture<bool> checking =
        onPool<bool>(m_pool, [stored, secret] { return Crypto::verifySecret(stored, secret); });
    co_return co_await checking;
}
