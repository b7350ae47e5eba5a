/*
 * Builds the envelope callers receive, either from a parsed answer or for a call that failed
 * locally. Both ways pass the message through shown(), so its length is bounded before anything
 * displays or logs it.
 */
#include "api/BaseResponse.h"

#include "api/HttpLimits.h"

#include <stdexcept>

namespace {

// A message is shown and logged: a server's novel is cut to what a dialog can hold.
std::optional<QString> shown(std::optional<QString> message) {
    // With the limit of 1000, a message of 1200 characters keeps its first 1000 plus an ellipsis,
    // 1001 in all.
    if (message && message->size() > http::limits::kMaxMessageChars)
        *message = message->left(http::limits::kMaxMessageChars) + QChar(0x2026);
    return message;
}

} // namespace

BaseResponse BaseResponse::fromJson(const Json& j) {
    if (!j.is_object())
        throw std::invalid_argument("answer is not a JSON object");
    BaseResponse r;
    r.code = json::integer(j, "code", 0);
    r.message = shown(json::text(j, "message"));
    // An answer without "data" leaves the member at JSON null.
    if (auto it = j.find("data"); it != j.end())
        r.data = *it;
    return r;
}

BaseResponse BaseResponse::failure(std::optional<QString> message) {
    BaseResponse r;
    r.code = kFailureCode;
    r.message = shown(std::move(message));
    return r;
}

QString BaseResponse::toString() const {
    return QStringLiteral("BaseResponse{_status: %1, _message: %2, _data: %3}")
        .arg(code)
        .arg(message.value_or(QStringLiteral("null")), toQ(data.dump()));
}
