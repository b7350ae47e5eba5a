#include "presentation/AccountTexts.h"

#include "account/Membership.h"

#include <QCoreApplication>

using Result = AccountActions::Result;

namespace accounttexts {

QString message(Result result) {
    switch (result) {
    case Result::Quiet:
        return {};
    case Result::SignedIn:
        //% "Logged in"
        return qtTrId("login_logged_in");
    case Result::AccountDeleted:
        //% "Account deleted successfully"
        return qtTrId("mine_account_deleted");
    case Result::FormIncomplete:
        //% "Please fill in complete information"
        return qtTrId("bind_fill_all");
    case Result::BadEmailFormat:
        //% "Email format error"
        return qtTrId("bind_email_format_error");
    case Result::PasswordMismatch:
        //% "Password mismatch"
        return qtTrId("bind_password_mismatch");
    case Result::NotSignedIn:
        //% "Not logged in"
        return qtTrId("mine_not_logged_in");
    case Result::SignInRefused:
        //% "Sign-in failed, please try again"
        return qtTrId("login_failed");
    case Result::RequestRefused:
    case Result::BindRefused:
        //% "Request failed, please try again"
        return qtTrId("common_request_failed");
    case Result::EmailNotFound:
        //% "Email does not exist"
        return qtTrId("login_email_not_found");
    case Result::DeleteRefused:
        //% "The account could not be deleted"
        return qtTrId("mine_delete_failed");
    }
    return {};
}

QString message(const AccountActions::Outcome& outcome) {
    return outcome.serverMessage.isEmpty() ? message(outcome.result) : outcome.serverMessage;
}

LoadingOverlay::Kind kind(const AccountActions::Outcome& outcome) {
    switch (outcome.result) {
    case Result::AccountDeleted:
        return LoadingOverlay::Kind::Success;
    case Result::RequestRefused:
    case Result::EmailNotFound:
    case Result::DeleteRefused:
        return LoadingOverlay::Kind::Error;
    default:
        return LoadingOverlay::Kind::Plain;
    }
}

QString shownName(const std::optional<QString>& username) {
    const QString name = username.value_or(QString());
    if (name.isEmpty())
        return QStringLiteral("Voln");
    if (name.size() > kLongNameLength)
        return name.left(6) + QStringLiteral("***") + name.right(5);
    return name;
}

QString badgeText(int isOnlyPhone) {
    if (isOnlyPhone == 0)
        //% "All Devices"
        return qtTrId("header_all_devices");
    if (isOnlyPhone == 1)
        //% "Mobile"
        return qtTrId("header_mobile");
    return {};
}

QString membershipText(const UserInfo& profile) {
    if (!isMember(profile))
        //% "You are not a VIP"
        return qtTrId("header_not_vip");
    // A member whose end the server did not give: no date to show.
    if (!profile.expiration_at)
        return QStringLiteral("-");
    return profile.expiration_at->toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace accounttexts
