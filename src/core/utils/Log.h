#pragma once

#include <QLoggingCategory>
#include <QString>
#include <functional>

Q_DECLARE_LOGGING_CATEGORY(lcApp)
Q_DECLARE_LOGGING_CATEGORY(lcStorage)
Q_DECLARE_LOGGING_CATEGORY(lcApi)
Q_DECLARE_LOGGING_CATEGORY(lcSession)
Q_DECLARE_LOGGING_CATEGORY(lcCore)
Q_DECLARE_LOGGING_CATEGORY(lcNet)
Q_DECLARE_LOGGING_CATEGORY(lcGeo)
Q_DECLARE_LOGGING_CATEGORY(lcUi)

// The one process-wide logger. Every line passes one filter that masks session tokens,
// password digests and any other secret registered here, wherever they appear in the line.
namespace Log {

enum class Level { Debug, Info, Warning, Error, Off };

// Installs the message handler and the level from the ORVANE_LOG setting
// (default: debug in debug builds, off in release builds).
void install();
void setLevel(Level level);
Level level();
std::optional<Level> parseLevel(const QString& name);

// A value that must never reach the output (a token, a password digest, a key).
void registerSecret(const QString& secret);
// The line as it would be written: registered secrets and secret-looking members masked.
QString mask(const QString& line);

// Where finished lines go (stderr by default); tests capture them here.
using Sink = std::function<void(QtMsgType, const QString&)>;
void setSink(Sink sink);

} // namespace Log
