#include "connection/ConnectionController.h"

#include "engine/CoreControlClient.h"
#include "storage/StoredChoices.h"
#include "utils/Async.h"
#include "utils/Log.h"

#include <QCoro/QCoroSignal>
#include <QMetaEnum>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <optional>

using StartResult = CoreRunner::StartResult;
using Failure = ConnectionController::Failure;

// Marks one connection operation as under way for as long as it lives.
class OperationScope {
public:
    explicit OperationScope(ConnectionController* owner) : m_owner(owner) {
        if (++m_owner->m_operations == 1)
            emit m_owner->busyChanged();
    }
    ~OperationScope() {
        if (!m_owner)
            return;
        if (--m_owner->m_operations == 0) {
            emit m_owner->busyChanged();
            emit m_owner->idle();
        }
    }
    OperationScope(const OperationScope&) = delete;
    OperationScope& operator=(const OperationScope&) = delete;

private:
    QPointer<ConnectionController> m_owner;
};

namespace {

Failure failureOf(StartResult result) {
    switch (result) {
    case StartResult::Started:
        return Failure::None;
    case StartResult::NoConfiguration:
        return Failure::NoConfiguration;
    case StartResult::ConfigNotWritable:
        return Failure::ConfigNotWritable;
    case StartResult::CoreMissing:
        return Failure::CoreMissing;
    case StartResult::CoreWontRun:
        return Failure::CoreWontRun;
    case StartResult::CoreExited:
        return Failure::CoreExited;
    case StartResult::ProxyFailed:
        return Failure::ProxyFailed;
    }
    return Failure::CoreWontRun;
}

} // namespace

ConnectionController::ConnectionController(std::unique_ptr<CoreRunner> runner, ConnectionGate& gate)
    : m_runner(std::move(runner)), m_gate(gate) {
    QObject::connect(m_runner.get(), &CoreRunner::coreExited, this, &ConnectionController::onCoreExited);
}

ConnectionController::~ConnectionController() = default;

void ConnectionController::setStartLimits(int connectMs, int switchMs) {
    m_connectLimitMs = connectMs;
    m_switchLimitMs = switchMs;
}

void ConnectionController::setState(State state) {
    if (state == m_state)
        return;
    m_state = state;
    qCInfo(lcCore) << "connection" << state;
    emit stateChanged(state);
}

// ---- the operations ----------------------------------------------------------------------

QCoro::Task<Failure> ConnectionController::connect() {
    if (!m_gate.signedIn())
        co_return Failure::NotSignedIn;
    if (isBusy())
        co_return Failure::Busy;
    if (m_state != State::Stopped)
        co_return Failure::None; // already connected
    OperationScope operation(this);

    // The configuration is asked for while the profile is refreshed: a start needs both fresh,
    // and neither answer changes the other question. A connect that ends here drops it.
    QCoro::Task<QString> configuration = m_gate.configuration();
    if (!co_await m_gate.mayConnect(true))
        co_return Failure::NotMember;

    if (const Failure failure = co_await startCore(m_connectLimitMs, std::move(configuration));
        failure != Failure::None)
        co_return failure;

    // The stored node; a failed switch leaves the configuration's own default selection.
    if (co_await select(StoredChoices::getCurrentProxyNodeName()) == Failure::None)
        emit nodeInUse();
    co_return Failure::None;
}

QString ConnectionController::stateName(State state) {
    return QString::fromLatin1(QMetaEnum::fromType<State>().valueToKey(int(state)));
}

QCoro::Task<Failure> ConnectionController::switchTo(QString tag, QString title) {
    if (!m_gate.signedIn())
        co_return Failure::NotSignedIn;
    if (isBusy())
        co_return Failure::Busy;
    OperationScope operation(this);

    if (!co_await m_gate.mayConnect(false))
        co_return Failure::NotMember;

    Failure failure = Failure::None;
    if (m_state == State::Started) {
        // the running core changes its selector
        failure = co_await select(tag);
        if (failure == Failure::None)
            emit nodeInUse();
    } else {
        failure = co_await startCore(m_switchLimitMs);
        if (failure == Failure::None)
            failure = co_await select(tag);
    }
    if (failure != Failure::None)
        co_return failure;
    // stored only after success: a failed switch leaves the previous choice in place
    co_await StoredChoices::setCurrentProxyShowName(title + u',' + tag);
    co_await StoredChoices::setCurrentProxyNodeName(tag);
    emit selectionChanged();
    co_return Failure::None;
}

QCoro::Task<Failure> ConnectionController::disconnect() {
    if (isBusy())
        co_return Failure::Busy;
    if (m_state == State::Stopped)
        co_return Failure::None;
    OperationScope operation(this);
    co_return co_await stopCore();
}

QCoro::Task<bool> ConnectionController::stopEverything() {
    co_await waitUntilIdle();
    if (m_state == State::Stopped)
        co_return true;
    OperationScope operation(this);
    co_return co_await stopCore() == Failure::None;
}

QCoro::Task<> ConnectionController::networkChanged() {
    if (m_state != State::Started || isBusy())
        co_return;
    OperationScope operation(this);
    co_await m_runner->followNetworkChange();
}

