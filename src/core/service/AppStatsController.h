#pragma once

#include "service/ClashApiService.h"
#include "service/Observable.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

class GlobalService;

// The home page's speed line: upload and download rates from the core's traffic stream,
// which runs exactly while the connection status is "Started".
class AppStatsController : public QObject {
    Q_OBJECT
public:
    static inline const QString kZeroSpeed = QStringLiteral("0.00 KB/s");
    static constexpr int kRetryMs = 2000;

    AppStatsController();
    ~AppStatsController() override;

    Observable<QString> uploadSpeed{kZeroSpeed};
    Observable<QString> downloadSpeed{kZeroSpeed};

    // Begins following the connection status (the home page calls it once).
    void start(GlobalService& global);
    // (Re)opens the traffic stream while the status is "Started".
    QCoro::Task<> _listenStats(GlobalService& global);
    void _reset();
    void onClose();

    bool isStreaming() const { return m_traffic && m_traffic->isActive(); }

private:
    void retryLater(GlobalService& global);
    void cancelTraffic();

    ClashApiService::Subscription m_traffic;
    QPointer<GlobalService> m_statusOwner;
    std::optional<int> m_statusListener;
    // Bumped by every (re)open and stop, so a slow open that lost the race closes itself.
    quint64 m_generation = 0;
};
