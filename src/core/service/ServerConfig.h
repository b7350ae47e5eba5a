#pragma once

#include <QCoro/QCoroTask>

class ServerConfig {
public:
    // False exactly when the server names, for this platform, a version newer than ours.
    // Stores our version for the request headers when the server's entry is found.
    static QCoro::Task<bool> isVersionCurrent();
};
