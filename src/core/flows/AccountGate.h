#pragma once

#include "connection/ConnectionController.h"

class NodeCatalog;
class UserController;

// What a connect asks of the account's side: signed in, a member (a profile that does not say
// is not "no"), and the provider's configuration for this account.
class AccountGate : public ConnectionGate {
public:
    AccountGate(UserController& session, NodeCatalog& catalog);

    bool signedIn() const override;
    QCoro::Task<bool> mayConnect(bool freshProfile) override;
    QCoro::Task<QString> configuration() override;

private:
    UserController& m_session;
    NodeCatalog& m_catalog;
};
