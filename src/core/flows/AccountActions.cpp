/*
 * Carries out account actions as coroutines: a local check where one applies, then a server
 * request, then an Outcome built from the response code. Registration and reset continue into the
 * sign-in path, so a new session comes from one place. Sign-in and binding finish by handing a
 * login to the session, while sign-out and deletion finish by ending it.
 */
#include "flows/AccountActions.h"

#include "account/UserController.h"
#include "api/Requests.h"
#include "flows/AccountFlow.h"
#include "model/LoginInfo.h"
#include "storage/DeviceId.h"
#include "utils/ConfigCipher.h"
#include "utils/Log.h"

#include <QRegularExpression>

using Result = AccountActions::Result;
using Outcome = AccountActions::Outcome;

namespace {

// The password as it goes on the wire; the digest is kept out of the log like the token.
QString digestOf(const QString& password) {
    const QString digest = ConfigCipher::passwordDigest(password);
    // Registered before the digest is returned, so it is already known as a secret when a request
    // body is built from it.
    Log::registerSecret(digest);
    return digest;
}

Json formBody(const QString& email, const QString& password, const QString& code) {
    return Json{{"account", toStd(email)},
                {"account_key", toStd(digestOf(password))},
                {"account_type", "email"},
                {"code", toStd(code)}};
}

// A refusal by the server, with its words when it gave any.
Outcome refused(Result result, const BaseResponse& response) {
    // Whitespace-only text counts as no message, so "  " becomes an empty string; other text is
    // passed on untrimmed.
    return Outcome{false, result,
                   response.messageText().trimmed().isEmpty() ? QString() : response.messageText(), true};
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

Result AccountActions::formProblem(Mode mode, const QString& email, const QString& code,
                                   const QString& password, const QString& confirmation) {
    // The order decides which problem is reported: an empty address is an incomplete form, not a
    // badly formatted one.
    if (email.isEmpty())
        return Result::FormIncomplete;
    if (!isEmailAddress(email))
        return Result::BadEmailFormat;
    // Sign-in leaves before the code and confirmation are looked at, which lets signIn() pass both
    // as empty.
    if (mode == Mode::SignIn)
        return password.isEmpty() ? Result::FormIncomplete : Result::Quiet;
    if (code.isEmpty() || password.isEmpty() || confirmation.isEmpty())
        return Result::FormIncomplete;
    if (password != confirmation)
        return Result::PasswordMismatch;
    return Result::Quiet;
}

// The strings are taken by value so that they survive suspension, but the account is a reference:
// it must outlive the coroutine.
QCoro::Task<AccountActions::Outcome> AccountActions::signIn(AccountFlow& account, QString email,
                                                            QString password, bool waitForSession) {
    if (const Result problem = formProblem(Mode::SignIn, email, {}, password, {}); problem != Result::Quiet)
        co_return Outcome{false, problem, {}, false};
    const Json body = {
        {"account", toStd(email)}, {"account_key", toStd(digestOf(password))}, {"account_type", "email"}};
    const BaseResponse response = co_await UserRequest::login(body);
    if (response.code != 0)
        co_return refused(Result::SignInRefused, response);
    LoginInfo login;
    try {
        // Conversion can throw on an answer whose code was 0. That is reported as a refused
        // sign-in without server words, but with sent set, because the request did go out.
        login = LoginInfo::fromJson(response.data);
    } catch (const std::exception& e) {
        qCWarning(lcSession) << "e-mail login answer unreadable:" << e.what();
        co_return Outcome{false, Result::SignInRefused, {}, true};
    }
    login.is_login_uid = false;
    QCoro::Task<> inForce = account.session().setLogin(login); // runs on whether awaited or not
    // SignedIn is returned either way; without waiting, the caller may get it while setLogin() is
    // still under way.
    if (waitForSession)
        co_await std::move(inForce);
    co_return Outcome{true, Result::SignedIn, {}, true};
}

QCoro::Task<AccountActions::Outcome> AccountActions::submit(AccountFlow& account, Mode mode, QString email,
                                                            QString code, QString password,
                                                            QString confirmation, bool waitForSession) {
    if (mode == Mode::SignIn)
        co_return co_await signIn(account, email, password, waitForSession);
    // Sign-in has already left through signIn(), which does its own check, so this one covers only
    // the three modes that need a code and a confirmation.
    if (const Result problem = formProblem(mode, email, code, password, confirmation);
        problem != Result::Quiet)
        co_return Outcome{false, problem, {}, false};

    const Json body = formBody(email, password, code);
    BaseResponse response;
    if (mode == Mode::Register)
        response = co_await UserRequest::registerAccount(body);
    else if (mode == Mode::Reset)
        response = co_await UserRequest::forget(body);
    else
        response = co_await UserRequest::bindAccount(body);
    if (response.code != 0)
        co_return refused(mode == Mode::Bind ? Result::BindRefused : Result::RequestRefused, response);

    // Registration and reset use only the response code; the login comes from a separate request
    // with the same credentials. If that request fails, the outcome is SignInRefused although the
    // registration or reset has already been accepted.
    if (mode != Mode::Bind)
        co_return co_await signIn(account, email, password, waitForSession);
    // The same account and token, from now on an e-mail account.
    LoginInfo bound = account.session().login();
    // Works on a copy of the current login and changes only this flag, so the other fields go back
    // to the session as they were.
    bound.is_login_uid = false;
    co_await account.session().setLogin(bound);
    co_return Outcome{true, Result::Quiet, {}, true};
}

QCoro::Task<AccountActions::Outcome> AccountActions::sendCode(QString email, Mode mode) {
    // Only emptiness is checked here; the address pattern is not applied before sending.
    if (email.isEmpty())
        co_return Outcome{false, Result::FormIncomplete, {}, false};
    const Json body = {{"email", toStd(email)}};
    const BaseResponse response = co_await UserRequest::sendDeviceCode(body);
    // For a binding, even a non-zero code yields ok; in the other modes it becomes EmailNotFound,
    // whatever the code was.
    if (mode == Mode::Bind || response.code == 0)
        co_return Outcome{true, Result::Quiet, {}, true};
    co_return refused(Result::EmailNotFound, response);
}

QCoro::Task<AccountActions::Outcome> AccountActions::logout(AccountFlow& account) {
    const QString deviceId = co_await DeviceId::getDeviceId();
    const BaseResponse response = co_await UserRequest::logout(deviceId);
    // A refusal is only logged, so the local session ends even when the server did not accept the
    // sign-out.
    if (response.code != 0)
        qCInfo(lcSession) << "logout answered" << response.code << "- signing out here all the same";
    co_await account.endSession();
    co_return Outcome{true, Result::Quiet, {}, true};
}

QCoro::Task<AccountActions::Outcome> AccountActions::deleteAccount(AccountFlow& account) {
    if (!account.session().isSignedIn())
        co_return Outcome{false, Result::NotSignedIn, {}, false};
    const BaseResponse response = co_await UserRequest::deleteAccount();
    // Returning here, before endSession(), is what keeps the user signed in when the account still
    // exists on the server.
    if (response.code != 0) {
        qCInfo(lcSession) << "account deletion refused:" << response.code;
        co_return refused(Result::DeleteRefused, response);
    }
    qCInfo(lcSession) << "account deleted on the server, starting over with a new device account";
    co_await account.endSession();
    co_return Outcome{true, Result::AccountDeleted, {}, true};
}
