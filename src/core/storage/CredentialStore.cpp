#include "storage/CredentialStore.h"

#include "utils/Log.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTimer>
#include <QFuture>
#include <QPromise>
#include <QTimer>
#include <memory>
#include <optional>
#include <qt6keychain/keychain.h>
#include <utility>

namespace {

struct State {
    QString service = QStringLiteral("Orvane");
    bool memoryOnly = false;
    // The token as this run knows it: the last one written, deleted or read.
    QString memoryToken;
    // Moves on with every write and delete, so that a read which started earlier cannot
    // put an older token back into memory.
    quint64 generation = 0;
    std::chrono::milliseconds answerLimit = CredentialStore::answerLimit;
    // The read started at launch, until the first readToken() takes it over.
    std::optional<QFuture<void>> earlyRead;
};

State& state() {
    static State s;
    return s;
}

// A copy to co_return: QCoro's Task moves from a non-const lvalue handed to co_return, which
// would empty the remembered token.
QString rememberedToken() {
    return state().memoryToken;
}

// Which store QtKeychain talks to here, for the log.
QString storeName() {
#if defined(Q_OS_MACOS)
    return QStringLiteral("the macOS keychain");
#elif defined(Q_OS_WIN)
    return QStringLiteral("the Windows credential store");
#else
    // QtKeychain prefers KWallet on a KDE desktop and the Secret Service everywhere else.
    const QByteArray forced = qgetenv("QTKEYCHAIN_BACKEND");
    if (!forced.isEmpty())
        return QStringLiteral("the QTKEYCHAIN_BACKEND=%1 store").arg(QString::fromUtf8(forced));
    if (qgetenv("XDG_CURRENT_DESKTOP") == "KDE")
        return QStringLiteral("KWallet");
    return QStringLiteral("the Secret Service (org.freedesktop.secrets)");
#endif
}

bool isUnavailable(QKeychain::Error error) {
    return error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented ||
           error == QKeychain::OtherError;
}

void fallBackToMemory(const QString& why) {
    if (state().memoryOnly)
        return;
    state().memoryOnly = true;
    const QString item =
        QStringLiteral("\"%1\" / \"%2\"").arg(state().service, CredentialStore::accountName());
    qCWarning(lcStorage).noquote()
        << QStringLiteral("credential store unavailable, the session token is kept in memory for this run: "
                          "QtKeychain with %1, item %2: %3")
               .arg(storeName(), item, why);
}

QString noAnswer(const char* what) {
    return QStringLiteral("no answer within %1 ms while %2 the session token")
        .arg(state().answerLimit.count())
        .arg(QLatin1String(what));
}

struct Outcome {
    bool answered = false;
    QKeychain::Error error = QKeychain::NoError;
    QString errorString;
    QString text; // what a read found
};

// Starts the job and waits for its answer, no longer than the answer limit. The job deletes
// itself once it finishes, however late: QtKeychain's backends call back into it, so it must
// outlive a wait that gave up. An answer that comes after we stopped waiting is dropped.
QCoro::Task<Outcome> run(QKeychain::Job* job, const char* what) {
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(CredentialStore::accountName());

    Outcome outcome;
    QTimer settled; // fires at the limit, or at once when the answer is in
    settled.setSingleShot(true);
    QObject::connect(job, &QKeychain::Job::finished, &settled, [&outcome, &settled](QKeychain::Job* done) {
        outcome.answered = true;
        outcome.error = done->error();
        outcome.errorString = done->errorString();
        if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(done))
            outcome.text = read->textData();
        settled.start(0);
    });
    auto gaveUp = std::make_shared<bool>(false);
    QObject::connect(job, &QKeychain::Job::finished, job, [gaveUp, what](QKeychain::Job* done) {
        if (!*gaveUp)
            return;
        const QString answer =
            done->error() == QKeychain::NoError ? QStringLiteral("done") : done->errorString();
        qCDebug(lcStorage).noquote()
            << QStringLiteral("the credential store answered late (%1 the session token), answer ignored: %2")
                   .arg(QLatin1String(what), answer);
    });

    settled.start(state().answerLimit);
    job->start();
    co_await settled;
    if (!outcome.answered)
        *gaveUp = true;
    co_return outcome;
}

