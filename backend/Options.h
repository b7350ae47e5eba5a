#pragma once

#include <QHostAddress>
#include <QString>

// Everything the command line decides; see README.md for the meaning of each.
struct BackendOptions {
    QHostAddress listen = QHostAddress::LocalHost;
    quint16 port = 0;
    QString dataDir;
    int deviceLimit = 2;
    int trialMinutes = 0;
    QString fixedCode;
    int codeIntervalSeconds = 60; // between two codes to one address
    QString traceLoc = QStringLiteral("US");
    QByteArray configKey;
    QString upstreamsFile;
    QString configFile;   // empty: the configuration is built from the upstreams
    QString hostFileBase; // empty: the server's own address + "/api"
    QString publicUrl;    // empty: http://<listen>:<port>
    QString minVersion = QStringLiteral("1.0.0");
    QString announcement; // empty: no announcement entry
    // The built-in checkout that stands in for a payment provider; off, orders are refused.
    bool demoPayments = false;
    QString productsFile; // empty: the built-in catalogue
    // Development only: verification codes go to the log as well as to the outbox.
    bool logCodes = false;
    // The reverse proxy in front, if any: its requests are counted against the address it
    // forwards (the last in X-Forwarded-For), not against the proxy. Null: none is trusted.
    QHostAddress trustedProxy;
};
