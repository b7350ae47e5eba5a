#include "service/AppStatsController.h"

#include "service/GlobalService.h"
#include "utils/Log.h"

#include <QTimer>

AppStatsController::AppStatsController() = default;

AppStatsController::~AppStatsController() {
    onClose();
}

void AppStatsController::start(GlobalService& global) {
    // 1. one status watch at a time
    if (m_statusOwner && m_statusListener)
        m_statusOwner->connectionStatus.unlisten(*m_statusListener);
    m_statusListener.reset();

    // 2. "Started" opens the stream, "Stopped" closes it and zeroes the texts
    m_statusOwner = &global;
    m_statusListener = global.connectionStatus.listen(
        [this, g = QPointer<GlobalService>(&global)](const QString& status) {
            if (!g)
                return;
            if (status == ConnectionStatus::Started) {
                _listenStats(*g);
            } else if (status == ConnectionStatus::Stopped) {
                cancelTraffic();
                _reset();
            }
        },
        this);

    // 3. already connected
    if (global.connectionStatus() == ConnectionStatus::Started)
        _listenStats(global);
}

QCoro::Task<> AppStatsController::_listenStats(GlobalService& global) {
    // 1. drop the current stream
    cancelTraffic();
    const quint64 generation = m_generation;

    // 2. only while connected
    if (global.connectionStatus() != ConnectionStatus::Started)
        co_return;

    // 3. open it: every chunk replaces both texts; its end retries while still connected
    QPointer<AppStatsController> self = this;
    QPointer<GlobalService> g = &global;
    auto again = [self, g] {
        if (self && g && g->connectionStatus() == ConnectionStatus::Started)
            self->retryLater(*g);
    };
    // (named first: g++ 12 destroys a lambda converted inside a co_await expression twice)
    ClashApiService::OnData onData = [self](const QString& up, const QString& down) {
        if (!self)
            return;
        self->uploadSpeed.set(up);
        self->downloadSpeed.set(down);
    };
    ClashApiService::OnDone onDone = again;
    ClashApiService::OnError onError = [again](const QString&) { again(); };
    auto opening =
        ClashApiService::fetchTrafficStream(std::move(onData), std::move(onDone), std::move(onError));
    ClashApiService::Subscription subscription = co_await std::move(opening);
    if (!self || !g)
        co_return;
    if (generation != m_generation) {
        // Stopped, or reopened, while this one was on its way.
        if (subscription)
            subscription->cancel();
        co_return;
    }
    m_traffic = std::move(subscription);

    // 4. no stream: try again shortly
    if (!m_traffic)
        retryLater(global);
}

void AppStatsController::retryLater(GlobalService& global) {
    const quint64 generation = m_generation;
    QTimer::singleShot(kRetryMs, this, [this, generation, g = QPointer<GlobalService>(&global)] {
        // A newer open or a stop in between has made this retry pointless.
        if (!g || generation != m_generation || g->connectionStatus() != ConnectionStatus::Started)
            return;
        _listenStats(*g);
    });
}

void AppStatsController::cancelTraffic() {
    ++m_generation;
    if (m_traffic)
        m_traffic->cancel();
    m_traffic.reset();
}

void AppStatsController::_reset() {
    uploadSpeed.set(kZeroSpeed);
    downloadSpeed.set(kZeroSpeed);
}

void AppStatsController::onClose() {
    cancelTraffic();
    if (m_statusOwner && m_statusListener)
        m_statusOwner->connectionStatus.unlisten(*m_statusListener);
    m_statusListener.reset();
    m_statusOwner = nullptr;
}
