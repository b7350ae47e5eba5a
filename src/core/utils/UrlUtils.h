#pragma once

#include <QString>

// Addresses of the legal documents, and the one rule for opening any address in a browser.
class UrlUtils {
public:
    // The Chinese pages when `language` ("zh", "zh_CN", ...) is Chinese, else the English ones.
    static QString termsOfServiceUrl(const QString& language);
    static QString privacyPolicyUrl(const QString& language);
    static QString autoRenewServiceUrl(const QString& language);
    // Document 1, 2 or 3; any other number gives "".
    static QString legalUrl(int document, const QString& language);

    // Only web addresses leave the program for a browser; anything else (file:, custom
    // schemes, a script) is refused.
    static bool isOpenable(const QString& address);
    // A payment page comes from a server and goes to the system's handler, so it must be a
    // secure web address; plain http is allowed only on this machine (a development backend).
    static bool isPaymentAddress(const QString& address);
};
