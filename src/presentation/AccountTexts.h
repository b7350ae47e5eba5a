#pragma once

#include "flows/AccountActions.h"
#include "model/UserInfo.h"
#include "presentation/LoadingOverlay.h"

#include <QString>
#include <optional>

// What the user is told about the account, in the interface language: the outcome of an action
// and what the header panel and `orvane ctl account` show for a profile.
namespace accounttexts {

// The toast for an outcome ("" when nothing is said): the server's words where it gave any.
QString message(const AccountActions::Outcome& outcome);
// The same for a form refused before anything was sent.
QString message(AccountActions::Result result);
LoadingOverlay::Kind kind(const AccountActions::Outcome& outcome);

// The profile's name as the header shows it: "Voln" without one, long names shortened.
constexpr int kLongNameLength = 16;
QString shownName(const std::optional<QString>& username);
// "" when no badge is shown for that device scope.
QString badgeText(int isOnlyPhone);
// The membership end in local time, or the not-a-member notice.
QString membershipText(const UserInfo& profile);

} // namespace accounttexts
