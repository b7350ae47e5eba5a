#include "utils/UrlUtils.h"

#include "storage/CacheUtils.h"
#include "storage/SpUtil.h"
#include "utils/AppLocalizations.h"
#include "utils/Settings.h"

#include <QUrl>

namespace {
QString& chosenThisRun() {
    static QString code;
    return code;
}
} // namespace

void UrlUtils::setLanguageChosenThisRun(const QString& code) { chosenThisRun() = code; }

bool UrlUtils::_isZh() {
    QString code = SpUtil::getData<QString>(PrefKeys::lan, QString());
    if (code.isEmpty())
        code = AppLocalizations::canonicalLanguage(chosenThisRun());
    return !code.isEmpty() && code.startsWith(u"zh");
}

QString UrlUtils::getTeamOfServiceUrl() {
    return Settings::legalUrl() + (_isZh() ? "/TermsofServiceCN.html" : "/TermsofServiceEN.html");
}

QString UrlUtils::getPolicyUrl() {
    return Settings::legalUrl() + (_isZh() ? "/PrivacyPolicyCN.html" : "/PrivacyPolicyEN.html");
}

QString UrlUtils::getAutoRenewServiceUrl() {
    return Settings::legalUrl() + (_isZh() ? "/AutoRenewServiceCN.html" : "/AutoRenewServiceEN.html");
}

QString UrlUtils::legalUrl(int document) {
    switch (document) {
    case 1: return getTeamOfServiceUrl();
    case 2: return getPolicyUrl();
    case 3: return getAutoRenewServiceUrl();
    }
    return QString();
}

bool UrlUtils::isOpenable(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty() && (url.scheme() == u"https" || url.scheme() == u"http");
}
