#include "RequestGuard.h"

#include "Limits.h"

#include <QList>
#include <algorithm>

namespace {

// What Qt's server passes over before a request line (left over from the previous request).
bool isLeadingBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v';
}

} // namespace

RequestGuard::Verdict RequestGuard::feed(QByteArrayView bytes) {
    if (m_verdict != Verdict::Pass)
        return m_verdict;
    m_received += bytes.size();
    if (m_headSize < 0) {
        // Blank lines before a request cost the server memory as well: they count, unkept.
        if (m_head.isEmpty()) {
            while (!bytes.isEmpty() && isLeadingBlank(bytes.front())) {
                bytes = bytes.sliced(1);
                ++m_blank;
            }
        }
        m_head.append(bytes.first(std::min(bytes.size(), limits::kMaxHeadBytes - m_head.size())));
        const qsizetype end = findHeadEnd();
        if (end < 0) {
            if (m_received > limits::kMaxHeadBytes)
                m_verdict = Verdict::HeadTooLarge;
            return m_verdict;
        }
        m_head.truncate(end);
        m_headSize = m_blank + end;
        m_verdict = m_headSize > limits::kMaxHeadBytes ? Verdict::HeadTooLarge : judgeHead();
        if (m_verdict != Verdict::Pass)
            return m_verdict;
    }
    // Whatever follows the head until the server has taken the request is its body as far as
    // memory goes: a chunked body is counted with its framing, and bytes sent on ahead of the
    // answer count as well.
    if (m_received - m_headSize > limits::kMaxBodyBytes)
        m_verdict = Verdict::BodyTooLarge;
    return m_verdict;
}

RequestGuard::Verdict RequestGuard::nextRequest(QByteArrayView unread) {
    *this = RequestGuard();
    return feed(unread);
}

qsizetype RequestGuard::findHeadEnd() {
    // The first empty line ends the head; Qt's server takes "\n" for "\r\n" as well.
    const qsizetype size = m_head.size();
    for (qsizetype i = m_scanFrom; i < size; ++i) {
        if (m_head[i] != '\n')
            continue;
        if (i + 1 == size || (m_head[i + 1] == '\r' && i + 2 == size)) {
            m_scanFrom = i; // decided by what comes next
            return -1;
        }
        if (m_head[i + 1] == '\n')
            return i + 2;
        if (m_head[i + 1] == '\r' && m_head[i + 2] == '\n')
            return i + 3;
    }
    m_scanFrom = size;
    return -1;
}

RequestGuard::Verdict RequestGuard::judgeHead() const {
    // A declared length over the limit is refused before a byte of the body has come. Every
    // Content-Length line counts, whichever of them the server would take.
    const QList<QByteArray> lines = m_head.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        const qsizetype colon = line.indexOf(':');
        if (colon < 0 || line.first(colon).trimmed().compare("content-length", Qt::CaseInsensitive) != 0)
            continue;
        bool ok = false;
        const qulonglong length = line.mid(colon + 1).trimmed().toULongLong(&ok);
        if (ok && length > qulonglong(limits::kMaxBodyBytes))
            return Verdict::BodyTooLarge;
    }
    return Verdict::Pass;
}

QByteArray RequestGuard::method() const {
    if (m_headSize < 0)
        return {};
    return m_head.left(m_head.indexOf(' '));
}

QByteArray RequestGuard::path() const {
    if (m_headSize < 0)
        return {};
    const QByteArray requestLine = m_head.left(m_head.indexOf('\n')).trimmed();
    const QList<QByteArray> parts = requestLine.simplified().split(' ');
    return parts.size() > 1 ? parts[1] : QByteArray();
}
