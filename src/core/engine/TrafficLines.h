#pragma once

#include <QByteArray>
#include <QList>
#include <optional>
#include <utility>

// Cuts the core's traffic stream into lines. The core writes one JSON object per line, but one
// network read may hold several lines or end in the middle of one, so an unfinished line waits
// for the next read. A peer that never sends a line feed cannot make us buffer without bound: a
// line longer than http::limits::kMaxTrafficLine is dropped, up to and including its line feed.
class TrafficLines {
public:
    QList<QByteArray> feed(const QByteArray& bytes);

private:
    QByteArray m_partial;
    bool m_dropping = false;
};

// One traffic line as (up, down) bytes per second; none for anything but {"up": n, "down": n}
// with two counts that are not negative.
std::optional<std::pair<qint64, qint64>> parseTrafficLine(const QByteArray& line);
