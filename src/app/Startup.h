#pragma once

#include "ControlServer.h"
#include "Tray.h"

#include <QCoro/QCoroTask>
#include <QQmlApplicationEngine>
#include <QTranslator>
#include <memory>

class AppTray;
class QQmlApplicationEngine;
class QQuickWindow;

// Applies the window options: 390 × 670, not resizable, centred on the screen that holds the
// mouse pointer, out of full screen, maximised or minimised state; then shows and focuses it.
void setWindow(QQuickWindow* window);

// Everything the application object owns after start-up.
struct Application {
    std::unique_ptr<QQmlApplicationEngine> engine;
    std::unique_ptr<AppTray> tray;
    std::unique_ptr<ControlServer> control;
    QQuickWindow* window = nullptr;
};

// The start-up sequence: services, the tray in the stored language, the window with the root.
QCoro::Task<> startApplication(Application& app);

// Every way out of the program runs this first: the core ends and the system proxy is cleared,
// within a few seconds at most, so that the user's network works after we are gone.
QCoro::Task<> stopConnectionBeforeQuit();
