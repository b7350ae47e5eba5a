#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

// Chooses the backend's base address once at start-up: the address in the provider's host
// file when it can be fetched and is safe to use, the built-in one otherwise.
class ApiHostProvider {
public:
    // The one choice of this process (held by the service registry).
    static ApiHostProvider& instance();

    // The base address in force; only the first call touches the network.
    QCoro::Task<QString> init();
    std::optional<QString> host() const { return m_host; }

    // https anywhere, or plain http to this machine (development); nothing else carries a token.
    static bool isAcceptableBase(const QString& address);

private:
    QCoro::Task<QString> readHostFile();

    std::optional<QString> m_host;
    bool m_initialised = false;
};
