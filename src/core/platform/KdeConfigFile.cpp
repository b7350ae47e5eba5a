#include "platform/KdeConfigFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <cctype>
#include <string_view>
#include <sys/stat.h>

namespace kdeconfig {

namespace {

// How long a write waits for a KDE program holding the lock before leaving the file to the
// tools (which wait longer).
constexpr int kLockWaitMs = 1000;

// KConfig's one-letter escapes in a value and what they stand for.
constexpr std::string_view kEscaped = "stnr\\";
constexpr std::string_view kMeant = " \t\n\r\\";

// Names and keys we write without escapes: letters, digits and inner spaces.
bool plainName(const QString& name) {
    if (name.isEmpty() || name.front() == u' ' || name.back() == u' ')
        return false;
    for (QChar c : name)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u' ')
            return false;
    return true;
}

// The file's lines and where the group and the entries of interest sit in it.
struct Layout {
    QList<QByteArray> lines;     // without their line feeds
    qsizetype groupHeader = -1;  // the group's header line
    qsizetype groupEnd = -1;     // the line after the group's last one
    QList<qsizetype> entryLines; // per key: its line, or -1
    QList<Value> values;         // per key: its value as KConfig reads it
};

// What a group header says: a group's name (parts of a nested name joined by KConfig's 0x1d),
// that it locks its group or, naming none, the whole file ("[$i]"), or that only KConfig can
// tell what it names (escapes, a broken header).
enum class Header { Plain, Locked, Unclear };
Header parseHeader(const QByteArray& line, QByteArray* name) {
    QList<QByteArray> parts;
    qsizetype start = 1;
    while (true) {
        const qsizetype end = line.indexOf(']', start);
        if (end < 0)
            return Header::Unclear; // KConfig ignores such a line and stays in the group before
        parts << line.mid(start, end - start);
        if (end + 1 < line.size() && line.at(end + 1) == '[')
            start = end + 2;
        else
            break;
    }
    bool locked = false;
    if (parts.last() == "$i" && line.endsWith("[$i]")) {
        locked = true;
        parts.removeLast();
    }
    for (const QByteArray& part : parts)
        if (part.contains('\\') || part == "$i")
            return Header::Unclear;
    *name = parts.join('\x1d');
    if (parts.isEmpty())
        return Header::Locked; // the whole file is locked
    return locked ? Header::Locked : Header::Plain;
}

std::optional<Layout> layout(const QByteArray& bytes, const QString& group, const QStringList& keys) {
    Layout file;
    if (!bytes.isEmpty()) {
        file.lines = bytes.split('\n');
        if (bytes.endsWith('\n'))
            file.lines.removeLast();
    }
    file.entryLines = QList<qsizetype>(keys.size(), -1);
    file.values = QList<Value>(keys.size());
    const QByteArray wanted = group.toUtf8();
    QList<QByteArray> wantedKeys;
    for (const QString& key : keys)
        wantedKeys << key.toUtf8();

    bool inGroup = false;
    for (qsizetype i = 0; i < file.lines.size(); ++i) {
        const QByteArray line = file.lines[i].trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (line.startsWith('[')) {
            if (inGroup)
                file.groupEnd = i;
            QByteArray name;
            const Header header = parseHeader(line, &name);
            if (header == Header::Unclear || (header == Header::Locked && (name.isEmpty() || name == wanted)))
                return std::nullopt;
            inGroup = name == wanted;
            if (inGroup) {
                if (file.groupHeader >= 0)
                    return std::nullopt; // the group twice: KConfig merges them
                file.groupHeader = i;
                file.groupEnd = file.lines.size();
            }
            continue;
        }
        if (!inGroup)
            continue;
        const qsizetype equals = line.indexOf('=');
        const QByteArray keyPart = (equals < 0 ? line : line.left(equals)).trimmed();
        if (keyPart.contains('\\'))
            return std::nullopt; // an escaped key may be one of ours
        const qsizetype bracket = keyPart.indexOf('[');
        const qsizetype index = wantedKeys.indexOf(bracket < 0 ? keyPart : keyPart.left(bracket).trimmed());
        if (index < 0)
            continue;
        // options, a language, no value at all or the entry twice: KConfig's to read
        if (bracket >= 0 || equals < 0 || file.entryLines[index] >= 0)
            return std::nullopt;
        const std::optional<QString> value = unescapeValue(line.mid(equals + 1).trimmed());
        if (!value)
            return std::nullopt;
        file.entryLines[index] = i;
        file.values[index] = *value;
    }
    return file;
}

} // namespace

