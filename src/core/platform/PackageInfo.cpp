/*
 * Answers with the version from the settings unless a test has set another one; a null string
 * removes that again.
 */
#include "platform/PackageInfo.h"

#include "utils/Settings.h"

#include <optional>

namespace {
std::optional<QString>& overridden() {
    static std::optional<QString> v;
    return v;
}
} // namespace

QString PackageInfo::version() {
    return overridden().value_or(Settings::appVersion());
}

void PackageInfo::setVersionForTests(const QString& version) {
    overridden() = version.isNull() ? std::nullopt : std::optional(version);
}
