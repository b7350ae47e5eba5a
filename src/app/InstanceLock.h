#pragma once

#include <QString>

// An exclusive lock on a file, held by this process until it ends or lets go (flock): the
// system drops it with the process however that ends, so no lock outlives its holder and none
// needs to be judged stale. Taking it writes nothing to disk.
class InstanceLock {
public:
    enum class Result { Taken, HeldElsewhere, Unavailable };

    explicit InstanceLock(QString path);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Without waiting. Unavailable: the file cannot be opened or locked (an unwritable folder).
    Result tryLock();
    const QString& fileName() const { return m_path; }

private:
    QString m_path;
    int m_fd = -1;
    bool m_held = false;
};
