#pragma once

#include "model/RegionModel.h"

#include <QCoro/QCoroTask>
#include <QString>

class NodeCatalog;

// The function settings: the region whose configuration the backend serves, the VPN mode for
// the next connection and the two protection switches. The settings page and the terminal
// control both go through here, so each change exists once.
class SettingsActions {
public:
    // The stored region, upper-cased and matched against the two regions; anything else reads
    // as mainland China.
    static RegionModel storedRegion();

    // Applies a chosen region: stores it, drops that side's cached configuration and fetches it
    // again through `catalog` (when there is one). A running connection keeps its configuration
    // until it is started again. True when every step went through.
    static QCoro::Task<bool> applyRegion(RegionModel region, NodeCatalog* catalog);

    // The VPN modes, in the order the mode sheet lists them.
    static inline const QString kTunMode = QStringLiteral("tun");
    static inline const QString kMixedMode = QStringLiteral("mixed");
    // The stored mode as stored ("tun" when nothing is stored).
    static QString storedVpnMode();

    struct ModeChange {
        bool changed = false;
        // A connection was running: the new mode applies once it is started again.
        bool whileConnected = false;
    };
    // Stores `chosen` unless it equals `current`. A running connection is not touched.
    static QCoro::Task<ModeChange> changeVpnMode(QString current, QString chosen, bool connected);

    // The two protection switches, stored as 1 (on) or 2 (off), on when nothing is stored.
    enum class Protection { Site, Ads };
    static bool isProtectionOn(Protection protection);
    static QCoro::Task<bool> setProtection(Protection protection, bool on);
};
