/*
 * Speaks HTTP to the running core: follows its traffic figures, measures the delays of the
 * selector's members, switches the selector and checks that the interface answers. Requests are
 * built from a secret and an address held in shared state and read at that moment, so the secret
 * has to be set before a request that needs it. The traffic stream is the one long-lived request:
 * its reply feeds a line splitter, and the parsed rates go to the callbacks until the reply ends
 * or the subscription is cancelled. The other calls each wait for a complete answer and turn it
 * into a value.
 */
#include "engine/CoreControlClient.h"

#include "api/ApiClient.h"
#include "engine/TrafficLines.h"
#include "utils/Async.h"
#include "utils/ConfigText.h"
#include "utils/DirectNetwork.h"
#include "utils/Json.h"
#include "utils/Log.h"
#include "utils/ServiceRegistry.h"
#include "utils/Settings.h"

#include <QCoreApplication>
#include <QCoro/QCoroTimer>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <utility>

using namespace std::chrono_literals;

namespace {

// The running core's secret and, in tests, a stand-in address; held by the service registry so
// that clearing it forgets them.
struct ControlState {
    // While this is empty, requests go out without an Authorization header.
    QString secret;
    QString baseUrlOverride;
};

ControlState& state() {
    return Services::shared<ControlState>();
}

// One client for the control interface, never routed through a proxy (it would be our own).
QNetworkAccessManager& nam() {
    // The application object owns the manager, so the first call has to come after
    // QCoreApplication exists.
    static QNetworkAccessManager* instance = [] {
        auto* m = new QNetworkAccessManager(QCoreApplication::instance());
        makeDirect(*m);
        return m;
    }();
    return *instance;
}

QNetworkRequest controlRequest(const QString& path) {
    QNetworkRequest request(QUrl(CoreControlClient::baseUrl() + path));
    // Read anew for each request: one built after setSecret() carries the new secret, one already
    // under way keeps the old.
    if (!state().secret.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + state().secret.toUtf8());
    return request;
}

// Bounds only the wait for the head; once the stream is open, no time limit is set here.
constexpr int kTrafficHeadTimeoutMs = 30000;
// Pauses fall only between attempts, so five attempts add at most four pauses, 8 s, to the time of
// the requests.
constexpr int kSelectAttempts = 5;
constexpr auto kSelectPause = 2s;

} // namespace

// ---- traffic stream ----------------------------------------------------------------------

CoreControlClient::TrafficSubscription::~TrafficSubscription() {
    cancel();
}

// The flag is raised first because abort() emits finished() at once, and the finish handler must
// find it set to stay silent. m_reply is cleared before the abort so that a second call, even a
// nested one, has nothing left to abort.
void CoreControlClient::TrafficSubscription::cancel() {
    *m_cancelled = true;
    if (m_reply) {
        QNetworkReply* reply = m_reply;
        m_reply = nullptr;
        reply->abort();
        reply->deleteLater();
    }
}

bool CoreControlClient::TrafficSubscription::isActive() const {
    return m_reply && !*m_cancelled;
}

