#pragma once

#include <QByteArray>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

// What every answer under /api has in common, and the one line each request leaves in the log;
// shared by the handlers and by the connection guard that refuses requests before them.
namespace wire {

// Result codes of the envelope. 1400 with "no rows" and 1507 have a fixed meaning for clients.
enum ResultCode {
    kOk = 0,
    kBadRequest = 1000,
    kAccountGone = 1400,
    kUnauthorized = 1401,
    kWrongPassword = 1403,
    kNotFound = 1404,
    kConflict = 1409,
    kBadCode = 1410,
    kTooMany = 1429,
    kInternal = 1500,
    kUnavailable = 1503,
    kDeviceLimit = 1507,
};

// {"code": code, "message": message, "data": data} as sent.
QByteArray envelope(int code, const QString& message, nlohmann::ordered_json data = nullptr);

// Logs "METHOD PATH STATUS[ code=CODE]". Only the method and path: bodies and headers carry
// secrets, and so do the logout path, whose device identifier is also a device account's key,
// and the payment page's, whose token is what paying needs; both are masked.
void logRequest(const QString& method, const QString& path, int status, std::optional<int> code);

} // namespace wire
