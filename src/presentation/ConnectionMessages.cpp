#include "presentation/ConnectionMessages.h"

#include <QCoreApplication>

using Failure = ConnectionController::Failure;
using State = ConnectionController::State;

namespace connectionmessages {

namespace {

QString busy(State state) {
    //% "Disconnecting..."
    if (state == State::Stopping)
        return qtTrId("conn_disconnecting");
    //% "Connecting..."
    return qtTrId("conn_connecting");
}

} // namespace

QString forButton(Failure failure, State state) {
    switch (failure) {
    case Failure::None:
    case Failure::NotMember:     // the membership page opens
    case Failure::SelectRefused: // the core stays up with its own default node
    case Failure::SelectFailed:
        return QString();
    case Failure::NotSignedIn:
        //% "Please login first"
        return qtTrId("conn_login_first");
    case Failure::Busy:
        return busy(state);
    case Failure::StartTimeout:
        //% "Timeout, please check network."
        return qtTrId("conn_timeout_check_network");
    case Failure::ConfigNotWritable:
        //% "VPN config error, please reset."
        return qtTrId("conn_config_error");
    case Failure::StopFailed:
        //% "Disconnection failed"
        return qtTrId("conn_disconnect_failed");
    case Failure::ProxyFailed: // the administrator's approval was declined or failed
        //% "Allow VPN permission in Settings."
        return qtTrId("conn_allow_permission");
    case Failure::NoConfiguration:
    case Failure::CoreMissing:
    case Failure::CoreWontRun:
    case Failure::CoreExited:
        //% "Connection failed"
        return qtTrId("conn_failed");
    }
    //% "Start failed"
    return qtTrId("conn_start_failed");
}

QString forNodeSwitch(Failure failure, State state) {
    switch (failure) {
    case Failure::None:
        //% "Switch success"
        return qtTrId("common_switch_success");
    case Failure::NotSignedIn:
    case Failure::NotMember: // the sign-in or membership page opens
        return QString();
    case Failure::Busy:
        return busy(state);
    case Failure::SelectRefused:
        //% "Connection timeout, please try again"
        return qtTrId("node_timeout_retry");
    case Failure::NoConfiguration:
    case Failure::CoreMissing:
    case Failure::CoreWontRun:
    case Failure::CoreExited:
    case Failure::ProxyFailed:
        //% "Start Failed! Try again"
        return qtTrId("node_start_failed_retry");
    case Failure::StartTimeout:
    case Failure::ConfigNotWritable:
    case Failure::SelectFailed:
    case Failure::StopFailed:
        break;
    }
    return qtTrId("conn_failed");
}

QString connectionLost() {
    //% "Connection lost"
    return qtTrId("conn_lost");
}

} // namespace connectionmessages
