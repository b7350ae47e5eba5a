/*
 * Runs the account form: submitForm checks the input locally, then sends it under the spinner and
 * turns the outcome into a toast, while requestCode asks for a code and drives a countdown. The
 * timer, m_countdown and m_showNumber together form the countdown's state; tick moves it on and
 * finally restores the idle state. Both coroutines hold a QPointer to the controller, because it
 * may be destroyed while a request is pending.
 */
#include "AccountFormController.h"

#include "flows/AccountFlow.h"
#include "presentation/AccountTexts.h"
#include "presentation/LoadingOverlay.h"
#include "utils/Log.h"
#include "utils/ServiceRegistry.h"

#include <QPointer>

namespace {

// One interval shared by every controller; requestCode reads it again, so a change applies from
// the next countdown.
int& tickInterval() {
    static int ms = 1000;
    return ms;
}

} // namespace

AccountFormController::AccountFormController(QObject* parent) : QObject(parent) {
    m_countdownTimer.setInterval(tickInterval());
    connect(&m_countdownTimer, &QTimer::timeout, this, &AccountFormController::tick);
}

void AccountFormController::setTickInterval(int ms) {
    tickInterval() = ms;
}

void AccountFormController::setMode(int mode) {
    // Out-of-range modes are clamped: 7 becomes 3 and -1 becomes 0.
    const auto next = AccountActions::Mode(qBound(0, mode, 3));
    if (next == m_mode)
        return;
    m_mode = next;
    emit modeChanged();
}

QCoro::Task<AccountActions::Outcome>
AccountFormController::submitForm(QString email, QString code, QString password, QString confirmation) {
    QPointer<AccountFormController> self(this);
    LoadingOverlay& overlay = LoadingOverlay::instance();
    // Copied before the first suspension, so a mode change during the request can't alter what is
    // submitted.
    const AccountActions::Mode mode = m_mode;
    // Refusals of the form are told without the spinner.
    if (const AccountActions::Result problem =
            AccountActions::formProblem(mode, email, code, password, confirmation);
        problem != AccountActions::Result::Quiet) {
        overlay.toast(LoadingOverlay::Kind::Plain, accounttexts::message(problem));
        co_return AccountActions::Outcome{false, problem, {}, false};
    }
    overlay.showSpinner();
    const AccountActions::Outcome outcome = co_await AccountActions::submit(
        Services::find<AccountFlow>(), mode, email, code, password, confirmation);
    overlay.dismiss();
    if (const QString message = accounttexts::message(outcome); !message.isEmpty())
        overlay.toast(accounttexts::kind(outcome), message);
    if (outcome.ok && self)
        emit self->finished();
    co_return outcome;
}

QCoro::Task<> AccountFormController::requestCode(QString email) {
    if (email.isEmpty()) {
        // Said even while a countdown runs.
        const AccountActions::Outcome refused = co_await AccountActions::sendCode(email, m_mode);
        LoadingOverlay::instance().toast(accounttexts::kind(refused), accounttexts::message(refused));
        co_return;
    }
    // Both tests are needed: until the first tick the count is still 60 although the timer already
    // runs.
    if (m_countdown != kCountdownStart || m_countdownTimer.isActive())
        co_return; // a code was asked for less than a minute ago
    m_countdownTimer.setInterval(tickInterval());
    m_countdownTimer.start();
    QPointer<AccountFormController> self(this);
    const AccountActions::Outcome outcome = co_await AccountActions::sendCode(email, m_mode);
    if (const QString message = accounttexts::message(outcome); !outcome.ok && !message.isEmpty())
        LoadingOverlay::instance().toast(accounttexts::kind(outcome), message);
    // Success shows "60" at once instead of waiting for the first tick. A failed request leaves
    // the countdown running all the same.
    if (outcome.ok && self && self->m_countdownTimer.isActive()) {
        self->m_showNumber = true;
        emit self->countdownChanged();
    }
}

void AccountFormController::tick() {
    // Sixty ticks take the count from 60 to 0, and the 61st restores 60, hides the number and
    // stops the timer.
    if (m_countdown > 0) {
        --m_countdown;
        m_showNumber = true;
    } else {
        m_countdown = kCountdownStart;
        m_showNumber = false;
        m_countdownTimer.stop();
    }
    emit countdownChanged();
}
