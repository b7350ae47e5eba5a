#include "connection/TrafficMeter.h"

#include "connection/ConnectionController.h"
#include "utils/Log.h"

#include <QTimer>

TrafficMeter::TrafficMeter() = default;

TrafficMeter::~TrafficMeter() {
    onClose();
}

void TrafficMeter::start(ConnectionController& connection) {
    // one watch at a time: "Started" opens the stream, "Stopped" closes it and zeroes the texts
    QObject::disconnect(m_following);
    m_following = connect(&connection, &ConnectionController::stateChanged, this,
                          [this, c = &connection](ConnectionController::State state) {
                              if (state == ConnectionController::State::Started) {
                                  openStream(*c);
                              } else if (state == ConnectionController::State::Stopped) {
                                  cancelTraffic();
                                  zero();
                              }
                          });
    if (connection.isConnected())
        openStream(connection);
}

QCoro::Task<> TrafficMeter::openStream(ConnectionController& connection) {
    // drop the current stream
    cancelTraffic();
    const quint64 generation = m_generation;

    // only while connected
    if (!connection.isConnected())
        co_return;

    // open it: every chunk replaces both texts; its end retries while still connected
    QPointer<TrafficMeter> self = this;
    QPointer<ConnectionController> g = &connection;
    auto again = [self, g] {
        if (self && g && g->isConnected())
            self->retryLater(*g);
    };
    // (named first: g++ 12 destroys a lambda converted inside a co_await expression twice)
    CoreControlClient::OnData onData = [self](const QString& up, const QString& down) {
        if (!self)
            return;
        self->setSpeeds(up, down);
    };
    CoreControlClient::OnDone onDone = again;
    CoreControlClient::OnError onError = [again](const QString&) { again(); };
    auto opening =
        CoreControlClient::fetchTrafficStream(std::move(onData), std::move(onDone), std::move(onError));
    CoreControlClient::Subscription subscription = co_await std::move(opening);
    if (!self || !g)
        co_return;
    if (generation != m_generation) {
        // Stopped, or reopened, while this one was on its way.
        if (subscription)
            subscription->cancel();
        co_return;
    }
    m_traffic = std::move(subscription);

    // no stream: try again shortly
    if (!m_traffic)
        retryLater(connection);
}

void TrafficMeter::setSpeeds(const QString& upload, const QString& download) {
    if (upload == m_upload && download == m_download)
        return;
    m_upload = upload;
    m_download = download;
    emit speedChanged();
}

void TrafficMeter::retryLater(ConnectionController& connection) {
    const quint64 generation = m_generation;
    QTimer::singleShot(kRetryMs, this, [this, generation, g = QPointer<ConnectionController>(&connection)] {
        // A newer open or a stop in between has made this retry pointless.
        if (!g || generation != m_generation || !g->isConnected())
            return;
        openStream(*g);
    });
}

void TrafficMeter::cancelTraffic() {
    ++m_generation;
    if (m_traffic)
        m_traffic->cancel();
    m_traffic.reset();
}

void TrafficMeter::zero() {
    setSpeeds(kZeroSpeed, kZeroSpeed);
}

void TrafficMeter::onClose() {
    cancelTraffic();
    QObject::disconnect(m_following);
}
