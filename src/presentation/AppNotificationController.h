#pragma once

#include "catalog/ServerConfig.h"

#include <QObject>
#include <QString>

class AccountFlow;
class UserController;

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

    // Asks for the update prompt when the server names a newer version, and for the
    // announcement when its text is not the one shown last.
    void raiseFromServer(const ServerConfig::Reading& reading) {
        if (!reading.versionCurrent)
            setHasNewVersion(true);
        if (!reading.announcement.trimmed().isEmpty() &&
            ServerConfig::isAnnouncementNew(reading.announcement))
            setMaintenanceMessage(reading.announcement);
    }

    // Raises the account's notices from its flows: the trial notice for a new device account
    // that is already a member, the membership-granted notice for a paid order, and the notice of
    // being signed out by the server (in its words, or ours when it gave none).
    void follow(UserController& session, AccountFlow& account);

signals:
    void showWelcomeChanged();
    void hasNewVersionChanged();
    void showOpenVipChanged();
    void showTrialChanged();
    void showVipExpiredChanged();
    void forceOfflineMessageChanged();
    void maintenanceMessageChanged();

private:
    template <class T> void change(T& field, const T& value, void (AppNotificationController::*changed)()) {
        if (field == value)
            return;
        field = value;
        emit(this->*changed)();
    }

    bool m_showWelcome = false;
    bool m_hasNewVersion = false;
    bool m_showOpenVip = false;
    bool m_showTrial = false;
    bool m_showVipExpired = false;
    QString m_forceOfflineMessage;
    QString m_maintenanceMessage;
};
