/*
 * Forces the mode to dark, whatever was stored, and saves it before announcing the change.
 */
#include "service/ThemeManager.h"

#include "storage/Preferences.h"
#include "storage/StoredChoices.h"

QCoro::Task<> ThemeManager::loadThemeMode() {
    co_await Preferences::getInstance();
    m_mode = Dark;
    co_await Preferences::setData(PrefKeys::themeMode, int(Dark));
    emit changed();
}
