#pragma once

#include "utils/Json.h"

#include <QDateTime>
#include <QString>
#include <optional>

// The user's profile as the backend reports it. Date-times keep the zone their text states.
struct UserInfo {
    std::optional<QString> id;
    std::optional<QString> username;
    std::optional<int> is_vip; // 1 = member; only exactly 0 counts as "not a member"
    std::optional<QDateTime> expiration_at;
    std::optional<QDateTime> login_at;
    std::optional<int> state;
    std::optional<QDateTime> create_at;
    std::optional<QDateTime> update_at;
    std::optional<QString> show_id;
    int is_ignore_check = 0;
    int is_kol = 0;
    int net_speed = 0;
    QString source;
    int is_only_phone = 0;
    QString uuid;

    // Throws when a key holds a value of the wrong type.
    static UserInfo fromJson(const Json& j);
    Json toJson() const;

    bool isLoaded() const { return id && !id->isEmpty(); }
    bool operator==(const UserInfo& other) const { return toJson() == other.toJson(); }
};
