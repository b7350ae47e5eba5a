#include "platform/GSettingsStore.h"

#include "utils/Log.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFuture>
#include <QPromise>
#include <QThreadPool>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#ifdef ORVANE_HAVE_GSETTINGS
// GIO names a structure member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gio.h>
#include <gio/gsettingsbackend.h>
#pragma pop_macro("signals")
#endif

namespace gsettings {

namespace {

// One thread of our own for the batches: a backend may wait on its service, and the shared
// pool's threads are the ones the painter splits large fills across.
class SettingsThread : public QThreadPool {
public:
    SettingsThread() { setMaxThreadCount(1); }
};
Q_GLOBAL_STATIC(SettingsThread, settingsThread)

// Runs `work` on the settings thread. A plain function handing back a future, not a coroutine:
// the work (and what it holds) is never a coroutine's argument.
template <class Result, class Work> QFuture<Result> offThread(Work work) {
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> done = promise->future();
    promise->start();
    settingsThread()->start([promise, work = std::move(work)]() mutable {
        promise->addResult(work());
        promise->finish();
    });
    return done;
}

#ifdef ORVANE_HAVE_GSETTINGS

struct Unref {
    void operator()(gpointer object) const { g_object_unref(object); }
    void operator()(GSettingsSchema* schema) const { g_settings_schema_unref(schema); }
    void operator()(GSettingsSchemaKey* key) const { g_settings_schema_key_unref(key); }
    void operator()(GVariant* value) const { g_variant_unref(value); }
    void operator()(gchar* text) const { g_free(text); }
    void operator()(GError* error) const { g_error_free(error); }
};
using Backend = std::unique_ptr<GSettingsBackend, Unref>;
using Settings = std::unique_ptr<GSettings, Unref>;
using Schema = std::unique_ptr<GSettingsSchema, Unref>;
using SchemaKey = std::unique_ptr<GSettingsSchemaKey, Unref>;
using Variant = std::unique_ptr<GVariant, Unref>;
using Text = std::unique_ptr<gchar, Unref>;
using Error = std::unique_ptr<GError, Unref>;

// A batch runs with a main context of its own: GIO attaches a key file's monitors to the
// thread's context, and on the UI thread's (which the event loop runs) they could fire while
// the batch, on the settings thread, takes the backend down.
class OwnMainContext {
public:
    OwnMainContext() : m_context(g_main_context_new()) { g_main_context_push_thread_default(m_context); }
    ~OwnMainContext() {
        g_main_context_pop_thread_default(m_context);
        g_main_context_unref(m_context);
    }
    OwnMainContext(const OwnMainContext&) = delete;
    OwnMainContext& operator=(const OwnMainContext&) = delete;

private:
    GMainContext* m_context;
};

bool keyFileBackend() {
    return qEnvironmentVariable("GSETTINGS_BACKEND") == QLatin1String("keyfile");
}

Schema lookupSchema(const QString& id) {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default(); // not ours to free
    if (!source)
        return nullptr;
    return Schema(g_settings_schema_source_lookup(source, id.toUtf8().constData(), TRUE));
}

// The backend the environment names. A key file is opened afresh for every batch: the
// process-wide one would only learn of other programs' changes when its file monitor reports
// them, and a write from its stale copy would undo theirs.
Backend openBackend() {
    if (keyFileBackend()) {
        QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
        if (configHome.isEmpty())
            configHome = QDir::homePath() + QStringLiteral("/.config");
        const QString file = configHome + QStringLiteral("/glib-2.0/settings/keyfile");
        return Backend(g_keyfile_settings_backend_new(QFile::encodeName(file).constData(), "/", nullptr));
    }
    return Backend(g_settings_backend_get_default());
}

// The settings of each schema a batch touches, opened once in the batch's backend. Keys are
// checked before use: GSettings ends the process for a key its schema does not have.
//
// Writes are held back until apply(), all of them in one place: the first schema opened holds
// them, and every other one writes through it. apply() then hands the backend every change of
// the batch at once, which a key file writes once and dconf applies as one change, so no
// reader ever sees the proxy's mode switched while its hosts are still the old ones.
class OpenSchemas {
public:
    OpenSchemas(GSettingsBackend* backend, bool delayWrites)
        : m_backend(backend), m_delayWrites(delayWrites) {}

