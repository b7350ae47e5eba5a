#pragma once

#include "engine/CoreControlClient.h"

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
    Q_PROPERTY(QString uploadSpeed READ uploadSpeed NOTIFY speedChanged)
    Q_PROPERTY(QString downloadSpeed READ downloadSpeed NOTIFY speedChanged)
public:
    static inline const QString kZeroSpeed = QStringLiteral("0.00 KB/s");
    static constexpr int kRetryMs = 2000;

    TrafficMeter();
    ~TrafficMeter() override;

    QString uploadSpeed() const { return m_upload; }
    QString downloadSpeed() const { return m_download; }
    // Both texts at once, as each reading of the stream brings them.
    void setSpeeds(const QString& upload, const QString& download);

    // Begins following the connection (the home page calls it once).
    void start(ConnectionController& connection);
    // (Re)opens the traffic stream while the connection is "Started".
    QCoro::Task<> openStream(ConnectionController& connection);
    void zero();
    void onClose();

    bool isStreaming() const { return m_traffic && m_traffic->isActive(); }

signals:
    void speedChanged();

private:
    void retryLater(ConnectionController& connection);
    void cancelTraffic();

    CoreControlClient::Subscription m_traffic;
    QMetaObject::Connection m_following;
    // Bumped by every (re)open and stop, so a slow open that lost the race closes itself.
    quint64 m_generation = 0;
    QString m_upload = kZeroSpeed;
    QString m_download = kZeroSpeed;
};
