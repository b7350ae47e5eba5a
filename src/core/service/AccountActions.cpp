/*
 * Carries out the account forms and buttons: checks the input, sends the request, applies the
 * answer to the session and hands back an Outcome with the text to show. Registering and resetting
 * a password both end in signIn(), which puts the new login in force, while binding alters the
 * login already held. Signing out and deleting the account share endSession(). The Outcome's last
 * field is false where an action stops before sending a request, and true after one.
 */
#include "service/AccountActions.h"

#include "api/Requests.h"
#include "model/LoginInfo.h"
#include "service/ConnectionController.h"
#include "service/UserController.h"
#include "storage/DeviceId.h"
#include "utils/ConfigCipher.h"
#include "utils/Dates.h"
#include "utils/Log.h"
#include "utils/ServiceRegistry.h"

#include <QRegularExpression>

using Kind = LoadingOverlay::Kind;

namespace {

UserController& session() {
    return Services::find<UserController>();
}

// The password as it goes on the wire; the digest is kept out of the log like the token.
QString digestOf(const QString& password) {
    // Registered before the digest is returned, so it is known as a secret before a request body
    // containing it exists.
    const QString digest = ConfigCipher::passwordDigest(password);
    Log::registerSecret(digest);
    return digest;
}

// Shared by registering, resetting and binding, which all need the code. signIn() builds its own
// body because it has no code to send.
Json formBody(const QString& email, const QString& password, const QString& code) {
    return Json{{"account", toStd(email)},
                {"account_key", toStd(digestOf(password))},
                {"account_type", "email"},
                {"code", toStd(code)}};
}

// The sign-in and binding pages share one form and its texts.
QString fillAll() {
    //% "Please fill in complete information"
    return qtTrId("bind_fill_all");
}

// The server's words, or ours when it gave none.
QString serverSays(const BaseResponse& response, const QString& otherwise) {
    // Trimming only decides whether there is a message: "  " gives the fallback text, while " No "
    // is returned with its spaces.
    const QString message = response.messageText().trimmed();
    return message.isEmpty() ? otherwise : response.messageText();
}

QString requestFailed() {
    //% "Request failed, please try again"
    return qtTrId("common_request_failed");
}

// Signing out and a confirmed deletion end the same way: the session starts over with a new
// device account, and the core is stopped through its owner whether or not it runs.
QCoro::Task<> endSession() {
    // The login is replaced first and the core stopped second. Without a registered
    // ConnectionController only the login is reset.
    co_await session().resetLogin();
    if (Services::isRegistered<ConnectionController>())
        co_await Services::find<ConnectionController>().stopEverything();
}

} // namespace

bool AccountActions::isEmailAddress(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral(
            R"(^(([^<>()\[\]\\.,;:\s@"]+(\.[^<>()\[\]\\.,;:\s@"]+)*)|(".+"))@)"
            R"(((\[[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\])|(([a-zA-Z\-0-9]+\.)+[a-zA-Z]{2,}))$)"),
        QRegularExpression::UseUnicodePropertiesOption);
    return pattern.match(text).hasMatch();
}

// Returns the first problem found, or an empty string when the form may be sent. Empty fields are
// tested before the comparison of passwords, so a missing confirmation asks for complete
// information instead of reporting a mismatch.
QString AccountActions::formProblem(Mode mode, const QString& email, const QString& code,
                                    const QString& password, const QString& confirmation) {
    if (email.isEmpty())
        return fillAll();
    if (!isEmailAddress(email))
        //% "Email format error"
        return qtTrId("bind_email_format_error");
    // Signing in looks at neither code nor confirmation, which is why signIn() can pass both
    // empty.
    if (mode == Mode::SignIn)
        return password.isEmpty() ? fillAll() : QString();
    if (code.isEmpty() || password.isEmpty() || confirmation.isEmpty())
        return fillAll();
    if (password != confirmation)
        //% "Password mismatch"
        return qtTrId("bind_password_mismatch");
    return {};
}

QCoro::Task<AccountActions::Outcome> AccountActions::signIn(QString email, QString password,
                                                            bool waitForSession) {
    if (const QString problem = formProblem(Mode::SignIn, email, {}, password, {}); !problem.isEmpty())
        co_return Outcome{false, problem, Kind::Plain, false};
    const Json body = {
        {"account", toStd(email)}, {"account_key", toStd(digestOf(password))}, {"account_type", "email"}};
    const BaseResponse response = co_await UserRequest::login(body);
    // Code 0 means success; any other code leaves the session as it was.
    if (response.code != 0) {
        //% "Sign-in failed, please try again"
        co_return Outcome{false, serverSays(response, qtTrId("login_failed")), Kind::Plain, true};
    }
    LoginInfo login;
    try {
        login = LoginInfo::fromJson(response.data);
    } catch (const std::exception& e) {
        // The server accepted the password but its data cannot be turned into a login. The session
        // is not touched and the user sees the ordinary sign-in failure.
        qCWarning(lcSession) << "e-mail login answer unreadable:" << e.what();
        co_return Outcome{false, qtTrId("login_failed"), Kind::Plain, true};
    }
    login.is_login_uid = false;
    QCoro::Task<> inForce = session().setLogin(login); // runs on whether awaited or not
    // Without the wait, the success below says that the server accepted the sign-in, not that the
    // session has finished switching.
    if (waitForSession)
        co_await std::move(inForce);
    //% "Logged in"
    co_return Outcome{true, qtTrId("login_logged_in"), Kind::Plain, true};
}

