#pragma once

#include <QFile>
#include <QQuickWindow>
#include <cstdio>
#include <ctime>
#include <memory>
#include <unistd.h>

// For the start-up benchmark (ORVANE_REPORT_FIRST_FRAME): prints "first-frame <ms since the
// process started> <resident KiB>" when the window's first frame is on screen (and the client
// "home-frame …" when the application root's is). Header-only so
// that the benchmark's empty baseline window measures exactly the same way.

inline qint64 processMilliseconds() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    // Fields after the command name; the start time is field 22 of the whole line.
    const QList<QByteArray> fields = stat.readAll().split(')').value(1).trimmed().split(' ');
    const double startTicks = fields.value(19).toDouble();
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return qint64(
        (double(now.tv_sec) + double(now.tv_nsec) / 1e9 - startTicks / double(sysconf(_SC_CLK_TCK))) * 1000);
}

inline QByteArray residentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').value(0);
    return "0";
}

// Prints "<label> <ms since the process started> <resident KiB>" after the window's next frame.
inline void reportFirstFrame(QQuickWindow* window, const char* label = "first-frame") {
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(window, &QQuickWindow::frameSwapped, window, [connection, label] {
        QObject::disconnect(*connection);
        std::printf("%s %lld %s\n", label, static_cast<long long>(processMilliseconds()),
                    residentKiB().constData());
        std::fflush(stdout);
    });
}
