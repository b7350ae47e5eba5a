#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

// GSettings read and written inside this process, in whatever backend the environment names
// (dconf on a desktop, a key file where GSETTINGS_BACKEND=keyfile asks for one). A tool process
// per key costs about ten milliseconds; a whole batch here costs well under one. Values travel
// as GVariant text, the way the gsettings tool prints and reads them. Each batch runs off the
// calling thread and sees the settings as they are at that moment.
namespace gsettings {

struct Key {
    QString schema;
    QString key;
};

struct Entry {
    QString schema;
    QString key;
    QString value; // GVariant text
};

// Whether GSettings can be used here at all and `schema` is installed (compiled).
bool schemaInstalled(const QString& schema);

// The current values of `keys`, in order. Throws std::runtime_error for a schema or key that
// is not installed.
QCoro::Task<QStringList> read(QList<Key> keys);

// Writes `entries` as one change and waits until the backend holds them. An entry that cannot be
// written (unknown key, a value of the wrong type or out of range, a locked key) is logged and
// skipped; the result is false then.
QCoro::Task<bool> write(QList<Entry> entries);

} // namespace gsettings
