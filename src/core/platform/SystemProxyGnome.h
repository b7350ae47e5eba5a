#pragma once

#include "platform/SystemProxy.h"

#include <QString>

// The GNOME proxy settings (org.gnome.system.proxy), which GNOME and most GTK and Chromium
// based programs read on any desktop: mode "manual" with the HTTP, HTTPS and SOCKS host and
// port of the core. Read and written through GSettings in this process, in whatever backend
// the environment names (dconf on a desktop, a key file in tests).
// The record keeps every value as it was: {"facility":"gnome","previous":[[schema,key,value],…]}.
class GnomeSystemProxy : public SystemProxy {
public:
    static inline const QString kSchema = QStringLiteral("org.gnome.system.proxy");

    using SystemProxy::SystemProxy;
    QString facility() const override { return QStringLiteral("gnome"); }
    QCoro::Task<Json> prepare() override;
    QCoro::Task<bool> point(Json record) override;
    QCoro::Task<bool> undo(Json record) override;
    QCoro::Task<bool> restore(Json record) override;
    QCoro::Task<bool> readsAsPointed() override;
    QCoro::Task<bool> stillLeadsToCore(Json record) override;

    // Whether the settings can be changed here for good: the schema is installed and the
    // backend keeps what is written (dconf needs a session bus; without one,
    // or without dconf, changes would vanish).
    static bool reachable();

private:
    struct Setting {
        QString schema;
        QString key;
        QString ours; // as GVariant text
    };
    QList<Setting> settings() const;
    // Whether mode and hosts (and the ports, when asked) read as ours.
    QCoro::Task<bool> readsAsOurs(bool withPorts);
};
