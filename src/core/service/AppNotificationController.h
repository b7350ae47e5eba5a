/*
 * Keeps five flags and two texts as Qt properties and announces their changes. The setters all go
 * through one private template, which compares, stores and then emits that property's signal; the
 * order slot takes the same path through a setter. The signals carry no value, so a listener reads
 * the getter when it is called. Requests are not queued: repeating a value before it is reset
 * merges into the first request.
 */
#pragma once

#include "model/Shop.h"

#include <QObject>
#include <QString>

// Requests for the notices shown over the home page. A producer sets a value; the home page
// opens the matching dialog and resets it. Each value tells its change once, and only a change.
class AppNotificationController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool showWelcome READ showWelcome WRITE setShowWelcome NOTIFY showWelcomeChanged)
    Q_PROPERTY(bool hasNewVersion READ hasNewVersion WRITE setHasNewVersion NOTIFY hasNewVersionChanged)
    Q_PROPERTY(bool showOpenVip READ showOpenVip WRITE setShowOpenVip NOTIFY showOpenVipChanged)
    Q_PROPERTY(bool showTrial READ showTrial WRITE setShowTrial NOTIFY showTrialChanged)
    Q_PROPERTY(bool showVipExpired READ showVipExpired WRITE setShowVipExpired NOTIFY showVipExpiredChanged)
    Q_PROPERTY(QString forceOfflineMessage READ forceOfflineMessage WRITE setForceOfflineMessage NOTIFY
                   forceOfflineMessageChanged)
    Q_PROPERTY(QString maintenanceMessage READ maintenanceMessage WRITE setMaintenanceMessage NOTIFY
                   maintenanceMessageChanged)

public:
    bool showWelcome() const { return m_showWelcome; }
    bool hasNewVersion() const { return m_hasNewVersion; }
    bool showOpenVip() const { return m_showOpenVip; }
    bool showTrial() const { return m_showTrial; }
    bool showVipExpired() const { return m_showVipExpired; }
    QString forceOfflineMessage() const { return m_forceOfflineMessage; }
    QString maintenanceMessage() const { return m_maintenanceMessage; }

    void setShowWelcome(bool v) { change(m_showWelcome, v, &AppNotificationController::showWelcomeChanged); }
    void setHasNewVersion(bool v) {
        change(m_hasNewVersion, v, &AppNotificationController::hasNewVersionChanged);
    }
    void setShowOpenVip(bool v) { change(m_showOpenVip, v, &AppNotificationController::showOpenVipChanged); }
    void setShowTrial(bool v) { change(m_showTrial, v, &AppNotificationController::showTrialChanged); }
    void setShowVipExpired(bool v) {
        change(m_showVipExpired, v, &AppNotificationController::showVipExpiredChanged);
    }
    void setForceOfflineMessage(const QString& v) {
        change(m_forceOfflineMessage, v, &AppNotificationController::forceOfflineMessageChanged);
    }
    void setMaintenanceMessage(const QString& v) {
        change(m_maintenanceMessage, v, &AppNotificationController::maintenanceMessageChanged);
    }

public slots:
    // The payment flow reports each order it has confirmed: a paid one means the membership
    // has been granted, and the user is told so.
    void orderConfirmed(const Order& order) {
        // An unpaid order leaves the flag as it is. A second paid order is announced only if the
        // flag has gone back to false in between.
        if (order.isPaid())
            setShowOpenVip(true);
    }

signals:
    void showWelcomeChanged();
    void hasNewVersionChanged();
    void showOpenVipChanged();
    void showTrialChanged();
    void showVipExpiredChanged();
    void forceOfflineMessageChanged();
    void maintenanceMessageChanged();

private:
    // T is deduced from both field and value, so the two must have exactly the same type.
    template <class T> void change(T& field, const T& value, void (AppNotificationController::*changed)()) {
        // With a flag at false, setting true emits, setting true again returns here, and setting
        // false emits once more. Listeners therefore hear the reset too and must check the value.
        if (field == value)
            return;
        // Stored before the signal goes out, so a directly connected slot reads the new value and
        // may reset it from inside its handler without endless recursion.
        field = value;
        emit(this->*changed)();
    }

    bool m_showWelcome = false;
    bool m_hasNewVersion = false;
    bool m_showOpenVip = false;
    bool m_showTrial = false;
    bool m_showVipExpired = false;
    // Empty means no request. Qt treats null and empty strings as equal, so clearing an unset text
    // emits nothing.
    QString m_forceOfflineMessage;
    QString m_maintenanceMessage;
};
