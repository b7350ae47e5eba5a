#include "ConnectionButtonController.h"

#include "account/UserController.h"
#include "flows/MembershipGuard.h"
#include "presentation/ConnectionMessages.h"
#include "presentation/LoadingOverlay.h"
#include "utils/Log.h"
#include "utils/ServiceRegistry.h"

#include <QQmlEngine>

using Failure = ConnectionController::Failure;
using State = ConnectionController::State;

namespace {

// QML compares with the connection's states as Connection.Started and so on.
void registerConnectionStates() {
    qmlRegisterUncreatableMetaObject(ConnectionController::staticMetaObject, "Orvane", 1, 0, "Connection",
                                     QStringLiteral("the connection is owned by the program"));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(registerConnectionStates)

ConnectionButtonController* ConnectionButtonController::instance() {
    static ConnectionButtonController* button = new ConnectionButtonController;
    return button;
}

ConnectionButtonController* ConnectionButtonController::create(QQmlEngine*, QJSEngine*) {
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

ConnectionButtonController::ConnectionButtonController(QObject* parent) : QObject(parent) {}

ConnectionController& ConnectionButtonController::connection() const {
    ConnectionController& current = Services::find<ConnectionController>();
    if (m_following != &current) {
        m_following = &current;
        auto* self = const_cast<ConnectionButtonController*>(this);
        connect(&current, &ConnectionController::stateChanged, self,
                &ConnectionButtonController::stateChanged);
        // A core gone on its own is told whether or not the home page shows.
        connect(&current, &ConnectionController::connectionLost, self, [] {
            LoadingOverlay::instance().toast(LoadingOverlay::Kind::Error,
                                             connectionmessages::connectionLost());
        });
        if (Services::isRegistered<MembershipGuard>())
            connect(&Services::find<MembershipGuard>(), &MembershipGuard::connectionEnded, self,
                    //% "VIP expired, connection disconnected"
                    [self] { self->say(qtTrId("conn_vip_expired")); });
    }
    return current;
}

State ConnectionButtonController::state() const {
    if (!Services::isRegistered<ConnectionController>())
        return State::Stopped;
    return connection().state();
}

void ConnectionButtonController::setShown(bool shown) {
    if (shown == m_shown)
        return;
    m_shown = shown;
    if (shown && Services::isRegistered<ConnectionController>())
        connection(); // follow the state from now on
    emit shownChanged();
}

QString ConnectionButtonController::say(const QString& text) {
    // Toasts belong to the button on screen; the caller gets the text either way.
    if (m_shown && !text.isEmpty())
        LoadingOverlay::instance().toast(LoadingOverlay::Kind::Plain, text);
    return text;
}

QCoro::Task<QString> ConnectionButtonController::toggle() {
    ConnectionController& controller = connection();
    const State before = controller.state();
    qCDebug(lcUi) << "press while" << before;
    // A press during an operation only says what is under way; one while signed out, only
    // where to sign in. Neither shows the spinner.
    const bool quick = controller.isBusy() || !Services::find<UserController>().isSignedIn();
    if (!quick)
        LoadingOverlay::instance().showSpinner();
    const Failure failure =
        before == State::Started ? co_await controller.disconnect() : co_await controller.connect();
    if (!quick)
        LoadingOverlay::instance().dismiss();
    if (failure == Failure::NotSignedIn)
        emit loginPageRequested();
    else if (failure == Failure::NotMember)
        emit vipPageRequested();
    co_return say(connectionmessages::forButton(failure, controller.state()));
}
