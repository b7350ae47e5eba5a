/*
 * Creates and checks files and directories closed to other users, directly through POSIX calls,
 * because modes, link handling and atomic replacement matter here. The functions keep no shared
 * state; each returns false on failure and puts a readable reason into the caller's string through
 * failed(). Reasons that quote the system are built from errno right after the failing call,
 * before any cleanup can change it.
 */
#include "utils/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace privatefiles {

namespace {

QString lastSystemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Returns false so that a caller can report and leave in one statement; a null `error` just drops
// the text.
bool failed(QString* error, const QString& why) {
    if (error)
        *error = why;
    return false;
}

// write() may take only part: of 10 bytes it may accept 4, then `next` moves on by 4 and 6 are
// left. An interrupted call is repeated, and a result of 0 counts as failure so the loop can't
// spin. Empty input succeeds without writing.
bool writeAll(int fd, const QByteArray& bytes) {
    const char* next = bytes.constData();
    size_t left = size_t(bytes.size());
    while (left > 0) {
        const ssize_t written = ::write(fd, next, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        next += written;
        left -= size_t(written);
    }
    return true;
}

} // namespace

bool makePrivateDir(const QString& path, QString* error) {
    // Without a trailing slash, path() below gives the real parent. With only /a present, /a/b/c
    // yields /a/b and then /a/b/c, the order mkdir needs because it makes one level at a time. The
    // walk ends at the root, which is its own parent.
    const QString target = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QStringList missing; // outermost first
    for (QString dir = target; !QFileInfo::exists(dir) && dir != QFileInfo(dir).path();
         dir = QFileInfo(dir).path())
        missing.prepend(dir);

    for (const QString& dir : missing) {
        const QByteArray name = QFile::encodeName(dir);
        if (::mkdir(name.constData(), S_IRWXU) == 0) {
            // the umask may have taken more than group and other
            if (::chmod(name.constData(), S_IRWXU) != 0)
                return failed(
                    error, QStringLiteral("cannot restrict %1 to its owner: %2").arg(dir, lastSystemError()));
        } else if (errno != EEXIST) { // someone else may just have made it
            // An existing name is no error yet; the stat below decides whether the target really
            // is a directory.
            return failed(error, QStringLiteral("cannot create %1: %2").arg(dir, lastSystemError()));
        }
    }

    const QByteArray name = QFile::encodeName(target);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0)
        return failed(error, QStringLiteral("cannot create %1: %2").arg(target, lastSystemError()));
    if (!S_ISDIR(info.st_mode))
        return failed(error,
                      QStringLiteral("cannot create %1: a file of that name is in the way").arg(target));
    // The mask 07777 includes the setuid, setgid and sticky bits, so 02700 is reset to 0700 as
    // well as 0755.
    if ((info.st_mode & 07777) != S_IRWXU && ::chmod(name.constData(), S_IRWXU) != 0)
        return failed(error,
                      QStringLiteral("cannot restrict %1 to its owner: %2").arg(target, lastSystemError()));
    return true;
}

bool writePrivateFile(const QString& path, const QByteArray& bytes, QString* error) {
    // mkostemp creates the file 0600 under a fresh name: nobody else can open it, not even
    // while it is still empty, and nobody can have opened it before.
    QByteArray temporary = QFile::encodeName(path) + ".XXXXXX";
    // Replaces the X's in `temporary` with the chosen name, which rename and unlink use later.
    // Being beside `path`, the file can be renamed over it, which doesn't work across file
    // systems.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return failed(error, QStringLiteral("cannot write %1: %2").arg(path, lastSystemError()));
    QString why;
    // The data is synced before the rename, so the final name never points at contents that were
    // not yet flushed.
    if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0)
        why = QStringLiteral("cannot restrict %1 to its owner: %2").arg(path, lastSystemError());
    else if (!writeAll(fd, bytes) || ::fsync(fd) != 0)
        why = QStringLiteral("cannot write %1: %2").arg(path, lastSystemError());
    // Closes the file in every case, but an earlier reason is kept, as it names the first failure.
    if (::close(fd) != 0 && why.isEmpty())
        why = QStringLiteral("cannot write %1: %2").arg(path, lastSystemError());
    if (why.isEmpty() && ::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0)
        why = QStringLiteral("cannot write %1: %2").arg(path, lastSystemError());
    // From here a failure leaves only the temporary file to remove; `path` was not replaced.
    if (!why.isEmpty()) {
        ::unlink(temporary.constData());
        return failed(error, why);
    }
    return true;
}

// There is no O_TRUNC, so an existing file keeps its contents. The checks and the mode change go
// through the descriptor, so they concern the very file that was opened, even if the name is
// swapped meanwhile. Only group and other bits are dropped: 0644 becomes 0600, and 0400 stays.
bool makePrivateFile(const QString& path, QString* error) {
    const QByteArray name = QFile::encodeName(path);
    // Not through a link, and never waiting on a pipe that sits under the name.
    const int fd =
        ::open(name.constData(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return failed(error, QStringLiteral("cannot create %1: %2").arg(path, lastSystemError()));
    QString why;
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        why = QStringLiteral("cannot read %1: %2").arg(path, lastSystemError());
    else if (!S_ISREG(info.st_mode))
        why = QStringLiteral("%1 is not a regular file").arg(path);
    else if (info.st_uid != ::geteuid())
        why = QStringLiteral("%1 belongs to another user (uid %2)").arg(path).arg(info.st_uid);
    else if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0 && ::fchmod(fd, info.st_mode & S_IRWXU) != 0)
        why = QStringLiteral("cannot restrict %1 to its owner: %2").arg(path, lastSystemError());
    ::close(fd);
    return why.isEmpty() || failed(error, why);
}

// Only inspects and changes nothing. lstat doesn't follow a link at the end of the path, so a link
// to a directory is refused as not being one. Mode 0750 fails and is shown in octal as "0750".
bool isPrivateDir(const QString& path, QString* why) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return failed(why, QStringLiteral("%1: %2").arg(path, lastSystemError()));
    if (!S_ISDIR(info.st_mode))
        return failed(why, QStringLiteral("%1 is not a directory").arg(path));
    if (info.st_uid != ::geteuid())
        return failed(why, QStringLiteral("%1 belongs to uid %2, not to uid %3")
                               .arg(path)
                               .arg(info.st_uid)
                               .arg(::geteuid()));
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return failed(why, QStringLiteral("%1 is open to others (mode %2)")
                               .arg(path)
                               .arg(info.st_mode & 07777, 4, 8, QLatin1Char('0')));
    return true;
}

} // namespace privatefiles
