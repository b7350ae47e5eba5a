/*
 * Builds the addresses of the legal pages from the configured base and a language, and judges
 * whether an address may be opened, by parsing it strictly without any network access.
 */
#include "utils/UrlUtils.h"

#include "utils/Settings.h"

#include <QHostAddress>
#include <QUrl>

namespace {
// A case-sensitive prefix test: "zh_TW" matches, "ZH" gets the English pages.
bool isChinese(const QString& language) {
    return language.startsWith(u"zh");
}
} // namespace

QString UrlUtils::termsOfServiceUrl(const QString& language) {
    return Settings::legalUrl() + (isChinese(language) ? "/TermsofServiceCN.html" : "/TermsofServiceEN.html");
}

QString UrlUtils::privacyPolicyUrl(const QString& language) {
    return Settings::legalUrl() + (isChinese(language) ? "/PrivacyPolicyCN.html" : "/PrivacyPolicyEN.html");
}

QString UrlUtils::autoRenewServiceUrl(const QString& language) {
    return Settings::legalUrl() +
           (isChinese(language) ? "/AutoRenewServiceCN.html" : "/AutoRenewServiceEN.html");
}

QString UrlUtils::legalUrl(int document, const QString& language) {
    switch (document) {
    case 1:
        return termsOfServiceUrl(language);
    case 2:
        return privacyPolicyUrl(language);
    case 3:
        return autoRenewServiceUrl(language);
    }
    return QString();
}

bool UrlUtils::isOpenable(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty() && (url.scheme() == u"https" || url.scheme() == u"http");
}

bool UrlUtils::isPaymentAddress(const QString& address) {
    // User information is refused because text before an "@" can pass for the host.
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    if (url.scheme() == u"https")
        return true;
    if (url.scheme() != u"http")
        return false;
    const QString host = url.host();
    return host.compare(u"localhost", Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback();
}
