#include "storage/CredentialStore.h"

#include "utils/Log.h"

#include <QCoro/QCoroSignal>
#include <qt6keychain/keychain.h>

namespace {

struct State {
    QString service = QStringLiteral("Orvane");
    bool memoryOnly = false;
    QString memoryToken;
};

State& state() {
    static State s;
    return s;
}

bool isUnavailable(QKeychain::Error error) {
    return error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented ||
           error == QKeychain::OtherError;
}

void fallBackToMemory(const QString& why) {
    if (state().memoryOnly)
        return;
    state().memoryOnly = true;
    qCWarning(lcStorage) << "credential store unavailable, the session token is kept in memory for this run:"
                         << why;
}

template <class JobType> QCoro::Task<QKeychain::Error> run(JobType& job) {
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    job.setKey(CredentialStore::accountName());
    job.start();
    co_await qCoro(&job, &QKeychain::Job::finished);
    co_return job.error();
}

} // namespace

QString CredentialStore::accountName() { return QStringLiteral("session_token"); }
QString CredentialStore::serviceName() { return state().service; }
void CredentialStore::setServiceName(const QString& service) { state().service = service; }
bool CredentialStore::inMemoryOnly() { return state().memoryOnly; }

void CredentialStore::resetForTests() {
    state().memoryOnly = false;
    state().memoryToken.clear();
}

QCoro::Task<QString> CredentialStore::readToken() {
    if (state().memoryOnly)
        co_return state().memoryToken;
    QKeychain::ReadPasswordJob job(state().service);
    const QKeychain::Error error = co_await run(job);
    if (error == QKeychain::NoError) {
        const QString token = job.textData();
        Log::registerSecret(token);
        co_return token;
    }
    if (error == QKeychain::EntryNotFound)
        co_return QString();
    if (isUnavailable(error)) {
        fallBackToMemory(job.errorString());
        co_return state().memoryToken;
    }
    qCWarning(lcStorage) << "reading the session token failed:" << job.errorString();
    co_return QString();
}

QCoro::Task<bool> CredentialStore::writeToken(QString token) {
    if (token.isEmpty())
        co_return co_await deleteToken();
    Log::registerSecret(token);
    if (!state().memoryOnly) {
        QKeychain::WritePasswordJob job(state().service);
        job.setTextData(token);
        const QKeychain::Error error = co_await run(job);
        if (error == QKeychain::NoError)
            co_return true;
        if (!isUnavailable(error)) {
            qCWarning(lcStorage) << "storing the session token failed:" << job.errorString();
            co_return false;
        }
        fallBackToMemory(job.errorString());
    }
    state().memoryToken = token;
    co_return true;
}

QCoro::Task<bool> CredentialStore::deleteToken() {
    state().memoryToken.clear();
    if (state().memoryOnly)
        co_return true;
    QKeychain::DeletePasswordJob job(state().service);
    const QKeychain::Error error = co_await run(job);
    if (error == QKeychain::NoError || error == QKeychain::EntryNotFound)
        co_return true;
    if (isUnavailable(error)) {
        fallBackToMemory(job.errorString());
        co_return true;
    }
    qCWarning(lcStorage) << "deleting the session token failed:" << job.errorString();
    co_return false;
}
