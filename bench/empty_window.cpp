// The start-up baseline: an empty Qt Quick window with one animated rectangle, reporting its
// first frame exactly as the client does, on the renderer the client would choose.
#include "FirstFrame.h"
#include "Renderer.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>

int main(int argc, char* argv[]) {
    chooseRenderer();
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData(R"(
        import QtQuick
        Window {
            width: 390; height: 670; visible: true; color: "#0A0E1A"
            Rectangle {
                width: 80; height: 80; color: "#49BBD3"; anchors.centerIn: parent
                RotationAnimation on rotation { from: 0; to: 360; duration: 2000; loops: Animation.Infinite }
            }
        })");
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    if (!window)
        return 1;
    reportFirstFrame(window);
    return QGuiApplication::exec();
}
