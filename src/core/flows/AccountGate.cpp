/*
 * Answers a connect's questions by forwarding them: sign-in and profile to the session,
 * configuration to the catalog.
 */
#include "flows/AccountGate.h"

#include "account/Membership.h"
#include "account/UserController.h"
#include "catalog/NodeCatalog.h"

AccountGate::AccountGate(UserController& session, NodeCatalog& catalog)
    : m_session(session), m_catalog(catalog) {}

bool AccountGate::signedIn() const {
    return m_session.isSignedIn();
}

QCoro::Task<bool> AccountGate::mayConnect(bool freshProfile) {
    const UserInfo profile = co_await m_session.getUserInfo(freshProfile);
    co_return membershipOf(profile) != Membership::NotMember;
}

QCoro::Task<QString> AccountGate::configuration() {
    // Not a coroutine itself: what the catalog returns is handed on for the caller to await.
    return m_catalog.configurationForStart();
}
