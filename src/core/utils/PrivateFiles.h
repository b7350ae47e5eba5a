#pragma once

#include <QByteArray>
#include <QString>

// Files and folders only this user may read: the core's configuration and the preferences hold
// upstream passwords and the device id, and the terminal socket's folder decides who may drive
// the client. Each is closed to others from the moment it exists, not narrowed afterwards.
namespace privatefiles {

// Makes `path` a directory only the user can enter (0700): missing parents are created the same
// way, and an existing `path` loses any group and other permissions. Existing parents are left
// as they are. On failure `error` (if given) says why.
bool makePrivateDir(const QString& path, QString* error = nullptr);

// Writes `bytes` to `path` atomically (a temporary file beside it, created 0600 and renamed over
// it), readable and writable by the user only from the first byte on. The directory must exist.
// On failure the old file, if any, is untouched and `error` (if given) says why.
bool writePrivateFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Makes sure `path` is a regular file of this user's that only the user can read (0600): a
// missing one is created empty with that mode, an existing one loses any group and other
// permissions. A symbolic link, another user's file or anything but a regular file fails.
bool makePrivateFile(const QString& path, QString* error = nullptr);

// Whether `path` is a directory (not a link to one) that this user owns and nobody else may
// enter (no group or other permissions): a place where nobody else can put, swap or reach a
// name. `why` (if given) says what is wrong when it is not.
bool isPrivateDir(const QString& path, QString* why = nullptr);

} // namespace privatefiles
