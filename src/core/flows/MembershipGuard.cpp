/*
 * Checks the membership at each profile change and disconnects a running connection once it has
 * lapsed.
 */
#include "flows/MembershipGuard.h"

#include "account/Membership.h"
#include "account/UserController.h"
#include "connection/ConnectionController.h"
#include "utils/Log.h"

#include <QPointer>

MembershipGuard::MembershipGuard(UserController& session, ConnectionController& connection)
    : m_session(session), m_connection(connection) {
    connect(&session, &UserController::profileChanged, this, [this] { check(); });
}

QCoro::Task<> MembershipGuard::check() {
    if (membershipOf(m_session.userInfo()) != Membership::NotMember || !m_connection.isConnected())
        co_return;
    qCInfo(lcCore) << "membership has ended, stopping the core";
    // The guard may be destroyed while the disconnect is awaited, so members are touched
    // afterwards only through this pointer, and the signal goes out only after a clean stop.
    QPointer<MembershipGuard> self(this);
    if (co_await m_connection.disconnect() == ConnectionController::Failure::None && self)
        emit self->connectionEnded();
}