// The caller must keep the returned subscription, since destroying the last reference cancels the
// stream. When the stream cannot be opened the result is a null pointer, and neither onDone nor
// onError is called.
QCoro::Task<CoreControlClient::Subscription>
CoreControlClient::fetchTrafficStream(OnData onData, OnDone onDone, OnError onError) {
    // ask for the stream and wait at most 30 s for its head (the status is not examined)
    QNetworkReply* reply = nam().get(controlRequest(QStringLiteral("/traffic")));
    {
        async::WakeupPtr wake = async::makeWakeup();
        bool headSeen = false, finished = false;
        QObject::connect(reply, &QNetworkReply::metaDataChanged, wake.get(), [&] {
            headSeen = true;
            emit wake->fired();
        });
        QObject::connect(reply, &QNetworkReply::finished, wake.get(), [&] {
            finished = true;
            emit wake->fired();
        });
        QTimer::singleShot(kTrafficHeadTimeoutMs, wake.get(), [&] { emit wake->fired(); });
        if (!headSeen && !finished)
            co_await qCoro(wake.get(), &async::Wakeup::fired);
        // The handlers refer to headSeen and finished, which end with this block while the reply
        // lives on.
        QObject::disconnect(reply, nullptr, wake.get(), nullptr);

        // A reply that has its head and already ended without error is still a stream; its lines
        // and its end are delivered below.
        const bool failedEarly = reply->isFinished() && reply->error() != QNetworkReply::NoError;
        if (!headSeen || failedEarly) {
            // no stream
            const QString error = reply->isFinished()
                                      ? reply->errorString()
                                      : QStringLiteral("no answer within %1 ms").arg(kTrafficHeadTimeoutMs);
            qCWarning(lcCore).noquote() << "Initial connection error: " + error;
            reply->abort();
            reply->deleteLater();
            co_return Subscription();
        }
    }

    // each line is one JSON object {"up": n, "down": n}, delivered in order; anything else is
    // skipped quietly
    auto subscription = std::make_shared<TrafficSubscription>();
    subscription->m_reply = reply;
    // The handlers share the flag, not the subscription: holding the subscription would keep it
    // alive and its destructor would not run when the caller lets go.
    const std::shared_ptr<bool> cancelled = subscription->m_cancelled;
    // Shared by both handlers, so that a line cut between two reads is completed from the same
    // buffer.
    auto lines = std::make_shared<TrafficLines>();
    auto deliver = [reply, cancelled, lines, onData] {
        if (*cancelled)
            return;
        for (const QByteArray& line : lines->feed(reply->readAll())) {
            const auto rates = parseTrafficLine(line);
            // the callback may cancel the stream
            if (rates && onData && !*cancelled)
                onData(getKb(rates->first), getKb(rates->second));
        }
    };
    // the end of the body, or an error, is reported once, after the lines that came before it
    auto finish = [reply, cancelled, onDone, onError, deliver] {
        deliver();
        // A callback run by deliver() may have cancelled just now; the end is then not reported.
        if (*cancelled)
            return;
        *cancelled = true;
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError) {
            const QString error = reply->errorString();
            qCWarning(lcCore).noquote() << "Stream error: " + error;
            if (onError)
                onError(error);
            return;
        }
        qCInfo(lcCore) << "traffic stream closed by the core";
        if (onDone)
            onDone();
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, deliver);
    QObject::connect(reply, &QNetworkReply::finished, reply, finish);
    // What arrived while we waited for the head is the first chunk.
    if (reply->bytesAvailable() > 0)
        QTimer::singleShot(0, reply, deliver);
    // A reply that finished during the wait does not emit finished() again, so its end is handled
    // by hand. The timer delays it until this coroutine has returned, and behind the first chunk
    // queued above.
    if (reply->isFinished())
        QTimer::singleShot(0, reply, finish);
    co_return subscription;
}

// ---- formatting ----------------------------------------------------------------------

QString CoreControlClient::getKb(qint64 bytes) {
    // The unit changes past 1000 KB although the divisor is 1024: 1024000 bytes read "1000.0
    // KB/s", while 1025024 bytes (1001 KB) are 0.98 MB and read "1.0 MB/s".
    const double k = double(bytes) / 1024;
    if (k <= 1000)
        return QString::number(k, 'f', 1) + QStringLiteral(" KB/s");
    const double m = k / 1024;
    // Up to a full 1024 MB/s stays in megabytes (1 GiB/s reads "1024.0 MB/s").
    if (m > 1024)
        return QString::number(m / 1024, 'f', 1) + QStringLiteral(" GB/s");
    return QString::number(m, 'f', 1) + QStringLiteral(" MB/s");
}

// 6000 gives 600, 6001 stays 6001 and 57 gives 5. Values from 0 to 9 divide to 0 and get the
// random number, which may differ from call to call; bounded() excludes its upper limit, hence 61.
int CoreControlClient::scaleDelay(int delayMs) {
    if (delayMs > 6000)
        return delayMs;
    const int tenth = delayMs / 10; // the same as truncating delay × 0.1
    return tenth != 0 ? tenth : QRandomGenerator::global()->bounded(20, 61);
}

// ---- delay test ----------------------------------------------------------------------

