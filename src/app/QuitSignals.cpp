/*
 * Turns a termination signal into a normal event-loop quit. The handler and the loop share only a
 * socket pair: a byte written at one end wakes a notifier at the other, which calls quit outside
 * signal context. The pair and the notifier must exist before the handlers are installed.
 */
#include "QuitSignals.h"

#include "utils/Log.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// At file scope because a signal handler receives no context pointer: [1] is the handler's end,
// [0] the loop's.
int signalPipe[2] = {-1, -1};

void onSignal(int) {
    // The signal may land between a system call and the interrupted code's look at errno, so write
    // must not change it.
    const int savedErrno = errno;
    const char byte = 1;
    // Never blocks: with bytes already waiting, the quit is on its way.
    [[maybe_unused]] auto written = ::write(signalPipe[1], &byte, 1);
    errno = savedErrno;
}

bool addDescriptorFlag(int fd, int flag) {
    const int flags = ::fcntl(fd, F_GETFD);
    return flags >= 0 && ::fcntl(fd, F_SETFD, flags | flag) == 0;
}

bool addStatusFlag(int fd, int flag) {
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | flag) == 0;
}

} // namespace

void quitOnSignals(QCoreApplication& app) {
#ifdef SOCK_CLOEXEC
    const int type = SOCK_STREAM | SOCK_CLOEXEC;
#else
    const int type = SOCK_STREAM; // macOS: marked below, before this thread can start a child
#endif
    // A failure returns before sigaction, so the signals keep the effect they had.
    if (::socketpair(AF_UNIX, type, 0, signalPipe) != 0 || !addDescriptorFlag(signalPipe[0], FD_CLOEXEC) ||
        !addDescriptorFlag(signalPipe[1], FD_CLOEXEC) || !addStatusFlag(signalPipe[1], O_NONBLOCK)) {
        qCWarning(lcApp) << "signals will end the client without stopping the connection:"
                         << qt_error_string(errno);
        return;
    }
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app] {
        char byte;
        [[maybe_unused]] auto got = ::read(signalPipe[0], &byte, 1);
        qCInfo(lcApp) << "signal received, quitting";
        app.quit();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}
