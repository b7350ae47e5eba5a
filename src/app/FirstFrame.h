#pragma once

#include <QFile>
#include <QQuickWindow>
#include <cstdio>
#include <ctime>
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
// The first call for a window connects to it once, and later calls use that connection: made
// when the window is, it runs before the frame handlers that the pages connect later (a notice
// that the first home frame opens), so the moment printed is the frame's, not theirs.
inline void reportFirstFrame(QQuickWindow* window, const char* label = "first-frame") {
    const bool connected = window->property("frameReportLabel").isValid();
    window->setProperty("frameReportLabel", QByteArray(label));
    if (connected)
        return;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [window] {
        const QByteArray pending = window->property("frameReportLabel").toByteArray();
        if (pending.isEmpty())
            return;
        window->setProperty("frameReportLabel", QByteArray());
        std::printf("%s %lld %s\n", pending.constData(), static_cast<long long>(processMilliseconds()),
                    residentKiB().constData());
        std::fflush(stdout);
    });
}
