#pragma once

#include <QCoro/QCoroTask>
#include <QString>

class AccountFlow;

// What a user does with an account: sign in, register, reset a password, bind the device
// account to an e-mail address, sign out and delete the account. The pages and the terminal
// control both go through here, so each action exists once; the caller shows the spinner and
// says the outcome.
class AccountActions {
public:
    // The e-mail form's modes; the binding page is the register form with another request.
    enum class Mode { SignIn = 0, Register = 1, Reset = 2, Bind = 3 };

    // What came of an action, for the caller to say.
    enum class Result {
        Quiet, // nothing to say (a binding, a code sent, a sign-out)
        SignedIn,
        AccountDeleted,
        FormIncomplete,   // refused before sending
        BadEmailFormat,   // refused before sending
        PasswordMismatch, // refused before sending
        NotSignedIn,      // refused before sending
        SignInRefused,    // the server said no to the sign-in, or its answer was unreadable
        RequestRefused,   // the server said no to a registration or a reset
        BindRefused,      // the server said no to a binding
        EmailNotFound,    // the server said no to a code for that address
        DeleteRefused,    // the server kept the account
    };

    struct Outcome {
        bool ok = false;
        Result result = Result::Quiet;
        // The server's own words for a refusal, when it gave any.
        QString serverMessage;
        // False when the form was refused before anything was sent.
        bool sent = false;
    };

    // The common e-mail pattern over the whole text as typed (surrounding spaces fail).
    static bool isEmailAddress(const QString& text);
    // The first thing wrong with the form (Quiet when it may be sent). The code and the
    // confirmation are looked at only outside sign-in.
    static Result formProblem(Mode mode, const QString& email, const QString& code, const QString& password,
                              const QString& confirmation);

    // Signs in with an e-mail account; on success the login is put in force (the page closes at
    // once, so it is not awaited unless `waitForSession`).
    static QCoro::Task<Outcome> signIn(AccountFlow& account, QString email, QString password,
                                       bool waitForSession = false);
    // The primary button of each mode: sign in, register then sign in, reset then sign in, or bind
    // the signed-in account to the address (the session then counts it as an e-mail account).
    static QCoro::Task<Outcome> submit(AccountFlow& account, Mode mode, QString email, QString code,
                                       QString password, QString confirmation, bool waitForSession = false);
    // Asks for a verification code. The binding page does not judge the answer.
    static QCoro::Task<Outcome> sendCode(QString email, Mode mode);
    // Signs out: tells the server (whatever it answers); the connection stops and the session
    // starts over.
    static QCoro::Task<Outcome> logout(AccountFlow& account);
    // Deletes the account on the server; only when the server confirms does the session end as
    // on sign-out. Any other answer changes nothing.
    static QCoro::Task<Outcome> deleteAccount(AccountFlow& account);
};
