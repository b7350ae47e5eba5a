/*
 * Holds the latest delay per tag and refreshes it through the core. Changes go through replace(),
 * which signals only real differences.
 */
#include "catalog/DelayTable.h"

#include "engine/CoreControlClient.h"

DelayTable::DelayTable(std::function<bool()> coreServes) : m_coreServes(std::move(coreServes)) {}

void DelayTable::replace(QMap<QString, int> delays) {
    if (delays == m_delays)
        return;
    m_delays = std::move(delays);
    emit changed();
}

QCoro::Task<> DelayTable::measure() {
    if (!m_coreServes || !m_coreServes())
        co_return;
    const CoreControlClient::Delays result = co_await CoreControlClient::measureDelays();
    if (!result.measured.isEmpty()) {
        // Copied after the wait, so a clear() made meanwhile counts. With A=50, B=80 and a new
        // B=90, A=50 stays.
        QMap<QString, int> delays = m_delays;
        for (const auto& [tag, delay] : result.measured)
            delays.insert(tag, delay);
        replace(std::move(delays));
    }
    if (result.failure.isEmpty())
        emit measured();
}
