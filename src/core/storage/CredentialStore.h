#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <chrono>

// The session token's one home: the platform's credential store (the macOS keychain, the
// Secret Service elsewhere), never the preference file. When no credential store can be
// reached, or it does not answer in time, the token lives in memory for this run only and a
// warning naming the store is logged once. The token last written or read is also kept in
// memory either way, so the session keeps working whatever the store does.
class CredentialStore {
public:
    // How long one read, write or delete may wait for the store. A store that keeps us waiting
    // longer (a locked keyring whose unlock prompt nobody answers, a secret service that never
    // replies) is treated as unreachable for the rest of the run.
    static constexpr std::chrono::milliseconds answerLimit{3000};

    // The token ("" when there is none).
    static QCoro::Task<QString> readToken();
    // Starts reading the token, so that the store's answer (a round trip over D-Bus, or a
    // keychain query) comes while the window is drawn. The next readToken() waits for that
    // read instead of starting its own; a write or delete made meanwhile still wins.
    static void startReadingToken();
    // True when the platform store now holds the token; false when only memory does.
    // An empty token deletes the item.
    static QCoro::Task<bool> writeToken(QString token);
    // True when the platform store confirmed that it holds no token.
    static QCoro::Task<bool> deleteToken();

    // True once the store proved unreachable in this run.
    static bool inMemoryOnly();

    // The item's service name; tests give each run its own.
    static void setServiceName(const QString& service);
    static QString serviceName();
    static QString accountName();

    // Back to a fresh run: the store reachable again, memory empty, the default answer limit.
    static void resetForTests();
    // A shorter wait keeps tests of an unanswering store quick.
    static void setAnswerLimitForTests(std::chrono::milliseconds limit);
};
