/*
 * Fetches the server's configuration list and reduces it to a Reading, using just the entries
 * whose names are built from clientplatform::kLowerCaseName. isVersionCurrent() runs a full read()
 * of its own, request included, and keeps one field. The two announcement methods make no request
 * and meet only in a digest kept in Preferences.
 */
#include "catalog/ServerConfig.h"

#include "api/Requests.h"
#include "platform/PackageInfo.h"
#include "storage/Preferences.h"
#include "storage/StoredChoices.h"
#include "utils/ClientPlatform.h"
#include "utils/Log.h"
#include "utils/Version.h"

#include <QCryptographicHash>
#include <stdexcept>

namespace {

// Trims before hashing, so "Hi" and "Hi " share a digest, while a change inside the text gives a
// new one.
QString digestOf(const QString& text) {
    return QString::fromLatin1(
        QCryptographicHash::hash(text.trimmed().toUtf8(), QCryptographicHash::Sha256).toHex());
}

} // namespace

QCoro::Task<ServerConfig::Reading> ServerConfig::read() {
    Reading reading;
    const BaseResponse response = co_await CommonRequest::getConfig();
    if (response.code != 0)
        co_return reading;
    if (!response.data.is_array())
        throw std::invalid_argument("server configuration is not a list");

    const std::string versionKey = std::string("start_show_client_version_") + clientplatform::kLowerCaseName;
    const std::string announcementKey = std::string("announcement_") + clientplatform::kLowerCaseName;
    for (const Json& entry : response.data) {
        if (!entry.is_object())
            continue;
        // An entry without a name yields a null Json, which equals neither key and is skipped.
        const Json name = entry.value("name", Json());
        const auto val = entry.find("val");
        if (name == announcementKey) {
            // An announcement of the wrong kind is skipped; it must not cost the version check.
            if (val != entry.end() && val->is_string())
                reading.announcement = toQ(val->get<std::string>());
            else
                qCWarning(lcApi) << "announcement entry has no text value, ignored";
            continue;
        }
        if (name != versionKey)
            continue;
        // Throwing here also discards an announcement already read from an earlier entry.
        if (val == entry.end() || !val->is_string())
            throw std::invalid_argument("version entry has no text value");
        const QString serverVersion = toQ(val->get<std::string>());
        const QString appVersion = PackageInfo::version();
        // Stored before the empty check, so an empty server version still saves ours.
        co_await Preferences::setData(PrefKeys::version, appVersion);
        qCDebug(lcApi).noquote() << "version " + serverVersion + " " + appVersion;
        if (serverVersion.isEmpty() || appVersion.isEmpty())
            continue;
        // The flag is only ever lowered: among duplicate entries, one newer version is enough.
        if (Version::parse(appVersion).compareTo(Version::parse(serverVersion)) < 0)
            reading.versionCurrent = false;
    }
    co_return reading;
}

QCoro::Task<bool> ServerConfig::isVersionCurrent() {
    const Reading reading = co_await read();
    co_return reading.versionCurrent;
}

bool ServerConfig::isAnnouncementNew(const QString& text) {
    // With nothing stored, the default cannot equal a 64-digit digest, so the text counts as new.
    return Preferences::getData<QString>(PrefKeys::lastAnnouncementDigest, QString()) != digestOf(text);
}

// Must hash through the same digestOf as isAnnouncementNew, or shown texts would count as new
// again.
void ServerConfig::rememberAnnouncementShown(const QString& text) {
    Preferences::setData(PrefKeys::lastAnnouncementDigest, digestOf(text)); // not awaited
}