// ---- the steps ---------------------------------------------------------------------------

QCoro::Task<Failure> ConnectionController::startCore(int limitMs,
                                                     std::optional<QCoro::Task<QString>> configurationAhead) {
    setState(State::Starting);
    const Failure failure = co_await runStart(limitMs, std::move(configurationAhead));
    if (failure != Failure::None)
        emit startFailed(failure);
    co_return failure;
}

QCoro::Task<Failure> ConnectionController::runStart(int limitMs,
                                                    std::optional<QCoro::Task<QString>> configurationAhead) {
    // The start runs on its own; we wait for it at most `limitMs`. One that outlives the wait
    // is undone when it ends, and counts as under way until then: never two cores.
    struct Outcome {
        std::optional<StartResult> result;
        bool abandoned = false;
    };
    auto outcome = std::make_shared<Outcome>();
    async::WakeupPtr wake = async::makeWakeup();
    [](QPointer<ConnectionController> self, std::shared_ptr<Outcome> outcome, QPointer<async::Wakeup> wake,
       std::optional<QCoro::Task<QString>> configurationAhead) -> QCoro::Task<> {
        auto operation = std::make_unique<OperationScope>(self.data());
        // the configuration asked for ahead, or a fresh one
        QString configuration;
        if (configurationAhead)
            configuration = co_await std::move(*configurationAhead);
        else if (self)
            configuration = co_await self->m_gate.configuration();
        if (!self)
            co_return;
        StartResult result = StartResult::NoConfiguration;
        if (!configuration.isEmpty())
            result = co_await self->m_runner->start(std::move(configuration));
        outcome->result = result;
        if (!outcome->abandoned) {
            if (wake)
                emit wake->fired();
            co_return;
        }
        if (!self)
            co_return;
        qCWarning(lcCore) << "a start that outlived its limit ended with" << result << "; undoing it";
        if (result != StartResult::Started && result != StartResult::ProxyFailed)
            co_return;
        // A proxy that cannot be cleared keeps its core, and then the connection is up.
        if (!co_await self->m_runner->stop() && self) {
            qCWarning(lcCore) << "the late start could not be undone: the system proxy could not be cleared";
            self->setState(State::Started);
        }
    }(this, outcome, wake.get(), std::move(configurationAhead));

    if (!outcome->result) {
        QTimer::singleShot(limitMs, wake.get(), [w = wake.get()] { emit w->fired(); });
        co_await qCoro(wake.get(), &async::Wakeup::fired);
    }
    if (!outcome->result) {
        outcome->abandoned = true;
        qCWarning(lcCore) << "the core did not start within" << limitMs << "ms";
        setState(State::Stopped);
        co_return Failure::StartTimeout;
    }

    const StartResult result = *outcome->result;
    if (result == StartResult::Started) {
        setState(State::Started);
        co_return Failure::None;
    }
    if (result == StartResult::ProxyFailed) {
        // A core nobody's traffic reaches is no connection: end it and undo what was set.
        qCWarning(lcCore) << "the system proxy could not be pointed at the core; stopping it";
        if (!co_await m_runner->stop()) {
            // What went through of the change could not be cleared: the core keeps serving it,
            // and the next disconnect tries again.
            qCWarning(lcCore) << "the system proxy could not be cleared either; the core keeps running";
            setState(State::Started);
            co_return failureOf(result);
        }
    }
    setState(State::Stopped);
    co_return failureOf(result);
}

QCoro::Task<Failure> ConnectionController::select(QString tag) {
    QString error;
    try {
        if (co_await m_runner->selectOutbound(CoreControlClient::kSelectGroup, tag))
            co_return Failure::None;
        co_return Failure::SelectRefused;
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    qCWarning(lcCore).noquote() << "switching the selector to " + tag + " failed: " + error;
    co_return Failure::SelectFailed;
}

QCoro::Task<Failure> ConnectionController::stopCore() {
    setState(State::Stopping);
    if (co_await m_runner->stop()) {
        setState(State::Stopped);
        co_return Failure::None;
    }
    // The proxy could not be cleared, so the core still runs and serves it: the state stays
    // "Started" so that the next press tries the clearing again.
    qCWarning(lcCore) << "the system proxy could not be cleared";
    setState(State::Started);
    co_return Failure::StopFailed;
}

void ConnectionController::onCoreExited(int exitCode, bool requested) {
    // Our own stops and starts account for their cores themselves.
    if (requested || m_state != State::Started)
        return;
    qCWarning(lcCore) << "the core exited on its own with code" << exitCode << "; the connection is lost";
    [](ConnectionController* self) -> QCoro::Task<> {
        OperationScope operation(self);
        self->setState(State::Stopping);
        co_await self->m_runner->clearSystemProxy();
        self->setState(State::Stopped);
        emit self->connectionLost();
    }(this);
}

QCoro::Task<> ConnectionController::waitUntilIdle() {
    while (isBusy())
        co_await qCoro(this, &ConnectionController::idle);
}
