#pragma once

#include "ControlServer.h"

#include <QCoro/QCoroTask>
#include <QStringList>
#include <optional>

// Terminal control of the function settings: region, VPN mode and the protection switches,
// through the same actions as the settings page.
//   region CN|OTHER      mode tun|mixed      protect site|ads on|off
// Nothing when the command is not one of these.
QCoro::Task<std::optional<ControlServer::Reply>> runSettingsCommand(QStringList args);

// The usage words of these commands.
QString settingsCommandsUsage();

// What "status" adds: the stored region and VPN mode.
QStringList settingsStatusLines();
