#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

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
    static constexpr int kDelayTestSeconds = 1200;

    explicit HomePageController(QObject* parent = nullptr);
    ~HomePageController() override;

    QString upSpeed() const;
    QString downSpeed() const;
    QString stripTitle() const { return m_stripTitle; }
    // "ALL" for the automatic-mode avatar, else the two-letter code of the flag.
    QString stripIcon() const { return m_stripIcon; }
    bool dialogShowing() const { return m_dialogShowing; }

    // initState: the start-up duties and listeners, then the speed statistics.
    Q_INVOKABLE void start();
    // After the first frame: requests raised before the listeners existed.
    Q_INVOKABLE void firstFrame();
    // Re-reads the stored selection (after the node sheet closed).
    Q_INVOKABLE void refreshStrip();
    // The page's dialog of this kind has closed.
    Q_INVOKABLE void dialogClosed(const QString& kind);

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
    // The page opens the dialog of this kind ("maintenance", "vipExpired", "openVip", "trial",
    // "forceOffline", "welcome") and reports its closing with dialogClosed().
    void noticeRequested(const QString& kind, const QString& message);
    void updatePromptRequested();

private:
    bool openGuarded(const QString& kind, const QString& message);
    void setDialogShowing(bool showing);

    QTimer m_delayTimer;
    QString m_stripTitle;
    QString m_stripIcon;
    bool m_dialogShowing = false;
    bool m_mounted = false;
};
