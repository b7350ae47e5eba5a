#include "Colors.h"

#include "service/ThemeManager.h"
#include "utils/ServiceRegistry.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

ThemeManager* _themeManager() {
    return Services::isRegistered<ThemeManager>() ? &Services::find<ThemeManager>() : nullptr;
}

bool systemIsDark() {
    // Qt 6.4 has no colour-scheme query; a dark window background is what a dark appearance means.
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

QColor pick(QRgb dark, QRgb light) {
    return QColor::fromRgba(Colors::isDarkMode() ? dark : light);
}

} // namespace

Colors::Colors(QObject* parent) : QObject(parent) {
    if (ThemeManager* theme = _themeManager())
        connect(theme, &ThemeManager::changed, this, &Colors::changed);
}

bool Colors::isDarkMode() {
    return _themeManager() ? true : systemIsDark();
}

QColor Colors::bgColor() {
    return pick(0xFF0A0E1A, 0xFFF6F8FA);
}
QColor Colors::surfaceColor() {
    return pick(0xFF2F3F59, 0xFFFFFFFF);
}
QColor Colors::fontColor() {
    return pick(0xFFE0E6ED, 0xFF303D49);
}
QColor Colors::priColor() {
    return pick(0xFF49BBD3, 0xFF4384C5);
}
QColor Colors::secondaryFontColor() {
    return pick(0xFFB8BCC4, 0xFF6B7280);
}
QColor Colors::dividerColor() {
    return pick(0xFF2A3441, 0xFFE5E5E5);
}
QColor Colors::secondaryColor() {
    return pick(0xFF4A90E2, 0xFF6C7B7F);
}
QColor Colors::borderColor() {
    return pick(0xFF374151, 0xFFD1D5DB);
}
QColor Colors::warningColor() {
    return pick(0xFFDC9731, 0xFFFF6E40);
}

QColor Colors::shadowColor() {
    QColor c(Qt::black);
    c.setAlphaF(isDarkMode() ? 0.3f : 0.1f);
    return c;
}
