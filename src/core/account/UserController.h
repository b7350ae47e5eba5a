#pragma once

#include "model/LoginInfo.h"
#include "model/UserInfo.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QTimer>

// Who is signed in. Every installation is meant to be signed in: without an account the
// device signs itself in with an account derived from its identifier. Keeps the token the
// request pipeline sends and the profile screens show, and says through signals what happened
// to the account; what that means for a connection is decided by the account's flows.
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
    // Signs in with a login record: stored, taken into the session, the profile fetched, then
    // `loggedIn` is told.
    QCoro::Task<> setLogin(LoginInfo login);
    // Takes a login record into this session (no storing, no fetching): what every sign-in and
    // the stored sign-in at start-up go through.
    void adoptLogin(const LoginInfo& login);
    // Signs out locally: the preferences are wiped (a running connection must have been stopped
    // first: they hold what a failed clearing of the proxy is retried from); the device login
    // follows 200 ms later.
    QCoro::Task<> resetLogin();
    // After `accountGone`: the preferences are wiped and a fresh device account signs in, its
    // profile fetched.
    QCoro::Task<> startOver();

    bool isEmailAccount() const { return m_signedIn && !m_login.is_login_uid; }
    bool isDeviceAccount() const { return m_signedIn && m_login.is_login_uid; }

signals:
    // A login record is in force and its profile fetched.
    void loggedIn();
    // The login created a new account (it may come with free time).
    void newAccountSignedIn();
    // The server answered a request of this session that the account has too many devices;
    // `message` is its words ("" when it gave none). Said for every such answer.
    void signedOutByServer(const QString& message);
    // The server no longer knows the account; the session is signed out.
    void accountGone();
    // The profile was fetched again, or dropped on sign-out.
    void profileChanged();
    void deviceLoginFinished(bool made);

private:
    QCoro::Task<> loadTokenInfo();
    QCoro::Task<UserInfo> fetchUserInfo();
    QCoro::Task<bool> runDeviceLogin();
    // Clears the preferences, keeping what start-up repairs a crash from.
    QCoro::Task<> wipePreferences();
    void onForcedSignOut(const QString& requestToken, const QString& message);

    bool m_signedIn = false;
    QString m_token;
    LoginInfo m_login;
    UserInfo m_userInfo;
    QTimer m_refresh;
    bool m_deviceLoginRunning = false;
};