QCoro::Task<CoreControlClient::Delays> CoreControlClient::measureDelays() {
    // Declared outside the try block so that members measured before a failure are still returned.
    Delays result;
    try {
        // measure every member of the selector
        const QString target = QString::fromLatin1(QUrl::toPercentEncoding(Settings::delayTestUrl()));
        // One arg() call fills both places in a single pass, so a sequence such as %2F in the
        // encoded address is not taken for a place marker.
        QNetworkRequest request =
            controlRequest(QStringLiteral("/group/%1/delay?url=%2&timeout=10000").arg(kSelectGroup, target));
        const http::Exchange answer =
            co_await http::exchange(nam(), request, "GET", QByteArray(), http::limits::kCoreDelays);

        qCDebug(lcCore).noquote() << "urlTest: " + kSelectGroup +
                                         " -> result: " + QString::number(answer.status) + " " +
                                         QString::fromUtf8(answer.body);
        if (!answer.errorText.isEmpty())
            throw std::runtime_error(answer.errorText.toStdString());

        // member by member, up to the first that is not a delay
        const Json delays = configtext::parse(answer.body);
        if (!delays.is_object())
            throw std::runtime_error("delay answer is not an object");
        for (const auto& [tag, delay] : delays.items()) {
            // With {"A": 120, "B": "x", "C": 90} the result holds A as 12, the failure names B,
            // and C is not looked at.
            if (!delay.is_number_integer())
                throw std::runtime_error("delay of " + tag + " is not an integer");
            result.measured.append({toQ(tag), scaleDelay(delay.get<int>())});
        }
    } catch (const std::exception& e) {
        // Caught here because an exception leaving the coroutine would be thrown again at whoever
        // awaits it.
        result.failure = QString::fromUtf8(e.what());
    }
    if (!result.failure.isEmpty())
        qCWarning(lcCore).noquote() << "urlTest error: " + result.failure;
    co_return result;
}

// ---- selector ------------------------------------------------------------------------

QCoro::Task<bool> CoreControlClient::changeSelect(QString outboundTag) {
    // The tag is taken by value because the coroutine still needs it after its pauses, when a
    // caller's string could be gone.
    Json body = Json::object();
    body["name"] = toStd(outboundTag);
    const QByteArray payload = QByteArray::fromStdString(body.dump());
    // The request is built again in each round, so a secret set during a pause is used by the next
    // attempt; the payload stays the same.
    for (int attempt = 1; attempt <= kSelectAttempts; ++attempt) {
        // ask the selector to switch
        QNetworkRequest request = controlRequest(QStringLiteral("/proxies/") + kSelectGroup);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        const http::Exchange answer =
            co_await http::exchange(nam(), request, "PUT", payload, http::limits::kCoreSelect);

        // switched
        if (answer.answered && answer.status == 204)
            co_return true;
        // an error is worth a line; another success status is not
        if (!answer.errorText.isEmpty())
            qCInfo(lcCore).noquote() << "Attempt groupTag: " + kSelectGroup + " outboundTag: " + outboundTag +
                                            " failed: " + answer.errorText;
        // pause, then again
        if (attempt < kSelectAttempts)
            co_await QCoro::sleepFor(kSelectPause);
    }
    co_return false;
}

// Only status 200 counts, so an answer with an error status is false too. The runner polls this
// while the core starts, and a failed try leaves no log line here.
QCoro::Task<bool> CoreControlClient::ping() {
    const http::Exchange answer = co_await http::exchange(nam(), controlRequest(QStringLiteral("/")), "GET",
                                                          QByteArray(), http::limits::kCorePing);
    co_return answer.answered&& answer.status == 200;
}

// ---- settings ------------------------------------------------------------------------

void CoreControlClient::setSecret(const QString& secret) {
    // The runner calls this after adapting the configuration with the same secret and before
    // starting the process, so its first ping already carries it.
    state().secret = secret;
}
QString CoreControlClient::secret() {
    return state().secret;
}

// Has no trailing slash: the request paths bring their own.
QString CoreControlClient::baseUrl() {
    if (!state().baseUrlOverride.isEmpty())
        return state().baseUrlOverride;
    return QStringLiteral("http://127.0.0.1:%1").arg(kControlPort);
}

void CoreControlClient::setBaseUrlForTests(const QString& url) {
    // An empty string brings back the loopback address.
    state().baseUrlOverride = url;
}
