#pragma once

#include <QDateTime>
#include <QString>

namespace Dates {

// Parses ISO-8601 text (with or without fraction and zone); throws std::invalid_argument otherwise.
QDateTime parseIso(const QString& text);

// ISO-8601 text of a date-time, with milliseconds and zone offset.
QString toIso(const QDateTime& dt);

} // namespace Dates

// A backend date-time formatted for display: local time, "yyyy-MM-dd HH:mm:ss".
QString parseApiTime(const QString& text);
