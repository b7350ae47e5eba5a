#pragma once

#include "utils/Json.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>
#include <optional>

// The desktop's system proxy: points it at the core's local listener and puts back what was
// there before. Each facility (macOS network services, GNOME settings, KDE's kioslaverc) keeps
// what it needs to undo its change in a record, a JSON object the caller stores durably before
// the change and hands back to undo it, even from the next start of the program after a crash.
// Every record names its facility under "facility" (a record without it is a macOS one).
// The calls may throw std::runtime_error when a tool cannot run; callers log and go on.
class SystemProxy {
public:
    SystemProxy(QString host, int port) : m_host(std::move(host)), m_port(port) {}
    virtual ~SystemProxy() = default;
    SystemProxy(const SystemProxy&) = delete;
    SystemProxy& operator=(const SystemProxy&) = delete;

    // "macos", "gnome", "kde" or "none", as written into records.
    virtual QString facility() const = 0;
    // False where the desktop has no proxy setting to point (the connection still runs).
    virtual bool available() const { return true; }

    // What pointing will change, read now: the record to keep while the proxy is pointed.
    virtual QCoro::Task<Json> prepare() = 0;
    // Points the proxy as `record` says; true when it now leads to the core.
    virtual QCoro::Task<bool> point(Json record) = 0;
    // Puts back exactly what `record` kept (a record an earlier session left behind, or the
    // place the proxy leaves when the network moves). True when that place no longer leads to
    // the core.
    virtual QCoro::Task<bool> undo(Json record) = 0;
    // Writes back exactly what `record` kept, without first reading whether the proxy still
    // leads to the core: after a change that did not read back, the reads say nothing about
    // where the writes went.
    virtual QCoro::Task<bool> restore(Json record) { return undo(std::move(record)); }
    // Whether the settings, read back right after point(), show all of the change: one the
    // backend took but does not show (another settings service than the one our reads reach)
    // cannot be trusted to be cleared later either. A facility that does not read back says yes.
    virtual QCoro::Task<bool> readsAsPointed() { co_return true; }
    // Whether any part of the proxy `record` kept (or, without one, the proxy in use) still
    // leads to the core, read back now: what counts after a clearing that failed. A facility
    // that cannot tell says yes.
    virtual QCoro::Task<bool> stillLeadsToCore(Json /*record*/) { co_return true; }
    // Turns our proxy off at a disconnect: undoes `record` and whatever else evidently leads to
    // the core (an empty record when nothing was kept). True when nothing leads to it any more.
    virtual QCoro::Task<bool> clear(Json record) { return undo(std::move(record)); }
    // The network changed while pointed: the record for where the proxy belongs now, or none
    // when it stays where it is (a desktop-wide proxy never moves).
    virtual QCoro::Task<std::optional<Json>> moved(Json /*record*/) { co_return std::nullopt; }

    QString host() const { return m_host; }
    int port() const { return m_port; }

    // The facility of this machine: the macOS one on macOS and wherever ORVANE_FAKE_MACOS_DIR
    // asks for the stand-in tools; on Linux KDE's on a KDE desktop with its tools, else GNOME's
    // when its settings are reachable, else none.
    static std::unique_ptr<SystemProxy> create(const QString& host, int port);
    // The facility that wrote `record` ("" or unknown: the one `create` picks).
    static std::unique_ptr<SystemProxy> forRecord(const Json& record, const QString& host, int port);
    // The facility by its name; "" for `create`'s choice.
    static std::unique_ptr<SystemProxy> named(const QString& facility, const QString& host, int port);

private:
    QString m_host;
    int m_port;
};

// Where the desktop has no proxy setting we know: nothing to point, nothing to undo.
class NoSystemProxy : public SystemProxy {
public:
    using SystemProxy::SystemProxy;
    QString facility() const override { return QStringLiteral("none"); }
    bool available() const override { return false; }
    QCoro::Task<Json> prepare() override { co_return Json::object(); }
    QCoro::Task<bool> point(Json) override { co_return false; }
    QCoro::Task<bool> undo(Json) override { co_return true; }
};
