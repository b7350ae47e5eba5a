/*
 * Drives the connect button: handlerConnect picks starting or stopping from the shared connection
 * status, and both paths write that status, wait for the core and return the text the user was
 * told. The status lives in GlobalService, not here; this object listens to it and passes changes
 * on as statusChanged. A timer started in the constructor also checks the membership and
 * disconnects when it has lapsed. The returned text is empty when there was nothing to say.
 */
#include "ConnectionBtn.h"

#include "service/ClashApiService.h"
#include "service/GlobalService.h"
#include "service/LoadingOverlay.h"
#include "service/ServiceRegistry.h"
#include "service/UserController.h"
#include "storage/CacheUtils.h"
#include "utils/Async.h"
#include "utils/Log.h"

#include <QCoro/QCoroTimer>
#include <QQmlEngine>

#include <chrono>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {

GlobalService& global() { return Services::find<GlobalService>(); }
UserController& user() { return Services::find<UserController>(); }

// A type of its own lets startVpn tell an expired wait from other failures. As it derives from
// runtime_error, its handler has to stand before the one for std::exception.
struct TimeoutError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Tests the status, then every 100 ms, at most `checks` times in all.
QCoro::Task<bool> waitForStatus(QString wanted, int checks) {
    // There is no sleep after the last test, so 101 checks span 100 pauses, about 10 s, and 51
    // checks about 5 s.
    for (int i = 0; i < checks; ++i) {
        if (global().connectionStatus() == wanted)
            co_return true;
        if (i + 1 < checks)
            co_await QCoro::sleepFor(100ms);
    }
    co_return false;
}

} // namespace

ConnectionBtn* ConnectionBtn::instance() {
    static ConnectionBtn* button = new ConnectionBtn;
    return button;
}

