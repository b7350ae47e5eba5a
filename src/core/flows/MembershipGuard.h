#pragma once

#include <QCoro/QCoroTask>
#include <QObject>

class ConnectionController;
class UserController;

// The one place that reacts to a profile: a running connection ends when the profile says the
// user is no longer a member. A profile that does not say (not fetched, or without the flag)
// changes nothing.
class MembershipGuard : public QObject {
    Q_OBJECT
public:
    MembershipGuard(UserController& session, ConnectionController& connection);

signals:
    // A running connection was ended because the membership has ended.
    void connectionEnded();

private:
    QCoro::Task<> check();

    UserController& m_session;
    ConnectionController& m_connection;
};
