#pragma once

#include "ControlServer.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>

// Terminal control of the interface language: `language en|zh|ru|vi` makes the same choice
// as the language page. Nothing when the command is not a language command.
QCoro::Task<std::optional<ControlServer::Reply>> runLanguageCommand(const QStringList& args);

// The status line "language: <code of the interface language>".
QString languageStatusLine();
