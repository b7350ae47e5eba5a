#include "storage/DeviceUtil.h"

#include "storage/CacheUtils.h"
#include "storage/SpUtil.h"
#include "api/Requests.h"
#include "api/LogsInterceptors.h"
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

QCoro::Task<LoginInfo> DeviceUtil::loginByUID() {
    const QString id = co_await getDeviceId();
    if (id.isEmpty())
        co_return LoginInfo{};
    const Json body = {{"account", toStd(id)}, {"account_key", toStd(id)}, {"account_type", "APPLE_UID"}};
    const BaseResponse response = co_await UserRequest::login(body);
    qCDebug(lcSession).noquote() << "device login" << LogsInterceptors::loggableBody(body) << response.code
                                 << response.messageText();
    if (response.code == 0 || response.code == 1503) {
        try {
            LoginInfo login = LoginInfo::fromJson2(response.data);
            login.is_login_uid = true;
            co_return login;
        } catch (const std::exception& e) {
            qCWarning(lcSession) << "device login answer unreadable:" << e.what();
        }
    }
    co_return LoginInfo{};
}
