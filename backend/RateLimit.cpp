#include "RateLimit.h"

#include <algorithm>

namespace {

// Expired keys are looked for every so many records, so that memory shrinks back after a burst.
constexpr int kSweepEvery = 1024;

} // namespace

RateLimit::RateLimit(std::vector<limits::Rate> rates, qsizetype maxKeys)
    : m_maxKeys(std::max<qsizetype>(maxKeys, 1)) {
    // A rate of nothing within no time (a code gap of 0) limits nothing.
    for (const limits::Rate& rate : rates) {
        if (rate.count <= 0 || rate.seconds <= 0)
            continue;
        m_rates.push_back(rate);
        m_kept = std::max<qsizetype>(m_kept, rate.count);
        m_longest = std::max(m_longest, rate.seconds);
    }
}

qint64 RateLimit::wait(const QString& key, qint64 now) const {
    const auto it = m_events.constFind(key);
    if (it == m_events.cend())
        return 0;
    const QList<qint64>& times = *it;
    qint64 wait = 0;
    for (const limits::Rate& rate : m_rates) {
        if (times.size() < rate.count)
            continue;
        // Another event fits once the count-th latest has left the window.
        wait = std::max(wait, times[times.size() - rate.count] + rate.seconds - now);
    }
    return wait;
}

void RateLimit::record(const QString& key, qint64 now) {
    if (m_rates.empty())
        return;
    QList<qint64>& times = m_events[key];
    times.append(now);
    if (times.size() > m_kept)
        times.remove(0, times.size() - m_kept);
    if (++m_sinceSweep >= kSweepEvery || m_events.size() > m_maxKeys)
        sweep(key, now);
}

void RateLimit::forget(const QString& key) {
    m_events.remove(key);
}

void RateLimit::sweep(const QString& keep, qint64 now) {
    m_sinceSweep = 0;
    for (auto it = m_events.begin(); it != m_events.end();) {
        if (it->last() <= now - m_longest)
            it = m_events.erase(it);
        else
            ++it;
    }
    if (m_events.size() <= m_maxKeys)
        return;
    // Every key is live: forget the quietest tenth at once (never the key just counted), so
    // that a flood of new keys sweeps once per tenth of the table rather than at every record.
    std::vector<std::pair<qint64, QString>> byLastSeen;
    byLastSeen.reserve(size_t(m_events.size()));
    for (auto it = m_events.cbegin(); it != m_events.cend(); ++it) {
        if (it.key() != keep)
            byLastSeen.emplace_back(it->last(), it.key());
    }
    const qsizetype excess =
        std::min<qsizetype>(m_events.size() - m_maxKeys + m_maxKeys / 10, qsizetype(byLastSeen.size()));
    std::nth_element(byLastSeen.begin(), byLastSeen.begin() + excess, byLastSeen.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (qsizetype i = 0; i < excess; ++i)
        m_events.remove(byLastSeen[size_t(i)].second);
}
