#pragma once

#include "Limits.h"

#include <QHash>
#include <QList>
#include <QString>
#include <vector>

// How often something may happen per key (a source, an address, or both): the times of recent
// events per key, kept in memory. A key whose events are all older than the longest window is
// forgotten, and past `maxKeys` keys those whose last event is oldest are forgotten too, so an
// attacker inventing keys costs a bounded amount of memory. Forgetting only ever loosens a
// limit, as a restart does.
class RateLimit {
public:
    explicit RateLimit(std::vector<limits::Rate> rates, qsizetype maxKeys = limits::kMaxTrackedKeys);

    // Seconds until another event under `key` keeps within every rate; 0 when one does now.
    qint64 wait(const QString& key, qint64 now) const;
    void record(const QString& key, qint64 now);
    void forget(const QString& key);
    qsizetype trackedKeys() const { return m_events.size(); }

private:
    void sweep(const QString& keep, qint64 now);

    std::vector<limits::Rate> m_rates;
    qsizetype m_maxKeys;
    qsizetype m_kept = 0;                   // events kept per key: the largest count of any rate
    qint64 m_longest = 0;                   // the longest window
    int m_sinceSweep = 0;                   // records since expired keys were last dropped
    QHash<QString, QList<qint64>> m_events; // per key, oldest first
};
