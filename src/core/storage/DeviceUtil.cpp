#include "storage/DeviceUtil.h"

#include "storage/CacheUtils.h"
#include "storage/SpUtil.h"
#include "utils/Log.h"

#include <QUuid>

QCoro::Task<QString> DeviceUtil::getDeviceId() {
    const QString stored = SpUtil::getData<QString>(PrefKeys::deviceId, QString());
    if (!stored.isEmpty()) {
        Log::registerSecret(stored);
        co_return stored;
    }
    const QString created = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
    // The identifier is also the device account's key: it never appears in the log.
    Log::registerSecret(created);
    co_await SpUtil::setData(PrefKeys::deviceId, created);
    co_return created;
}

QString DeviceUtil::getDeviceIdFromCache() {
    const QString stored = SpUtil::getData<QString>(PrefKeys::deviceId, QString());
    if (stored.isEmpty())
        getDeviceId(); // started, not awaited
    else
        Log::registerSecret(stored);
    return stored;
}