// Reads the token from the store into memory; one that does not answer in time, or cannot be
// reached, leaves the token to memory for the rest of the run.
QCoro::Task<> readIntoMemory() {
    if (state().memoryOnly)
        co_return;
    const quint64 generation = state().generation;
    const Outcome outcome = co_await run(new QKeychain::ReadPasswordJob(state().service), "reading");
    if (!outcome.answered) {
        fallBackToMemory(noAnswer("reading"));
        co_return;
    }
    if (outcome.error == QKeychain::NoError) {
        Log::registerSecret(outcome.text);
        // A write or delete made meanwhile is newer than what the store answered.
        if (generation == state().generation)
            state().memoryToken = outcome.text;
        co_return;
    }
    if (outcome.error == QKeychain::EntryNotFound)
        co_return; // memory keeps "", or a token written this run that could not reach the store
    if (isUnavailable(outcome.error))
        fallBackToMemory(outcome.errorString);
    else
        qCWarning(lcStorage) << "reading the session token failed:" << outcome.errorString;
}

// The early read of startReadingToken(). A named coroutine: the promise is kept in its frame
// as an argument, where a lambda's capture would not outlive the call.
QCoro::Task<> readThenFinish(std::shared_ptr<QPromise<void>> done) {
    co_await readIntoMemory();
    done->finish();
}

} // namespace

QString CredentialStore::accountName() {
    return QStringLiteral("session_token");
}
QString CredentialStore::serviceName() {
    return state().service;
}
void CredentialStore::setServiceName(const QString& service) {
    state().service = service;
}
bool CredentialStore::inMemoryOnly() {
    return state().memoryOnly;
}

void CredentialStore::resetForTests() {
    state().earlyRead.reset();
    state().memoryOnly = false;
    state().memoryToken.clear();
    ++state().generation;
    state().answerLimit = answerLimit;
}

void CredentialStore::setAnswerLimitForTests(std::chrono::milliseconds limit) {
    state().answerLimit = limit;
}

QCoro::Task<QString> CredentialStore::readToken() {
    if (std::optional<QFuture<void>> early = std::exchange(state().earlyRead, std::nullopt))
        co_await *early; // what it found is in memory now, unless a write or delete came since
    else
        co_await readIntoMemory();
    co_return rememberedToken();
}

void CredentialStore::startReadingToken() {
    if (state().earlyRead || state().memoryOnly)
        return;
    auto done = std::make_shared<QPromise<void>>();
    state().earlyRead = done->future();
    done->start();
    readThenFinish(done); // goes on by itself; the next readToken() waits for it
}

QCoro::Task<bool> CredentialStore::writeToken(QString token) {
    if (token.isEmpty())
        co_return co_await deleteToken();
    Log::registerSecret(token);
    ++state().generation;
    state().memoryToken = token;
    if (state().memoryOnly)
        co_return false;
    auto* job = new QKeychain::WritePasswordJob(state().service);
    job->setTextData(token);
    const Outcome outcome = co_await run(job, "storing");
    if (!outcome.answered) {
        fallBackToMemory(noAnswer("storing"));
        co_return false;
    }
    if (outcome.error == QKeychain::NoError)
        co_return true;
    if (isUnavailable(outcome.error))
        fallBackToMemory(outcome.errorString);
    else
        qCWarning(lcStorage) << "storing the session token failed, it is kept in memory for this run:"
                             << outcome.errorString;
    co_return false;
}

QCoro::Task<bool> CredentialStore::deleteToken() {
    ++state().generation;
    state().memoryToken.clear();
    if (state().memoryOnly)
        co_return false;
    const Outcome outcome = co_await run(new QKeychain::DeletePasswordJob(state().service), "deleting");
    if (!outcome.answered) {
        fallBackToMemory(noAnswer("deleting"));
        co_return false;
    }
    if (outcome.error == QKeychain::NoError || outcome.error == QKeychain::EntryNotFound)
        co_return true;
    if (isUnavailable(outcome.error))
        fallBackToMemory(outcome.errorString);
    else
        qCWarning(lcStorage) << "deleting the session token failed:" << outcome.errorString;
    co_return false;
}
