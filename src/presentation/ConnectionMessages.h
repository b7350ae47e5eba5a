#pragma once

#include "connection/ConnectionController.h"

#include <QString>

// What the user is told when a connection operation fails, in the interface language. The
// window, the tray and the terminal say the same thing for the same outcome; "" means nothing
// is said (the caller opens a page instead, or the failure is quiet by design).
namespace connectionmessages {

// The big button and `orvane ctl connect|disconnect`.
QString forButton(ConnectionController::Failure failure, ConnectionController::State state);
// The node sheet and `orvane ctl select`.
QString forNodeSwitch(ConnectionController::Failure failure, ConnectionController::State state);
// The core went away on its own.
QString connectionLost();

} // namespace connectionmessages
