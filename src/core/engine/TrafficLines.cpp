/*
 * Turns the raw bytes of the core's traffic stream into pairs of counts. Reads are first cut at
 * line feeds, with the unfinished tail carried over to the next call, and each finished line can
 * then be parsed on its own, without state.
 */
#include "engine/TrafficLines.h"

#include "api/HttpLimits.h"
#include "utils/ConfigText.h"

#include <cstdint>
#include <limits>

QList<QByteArray> TrafficLines::feed(const QByteArray& bytes) {
    constexpr qsizetype kMax = http::limits::kMaxTrafficLine;
    QList<QByteArray> lines;
    qsizetype start = 0;
    qsizetype lf = bytes.indexOf('\n');
    while (lf >= 0) {
        // The limit covers the carried part plus the new bytes, without the line feed; a line of
        // exactly kMax bytes still passes.
        if (!m_dropping && m_partial.size() + (lf - start) <= kMax)
            lines << m_partial + bytes.mid(start, lf - start);
        m_partial.clear();
        m_dropping = false;
        start = lf + 1;
        lf = bytes.indexOf('\n', start);
    }
    if (m_dropping)
        return lines;
    // An unfinished tail already over the limit is discarded at once, and m_dropping makes later
    // reads skip its remainder until a line feed arrives.
    if (m_partial.size() + (bytes.size() - start) > kMax) {
        m_partial.clear();
        m_dropping = true;
    } else {
        m_partial += bytes.mid(start);
    }
    return lines;
}

namespace {

// A count of bytes: a whole number that is not negative and fits 64 signed bits.
std::optional<qint64> byteCount(const Json& value) {
    // Unsigned values are compared before the cast, since 9223372036854775808 would not fit a
    // qint64.
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        return n <= std::uint64_t(std::numeric_limits<qint64>::max()) ? std::optional(qint64(n))
                                                                      : std::nullopt;
    }
    if (!value.is_number_integer() || value.get<std::int64_t>() < 0)
        return std::nullopt;
    return value.get<std::int64_t>();
}

} // namespace

std::optional<std::pair<qint64, qint64>> parseTrafficLine(const QByteArray& line) {
    Json j;
    try {
        j = configtext::parse(line);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!j.is_object())
        return std::nullopt;
    const auto up = j.find("up"), down = j.find("down");
    if (up == j.end() || down == j.end())
        return std::nullopt;
    const std::optional<qint64> sent = byteCount(*up), received = byteCount(*down);
    if (!sent || !received)
        return std::nullopt;
    return std::pair(*sent, *received);
}
