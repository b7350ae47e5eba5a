/*
 * Keeps one QSettings store for the whole process behind static calls. Reads go through raw(),
 * which never opens the store, while writes meet in write(), which opens it on demand through
 * getInstance(). A plain write leaves the disk to QSettings and the event loop; flush(), remove()
 * and clear() sync at once. The login record is one JSON text within the same store, and clear()
 * also has CredentialStore drop the session token.
 */
#include "storage/Preferences.h"

#include "storage/CredentialStore.h"
#include "utils/Log.h"
#include "utils/PrivateFiles.h"

#include <QFileInfo>
#include <QMutex>
#include <QSettings>

namespace {

// The two pointers are set and reset together under openLock, and a non-null settings is what
// counts as open.
struct Store {
    QMutex openLock;
    std::unique_ptr<Preferences> instance;
    std::unique_ptr<QSettings> settings;
};

Store& store() {
    static Store s;
    return s;
}

// Anything but a real boolean is compared as text, so the integer 1 and " TRUE " both give true,
// while 2 or "yes" give nullopt and leave the choice to the caller.
std::optional<bool> toBool(const QVariant& v) {
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    const QString text = v.toString().trimmed().toLower();
    if (text == u"true" || text == u"1")
        return true;
    if (text == u"false" || text == u"0")
        return false;
    return std::nullopt;
}

// The store holds the cached configuration (upstream passwords) and the device id. Its folder is
// made the user's alone before anything is written into it, and the file exists, 0600, before
// its first byte; QSettings then replaces it atomically and keeps its mode. An older store left
// open to others is narrowed here. macOS keeps user defaults private itself.
void makeStorePrivate(const QSettings& settings) {
#ifndef Q_OS_DARWIN
    const QString file = settings.fileName();
    QString error;
    // The folder comes first, and the file is not attempted when the folder fails. A failure is
    // logged and the store is used all the same.
    if (!privatefiles::makePrivateDir(QFileInfo(file).path(), &error) ||
        !privatefiles::makePrivateFile(file, &error))
        qCWarning(lcStorage).noquote() << "preference store not private to this user: " + error;
#else
    Q_UNUSED(settings)
#endif
}

} // namespace

// The first call opens the store and later ones return the same pointer. Nothing is awaited while
// the lock is held, so the coroutine cannot be suspended with it.
QCoro::Task<Preferences*> Preferences::getInstance() {
    Store& s = store();
    QMutexLocker lock(&s.openLock);
    if (!s.settings) {
        s.instance.reset(new Preferences);
        s.settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                 QStringLiteral("Orvane"), QStringLiteral("Orvane"));
        makeStorePrivate(*s.settings);
        // A read error does not undo the opening: isOpen() is true from here on, and reads of
        // missing keys give their defaults.
        if (s.settings->status() != QSettings::NoError)
            qCWarning(lcStorage) << "preference store could not be read:" << s.settings->fileName();
        qCDebug(lcStorage) << "preference store opened:" << s.settings->fileName();
    }
    co_return s.instance.get();
}

bool Preferences::isOpen() {
    return bool(store().settings);
}

// Destroying the QSettings also writes out its unsaved changes, so pending values are not lost by
// closing.
void Preferences::closeForTests() {
    QMutexLocker lock(&store().openLock);
    store().settings.reset();
    store().instance.reset();
}

QCoro::Task<bool> Preferences::setData(QString key, QVariant value) {
    co_return co_await write(std::move(key), std::move(value), false);
}

QCoro::Task<bool> Preferences::setDataDurably(QString key, QVariant value) {
    co_return co_await write(std::move(key), std::move(value), true);
}

QCoro::Task<bool> Preferences::write(QString key, QVariant value, bool durably) {
    // The check comes before the store is opened or touched: a double such as 1.5 is refused and
    // the key keeps its earlier value.
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
        break;
    default:
        qCWarning(lcStorage) << "not stored, unsupported kind for" << key << value.typeName();
        co_return false;
    }
    if (!isOpen())
        co_await getInstance();
    QSettings& settings = *store().settings;
    settings.setValue(key, value); // QSettings writes it at the next turn of the event loop
    if (durably)
        flush();
    // Without the flush this value has usually not reached the disk yet, so the status then tells
    // of earlier accesses, not of this one.
    if (settings.status() != QSettings::NoError) {
        qCWarning(lcStorage) << "preference store could not be written:" << settings.fileName();
        co_return false;
    }
    co_return true;
}

bool Preferences::flush() {
    if (!isOpen())
        return false;
    store().settings->sync();
    return store().settings->status() == QSettings::NoError;
}

// Gives nullopt both for a closed store and for a missing key; a stored empty text is a value and
// comes back as one.
std::optional<QVariant> Preferences::raw(const QString& key) {
    if (!isOpen() || !store().settings->contains(key))
        return std::nullopt;
    return store().settings->value(key);
}

QVariant Preferences::getDynamic(const QString& key, const QVariant& defValue) {
    return raw(key).value_or(defValue);
}

template <> QString Preferences::getData<QString>(const QString& key, QString defValue) {
    auto v = raw(key);
    return v ? v->toString() : defValue;
}

// With nullopt as the default, a caller can tell a missing key from a stored empty text.
template <>
std::optional<QString> Preferences::getData<std::optional<QString>>(const QString& key,
                                                                    std::optional<QString> defValue) {
    auto v = raw(key);
    return v ? std::optional<QString>(v->toString()) : defValue;
}

// Text that toBool() cannot read counts as missing: "yes" with a default of true gives true.
template <> bool Preferences::getData<bool>(const QString& key, bool defValue) {
    auto v = raw(key);
    return v ? toBool(*v).value_or(defValue) : defValue;
}

// Here defValue stands in for a missing key alone; a stored value that is no boolean gives
// nullopt, whatever the default.
template <>
std::optional<bool> Preferences::getData<std::optional<bool>>(const QString& key,
                                                              std::optional<bool> defValue) {
    auto v = raw(key);
    return v ? toBool(*v) : defValue;
}

template <> int Preferences::getData<int>(const QString& key, int defValue) {
    auto v = raw(key);
    if (!v)
        return defValue;
    // toInt() returns 0 on failure, so ok is needed to tell "abc", which gives the default, from a
    // stored "0".
    bool ok = false;
    const int n = v->toInt(&ok);
    return ok ? n : defValue;
}

QCoro::Task<bool> Preferences::setMapData(Json map) {
    co_return co_await setData(QStringLiteral("token_info"), toQ(map.dump()));
}

QCoro::Task<Json> Preferences::getMap(Json defValue) {
    // getData() would answer a closed store with its default, and a stored record would look
    // absent, so the store is opened first.
    if (!isOpen())
        co_await getInstance();
    const QString text = getData<QString>(QStringLiteral("token_info"), QString());
    // Json::parse() throws on empty text, so a missing or empty record has to leave here.
    if (text.isEmpty())
        co_return defValue;
    co_return Json::parse(text.toStdString());
}

QCoro::Task<> Preferences::remove(QString key) {
    if (!isOpen())
        co_return;
    store().settings->remove(key);
    // Syncing now puts the removal on disk without waiting for the event loop, along with any
    // other pending values.
    store().settings->sync();
}

QCoro::Task<> Preferences::clear() {
    // A closed store is not opened for this; the token is deleted in either case.
    if (isOpen()) {
        store().settings->clear();
        store().settings->sync();
    }
    co_await CredentialStore::deleteToken();
}
