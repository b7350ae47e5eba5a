#pragma once

#include "service/CoreControlClient.h"
#include "service/Observable.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

class ConnectionController;

// The home page's speed line: upload and download rates from the core's traffic stream,
// which runs exactly while the connection status is "Started".
class TrafficMeter : public QObject {
    Q_OBJECT
public:
    static inline const QString kZeroSpeed = QStringLiteral("0.00 KB/s");
    static constexpr int kRetryMs = 2000;

    TrafficMeter();
    ~TrafficMeter() override;

    Observable<QString> uploadSpeed{kZeroSpeed};
    Observable<QString> downloadSpeed{kZeroSpeed};

    // Begins following the connection (the home page calls it once).
    void start(ConnectionController& connection);
    // (Re)opens the traffic stream while the connection is "Started".
    QCoro::Task<> openStream(ConnectionController& connection);
    void zero();
    void onClose();

    bool isStreaming() const { return m_traffic && m_traffic->isActive(); }

private:
    void retryLater(ConnectionController& connection);
    void cancelTraffic();

    CoreControlClient::Subscription m_traffic;
    QMetaObject::Connection m_following;
    // Bumped by every (re)open and stop, so a slow open that lost the race closes itself.
    quint64 m_generation = 0;
};
