#pragma once

#include "Crypto.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QThreadPool>

// Hashes and checks passwords and device keys on threads of its own. PBKDF2 is slow on purpose
// (tens of milliseconds); on the event loop every sign-up would hold up every other client.
class SecretHasher {
public:
    explicit SecretHasher(int iterations = Crypto::kHashIterations);
    ~SecretHasher();
    SecretHasher(const SecretHasher&) = delete;
    SecretHasher& operator=(const SecretHasher&) = delete;

    // Too much is waiting already: another hash would only lengthen the queue for everyone.
    bool busy() const;
    QCoro::Task<QString> hash(QString secret);
    QCoro::Task<bool> verify(QString stored, QString secret);

private:
    QThreadPool m_pool;
    int m_iterations;
    int m_pending = 0;
};
