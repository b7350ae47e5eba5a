#pragma once

#include "flows/SettingsActions.h"

#include <QCoro/QCoroTask>
#include <QString>

class NodeCatalog;

// What the function settings page and `orvane ctl region|mode` say.
namespace settingstexts {

// Fixed Chinese texts; anything but "mixed" reads as TUN.
QString vpnModeLabel(const QString& mode);
QString vpnModeDescription(const QString& mode);
// The success toast of a mode change: whether it takes effect at the next connection or after
// reconnecting.
QString modeChangedText(const SettingsActions::ModeChange& change);
// The success notice of a region change.
QString regionSwitchedText();

// Applies a chosen region under the overlay's spinner. True when every step went through (the
// caller then says regionSwitchedText()); on a failure the overlay is dismissed and nothing is
// said.
QCoro::Task<bool> applyRegionUnderOverlay(RegionModel region, NodeCatalog* catalog);

} // namespace settingstexts
