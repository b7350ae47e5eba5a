#pragma once

#include <QString>

// Every setting of the program. Each has a built-in default (chosen at build time, see
// cmake/Settings.cmake) and an environment variable of the same name that overrides it.
namespace Settings {

QString apiBase();          // ORVANE_API_BASE
QString hostFileUrl();      // ORVANE_HOST_FILE_URL
QString configKey();        // ORVANE_CONFIG_KEY
QString traceUrl();         // ORVANE_TRACE_URL
QString delayTestUrl();     // ORVANE_DELAY_TEST_URL
QString webUrl();           // ORVANE_WEB_URL
QString supportUrl();       // ORVANE_SUPPORT_URL
QString legalUrl();         // ORVANE_LEGAL_URL
QString downloadUrl();      // ORVANE_DOWNLOAD_URL
QString updateUrl();        // ORVANE_UPDATE_URL
QString reviewUrl();        // ORVANE_REVIEW_URL
QString supportEmail();     // ORVANE_SUPPORT_EMAIL
QString shareUrl();         // ORVANE_SHARE_URL
QString networksetupPath(); // ORVANE_NETWORKSETUP_PATH
QString extraCaFile();      // ORVANE_EXTRA_CA_FILE
QString logLevel();         // ORVANE_LOG

// The program's own version number.
QString appVersion();

} // namespace Settings
