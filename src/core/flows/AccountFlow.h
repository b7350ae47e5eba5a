#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

class ConnectionController;
class UserController;

// The moments of the account that end a running connection, each in one place: a sign-in, signing
// out here (or deleting the account), the server signing this device out, and the account found
// gone on the server. Each stops the connection once, before the session starts over: the
// preferences the session then wipes hold what a failed clearing of the proxy is retried from.
// Also the one announcer of what the views of the account must show again.
class AccountFlow : public QObject {
    Q_OBJECT
public:
    // Why the views of the account refresh.
    enum class Change { SignedIn, OrderPaid, BackOnline };
    Q_ENUM(Change)

    // How long after a sign-in a running connection stops (the page that signed in closes first).
    static constexpr int kSignInSettleMs = 1000;

    AccountFlow(UserController& session, ConnectionController& connection);

    UserController& session() { return m_session; }

    // Signs out here (the caller has told the server, or the server has deleted the account): the
    // connection ends, then the session starts over with a new device account.
    QCoro::Task<> endSession();
    // The server signed this device out (too many devices): it is told we have left, and the
    // session ends as above. One at a time: answers to requests sent with the old token keep
    // arriving until the new device account is in, and they change nothing.
    QCoro::Task<> forcedSignOut(QString serverMessage = {});
    // A paid order: the profile is fetched again and the views of the account are told.
    QCoro::Task<> orderPaid();
    // The network came back: the views of the account refresh.
    void backOnline() { emit accountChanged(Change::BackOnline); }

signals:
    // What the views of the account show may have changed.
    void accountChanged(AccountFlow::Change change);
    // The server signed this device out; `serverMessage` is its words ("" when it gave none).
    void signedOutElsewhere(const QString& serverMessage);

private:
    QCoro::Task<> afterSignIn();
    QCoro::Task<> afterAccountGone();

    UserController& m_session;
    ConnectionController& m_connection;
    bool m_forcedSignOutRunning = false;
};
