#pragma once

#include "Renderer.h"

#include <QQuickStyle>

// Everything Qt Quick needs decided before the first engine: the renderer, and the Basic
// Controls style, the one style that takes our own backgrounds and content on every platform
// (the native macOS style refuses them and keeps its light palette for stock controls).
inline void prepareQuick() {
    chooseRenderer();
    static bool styled = false;
    if (!std::exchange(styled, true))
        QQuickStyle::setStyle(QStringLiteral("Basic"));
}
