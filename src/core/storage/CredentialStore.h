#pragma once

#include <QCoro/QCoroTask>
#include <QString>

// The session token's one home: the platform's credential store (the macOS keychain, the
// Secret Service elsewhere), never the preference file. When no credential store can be
// reached, the token lives in memory for this run only and a warning is logged once.
class CredentialStore {
public:
    static QCoro::Task<QString> readToken();
    // An empty token deletes the item.
    static QCoro::Task<bool> writeToken(QString token);
    static QCoro::Task<bool> deleteToken();

    // True once the store proved unreachable in this run.
    static bool inMemoryOnly();

    // The item's service name; tests give each run its own.
    static void setServiceName(const QString& service);
    static QString serviceName();
    static QString accountName();

    static void resetForTests();
};
