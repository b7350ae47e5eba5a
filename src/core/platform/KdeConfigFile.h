#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

// One group of a KDE configuration file (KConfig's INI form, such as ~/.config/kioslaverc),
// read and changed in place without KDE's libraries or tools, which cost a process start each
// per entry. It takes on only what it reads exactly as KConfig does: a group that appears once
// and is not locked ("[$i]"), whose entries of interest carry neither options ("key[$e]=") nor
// a language ("key[de]="), in a file that is not locked as a whole. Anything else is left to
// KDE's tools: the calls then answer nullopt or Unsupported. Lines it does not change stay
// byte for byte, comments and other groups included.
namespace kdeconfig {

using Value = std::optional<QString>; // nullopt: the entry is not there

// The values of `keys` in `group`, in the order of `keys`; nullopt when the file is beyond us.
// A missing file has no entries.
std::optional<QList<Value>> read(const QString& path, const QString& group, const QStringList& keys);

enum class Outcome { Written, Unsupported, Failed };

// Sets each key to its value (nullopt removes the entry), all in one replacement of the file
// and under KConfig's own lock ("<path>.lock"), so that KDE programs writing the same file
// wait for us as they wait for each other. A missing file (and its folder) is created.
// `error` says why on Failed.
Outcome write(const QString& path, const QString& group, const QList<QPair<QString, Value>>& entries,
              QString* error);

// A value as KConfig writes it: "\s" for a leading or trailing space, "\n", "\t", "\r", "\\",
// and "\xNN" for the other control characters.
QByteArray escapeValue(const QString& value);
// The value a written one stands for; nullopt for text KConfig would not read back unchanged
// (an unknown escape, a broken "\x", bytes that are not UTF-8).
std::optional<QString> unescapeValue(const QByteArray& written);

} // namespace kdeconfig
