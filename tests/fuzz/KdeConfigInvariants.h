#pragma once

// What must hold when we change one entry of a KDE configuration file, whatever the file held
// before: the entry reads back as written, every other line stays as it was (other groups, other
// keys, comments), a file we leave to KDE's tools is not touched at all, and nothing is left
// beside it. Checked on the file's lines, independently of how KdeConfigFile.cpp edits them.
// Shared by the fuzz target and the unit test that replays its corpus and the inputs it once
// failed on.
#include "platform/KdeConfigFile.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

namespace kdeconfig::invariants {

// One case, as the fuzz input encodes it: three length bytes (group, key, value; a value length
// of 255 removes the entry), then the group's, the key's and the value's UTF-8, then the file.
struct Case {
    QString group;
    QString key;
    Value value;
    QByteArray file;
};

inline Case decode(QByteArrayView input) {
    Case c;
    if (input.size() < 3)
        return c;
    qsizetype at = 3;
    const auto take = [&input, &at](qsizetype length) {
        length = qMin(length, input.size() - at);
        const QByteArrayView part = input.sliced(at, length);
        at += length;
        return QString::fromUtf8(part);
    };
    c.group = take(uchar(input[0]));
    c.key = take(uchar(input[1]));
    if (uchar(input[2]) != 255)
        c.value = take(uchar(input[2]));
    c.file = input.sliced(at).toByteArray();
    return c;
}

inline QList<QByteArray> linesOf(const QByteArray& bytes) {
    QList<QByteArray> lines = bytes.isEmpty() ? QList<QByteArray>() : bytes.split('\n');
    if (bytes.endsWith('\n'))
        lines.removeLast();
    return lines;
}

inline QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// "" when the change from `before` to `after` is only that of the one entry, else what else
// changed. Lines are compared as a whole: the differing stretch between what both share at the
// start and at the end may hold, before, at most the old entry of `key`, and after, at most its
// new line and, for a group that was not there, the group's header and a blank line before it.
inline QString onlyTheEntryChanged(const QByteArray& before, const QByteArray& after, const Case& c) {
    const QList<QByteArray> old = linesOf(before);
    const QList<QByteArray> now = linesOf(after);
    qsizetype head = 0;
    while (head < old.size() && head < now.size() && old[head] == now[head])
        ++head;
    qsizetype tail = 0;
    while (tail < old.size() - head && tail < now.size() - head &&
           old[old.size() - 1 - tail] == now[now.size() - 1 - tail])
        ++tail;
    const QList<QByteArray> gone = old.mid(head, old.size() - head - tail);
    const QList<QByteArray> came = now.mid(head, now.size() - head - tail);
    const QByteArray key = c.key.toUtf8();
    if (gone.size() > 1)
        return QStringLiteral("%1 lines changed or went").arg(gone.size());
    if (gone.size() == 1) {
        const QByteArray line = gone.first().trimmed();
        const qsizetype equals = line.indexOf('=');
        if (equals < 0 || line.left(equals).trimmed() != key)
            return QStringLiteral("a line that is not the entry changed or went: ") + QString::fromUtf8(line);
    }
    QList<QByteArray> allowed;
    if (c.value)
        allowed << key + '=' + escapeValue(*c.value);
    allowed << '[' + c.group.toUtf8() + ']' << QByteArray();
    for (const QByteArray& line : came)
        if (!allowed.removeOne(line))
            return QStringLiteral("a line came that is not the entry: ") + QString::fromUtf8(line);
    return QString();
}

// Runs one case on `dir`/kioslaverc (left empty of it afterwards): "" when all holds.
inline QString violation(const Case& c, const QString& dir) {
    const QString path = dir + QStringLiteral("/kioslaverc");
    const auto cleanUp = [&dir] {
        for (const QString& name :
             QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            QFile::remove(dir + u'/' + name);
    };
    cleanUp();
    if (!c.file.isEmpty()) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(c.file) != c.file.size())
            return QStringLiteral("cannot prepare ") + path;
    }
    const QStringList expectedEntries =
        c.file.isEmpty() ? QStringList() : QStringList{QStringLiteral("kioslaverc")};

    QString error;
    const Outcome outcome = kdeconfig::write(path, c.group, {{c.key, c.value}}, &error);
    const QByteArray after = readAll(path);
    const QStringList entries = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QString why;
    if (outcome == Outcome::Failed) {
        why = QStringLiteral("the write failed: ") + error;
    } else if (outcome == Outcome::Unsupported) {
        if (after != c.file)
            why = QStringLiteral("a file left to KDE's tools was changed");
        else if (entries != expectedEntries)
            why = QStringLiteral("left beside the file: ") + entries.join(u' ');
    } else if (entries != QStringList{QStringLiteral("kioslaverc")} && !(entries.isEmpty() && !c.value)) {
        why = QStringLiteral("left beside the file: ") + entries.join(u' ');
    } else if (const auto back = kdeconfig::read(path, c.group, {c.key});
               !back || back->value(0) != c.value) {
        why = QStringLiteral("the entry does not read back as written");
    } else if (const QString changed = onlyTheEntryChanged(c.file, after, c); !changed.isEmpty()) {
        why = changed;
    } else if (kdeconfig::write(path, c.group, {{c.key, c.value}}, &error) != Outcome::Written ||
               readAll(path) != after) {
        why = QStringLiteral("writing the same entry again changed the file");
    }
    cleanUp();
    return why;
}

} // namespace kdeconfig::invariants
