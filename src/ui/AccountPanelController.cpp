/*
 * Presents the signed-in session to the account page and carries out its actions. The getters keep
 * no copy: each call reads the UserController, and one changed signal, fed by the session, the
 * account flow, language changes and payment notices, makes QML read them again. The longer
 * actions are coroutines that show the spinner, await the session or account flow, and then
 * dismiss it.
 */
#include "AccountPanelController.h"

#include "account/Membership.h"
#include "account/UserController.h"
#include "api/Requests.h"
#include "flows/AccountFlow.h"
#include "presentation/AccountTexts.h"
#include "presentation/AppNotificationController.h"
#include "presentation/LoadingOverlay.h"
#include "utils/AppLocalizations.h"
#include "utils/Log.h"
#include "utils/ServiceRegistry.h"
#include "utils/Settings.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QUrl>

namespace {

UserController& session() {
    return Services::find<UserController>();
}

} // namespace

// UserController and AccountFlow are looked up unconditionally here, so both have to be registered
// before this object is created; only the notification controller is optional.
AccountPanelController::AccountPanelController(QObject* parent) : QObject(parent) {
    UserController& user = session();
    connect(&user, &UserController::profileChanged, this, &AccountPanelController::changed);
    connect(&Services::find<AccountFlow>(), &AccountFlow::accountChanged, this,
            &AccountPanelController::changed);
    connect(&user, &UserController::newAccountSignedIn, this, &AccountPanelController::changed);
    // the badge and the membership line are catalogue texts
    connect(&LanguageChanges::instance(), &LanguageChanges::changed, this, &AccountPanelController::changed);
    // A confirmed payment changes the membership shown.
    if (Services::isRegistered<AppNotificationController>())
        connect(&Services::find<AppNotificationController>(), &AppNotificationController::showOpenVipChanged,
                this, &AccountPanelController::changed);
}

QString AccountPanelController::shownName() const {
    return accounttexts::shownName(session().userInfo().username);
}

QString AccountPanelController::badgeText() const {
    // Signed out, the badge is empty whatever the profile still holds.
    return session().isSignedIn() ? accounttexts::badgeText(session().userInfo().is_only_phone) : QString();
}

QString AccountPanelController::membershipText() const {
    return accounttexts::membershipText(session().userInfo());
}

bool AccountPanelController::member() const {
    return isMember(session().userInfo());
}

bool AccountPanelController::signedIn() const {
    return session().isSignedIn();
}

bool AccountPanelController::emailAccount() const {
    return session().isEmailAccount();
}

QCoro::Task<> AccountPanelController::openPage() {
    // After the await only the overlay is used and no member of this object, so the page may close
    // while the profile is loading.
    LoadingOverlay::instance().showSpinner();
    CommonRequest::getConfig(); // asked for as the page opens; its answer is not used here
    co_await session().getUserInfo(true);
    LoadingOverlay::instance().dismiss();
}

void AccountPanelController::refresh() {
    session().getUserInfo(true); // not awaited
}

bool AccountPanelController::copyName() {
    // A missing name and an empty one are treated alike: the clipboard keeps its content and no
    // toast appears.
    const QString name = session().userInfo().username.value_or(QString());
    if (name.isEmpty())
        return false;
    QGuiApplication::clipboard()->setText(name);
    //% "Copied successfully"
    LoadingOverlay::instance().toast(LoadingOverlay::Kind::Plain, qtTrId("header_copied"));
    return true;
}

QCoro::Task<> AccountPanelController::signOut() {
    LoadingOverlay::instance().showSpinner();
    co_await AccountActions::logout(Services::find<AccountFlow>());
    LoadingOverlay::instance().dismiss();
}

bool AccountPanelController::mayDelete() {
    if (session().isSignedIn())
        return true;
    LoadingOverlay::instance().toast(LoadingOverlay::Kind::Plain,
                                     accounttexts::message(AccountActions::Result::NotSignedIn));
    return false;
}

QCoro::Task<AccountActions::Outcome> AccountPanelController::removeAccount() {
    LoadingOverlay::instance().showSpinner();
    const AccountActions::Outcome outcome =
        co_await AccountActions::deleteAccount(Services::find<AccountFlow>());
    LoadingOverlay::instance().dismiss();
    // The toast follows the dismissal of the spinner, and an outcome without a message stays
    // silent. The outcome is returned as well, for callers that await it.
    if (const QString message = accounttexts::message(outcome); !message.isEmpty())
        LoadingOverlay::instance().toast(accounttexts::kind(outcome), message);
    co_return outcome;
}

QString AccountPanelController::supportUrl() const {
    const QString token = session().token();
    if (token.isEmpty())
        return Settings::webUrl();
    // Percent-encoding keeps characters with a meaning in a query from changing the token: "a+b="
    // is sent as "a%2Bb%3D".
    return Settings::supportUrl() + QStringLiteral("?token=") +
           QString::fromLatin1(QUrl::toPercentEncoding(token));
}