// Signing in goes straight to signIn(), which does its own checks. The other modes are checked
// here, send the same body to their own endpoint and part ways again once the server has agreed.
QCoro::Task<AccountActions::Outcome> AccountActions::submit(Mode mode, QString email, QString code,
                                                            QString password, QString confirmation,
                                                            bool waitForSession) {
    if (mode == Mode::SignIn)
        co_return co_await signIn(email, password, waitForSession);
    if (const QString problem = formProblem(mode, email, code, password, confirmation); !problem.isEmpty())
        co_return Outcome{false, problem, Kind::Plain, false};

    const Json body = formBody(email, password, code);
    BaseResponse response;
    if (mode == Mode::Register)
        response = co_await UserRequest::registerAccount(body);
    else if (mode == Mode::Reset)
        response = co_await UserRequest::forget(body);
    else
        response = co_await UserRequest::bindAccount(body);
    if (response.code != 0)
        co_return Outcome{false, serverSays(response, requestFailed()),
                          mode == Mode::Bind ? Kind::Plain : Kind::Error, true};

    // The answer to registering or resetting is used only for its code; the login comes from
    // signing in with the password just set. If that second step fails, its Outcome is returned
    // although the registration or reset itself went through.
    if (mode != Mode::Bind)
        co_return co_await signIn(email, password, waitForSession);
    // The same account and token, from now on an e-mail account.
    LoginInfo bound = session().login();
    // The copy is taken after the request has returned, so it starts from the login held at that
    // moment; only this flag differs when it is set again. Unlike signIn(), this path waits for
    // the session whatever waitForSession says.
    bound.is_login_uid = false;
    co_await session().setLogin(bound);
    co_return Outcome{true, {}, Kind::Plain, true};
}

// Only an empty address is stopped here; its format is not checked before the request.
QCoro::Task<AccountActions::Outcome> AccountActions::sendCode(QString email, Mode mode) {
    if (email.isEmpty())
        co_return Outcome{false, fillAll(), Kind::Plain, false};
    const Json body = {{"email", toStd(email)}};
    const BaseResponse response = co_await UserRequest::sendDeviceCode(body);
    // In Bind mode the answer's code does not affect the Outcome. In the other modes a refusal is
    // shown as an error.
    if (mode == Mode::Bind || response.code == 0)
        co_return Outcome{true, {}, Kind::Plain, true};
    //% "Email does not exist"
    co_return Outcome{false, serverSays(response, qtTrId("login_email_not_found")), Kind::Error, true};
}

QCoro::Task<AccountActions::Outcome> AccountActions::logout() {
    const QString deviceId = co_await DeviceId::getDeviceId();
    const BaseResponse response = co_await UserRequest::logout(deviceId);
    if (response.code != 0)
        qCInfo(lcSession) << "logout answered" << response.code << "- signing out here all the same";
    // Reached whatever code the server answered, so a refusal does not keep the user signed in
    // here.
    co_await endSession();
    co_return Outcome{true, {}, Kind::Plain, true};
}

QCoro::Task<AccountActions::Outcome> AccountActions::deleteAccount() {
    // Checked first, so without a signed-in user no deletion request is sent and the session is
    // not reset.
    if (!session().isSignedIn())
        //% "Not logged in"
        co_return Outcome{false, qtTrId("mine_not_logged_in"), Kind::Plain, false};
    const BaseResponse response = co_await UserRequest::deleteAccount();
    // Unlike in logout(), a refusal ends the action here: the account still exists, so its login
    // and the connection are kept.
    if (response.code != 0) {
        qCInfo(lcSession) << "account deletion refused:" << response.code;
        //% "The account could not be deleted"
        co_return Outcome{false, serverSays(response, qtTrId("mine_delete_failed")), Kind::Error, true};
    }
    qCInfo(lcSession) << "account deleted on the server, starting over with a new device account";
    co_await endSession();
    //% "Account deleted successfully"
    co_return Outcome{true, qtTrId("mine_account_deleted"), Kind::Success, true};
}

QString AccountActions::shownName(const std::optional<QString>& username) {
    const QString name = username.value_or(QString());
    // A missing name and an empty one are treated alike.
    if (name.isEmpty())
        return QStringLiteral("Voln");
    // Keeps the first six and last five characters: once over the limit, "abcdefghijklmnopqrst"
    // becomes "abcdef***pqrst".
    if (name.size() > kLongNameLength)
        return name.left(6) + QStringLiteral("***") + name.right(5);
    return name;
}

QString AccountActions::badgeText(int isOnlyPhone) {
    if (isOnlyPhone == 0)
        //% "All Devices"
        return qtTrId("header_all_devices");
    if (isOnlyPhone == 1)
        //% "Mobile"
        return qtTrId("header_mobile");
    // Values other than 0 and 1 give an empty text.
    return {};
}

QString AccountActions::membershipText(const UserInfo& profile) {
    // Membership is decided before the date is looked at, so a non-member gets this text even when
    // the profile has an end date.
    if (!isMember(profile))
        //% "You are not a VIP"
        return qtTrId("header_not_vip");
    // A member whose end the server did not give: no date to show.
    if (!profile.expiration_at)
        return QStringLiteral("-");
    // Shown in the viewer's time zone: an end at 23:30 UTC reads 00:30 of the next day at UTC+1.
    return profile.expiration_at->toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
