#pragma once

class QCoreApplication;

// SIGINT, SIGTERM and SIGHUP end the event loop like any other quit, on the loop itself: the
// handler only writes a byte into a socket pair whose other end the loop watches. Both ends are
// closed on exec, so no child process (the core, a desktop tool) can quit the client by writing
// to it.
void quitOnSignals(QCoreApplication& app);
