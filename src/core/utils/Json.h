#pragma once

#include <QString>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

// Member order matters to us (the core's configuration is rewritten, records are written back),
// so every JSON value in the program is an ordered one.
using Json = nlohmann::ordered_json;

inline std::string toStd(const QString& s) {
    return s.toStdString();
}
inline QString toQ(const std::string& s) {
    return QString::fromStdString(s);
}

namespace json {

// Text member or `fallback` when the key is absent or null; any other type throws, like a typed parse.
inline QString text(const Json& j, const char* key, const QString& fallback = {}) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null())
        return fallback;
    return toQ(it->get<std::string>());
}

inline std::optional<QString> optText(const Json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null())
        return std::nullopt;
    return toQ(it->get<std::string>());
}

// A member as an int. A value of another type, or one that does not fit 32 bits (cut down, it
// could read as another value, 0 included), is refused.
inline int checkedInt(const Json& value, const char* key) {
    if (!value.is_number_integer())
        throw Json::type_error::create(302, std::string("\"") + key + "\" must be an integer", &value);
    const bool fits = value.is_number_unsigned()
                          ? value.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<int>::max())
                          : value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                value.get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (!fits)
        throw Json::out_of_range::create(406, std::string("\"") + key + "\" is out of range", &value);
    return value.get<int>();
}

inline int integer(const Json& j, const char* key, int fallback = 0) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null())
        return fallback;
    return checkedInt(*it, key);
}

inline std::optional<int> optInteger(const Json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null())
        return std::nullopt;
    return checkedInt(*it, key);
}

inline bool boolean(const Json& j, const char* key, bool fallback = false) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null())
        return fallback;
    return it->get<bool>();
}

inline Json orNull(const std::optional<QString>& v) {
    return v ? Json(toStd(*v)) : Json(nullptr);
}
inline Json orNull(const std::optional<int>& v) {
    return v ? Json(*v) : Json(nullptr);
}

} // namespace json
