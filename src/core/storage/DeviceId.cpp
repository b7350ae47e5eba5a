#include "storage/DeviceId.h"

#include "storage/Preferences.h"
#include "storage/StoredChoices.h"
#include "utils/Log.h"

#include <QUuid>

QCoro::Task<QString> DeviceId::getDeviceId() {
    const QString stored = Preferences::getData<QString>(PrefKeys::deviceId, QString());
    if (!stored.isEmpty()) {
        Log::registerSecret(stored);
        co_return stored;
    }
    const QString created = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
    // The identifier is also the device account's key: it never appears in the log.
    Log::registerSecret(created);
    co_await Preferences::setData(PrefKeys::deviceId, created);
    co_return created;
}

QString DeviceId::getDeviceIdFromCache() {
    const QString stored = Preferences::getData<QString>(PrefKeys::deviceId, QString());
    if (stored.isEmpty())
        getDeviceId(); // started, not awaited
    else
        Log::registerSecret(stored);
    return stored;
}
