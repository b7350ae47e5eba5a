/*
 * Converts the user's profile from JSON and back under the same keys. The header's equality
 * compares two toJson() results, so the output here also decides whether two profiles count as
 * equal.
 */
#include "model/UserInfo.h"

#include "utils/Dates.h"

UserInfo UserInfo::fromJson(const Json& j) {
    if (!j.is_object())
        throw std::invalid_argument("profile is not a JSON object");
    UserInfo u;
    u.id = json::optText(j, "id");
    u.username = json::optText(j, "username");
    u.is_vip = json::optInteger(j, "is_vip");
    u.expiration_at = Dates::optional(j, "expiration_at");
    u.login_at = Dates::optional(j, "login_at");
    u.state = json::optInteger(j, "state");
    u.create_at = Dates::optional(j, "create_at");
    u.update_at = Dates::optional(j, "update_at");
    u.show_id = json::optText(j, "show_id");
    // Plain int, not optional: a profile without this key carries 0, and toJson() then writes 0
    // rather than null.
    u.is_ignore_check = json::integer(j, "is_ignore_check", 0);
    u.is_kol = json::integer(j, "is_kol", 0);
    u.net_speed = json::integer(j, "net_speed", 0);
    u.source = json::text(j, "source");
    u.is_only_phone = json::integer(j, "is_only_phone", 0);
    u.uuid = json::text(j, "uuid");
    return u;
}

// A new field must be added here as well as in fromJson(), or operator== will miss changes to it.
Json UserInfo::toJson() const {
    Json j = Json::object();
    j["id"] = json::orNull(id);
    j["username"] = json::orNull(username);
    j["is_vip"] = json::orNull(is_vip);
    // Equality sees date-times as the value written here, not as QDateTime compares them.
    j["expiration_at"] = Dates::isoOrNull(expiration_at);
    j["login_at"] = Dates::isoOrNull(login_at);
    j["state"] = json::orNull(state);
    j["create_at"] = Dates::isoOrNull(create_at);
    j["update_at"] = Dates::isoOrNull(update_at);
    j["show_id"] = json::orNull(show_id);
    j["is_ignore_check"] = is_ignore_check;
    j["is_kol"] = is_kol;
    j["net_speed"] = net_speed;
    j["source"] = toStd(source);
    j["is_only_phone"] = is_only_phone;
    j["uuid"] = toStd(uuid);
    return j;
}
