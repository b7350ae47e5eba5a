#pragma once

#include <QNetworkAccessManager>
#include <QNetworkProxy>

// Our own requests (backend, host file, location trace, the core's control interface) always go
// straight out and ignore the system and application proxy: while connected that proxy is our
// own core, and after a crash it still points at a port nobody listens on.
inline QNetworkAccessManager& makeDirect(QNetworkAccessManager& nam) {
    nam.setProxy(QNetworkProxy::NoProxy);
    return nam;
}
