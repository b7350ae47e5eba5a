/*
 * Extends Qt's default TLS configuration with the CA certificates from the configured PEM file, at
 * most once per process.
 */
#include "utils/Tls.h"

#include "utils/Log.h"
#include "utils/Settings.h"

#include <QSslCertificate>
#include <QSslConfiguration>

void Tls::trustExtraCertificates() {
    static bool done = false;
    const QString file = Settings::extraCaFile();
    if (done || file.isEmpty())
        return;
    // Set before loading, so a file without certificates is warned about once and not read again.
    done = true;
    const QList<QSslCertificate> extra = QSslCertificate::fromPath(file, QSsl::Pem);
    if (extra.isEmpty()) {
        qCWarning(lcNet) << "no certificates found in" << file;
        return;
    }
    // This is a copy, so it has to be set back to take effect.
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.addCaCertificates(extra);
    QSslConfiguration::setDefaultConfiguration(config);
    qCInfo(lcNet) << "trusting" << extra.size() << "extra CA certificate(s) from" << file;
}
