#include "BenchReports.h"

#include "FirstFrame.h"
#include "connection/ConnectionController.h"
#include "utils/Log.h"
#include "utils/ServiceRegistry.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

namespace {

void report(const char* label, qint64 milliseconds) {
    std::printf("%s %lld %s\n", label, static_cast<long long>(milliseconds), residentKiB().constData());
    std::fflush(stdout);
}

// Every page a user can reach, by its file in the module.
const char* const kPages[] = {
    "pages/login/LoginPage.qml",
    "pages/login/BindPage.qml",
    "pages/mine/MinePage.qml",
    "pages/vip/VipPage.qml",
    "pages/settings/FunctionSettingsPage.qml",
    "pages/settings/LanguagePage.qml",
    "pages/about/AboutPage.qml",
    "pages/about/HelpCenterPage.qml",
};

QCoro::Task<> settle(QQuickWindow* window) {
    // A frame for what changed, then a turn for the deletions it scheduled.
    window->update();
    co_await qCoro(window, &QQuickWindow::frameSwapped);
    co_await QCoro::sleepFor(std::chrono::milliseconds(50));
}

} // namespace

void reportConnectionStarts() {
    auto& connection = Services::find<ConnectionController>();
    QObject::connect(&connection, &ConnectionController::stateChanged, &connection,
                     [](ConnectionController::State state) {
                         if (state != ConnectionController::State::Started)
                             return;
                         timespec now{};
                         clock_gettime(CLOCK_MONOTONIC, &now);
                         report("connection-started", qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000);
                     });
}

QCoro::Task<> tourPagesForBenchmark(QQuickWindow* window) {
    QObject* root = window->findChild<QQuickItem*>(QStringLiteral("appRoot"));
    if (!root) {
        qCWarning(lcApp) << "benchmark tour: no application root";
        co_return;
    }
    // Memory at rest on the home page: once what start-up set going in the background (signing
    // in, the configuration, the node list, the network watcher) has settled.
    co_await QCoro::sleepFor(std::chrono::seconds(5));
    report("home-rest", processMilliseconds());
    for (const char* page : kPages) {
        const QUrl url(QStringLiteral("qrc:/qt/qml/Orvane/qml/") + QLatin1String(page));
        QMetaObject::invokeMethod(root, "openPage", Q_ARG(QVariant, url));
        co_await settle(window);
        QMetaObject::invokeMethod(root, "closeTopPage");
        co_await settle(window);
    }
    // Memory at rest: a second after the last page closed (the window gives back what a closed
    // page held half a second after it closes).
    co_await QCoro::sleepFor(std::chrono::seconds(1));
    report("tour-done", processMilliseconds());
}
