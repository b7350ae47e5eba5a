#pragma once

#include <QString>

// Addresses of the legal documents, and the one rule for opening any address in a browser.
class UrlUtils {
public:
    static QString getTeamOfServiceUrl();
    static QString getPolicyUrl();
    static QString getAutoRenewServiceUrl();
    // Document 1, 2 or 3; any other number gives "".
    static QString legalUrl(int document);

    // Chinese pages when the stored language, or failing that the language chosen in this run,
    // is Chinese.
    static bool _isZh();
    static void setLanguageChosenThisRun(const QString& code);

    // Only web addresses leave the program for a browser; anything else (file:, custom
    // schemes, a script) is refused.
    static bool isOpenable(const QString& address);
};