    // The settings holding `keyName` and the key's description; null with `error` set when
    // either is not installed.
    GSettings* settingsFor(const QString& schemaId, const QString& keyName, SchemaKey* key, QString* error) {
        Schema schema = lookupSchema(schemaId);
        if (!schema) {
            *error = QStringLiteral("no installed settings schema %1").arg(schemaId);
            return nullptr;
        }
        const QByteArray name = keyName.toUtf8();
        if (!g_settings_schema_has_key(schema.get(), name.constData())) {
            *error = QStringLiteral("settings schema %1 has no key %2").arg(schemaId, keyName);
            return nullptr;
        }
        key->reset(g_settings_schema_get_key(schema.get(), name.constData()));
        for (const auto& [id, settings] : m_open)
            if (id == schemaId)
                return settings.get();
        // A delayed GSettings's backend is the one holding its changes back.
        Settings settings(
            g_settings_new_full(schema.get(), m_heldBack ? m_heldBack.get() : m_backend, nullptr));
        if (m_delayWrites && !m_heldBack) {
            g_settings_delay(settings.get());
            GSettingsBackend* holding = nullptr;
            g_object_get(settings.get(), "backend", &holding, nullptr);
            m_heldBack.reset(holding);
        }
        return m_open.emplace_back(schemaId, std::move(settings)).second.get();
    }

    void apply() {
        if (!m_open.empty() && m_heldBack)
            g_settings_apply(m_open.front().second.get());
    }

private:
    GSettingsBackend* m_backend;
    bool m_delayWrites;
    Backend m_heldBack; // where the batch's writes wait, once a first schema is open
    std::vector<std::pair<QString, Settings>> m_open;
};

struct ReadResult {
    QStringList values;
    QString error;
};

ReadResult readNow(const QList<Key>& keys) {
    ReadResult result;
    const OwnMainContext context;
    Backend backend = openBackend();
    OpenSchemas schemas(backend.get(), false);
    for (const Key& key : keys) {
        SchemaKey description;
        GSettings* settings = schemas.settingsFor(key.schema, key.key, &description, &result.error);
        if (!settings)
            return result;
        Variant value(g_settings_get_value(settings, key.key.toUtf8().constData()));
        Text printed(g_variant_print(value.get(), TRUE));
        result.values << QString::fromUtf8(printed.get());
    }
    return result;
}

bool writeNow(const QList<Entry>& entries) {
    const OwnMainContext context;
    Backend backend = openBackend();
    OpenSchemas schemas(backend.get(), true);
    bool written = true;
    for (const Entry& entry : entries) {
        QString error;
        SchemaKey key;
        if (GSettings* settings = schemas.settingsFor(entry.schema, entry.key, &key, &error)) {
            const QByteArray name = entry.key.toUtf8();
            GError* parseError = nullptr;
            const QByteArray text = entry.value.toUtf8();
            Variant value(g_variant_parse(g_settings_schema_key_get_value_type(key.get()), text.constData(),
                                          nullptr, nullptr, &parseError));
            const Error parseFailure(parseError);
            if (!value)
                error = QStringLiteral("%1 is not a value for it (%2)")
                            .arg(entry.value, QString::fromUtf8(parseFailure->message));
            else if (!g_settings_schema_key_range_check(key.get(), value.get()))
                error = QStringLiteral("%1 is out of its range").arg(entry.value);
            else if (!g_settings_is_writable(settings, name.constData()))
                error = QStringLiteral("it is locked");
            else
                g_settings_set_value(settings, name.constData(), value.get());
        }
        if (!error.isEmpty()) {
            qCWarning(lcCore).noquote() << "setting " + entry.schema + " " + entry.key + " failed: " + error;
            written = false;
        }
    }
    schemas.apply();
    // A key file is written as each change is applied; the default backend (dconf) is waited for.
    if (!keyFileBackend())
        g_settings_sync();
    return written;
}

#endif

} // namespace

bool schemaInstalled(const QString& schema) {
#ifdef ORVANE_HAVE_GSETTINGS
    return lookupSchema(schema) != nullptr;
#else
    Q_UNUSED(schema);
    return false;
#endif
}

QCoro::Task<QStringList> read(QList<Key> keys) {
#ifdef ORVANE_HAVE_GSETTINGS
    QFuture<ReadResult> reading = offThread<ReadResult>([keys] { return readNow(keys); });
    const ReadResult result = co_await reading;
    if (!result.error.isEmpty())
        throw std::runtime_error(result.error.toStdString());
    co_return result.values;
#else
    Q_UNUSED(keys);
    throw std::runtime_error("GSettings is not available on this system");
    co_return QStringList();
#endif
}

QCoro::Task<bool> write(QList<Entry> entries) {
#ifdef ORVANE_HAVE_GSETTINGS
    QFuture<bool> writing = offThread<bool>([entries] { return writeNow(entries); });
    co_return co_await writing;
#else
    Q_UNUSED(entries);
    co_return false;
#endif
}

} // namespace gsettings