QByteArray escapeValue(const QString& value) {
    const QByteArray bytes = value.toUtf8();
    QByteArray out;
    out.reserve(bytes.size() + 8);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == ' ' && (i == 0 || i == bytes.size() - 1))
            out += "\\s";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\\')
            out += "\\\\";
        else if (c < 32 || c == 127)
            out += "\\x" + QByteArray::number(c, 16).rightJustified(2, '0');
        else
            out += char(c);
    }
    return out;
}

std::optional<QString> unescapeValue(const QByteArray& written) {
    QByteArray bytes;
    bytes.reserve(written.size());
    for (qsizetype i = 0; i < written.size(); ++i) {
        if (written[i] != '\\') {
            bytes += written[i];
            continue;
        }
        if (++i == written.size())
            return std::nullopt;
        const char c = written[i];
        if (const auto at = kEscaped.find(c); at != std::string_view::npos) {
            bytes += kMeant[at];
        } else if (c == ';' || c == ',') {
            bytes += '\\'; // kept as written, as KConfig keeps them
            bytes += c;
        } else if (c == 'x' && i + 2 < written.size() && isxdigit(uchar(written[i + 1])) &&
                   isxdigit(uchar(written[i + 2]))) {
            bytes += char(written.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        } else {
            return std::nullopt;
        }
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

std::optional<QList<Value>> read(const QString& path, const QString& group, const QStringList& keys) {
    QFile file(path);
    if (!file.exists())
        return QList<Value>(keys.size());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const std::optional<Layout> found = layout(file.readAll(), group, keys);
    if (!found)
        return std::nullopt;
    return found->values;
}

Outcome write(const QString& path, const QString& group, const QList<QPair<QString, Value>>& entries,
              QString* error) {
    if (!plainName(group))
        return Outcome::Unsupported;
    QStringList keys;
    for (const auto& [key, value] : entries) {
        if (!plainName(key))
            return Outcome::Unsupported;
        keys << key;
    }
    const QFileInfo info(path);
    if (info.isSymLink())
        return Outcome::Unsupported; // replacing it would cut the link
    if (info.exists() && !info.isWritable())
        return Outcome::Unsupported; // KConfig refuses to write it; so do its tools
    if (!QDir().mkpath(info.absolutePath())) {
        *error = QStringLiteral("cannot create %1").arg(info.absolutePath());
        return Outcome::Failed;
    }

    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(kLockWaitMs))
        return Outcome::Unsupported;

    QByteArray bytes;
    if (info.exists()) {
        QFile current(path);
        if (!current.open(QIODevice::ReadOnly))
            return Outcome::Unsupported;
        bytes = current.readAll();
    }
    std::optional<Layout> file = layout(bytes, group, keys);
    if (!file)
        return Outcome::Unsupported;

    // Changed in place, removed, or added at the end of the group (a new group at the end of
    // the file).
    QList<QByteArray> added;
    QList<qsizetype> removed;
    bool changed = false;
    for (qsizetype k = 0; k < entries.size(); ++k) {
        const auto& [key, value] = entries[k];
        const QByteArray line = key.toUtf8() + '=' + (value ? escapeValue(*value) : QByteArray());
        if (file->entryLines[k] >= 0) {
            if (value) {
                changed = changed || file->values[k] != value;
                file->lines[file->entryLines[k]] = line;
            } else {
                removed << file->entryLines[k];
            }
        } else if (value) {
            added << line;
        }
    }
    if (!changed && added.isEmpty() && removed.isEmpty())
        return Outcome::Written; // as it should be already
    if (!added.isEmpty()) {
        if (file->groupHeader < 0) {
            if (!file->lines.isEmpty() && !file->lines.last().trimmed().isEmpty())
                file->lines << QByteArray();
            file->lines << '[' + group.toUtf8() + ']';
            file->lines << added;
        } else {
            qsizetype at = file->groupEnd;
            while (at - 1 > file->groupHeader && file->lines[at - 1].trimmed().isEmpty())
                --at;
            for (qsizetype i = 0; i < added.size(); ++i)
                file->lines.insert(at + i, added[i]);
        }
    }
    std::sort(removed.begin(), removed.end(), std::greater<>());
    for (qsizetype line : removed)
        file->lines.removeAt(line); // all of them lie before the added lines
    QSaveFile out(path);
    out.setDirectWriteFallback(true); // in a folder we may not write to, as KConfig does
    if (!out.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, out.errorString());
        return Outcome::Failed;
    }
    // The file keeps its permissions, as KConfig keeps them.
    if (struct stat before; info.exists() && ::stat(QFile::encodeName(path).constData(), &before) == 0)
        ::fchmod(out.handle(), before.st_mode & 07777);
    QByteArray text = file->lines.join('\n');
    if (!text.isEmpty())
        text += '\n';
    if (out.write(text) != text.size() || !out.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, out.errorString());
        return Outcome::Failed;
    }
    return Outcome::Written;
}

} // namespace kdeconfig
