/*
 * Gathers a terminal's bytes into one bounded line, then checks and splits it into arguments;
 * isSendable applies the same control-character test before sending.
 */
#include "ControlLine.h"

namespace controlline {

namespace {

bool isControl(char32_t c) {
    return c < 0x20 || c == 0x7f;
}

} // namespace

qsizetype LineReader::room() const {
    // The line feed may be the byte right after a line of the greatest length.
    return m_status == Status::Incomplete ? kMaxLineBytes + 1 - m_line.size() : 0;
}

qsizetype LineReader::feed(QByteArrayView bytes) {
    const QByteArrayView taken = bytes.first(qMin(bytes.size(), room()));
    if (const qsizetype end = taken.indexOf('\n'); end >= 0) {
        m_line.append(taken.first(end));
        // Checks the gathered line, not `taken`: the carriage return may have come with an earlier
        // feed.
        if (m_line.endsWith('\r'))
            m_line.chop(1);
        m_status = Status::Complete;
        return end + 1;
    }
    m_line.append(taken);
    // Without a line feed, 4096 bytes still wait for one; a 4097th makes the line too long.
    if (m_line.size() > kMaxLineBytes)
        m_status = Status::TooLong;
    return taken.size();
}

std::optional<QStringList> splitArguments(QByteArrayView line, QString* why) {
    if (!line.isValidUtf8()) {
        if (why)
            *why = QStringLiteral("not UTF-8 text");
        return std::nullopt;
    }
    // Single bytes suffice: in valid UTF-8, multi-byte characters use only bytes from 0x80 up.
    for (const char c : line) {
        if (isControl(char32_t(uchar(c)))) {
            if (why)
                *why =
                    QStringLiteral("a control character (0x%1)").arg(uint(uchar(c)), 2, 16, QLatin1Char('0'));
            return std::nullopt;
        }
    }
    // An empty line, or one of spaces alone, gives an empty list, not nullopt.
    return QString::fromUtf8(line).split(u' ', Qt::SkipEmptyParts);
}

bool isSendable(const QString& argument) {
    if (argument.isEmpty())
        return false;
    for (const QChar c : argument)
        if (c == u' ' || isControl(c.unicode()))
            return false;
    return true;
}

} // namespace controlline
