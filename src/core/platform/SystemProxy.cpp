/*
 * Chooses the class that handles the system proxy, either by a facility name or by looking at the
 * machine. named() maps the known names and hands anything else to create(), which always returns
 * an object, at worst the one that changes nothing.
 */
#include "platform/SystemProxy.h"

#include "platform/SystemProxyGnome.h"
#include "platform/SystemProxyKde.h"
#include "platform/SystemProxyMac.h"

std::unique_ptr<SystemProxy> SystemProxy::named(const QString& facility, const QString& host, int port) {
    if (facility == QLatin1String("macos"))
        return std::make_unique<MacSystemProxy>(host, port);
    if (facility == QLatin1String("gnome"))
        return std::make_unique<GnomeSystemProxy>(host, port);
    if (facility == QLatin1String("kde"))
        return std::make_unique<KdeSystemProxy>(host, port);
    if (facility == QLatin1String("none"))
        return std::make_unique<NoSystemProxy>(host, port);
    return create(host, port);
}

std::unique_ptr<SystemProxy> SystemProxy::create(const QString& host, int port) {
#ifdef Q_OS_MACOS
    return std::make_unique<MacSystemProxy>(host, port);
#else
    // The stand-ins for the macOS tools, when asked for (tests, scripts/run on request).
    if (!qEnvironmentVariableIsEmpty("ORVANE_FAKE_MACOS_DIR"))
        return std::make_unique<MacSystemProxy>(host, port);
    // KDE is asked before GNOME because GNOME's test looks at the schema and the backend, not at
    // the desktop, so it can pass on a KDE desktop too.
    if (KdeSystemProxy::reachable())
        return std::make_unique<KdeSystemProxy>(host, port);
    if (GnomeSystemProxy::reachable())
        return std::make_unique<GnomeSystemProxy>(host, port);
    return std::make_unique<NoSystemProxy>(host, port);
#endif
}
