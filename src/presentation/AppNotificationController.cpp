#include "presentation/AppNotificationController.h"

#include "account/Membership.h"
#include "account/UserController.h"
#include "flows/AccountFlow.h"

#include <QCoreApplication>

void AppNotificationController::follow(UserController& session, AccountFlow& account) {
    connect(&session, &UserController::newAccountSignedIn, this, [this, &session] {
        // A device's first sign-in that is already a member: the provider's trial has started.
        const LoginInfo& login = session.login();
        if (login.is_login_uid && membershipOf(login) == Membership::Member)
            setShowTrial(true);
    });
    connect(&account, &AccountFlow::accountChanged, this, [this](AccountFlow::Change change) {
        if (change == AccountFlow::Change::OrderPaid)
            setShowOpenVip(true);
    });
    connect(&account, &AccountFlow::signedOutElsewhere, this, [this](const QString& serverMessage) {
        //% "This account is signed in on too many devices, so this device has been signed out."
        setForceOfflineMessage(serverMessage.trimmed().isEmpty() ? qtTrId("notice_offline_text")
                                                                 : serverMessage);
    });
}
