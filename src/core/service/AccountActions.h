#pragma once

#include "model/UserInfo.h"
#include "service/LoadingOverlay.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

// What a user does with an account: sign in, register, reset a password, bind the device
// account to an e-mail address, sign out and delete the account. The pages and the terminal
// control both go through here, so each action exists once; the caller shows the spinner and
// the outcome's text.
class AccountActions {
public:
    // The e-mail form's modes; the binding page is the register form with another request.
    enum class Mode { SignIn = 0, Register = 1, Reset = 2, Bind = 3 };

    struct Outcome {
        bool ok = false;
        // What the user is told ("" when nothing is said).
        QString message;
        LoadingOverlay::Kind kind = LoadingOverlay::Kind::Plain;
        // False when the form was refused before anything was sent.
        bool sent = false;
    };

    // The common e-mail pattern over the whole text as typed (surrounding spaces fail).
    static bool isEmailAddress(const QString& text);
    // The first thing wrong with the form, as the toast that says so; "" when it may be sent.
    // The code and the confirmation are looked at only outside sign-in.
    static QString formProblem(Mode mode, const QString& email, const QString& code, const QString& password,
                               const QString& confirmation);

    // Signs in with an e-mail account; on success the login is put in force (the page closes at
    // once, so it is not awaited unless `waitForSession`).
    static QCoro::Task<Outcome> signIn(QString email, QString password, bool waitForSession = false);
    // The primary button of each mode: sign in, register then sign in, reset then sign in, or bind
    // the signed-in account to the address (the session then counts it as an e-mail account).
    static QCoro::Task<Outcome> submit(Mode mode, QString email, QString code, QString password,
                                       QString confirmation, bool waitForSession = false);
    // Asks for a verification code. The binding page does not judge the answer.
    static QCoro::Task<Outcome> sendCode(QString email, Mode mode);
    // Signs out: tells the server (whatever it answers), resets the session and stops the core.
    static QCoro::Task<Outcome> logout();
    // Deletes the account on the server; only when the server confirms is the session reset and
    // the core stopped, as on sign-out. Any other answer changes nothing.
    static QCoro::Task<Outcome> deleteAccount();

    // What the header panel shows for the profile.
    static constexpr int kLongNameLength = 16;
    static QString shownName(const std::optional<QString>& username);
    // "" when no badge is shown for that device scope.
    static QString badgeText(int isOnlyPhone);
    static bool isMember(const UserInfo& profile) { return profile.is_vip == 1; }
    // The membership end in local time, or the not-a-member notice.
    static QString membershipText(const UserInfo& profile);
};
