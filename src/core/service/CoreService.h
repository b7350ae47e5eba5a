#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// The core runner: starts and stops the proxy core and points the system proxy at it.
// Failures come back as false, never as exceptions.
class CoreService : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QCoro::Task<> init() = 0;
    virtual QCoro::Task<bool> start() = 0;
    virtual QCoro::Task<> stop() = 0;
    virtual QCoro::Task<> setSystemProxy() = 0;
    virtual QCoro::Task<> clearSystemProxy() = 0;
    virtual QCoro::Task<bool> selectOutbound(QString group, QString tag) = 0;

    // Creates the platform's runner with its `init` started, not awaited.
    static std::unique_ptr<CoreService> create();

    // Replaces what `create` builds (tests install a recording runner here).
    using Factory = std::function<std::unique_ptr<CoreService>()>;
    static void setFactory(Factory factory);
};
