#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <chrono>

// The home page's duties behind the screen: the speed line, the node strip, the membership
// check, the periodic delay test and the notice requests with their shared guard.
class HomePageController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString upSpeed READ upSpeed NOTIFY speedChanged)
    Q_PROPERTY(QString downSpeed READ downSpeed NOTIFY speedChanged)
    Q_PROPERTY(QString stripTitle READ stripTitle NOTIFY stripChanged)
    Q_PROPERTY(QString stripIcon READ stripIcon NOTIFY stripChanged)
    Q_PROPERTY(bool dialogShowing READ dialogShowing NOTIFY dialogShowingChanged)

public:
    static constexpr int kReviewDelayMs = 3000;
    static constexpr int kDelayTestSeconds = 1200;

    // The notice dialogs the page opens.
    enum class Notice {
        Announcement,
        MembershipExpired,
        Welcome,
        TrialActivated,
        MembershipGranted,
        AccountOffline
    };
    Q_ENUM(Notice)

    explicit HomePageController(QObject* parent = nullptr);
    ~HomePageController() override;

    QString upSpeed() const;
    QString downSpeed() const;
    QString stripTitle() const { return m_stripTitle; }
    // "ALL" for the automatic-mode avatar, else the two-letter code of the flag.
    QString stripIcon() const { return m_stripIcon; }
    bool dialogShowing() const { return m_guardHolder != 0; }

    // initState: the start-up duties and listeners, then the speed statistics.
    Q_INVOKABLE void start();
    // After the first frame: requests raised before the listeners existed.
    Q_INVOKABLE void firstFrame();
    // Re-reads the stored selection (after the node sheet closed).
    Q_INVOKABLE void refreshStrip();
    // The page's notice with this number (from noticeRequested) has closed.
    Q_INVOKABLE void dialogClosed(int noticeId);
    // The user left the welcome notice through one of its buttons: it is not shown again.
    Q_INVOKABLE void welcomeSeen();

    // How long an open trial notice keeps other guarded notices away (ten seconds).
    void setTrialGuardTime(std::chrono::milliseconds time) { m_trialGuardTime = time; }

    QCoro::Task<> initDaemon();
    void initListener();
    QCoro::Task<bool> checkUserVip();

    // The strip's title and icon for a stored show name "title,tag".
    static QString getTitle(const QString& first, const QString& second, const QString& language);
    static QString iconFor(const QString& second);

    void showMaintenanceDialog(const QString& message);
    void showVipExpiredDialog();
    void showOpenVipDialog();
    void showTrialNotificationDialog();
    void showForceOfflineDialog(const QString& message);
    QCoro::Task<> checkAndShowWelcomeDialog();

signals:
    void speedChanged();
    void stripChanged();
    void dialogShowingChanged();
    // The page opens the notice of this kind and reports its closing with dialogClosed(noticeId).
    // The message is the announcement's or the account-offline notice's text.
    void noticeRequested(HomePageController::Notice kind, const QString& message, int noticeId);
    void updatePromptRequested();

private:
    // Opens a guarded notice unless another holds the guard; its number, or 0 when dropped.
    int openGuarded(Notice kind, const QString& message);
    int open(Notice kind, const QString& message);
    // The guard goes free only when the notice that holds it lets go of it.
    void releaseGuard(int noticeId);

    QTimer m_delayTimer;
    QString m_stripTitle;
    QString m_stripIcon;
    int m_guardHolder = 0; // the guarded notice open now, 0 when none
    int m_lastNoticeId = 0;
    std::chrono::milliseconds m_trialGuardTime{10000};
    bool m_mounted = false;
};
