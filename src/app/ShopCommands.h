#pragma once

#include "ControlServer.h"

#include <QCoro/QCoroTask>
#include <QStringList>
#include <optional>

// The membership shop from the terminal: `products`, `buy N [METHOD]` and `order ID`, on the
// same path as the membership page. Nothing when the command is not one of these.
QCoro::Task<std::optional<ControlServer::Reply>> runShopCommand(QStringList args);
