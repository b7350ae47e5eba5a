#pragma once

#include "utils/Json.h"

#include <QDateTime>
#include <QString>
#include <optional>

// The login record: what the login calls answer and what the session keeps.
struct LoginInfo {
    QString id;
    QString username;
    QString account;
    int is_vip = 0;
    std::optional<QDateTime> expiration_at;
    int status = 1;
    std::optional<QDateTime> create_at;
    QString token;
    bool is_new = false;
    bool is_login_uid = false;
    int device_count = 2;
    int is_only_phone = 0;
    QString uuid;

    // Throws when a key holds a value of the wrong type.
    static LoginInfo fromJson(const Json& j);
    // Writes the user name under "nickname" and leaves out `is_new`, as stored records always have.
    Json toJson() const;
};
