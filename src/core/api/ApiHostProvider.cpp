/*
 * Settles which base address the backend calls go to and hands it to the shared ApiClient. init()
 * reads a candidate from the host file through a client of its own, drops it unless
 * isAcceptableBase() passes, and otherwise takes the built-in address from Settings. The outcome
 * is kept in m_host, so later calls are answered from memory.
 */
#include "api/ApiHostProvider.h"

#include "api/ApiClient.h"
#include "utils/DirectNetwork.h"
#include "utils/Log.h"
#include "utils/ServiceRegistry.h"
#include "utils/Settings.h"

#include <QHostAddress>
#include <QUrl>

ApiHostProvider& ApiHostProvider::instance() {
    return Services::shared<ApiHostProvider>();
}

bool ApiHostProvider::isAcceptableBase(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return false;
    if (url.scheme() == u"https")
        return true;
    if (url.scheme() != u"http")
        return false;
    // A host name gives a null QHostAddress, so "localhost" has to be compared as text.
    const QHostAddress ip(url.host());
    return url.host() == u"localhost" || (!ip.isNull() && ip.isLoopback());
}

QCoro::Task<QString> ApiHostProvider::init() {
    if (m_initialised)
        co_return m_host.value_or(QString());

    QString host = co_await readHostFile();
    if (!host.isEmpty() && !isAcceptableBase(host)) {
        qCWarning(lcApi).noquote() << "host file names an address that is not https, ignored:" << host;
        host.clear();
    }
    if (host.isEmpty())
        host = Settings::apiBase();
    m_host = host;
    qCInfo(lcApi).noquote() << "local host : " + host;

    m_initialised = true;
    ApiClient::instance().setBaseUrl(host);
    co_return host;
}

QCoro::Task<QString> ApiHostProvider::readHostFile() {
    // A client of its own: no base address, no common headers, no interceptor.
    QNetworkAccessManager nam;
    makeDirect(nam);
    QNetworkRequest request{QUrl(Settings::hostFileUrl())};
    const http::Exchange answer = co_await http::exchange(nam, request, "GET", {}, http::limits::kHostFile);
    // Anything but a 200 becomes an empty string, which init() takes as having no host file.
    if (!answer.answered || answer.status != 200) {
        qCDebug(lcApi).noquote() << "host file not used:"
                                 << (answer.errorText.isEmpty() ? QString::number(answer.status)
                                                                : answer.errorText);
        co_return QString();
    }
    co_return QString::fromUtf8(answer.body).trimmed();
}
