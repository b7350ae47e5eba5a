#pragma once

#include <QDir>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <utility>

// Qt Quick normally draws through the GPU (OpenGL, Metal). On a Linux machine without one (no
// DRM render node) OpenGL is an emulated rasteriser that redraws the whole window for every
// frame; Qt Quick's own software renderer redraws only what changed, which suits this mostly
// still window far better. Call before the first window is made; an explicit QT_QUICK_BACKEND
// or QSG_RHI_BACKEND wins.
inline void chooseRenderer() {
#ifdef Q_OS_LINUX
    static bool chosen = false;
    if (std::exchange(chosen, true))
        return;
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND") || qEnvironmentVariableIsSet("QSG_RHI_BACKEND"))
        return;
    const QStringList renderNodes =
        QDir(QStringLiteral("/dev/dri")).entryList({QStringLiteral("renderD*")}, QDir::System | QDir::Files);
    if (renderNodes.isEmpty())
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
#endif
}
