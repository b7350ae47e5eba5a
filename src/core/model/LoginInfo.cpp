/*
 * Turns a login answer into the session's record and back into JSON for storage. Missing keys take
 * defaults that match the struct's own initialisers, so change both together. Dates become local
 * time on reading, and an absent date stays absent instead of turning into some moment.
 */
#include "model/LoginInfo.h"

#include "utils/Dates.h"

namespace {

// The login record's date-times are shown in local time.
std::optional<QDateTime> localDateTime(const Json& j, const char* key) {
    auto dt = Dates::optional(j, key);
    return dt ? std::optional(dt->toLocalTime()) : std::nullopt;
}

} // namespace

LoginInfo LoginInfo::fromJson(const Json& j) {
    // Checked up front so that an array, string or null is rejected as a whole instead of passing
    // for a record full of defaults.
    if (!j.is_object())
        throw std::invalid_argument("login record is not a JSON object");
    LoginInfo l;
    l.id = json::text(j, "id");
    l.username = json::text(j, "username");
    l.account = json::text(j, "account");
    l.is_vip = json::integer(j, "is_vip", 0);
    l.expiration_at = localDateTime(j, "expiration_at");
    l.status = json::integer(j, "status", 1);
    l.create_at = localDateTime(j, "create_at");
    l.token = json::text(j, "token");
    l.is_new = json::boolean(j, "is_new", false);
    l.is_login_uid = json::boolean(j, "is_login_uid", false);
    l.device_count = json::integer(j, "device_count", 2);
    l.is_only_phone = json::integer(j, "is_only_phone", 0);
    l.uuid = json::text(j, "uuid");
    return l;
}

Json LoginInfo::toJson() const {
    Json j = Json::object();
    j["id"] = toStd(id);
    j["nickname"] = toStd(username);
    j["account"] = toStd(account);
    j["is_vip"] = is_vip;
    // An absent date is written as an explicit null, so the key is present in every stored record.
    j["expiration_at"] = Dates::isoOrNull(expiration_at);
    j["status"] = status;
    j["create_at"] = Dates::isoOrNull(create_at);
    j["token"] = toStd(token);
    j["is_login_uid"] = is_login_uid;
    j["device_count"] = device_count;
    j["is_only_phone"] = is_only_phone;
    j["uuid"] = toStd(uuid);
    return j;
}
