#pragma once

#include "utils/Json.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

class QSettings;

// The user's key-value preference store, opened once. Reads are synchronous and answer the
// given default until the store is open; writes open it themselves when needed.
class Preferences {
public:
    static QCoro::Task<Preferences*> getInstance();
    static bool isOpen();

    // Stores a text, boolean or integer; any other kind stores nothing and yields false. Every
    // read sees the value at once; the file is written at the next turn of the event loop, with
    // every other value set before then, in one write (each write waits for the disk twice, and
    // start-up sets several values in a row). False also when the store's last write failed.
    static QCoro::Task<bool> setData(QString key, QVariant value);
    // The same, written to the file before it returns: for records that must survive a crash
    // of this process right after (what to repair at the next start).
    static QCoro::Task<bool> setDataDurably(QString key, QVariant value);
    // Writes what is still pending now; false when the store is closed or the write failed.
    static bool flush();

    // Typed reads. In a fresh process the platform store may hand booleans and integers
    // back as text; these convert, so values keep their meaning across restarts.
    template <class T> static T getData(const QString& key, T defValue);

    static QVariant getDynamic(const QString& key, const QVariant& defValue = {});

    // The stored login record lives under "token_info" as JSON text.
    static QCoro::Task<bool> setMapData(Json map);
    // Throws when the stored text is not JSON.
    static QCoro::Task<Json> getMap(Json defValue);

    static QCoro::Task<> remove(QString key);
    // Removes every key and the session token from the credential store.
    static QCoro::Task<> clear();

    // Closes the store; the next getInstance opens it again (tests use a fresh store per case).
    static void closeForTests();

private:
    static std::optional<QVariant> raw(const QString& key);
    static QCoro::Task<bool> write(QString key, QVariant value, bool durably);
};

template <> QString Preferences::getData<QString>(const QString& key, QString defValue);
template <>
std::optional<QString> Preferences::getData<std::optional<QString>>(const QString& key,
                                                                    std::optional<QString> defValue);
template <> bool Preferences::getData<bool>(const QString& key, bool defValue);
template <>
std::optional<bool> Preferences::getData<std::optional<bool>>(const QString& key,
                                                              std::optional<bool> defValue);
template <> int Preferences::getData<int>(const QString& key, int defValue);
