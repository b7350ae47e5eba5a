#include "InstanceLock.h"

#include <QByteArray>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

InstanceLock::InstanceLock(QString path) : m_path(std::move(path)) {}

InstanceLock::~InstanceLock() {
    // Closing lets go of the lock. The file stays: removing it would let a launch that opened it
    // just before lock a file that no longer has a name, beside one that a later launch creates.
    if (m_fd >= 0)
        ::close(m_fd);
}

InstanceLock::Result InstanceLock::tryLock() {
    if (m_held)
        return Result::Taken;
    if (m_fd < 0) {
        // Close-on-exec: the core and the desktop tools must not inherit the lock.
        m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd < 0)
            return Result::Unavailable;
    }
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0)
        return errno == EWOULDBLOCK ? Result::HeldElsewhere : Result::Unavailable;
    m_held = true;
    // The holder's process id, for a person looking; nobody reads it back, and the lock holds
    // whether or not it is written.
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
    const bool written = ::ftruncate(m_fd, 0) == 0 &&
                         ::pwrite(m_fd, pid.constData(), size_t(pid.size()), 0) == ssize_t(pid.size());
    Q_UNUSED(written)
    return Result::Taken;
}
