#include "Startup.h"

#include "AppServices.h"
#include "Assets.h"
#include "BenchReports.h"
#include "FirstFrame.h"
#include "Shell.h"
#include "Tray.h"
#include "connection/ConnectionController.h"
#include "presentation/LanguageChoice.h"
#include "storage/Preferences.h"
#include "storage/StoredChoices.h"
#include "utils/AppLocalizations.h"
#include "utils/Async.h"
#include "utils/Log.h"
#include "utils/ServiceRegistry.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>
#include <QCursor>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QTimer>

void setWindow(QQuickWindow* window) {
    if (window->visibility() == QWindow::FullScreen || window->visibility() == QWindow::Maximized ||
        window->visibility() == QWindow::Minimized)
        window->showNormal();
#ifdef Q_OS_MACOS
    // Content reaches the top edge; the standard window buttons stay.
    window->setFlag(Qt::NoTitleBarBackgroundHint, true);
#endif
    const QSize size(390, 670);
    window->resize(size);
    window->setMinimumSize(size);
    window->setMaximumSize(size);

    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        QRect frame(QPoint(), size);
        frame.moveCenter(screen->availableGeometry().center());
        window->setPosition(frame.topLeft());
    }
    window->show();
    window->requestActivate();
}

SlicedIncubation::SlicedIncubation() {
    m_nextSlice.setSingleShot(true);
    m_nextSlice.setInterval(0);
    QObject::connect(&m_nextSlice, &QTimer::timeout, [this] {
        incubateFor(kSliceMs);
        if (incubatingObjectCount() > 0)
            m_nextSlice.start();
    });
}

void SlicedIncubation::incubatingObjectCountChanged(int count) {
    if (count > 0 && !m_nextSlice.isActive())
        m_nextSlice.start();
}

namespace {

// Resumes after the window's next frame, or after `atMost` when none comes, on an event-loop
// turn of its own: never inside the renderer's signal.
QCoro::Task<> nextFrame(QQuickWindow* window, std::chrono::milliseconds atMost) {
    auto* gate = new QTimer();
    gate->setSingleShot(true);
    QObject::connect(
        window, &QQuickWindow::frameSwapped, gate, [gate] { gate->start(0); },
        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    gate->start(atMost);
    co_await qCoro(gate).waitForTimeout();
    gate->deleteLater();
}

// What the application root needs before its first text, then the root itself.
void prepareAndBuildRoot() {
    // The interface follows the system's languages; the stored choice applies to the tray only.
    try {
        AppLocalizations::switchInterface(AppLocalizations::startupLanguage());
    } catch (const std::exception& e) {
        qCWarning(lcUi) << "interface catalogue not loaded:" << e.what();
    }
    // ...and the system's language while it runs, where the system reports a change.
    Services::shared<LanguageChoice>().followSystemChanges();
    // The root's texts need the embedded fonts; the background alone did not.
    Assets::registerFonts();
    Shell::instance()->buildRoot();
}

} // namespace

QCoro::Task<> startApplication(Application& app) {
    const bool reportFrames = qEnvironmentVariableIsSet("ORVANE_REPORT_FIRST_FRAME");

    // The window comes first, in its background colour, while the services start.
    app.engine = std::make_unique<QQmlApplicationEngine>();
    app.engine->setIncubationController(&app.incubation);
    app.engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    app.window = Shell::loadWindow(*app.engine);
    if (!app.window) {
        qCCritical(lcUi) << "the window could not be created";
        QCoreApplication::exit(1);
        co_return;
    }
    Shell::instance()->setWindow(app.window);
    if (reportFrames)
        reportFirstFrame(app.window, "first-frame");
    setWindow(app.window);
    Shell::instance()->preloadRoot();
    if (qEnvironmentVariableIsSet("ORVANE_START_HIDDEN"))
        app.window->hide(); // as after the tray's "Hide"; used to measure the idle cost

    // Start-up goes on once the window is on screen, so that the first frame is not held up by
    // the services' synchronous set-up.
    if (app.window->isVisible())
        co_await nextFrame(app.window, std::chrono::milliseconds(500));

    // The root is built while the core runner takes its head start (from the next turn of the
    // event loop, once that pause has begun), and shown when the last services are in.
    co_await initAppService([] { QTimer::singleShot(0, Shell::instance(), &prepareAndBuildRoot); });

    std::shared_ptr<QTranslator> trayCatalogue = AppLocalizations::trayCatalogue(
        Preferences::getData<std::optional<QString>>(PrefKeys::lan, std::nullopt),
        AppLocalizations::startupLanguage());
    app.tray = std::make_unique<AppTray>(app.window);
    co_await app.tray->initSystemTray(trayCatalogue);

    app.control = std::make_unique<ControlServer>();
    app.control->listen();

    // The root is uncovered once it is built: start-up has given it the core runner's head start,
    // and a slow machine may need a little longer.
    if (!Shell::instance()->rootWanted())
        prepareAndBuildRoot();
    if (!Shell::instance()->rootBuilt())
        co_await qCoro(Shell::instance(), &Shell::rootBuiltChanged);
    if (reportFrames) {
        reportFirstFrame(app.window, "home-frame");
        reportConnectionStarts();
    }
    Shell::instance()->setRootReady();
    qCInfo(lcApp) << "start-up complete";
    // The uncovered root is drawn now, ahead of whatever else waits in the event queue (replies
    // to start-up's requests, timers): it is the frame the user has been waiting for.
    if (app.window->isVisible()) {
        QEvent drawNow(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(app.window, &drawNow);
    }
    if (reportFrames && qEnvironmentVariableIsSet("ORVANE_BENCH_TOUR"))
        co_await tourPagesForBenchmark(app.window); // from the home page, drawn just above
}

QCoro::Task<> stopConnectionBeforeQuit() {
    if (!Services::isRegistered<ConnectionController>())
        co_return;
    const std::optional<bool> cleared =
        co_await async::withTimeout(Services::find<ConnectionController>().stopEverything(),
                                    std::chrono::milliseconds(ConnectionController::kQuitStopLimitMs));
    if (!cleared)
        qCWarning(lcApp) << "quitting: the connection did not stop within"
                         << ConnectionController::kQuitStopLimitMs << "ms";
    else if (!*cleared)
        qCWarning(lcApp) << "quitting: the system proxy could not be cleared; the next start tries again";
}
