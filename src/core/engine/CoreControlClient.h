#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <utility>

class QNetworkReply;

// Talks to the running core over its control interface (loopback only). Every request carries
// the per-start secret the runner put into the core's configuration. Nothing here throws to a
// caller: streams report through callbacks, the delay test answers what it measured, a switch
// answers false. It writes nobody's state.
class CoreControlClient {
public:
    static constexpr int kControlPort = 33564;
    static inline const QString kSelectGroup = QStringLiteral("select");

    // The open traffic stream; cancelling it ends the request without further callbacks.
    class TrafficSubscription {
    public:
        ~TrafficSubscription();
        void cancel();
        bool isActive() const;

    private:
        friend class CoreControlClient;
        QPointer<QNetworkReply> m_reply;
        std::shared_ptr<bool> m_cancelled = std::make_shared<bool>(false);
    };
    using Subscription = std::shared_ptr<TrafficSubscription>;

    using OnData = std::function<void(const QString& up, const QString& down)>;
    using OnDone = std::function<void()>;
    using OnError = std::function<void(const QString& error)>;

    // Each {"up", "down"} line of the stream is one onData call, in order, whatever way the network
    // cuts the stream into reads. None when the stream could not be opened within 30 seconds.
    static QCoro::Task<Subscription> fetchTrafficStream(OnData onData, OnDone onDone, OnError onError);

    // Bytes per second as a speed text ("0.0 KB/s", "1.0 MB/s", "1.0 GB/s").
    static QString getKb(qint64 bytes);
    // A measured delay as the node list shows it: a tenth below 6 s (a random 20–60 instead of 0).
    static int scaleDelay(int delayMs);

    // What one delay test measured: the selector's members in the core's order (delays as the
    // node list shows them), up to the first member the answer does not give as a delay; then
    // `failure` says why (and it is logged).
    struct Delays {
        QList<std::pair<QString, int>> measured;
        QString failure;
    };
    // Measures every member of the selector through the running core. Never throws.
    static QCoro::Task<Delays> measureDelays();

    // Switches the selector; up to five attempts two seconds apart.
    static QCoro::Task<bool> changeSelect(QString outboundTag);

    // Whether the control interface answers us (with our secret); one quick try.
    static QCoro::Task<bool> ping();

    // The secret of the running core (set by the runner at every start).
    static void setSecret(const QString& secret);
    static QString secret();

    static QString baseUrl();
    // Tests point the client at a stand-in server.
    static void setBaseUrlForTests(const QString& url);
};
