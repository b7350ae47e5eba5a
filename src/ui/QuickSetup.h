#pragma once

#include "Renderer.h"

#include <QtGlobal>

// Everything Qt Quick needs decided before the first engine: the renderer, and the Basic
// Controls style, the one style that takes our own backgrounds and content on every platform
// (the native macOS style refuses them and keeps its light palette for stock controls). The
// style is named through the environment rather than QQuickStyle, so that the Controls library
// is loaded with the first page that uses a control, after the window's first frame, and not
// with the program.
inline void prepareQuick() {
    chooseRenderer();
    qputenv("QT_QUICK_CONTROLS_STYLE", "Basic");
}
