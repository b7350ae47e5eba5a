#pragma once

#include "utils/Json.h"

#include <QString>
#include <optional>

// The envelope of every backend answer. `code` 0 is success; the client's own failures carry 99999.
struct BaseResponse {
    static constexpr int kFailureCode = 99999;

    int code = 0;
    std::optional<QString> message; // only a failure record may hold none
    Json data = nullptr;

    bool ok() const { return code == 0; }
    QString messageText() const { return message.value_or(QString()); }

    // Throws when the value is not a JSON object or a member has the wrong type.
    static BaseResponse fromJson(const Json& j);
    // A fresh failure record for one failed call.
    static BaseResponse failure(std::optional<QString> message = std::nullopt);

    QString toString() const;
};
