#pragma once

#include "model/LoginInfo.h"
#include "model/UserInfo.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QTimer>

// Who is signed in. Every installation is meant to be signed in: without an account the
// device signs itself in with an account derived from its identifier. Keeps the token the
// request pipeline sends, the profile screens show, and enforces membership on a running core.
class UserController : public QObject {
    Q_OBJECT
public:
    static constexpr int kRefreshSeconds = 600;

    UserController();
    ~UserController() override;

    // The profile last fetched (empty while none is).
    const UserInfo& userInfo() const { return m_userInfo; }
    void setUserInfo(UserInfo profile);
    bool isSignedIn() const { return m_signedIn; }
    // The session token the request pipeline sends ("" while signed out).
    QString token() const { return m_token; }
    const LoginInfo& login() const { return m_login; }

    QCoro::Task<UserController*> init();
    QCoro::Task<UserInfo> getUserInfo(bool forceUpdate = false);
    bool hasUserInfo() const { return userInfo().isLoaded(); }

    // A device login; false when already signed in or the login failed. A call made while
    // another is waiting for the backend joins that one.
    QCoro::Task<bool> loginByUUID();
    // Signs this device in with its own account, without touching the session. A failed
    // login yields a record whose `is_login_uid` is false.
    static QCoro::Task<LoginInfo> deviceLogin();
    // Signs in with a login record: stored, taken into the session, the profile fetched; a
    // second later a running connection stops and `signedIn` is told.
    QCoro::Task<> setLogin(LoginInfo login);
    // Takes a login record into this session (no storing, no fetching): what every sign-in and
    // the stored sign-in at start-up go through.
    void adoptLogin(const LoginInfo& login);
    // Signs out locally: the connection is stopped and the proxy cleared first, then the
    // preferences are wiped; the device login follows 200 ms later.
    QCoro::Task<> resetLogin();
    // The server signed this device out (too many devices). One at a time. The user is told
    // with the server's message, or the catalogue's when the server gave none.
    QCoro::Task<> limitLogin(QString serverMessage = {});

    bool isEmailAccount() const { return m_signedIn && !m_login.is_login_uid; }
    bool isDeviceAccount() const { return m_signedIn && m_login.is_login_uid; }

signals:
    // Someone signed in (a second after the login, once a running connection has stopped), or
    // the network came back: views showing the account refresh.
    void signedIn();
    // The login created a new account (it may come with free time; a new device account that
    // is already a member also raises the trial notice).
    void newAccountSignedIn();
    // The server signed this device out: the account has too many devices.
    void signedOutElsewhere();
    // The profile was fetched again, or dropped on sign-out.
    void profileChanged();
    void deviceLoginFinished(bool made);

private:
    QCoro::Task<> loadTokenInfo();
    QCoro::Task<UserInfo> fetchUserInfo();
    QCoro::Task<bool> runDeviceLogin();
    QCoro::Task<> stopCoreIfConnected();
    // Clears the preferences, keeping what start-up repairs a crash from.
    QCoro::Task<> wipePreferences();
    void onForcedSignOut(const QString& requestToken, const QString& message);

    bool m_signedIn = false;
    QString m_token;
    LoginInfo m_login;
    UserInfo m_userInfo;
    QTimer m_refresh;
    bool m_deviceLoginRunning = false;
    bool m_limitLoginRunning = false;
};
