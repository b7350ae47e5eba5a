#pragma once

#include "service/Observable.h"

#include <QObject>
#include <QString>

// Requests for the notices shown over the home page. A producer sets a value; the home page
// opens the matching dialog and resets it.
class AppNotificationController : public QObject {
    Q_OBJECT
public:
    Observable<bool> showWelcome{false};
    Observable<bool> hasNewVersion{false};
    Observable<bool> showOpenVip{false};
    Observable<bool> showTrial{false};
    Observable<bool> showVipExpired{false};
    Observable<QString> forceOfflineMessage{QString()};
    Observable<QString> maintenanceMessage{QString()};
};
