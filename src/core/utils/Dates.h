#pragma once

#include "utils/Json.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace Dates {

// Parses ISO-8601 text (with or without fraction and zone); throws std::invalid_argument otherwise.
QDateTime parseIso(const QString& text);

// ISO-8601 text of a date-time, with milliseconds and zone offset.
QString toIso(const QDateTime& dt);

// A record's date-time member: none when absent or null, else its parsed text (throws on bad text).
std::optional<QDateTime> optional(const Json& j, const char* key);
// The JSON form of an optional date-time: its ISO-8601 text, or null.
Json isoOrNull(const std::optional<QDateTime>& dt);

} // namespace Dates

// A backend date-time formatted for display: local time, "yyyy-MM-dd HH:mm:ss".
QString parseApiTime(const QString& text);
