/*
 * Asks the server for its configuration list and compares the version it names for this platform
 * with the running one.
 */
#include "service/ServerConfig.h"

#include "api/Requests.h"
#include "platform/PackageInfo.h"
#include "storage/Preferences.h"
#include "storage/StoredChoices.h"
#include "utils/ClientPlatform.h"
#include "utils/Log.h"
#include "utils/Version.h"

#include <stdexcept>

// An error code counts as current, so a refused request does not report the program as outdated. A
// malformed answer throws instead.
QCoro::Task<bool> ServerConfig::isVersionCurrent() {
    const BaseResponse response = co_await CommonRequest::getConfig();
    if (response.code != 0)
        co_return true;
    if (!response.data.is_array())
        throw std::invalid_argument("server configuration is not a list");

    const std::string versionKey = std::string("start_show_client_version_") + clientplatform::kLowerCaseName;
    for (const Json& entry : response.data) {
        if (!entry.is_object() || entry.value("name", Json()) != versionKey)
            continue;
        const auto val = entry.find("val");
        if (val == entry.end() || !val->is_string())
            throw std::invalid_argument("version entry has no text value");
        const QString serverVersion = toQ(val->get<std::string>());
        const QString appVersion = PackageInfo::version();
        // Stored before the comparison, so it is written for an outdated program too.
        co_await Preferences::setData(PrefKeys::version, appVersion);
        qCDebug(lcApi).noquote() << "version " + serverVersion + " " + appVersion;
        // An empty version cannot be compared; the search goes on, and any later entry of the same
        // name may still return false.
        if (serverVersion.isEmpty() || appVersion.isEmpty())
            continue;
        if (Version::parse(appVersion).compareTo(Version::parse(serverVersion)) < 0)
            co_return false;
    }
    co_return true;
}