ConnectionBtn* ConnectionBtn::create(QQmlEngine*, QJSEngine*) {
    // Without this the QML engine could take ownership of the object and delete it, while C++ goes
    // on using the same instance.
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

ConnectionBtn::ConnectionBtn(QObject* parent) : QObject(parent) { _startTimerCheckVIP(); }

void ConnectionBtn::ensureListening() const {
    // Subscribes on first use, since the service may not be registered when the button is created.
    // Remembering the service prevents a second subscription, and a different service registered
    // later gets its own.
    if (!Services::isRegistered<GlobalService>() || m_listeningTo == &global())
        return;
    m_listeningTo = &global();
    auto* self = const_cast<ConnectionBtn*>(this);
    global().connectionStatus.listen([self](const QString&) { emit self->statusChanged(); }, self);
}

QString ConnectionBtn::status() const {
    ensureListening();
    return global().connectionStatus();
}

bool ConnectionBtn::isOperationInProgress() const {
    const QString s = status();
    return s == ConnectionStatus::Starting || s == ConnectionStatus::Stopping;
}

void ConnectionBtn::setShown(bool shown) {
    if (shown == m_shown)
        return;
    m_shown = shown;
    emit shownChanged();
}

QString ConnectionBtn::say(const QString& text) {
    // Toasts belong to the button on screen; the caller gets the text either way.
    if (m_shown)
        LoadingOverlay::instance().toast(LoadingOverlay::Kind::Plain, text);
    return text;
}

QCoro::Task<QString> ConnectionBtn::handlerConnect() {
    if (!user().isLogin) {
        //% "Please login first"
        const QString text = say(qtTrId("conn_login_first"));
        emit loginPageRequested();
        co_return text;
    }
    // A press during a transition only reports it, so a second start or stop is not launched from
    // here.
    if (isOperationInProgress()) {
        //% "Connecting..."
        //% "Disconnecting..."
        co_return say(status() == ConnectionStatus::Starting ? qtTrId("conn_connecting") : qtTrId("conn_disconnecting"));
    }
    qCDebug(lcUi).noquote() << "当前连接状态: " + status();
    if (status() == ConnectionStatus::Stopped)
        co_return co_await startVpn();
    if (status() == ConnectionStatus::Started)
        co_return co_await stopVpn();
    qCWarning(lcUi).noquote() << "未知连接状态: " + status();
    co_return QString();
}

QCoro::Task<QString> ConnectionBtn::startVpn() {
    LoadingOverlay::instance().showSpinner();
    QString told;
    try {
        // Membership is fetched before the status is touched; a non-member is sent to the
        // membership page with the status unchanged and an empty text.
        const UserInfo profile = co_await user().getUserInfo(true);
        if (profile.is_vip == 0) {
            emit vipPageRequested();
        } else {
            global().connectionStatus.set(ConnectionStatus::Starting);
            const std::optional<bool> started =
                co_await async::withTimeout(global().coreService->start(), std::chrono::milliseconds(kStartTimeoutMs));
            // An empty optional means the time ran out, whereas a contained false means the core
            // answered that it did not start. The two lead to different messages.
            if (!started) {
                global().connectionStatus.set(ConnectionStatus::Stopped);
                throw TimeoutError("the core did not start within 20 s");
            }
            if (!*started) {
                global().connectionStatus.set(ConnectionStatus::Stopped);
                //% "Connection failed"
                told = say(qtTrId("conn_failed"));
            } else if (!co_await waitForStatus(ConnectionStatus::Started, 101)) {
                global().connectionStatus.set(ConnectionStatus::Stopped);
                //% "Connection timeout"
                told = say(qtTrId("conn_timeout"));
            } else {
                // A failed switch leaves the configuration's own default selection: nothing to say.
                try {
                    const QString tag = CacheUtils::getCurrentProxyNodeName();
                    // Selecting the node comes only once Started was seen. Its own try block keeps
                    // a failure here from reaching the outer handlers, which would mark a working
                    // connection as Stopped.
                    if (co_await global().coreService->selectOutbound(ClashApiService::kSelectGroup, tag))
                        ClashApiService::urlTest(); // not awaited
                } catch (const std::exception& e) {
                    qCWarning(lcUi) << "selecting the stored node failed:" << e.what();
                }
            }
        }
    } catch (const TimeoutError&) {
        global().connectionStatus.set(ConnectionStatus::Stopped);
        //% "Timeout, please check network."
        told = say(qtTrId("conn_timeout_check_network"));
    } catch (const std::exception& e) {
        global().connectionStatus.set(ConnectionStatus::Stopped);
        const QString error = QString::fromUtf8(e.what());
        qCWarning(lcUi).noquote() << "start failed:" << error;
        // The cause is recognised by words in the error text, Chinese or English. Permission is
        // tested first, so "permission denied for config" gives the permission message.
        if (error.contains(u"权限") || error.contains(u"permission", Qt::CaseInsensitive))
            //% "Allow VPN permission in Settings."
            told = say(qtTrId("conn_allow_permission"));
        else if (error.contains(u"配置") || error.contains(u"config", Qt::CaseInsensitive))
            //% "VPN config error, please reset."
            told = say(qtTrId("conn_config_error"));
        else
            //% "Start failed"
            told = say(qtTrId("conn_start_failed"));
    }
    LoadingOverlay::instance().dismiss();
    co_return told;
}

QCoro::Task<QString> ConnectionBtn::stopVpn() {
    LoadingOverlay::instance().showSpinner();
    global().connectionStatus.set(ConnectionStatus::Stopping);
    QString told;
    // Replaces Stopping with what isConnected reports, so the button doesn't stay in a transition.
    // It fills told only when the connection is still up.
    auto settle = [this, &told] {
        const bool stillUp = global().isConnected();
        global().connectionStatus.set(stillUp ? ConnectionStatus::Started : ConnectionStatus::Stopped);
        if (stillUp)
            //% "Disconnection failed"
            told = say(qtTrId("conn_disconnect_failed"));
    };
    try {
        co_await global().coreService->stop();
        if (!co_await waitForStatus(ConnectionStatus::Stopped, 51))
            settle();
    } catch (const std::exception& e) {
        qCWarning(lcUi).noquote() << "停止VPN失败: " + QString::fromUtf8(e.what());
        settle();
        // After an exception with the connection down, settle has said nothing, so the failure is
        // told here; the test avoids a second toast when it has.
        if (told.isEmpty())
            told = say(qtTrId("conn_disconnect_failed"));
    }
    LoadingOverlay::instance().dismiss();
    co_return told;
}

void ConnectionBtn::_startTimerCheckVIP() {
    m_vipTimer.setInterval(kVipCheckMs);
    // Each timeout starts a check that is not awaited, so the timer keeps its pace however long
    // the profile takes.
    connect(&m_vipTimer, &QTimer::timeout, this, [this] { checkVip(); });
    m_vipTimer.start();
}

QCoro::Task<> ConnectionBtn::checkVip() {
    if (!user().isLogin)
        co_return;
    const UserInfo profile = co_await user().getUserInfo();
    // The status is read after the await, because the user may have disconnected while the profile
    // was loading.
    if (profile.is_vip == 0 && status() == ConnectionStatus::Started) {
        co_await stopVpn();
        //% "VIP expired, connection disconnected"
        say(qtTrId("conn_vip_expired"));
    }
}
