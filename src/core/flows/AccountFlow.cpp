/*
 * Ties the account's turning points to the running connection: the constructor listens to the
 * session's signals, and each handler stops the connection before touching the session. Signing
 * out here and being signed out by the server share endSession(), so both tear down in the same
 * order. Views learn of changes through accountChanged, sent only after the awaited work is done.
 */
#include "flows/AccountFlow.h"

#include "account/UserController.h"
#include "api/Requests.h"
#include "connection/ConnectionController.h"
#include "storage/DeviceId.h"
#include "utils/Log.h"

#include <QCoro/QCoroSignal>
#include <QTimer>
#include <chrono>

using namespace std::chrono_literals;

AccountFlow::AccountFlow(UserController& session, ConnectionController& connection)
    : m_session(session), m_connection(connection) {
    // The timer has this object as its context, so a pending stop is dropped if the flow is
    // destroyed within the delay.
    connect(&session, &UserController::loggedIn, this,
            [this] { QTimer::singleShot(kSignInSettleMs, this, [this] { afterSignIn(); }); });
    connect(&session, &UserController::signedOutByServer, this,
            [this](const QString& message) { forcedSignOut(message); });
    connect(&session, &UserController::accountGone, this, [this] { afterAccountGone(); });
}

QCoro::Task<> AccountFlow::afterSignIn() {
    // Every sign-in ends a running connection: it was made with the account before.
    co_await m_connection.stopEverything();
    emit accountChanged(Change::SignedIn);
}

QCoro::Task<> AccountFlow::endSession() {
    co_await m_connection.stopEverything();
    co_await m_session.resetLogin();
}

QCoro::Task<> AccountFlow::forcedSignOut(QString serverMessage) {
    // The check and the set below have no co_await between them, so a second signal arriving while
    // the first run is suspended finds the flag already up.
    if (m_forcedSignOutRunning) {
        qCDebug(lcSession) << "forced sign-out already under way";
        co_return;
    }
    m_forcedSignOutRunning = true;
    co_await UserRequest::logout(co_await DeviceId::getDeviceId());
    co_await endSession();
    emit signedOutElsewhere(serverMessage);
    // The wait ends at the signal or after 15 seconds, whichever comes first, so the flag is
    // cleared even when no device login is reported.
    co_await qCoro(&m_session, &UserController::deviceLoginFinished, std::chrono::milliseconds(15s));
    m_forcedSignOutRunning = false;
}

QCoro::Task<> AccountFlow::afterAccountGone() {
    qCInfo(lcSession) << "the account is gone on the server, signing in afresh";
    co_await m_connection.stopEverything();
    co_await m_session.startOver();
}

QCoro::Task<> AccountFlow::orderPaid() {
    co_await m_session.getUserInfo(true);
    emit accountChanged(Change::OrderPaid);
}
