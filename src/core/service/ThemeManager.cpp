#include "service/ThemeManager.h"

#include "storage/CacheUtils.h"
#include "storage/SpUtil.h"

QCoro::Task<> ThemeManager::_loadThemeMode() {
    co_await SpUtil::getInstance();
    m_mode = Dark;
    co_await SpUtil::setData(PrefKeys::themeMode, int(Dark));
    emit changed();
}
