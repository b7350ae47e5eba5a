/*
 * Looks up each setting by name in the environment and falls back to the default compiled in
 * through SettingsDefaults.h. Nothing is cached, so a changed variable shows at the next call;
 * values are returned as plain text and interpreted by the callers.
 */
#include "utils/Settings.h"

#include "SettingsDefaults.h"

#include <QtGlobal>

namespace {

// A variable that is set but empty still counts as set, and gives "" instead of the default.
QString setting(const char* variable, const char* builtIn) {
    if (qEnvironmentVariableIsSet(variable))
        return qEnvironmentVariable(variable);
    return QString::fromUtf8(builtIn);
}

} // namespace

namespace Settings {

QString apiBase() {
    return setting("ORVANE_API_BASE", ORVANE_DEFAULT_API_BASE);
}
QString hostFileUrl() {
    return setting("ORVANE_HOST_FILE_URL", ORVANE_DEFAULT_HOST_FILE_URL);
}
QString configKey() {
    return setting("ORVANE_CONFIG_KEY", ORVANE_DEFAULT_CONFIG_KEY);
}
QString traceUrl() {
    return setting("ORVANE_TRACE_URL", ORVANE_DEFAULT_TRACE_URL);
}
QString delayTestUrl() {
    return setting("ORVANE_DELAY_TEST_URL", ORVANE_DEFAULT_DELAY_TEST_URL);
}
QString webUrl() {
    return setting("ORVANE_WEB_URL", ORVANE_DEFAULT_WEB_URL);
}
QString supportUrl() {
    return setting("ORVANE_SUPPORT_URL", ORVANE_DEFAULT_SUPPORT_URL);
}
// UrlUtils appends page names that start with a slash, so the value should not end in one.
QString legalUrl() {
    return setting("ORVANE_LEGAL_URL", ORVANE_DEFAULT_LEGAL_URL);
}
QString downloadUrl() {
    return setting("ORVANE_DOWNLOAD_URL", ORVANE_DEFAULT_DOWNLOAD_URL);
}
QString updateUrl() {
    return setting("ORVANE_UPDATE_URL", ORVANE_DEFAULT_UPDATE_URL);
}
QString reviewUrl() {
    return setting("ORVANE_REVIEW_URL", ORVANE_DEFAULT_REVIEW_URL);
}
QString supportEmail() {
    return setting("ORVANE_SUPPORT_EMAIL", ORVANE_DEFAULT_SUPPORT_EMAIL);
}
QString shareUrl() {
    return setting("ORVANE_SHARE_URL", ORVANE_DEFAULT_SHARE_URL);
}
QString networksetupPath() {
    return setting("ORVANE_NETWORKSETUP_PATH", ORVANE_DEFAULT_NETWORKSETUP_PATH);
}
QString extraCaFile() {
    return setting("ORVANE_EXTRA_CA_FILE", ORVANE_DEFAULT_EXTRA_CA_FILE);
}
QString logLevel() {
    return setting("ORVANE_LOG", ORVANE_DEFAULT_LOG);
}
// Fixed at build time, with no environment override; ORVANE_VERSION must be a string literal.
QString appVersion() {
    return QStringLiteral(ORVANE_VERSION);
}

} // namespace Settings
