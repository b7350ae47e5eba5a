#pragma once

#include <QCoro/QCoroTask>
#include <QString>

class DeviceId {
public:
    // The device identifier, created and stored on first use.
    static QCoro::Task<QString> getDeviceId();
    // The stored identifier, or "" while none is stored; in that case one is created in the
    // background so that a later call finds it.
    static QString getDeviceIdFromCache();
};
