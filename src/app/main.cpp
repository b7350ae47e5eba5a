#include "InstanceLock.h"
#include "QuickSetup.h"
#include "Startup.h"
#include "Tray.h"
#include "utils/Log.h"
#include "utils/ServiceRegistry.h"

#include <QApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSocketNotifier>
#include <QtQml/qqmlextensionplugin.h>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

Q_IMPORT_QML_PLUGIN(OrvanePlugin)

namespace {

// SIGINT, SIGTERM and SIGHUP end the event loop like any other quit, on the loop itself.
int signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] auto written = ::write(signalPipe[1], &byte, 1);
}

void quitOnSignals(QCoreApplication& app) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app] {
        char byte;
        [[maybe_unused]] auto got = ::read(signalPipe[0], &byte, 1);
        qCInfo(lcApp) << "signal received, quitting";
        app.quit();
    });
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        std::signal(signal, onSignal);
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc >= 2 && QByteArray(argv[1]) == "ctl") {
        QCoreApplication client(argc, argv);
        return runControlClient(QCoreApplication::arguments().mid(2));
    }
    QApplication qapp(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Orvane"));
    QApplication::setApplicationName(QStringLiteral("Orvane"));
    // A menu-bar application: closing the window hides it; the tray's exit ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    Log::install();
    // One client per user: a second launch brings the running one's window forward and goes,
    // before it has a window of its own, even while the first is still starting.
    InstanceLock instanceLock(ControlServer::instanceLockPath());
    if (const std::optional<int> code = showRunningInstance(instanceLock))
        return *code;
    quitOnSignals(qapp);
    prepareQuick();

    Application app;
    // What "show" over the control socket does: the tray's "Show", with the window on top.
    ControlServer::setShowWindow([&app] {
        if (!app.window || !app.tray)
            return false;
        app.tray->showApp();
        app.window->raise();
        return app.window->isVisible();
    });
    // Whatever ends the program (the tray's Exit, Cmd-Q, the Dock, log-out, a signal), the
    // connection is stopped before it goes.
    QObject::connect(&qapp, &QCoreApplication::aboutToQuit,
                     [] { QCoro::waitFor(stopConnectionBeforeQuit()); });
    startApplication(app); // runs on the event loop
    const int code = QApplication::exec();
    app.control.reset();
    ControlServer::setShowWindow({});
    app.tray.reset();
    app.engine.reset();
    Services::clear();
    return code;
}
