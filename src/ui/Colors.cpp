/*
 * Supplies the fixed dark palette, mostly as 0xAARRGGBB constants; fromRgba is used because it
 * keeps the alpha byte, which the plain QRgb constructor ignores.
 */
#include "Colors.h"

Colors::Colors(QObject* parent) : QObject(parent) {}

bool Colors::isDarkMode() {
    return true;
}

QColor Colors::bgColor() {
    return QColor::fromRgba(0xFF0A0E1A);
}
QColor Colors::surfaceColor() {
    return QColor::fromRgba(0xFF2F3F59);
}
QColor Colors::fontColor() {
    return QColor::fromRgba(0xFFE0E6ED);
}
QColor Colors::priColor() {
    return QColor::fromRgba(0xFF49BBD3);
}
QColor Colors::secondaryFontColor() {
    return QColor::fromRgba(0xFFB8BCC4);
}
QColor Colors::dividerColor() {
    return QColor::fromRgba(0xFF2A3441);
}
QColor Colors::secondaryColor() {
    return QColor::fromRgba(0xFF4A90E2);
}
QColor Colors::borderColor() {
    return QColor::fromRgba(0xFF374151);
}
QColor Colors::warningColor() {
    return QColor::fromRgba(0xFFDC9731);
}

QColor Colors::shadowColor() {
    QColor c(Qt::black);
    // Black at 30 percent opacity, so what lies under a shadow still shows through.
    c.setAlphaF(0.3f);
    return c;
}
