#include "storage/DeviceUtil.h"

#include "storage/CacheUtils.h"
#include "storage/SpUtil.h"

#include <QUuid>

QCoro::Task<QString> DeviceUtil::getDeviceId() {
    const QString stored = SpUtil::getData<QString>(PrefKeys::deviceId, QString());
    if (!stored.isEmpty())
        co_return stored;
    const QString created = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
    co_await SpUtil::setData(PrefKeys::deviceId, created);
    co_return created;
}

QString DeviceUtil::getDeviceIdFromCache() {
    const QString stored = SpUtil::getData<QString>(PrefKeys::deviceId, QString());
    if (stored.isEmpty())
        getDeviceId(); // started, not awaited
    return stored;
}
