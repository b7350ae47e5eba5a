#include "InstanceLock.h"
#include "QuickSetup.h"
#include "QuitSignals.h"
#include "Startup.h"
#include "Tray.h"
#include "utils/Log.h"
#include "utils/ServiceRegistry.h"

#include <QApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(OrvanePlugin)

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
