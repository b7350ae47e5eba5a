/*
 * Converts date-times between ISO-8601 text, JSON fields and local display text, with parseIso()
 * as the single reader that throws on bad input.
 */
#include "utils/Dates.h"

#include <stdexcept>

namespace Dates {

QDateTime parseIso(const QString& text) {
    QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(text, Qt::ISODate);
    if (!dt.isValid())
        throw std::invalid_argument("not an ISO-8601 date-time: " + text.toStdString());
    return dt;
}

QString toIso(const QDateTime& dt) {
    return dt.toString(Qt::ISODateWithMs);
}

std::optional<QDateTime> optional(const Json& j, const char* key) {
    // Only a field without text gives none; text that is not a date still throws.
    auto text = json::optText(j, key);
    return text ? std::optional(parseIso(*text)) : std::nullopt;
}

Json isoOrNull(const std::optional<QDateTime>& dt) {
    return dt ? Json(toStd(toIso(*dt))) : Json(nullptr);
}

} // namespace Dates

QString parseApiTime(const QString& text) {
    // At UTC+8, "2024-01-01T00:00:00Z" becomes "2024-01-01 08:00:00".
    return Dates::parseIso(text).toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
