#pragma once

#include "ControlServer.h"
#include "Tray.h"

#include <QCoro/QCoroTask>
#include <QQmlApplicationEngine>
#include <QQmlIncubationController>
#include <QTimer>
#include <QTranslator>
#include <memory>

class AppTray;
class QQmlApplicationEngine;
class QQuickWindow;

// Applies the window options: 390 × 670, not resizable, centred on the screen that holds the
// mouse pointer, out of full screen, maximised or minimised state; then shows and focuses it.
void setWindow(QQuickWindow* window);

// Builds what QML creates asynchronously (the application root) in slices of about a frame,
// with a turn of the event loop between slices, so that network replies, timers and frames are
// served meanwhile. Qt's own controller also pauses for a third of a frame after every slice,
// which left the window idle for a third of the root's build.
class SlicedIncubation : public QQmlIncubationController {
public:
    SlicedIncubation();

protected:
    void incubatingObjectCountChanged(int count) override;

private:
    static constexpr int kSliceMs = 10;
    QTimer m_nextSlice;
};

// Everything the application object owns after start-up.
struct Application {
    SlicedIncubation incubation;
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
