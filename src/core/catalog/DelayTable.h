#pragma once

#include <QCoro/QCoroTask>
#include <QMap>
#include <QObject>
#include <QString>
#include <functional>

// The last delay measured per outbound tag, as the node list shows it. The one writer of
// delays: a measurement through the running core fills it, the node sheet empties it before it
// measures afresh.
class DelayTable : public QObject {
    Q_OBJECT
public:
    // Measurements go through the core, so they are asked for only while it serves.
    explicit DelayTable(std::function<bool()> coreServes);

    const QMap<QString, int>& delays() const { return m_delays; }
    void replace(QMap<QString, int> delays);
    void clear() { replace({}); }

    // Measures every member of the selector and stores each answer. Members the core answered
    // before a bad one are kept; only a whole answer is announced with `measured`.
    QCoro::Task<> measure();

signals:
    void changed();
    void measured();

private:
    std::function<bool()> m_coreServes;
    QMap<QString, int> m_delays;
};
