#pragma once

#include "model/LoginInfo.h"

#include <QCoro/QCoroTask>
#include <QString>

class DeviceUtil {
public:
    // The device identifier, created and stored on first use.
    static QCoro::Task<QString> getDeviceId();
    // The stored identifier, or "" while none is stored; in that case one is created in the
    // background so that a later call finds it.
    static QString getDeviceIdFromCache();

    // Signs this device in with its own account. A failed login yields a record whose
    // `is_login_uid` is false.
    static QCoro::Task<LoginInfo> loginByUID();
};
