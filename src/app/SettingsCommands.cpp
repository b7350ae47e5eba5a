/*
 * Runs the region, mode and protect commands and builds their terminal replies. runSettingsCommand
 * picks the handler by the first word; each handler checks its arguments, hands the change to the
 * settings actions and then reads the stored value back for its last line. Wrong arguments give
 * exit code 2, and a region or protection change that fails gives 1.
 */
#include "SettingsCommands.h"

#include "catalog/NodeCatalog.h"
#include "connection/ConnectionController.h"
#include "flows/SettingsActions.h"
#include "presentation/LoadingOverlay.h"
#include "presentation/SettingsTexts.h"
#include "utils/ServiceRegistry.h"

namespace {

// Any stored mode but "mixed" works as TUN, and is shown so.
QString shownMode() {
    return SettingsActions::storedVpnMode() == SettingsActions::kMixedMode ? SettingsActions::kMixedMode
                                                                           : SettingsActions::kTunMode;
}

ControlServer::Reply usageReply() {
    return {{QStringLiteral("usage: orvane ctl ") + settingsCommandsUsage()}, 2};
}

QCoro::Task<ControlServer::Reply> region(const QStringList& args) {
    // Upper-casing makes `region cn` work like `region CN`; the mode and protect words must match
    // exactly.
    const QString code = args.value(1).toUpper();
    if (args.size() != 2 || (code != RegionModel::china().code && code != RegionModel::other().code))
        co_return usageReply();
    const RegionModel chosen =
        code == RegionModel::china().code ? RegionModel::china() : RegionModel::other();
    ControlServer::Reply reply;
    // The catalogue is optional here: when none is registered, the region is applied with a null
    // pointer.
    NodeCatalog* catalog = Services::isRegistered<NodeCatalog>() ? &Services::find<NodeCatalog>() : nullptr;
    if (co_await settingstexts::applyRegionUnderOverlay(chosen, catalog)) {
        // The window, when it shows, says it as the page does.
        LoadingOverlay::instance().toast(LoadingOverlay::Kind::Success, settingstexts::regionSwitchedText());
        reply.lines << settingstexts::regionSwitchedText();
    } else {
        reply.lines << QStringLiteral("the region could not be switched");
        reply.exitCode = 1;
    }
    // Added after success and failure alike, so that a failed switch still tells which region is
    // stored.
    reply.lines << QStringLiteral("region: ") + SettingsActions::storedRegion().code;
    co_return reply;
}

QCoro::Task<ControlServer::Reply> mode(const QStringList& args) {
    const QString chosen = args.value(1);
    if (args.size() != 2 || (chosen != SettingsActions::kTunMode && chosen != SettingsActions::kMixedMode))
        co_return usageReply();
    ControlServer::Reply reply;
    // The connection is looked up only when its controller is registered; without one the change
    // is made as for a disconnected client.
    const SettingsActions::ModeChange change =
        co_await SettingsActions::changeVpnMode(SettingsActions::storedVpnMode(), chosen,
                                                Services::isRegistered<ConnectionController>() &&
                                                    Services::find<ConnectionController>().isConnected());
    // When nothing changed there is no toast and no change text, and the reply is just the mode
    // line with the exit code untouched.
    if (change.changed) {
        LoadingOverlay::instance().toast(LoadingOverlay::Kind::Success,
                                         settingstexts::modeChangedText(change));
        reply.lines << settingstexts::modeChangedText(change);
    }
    reply.lines << QStringLiteral("mode: ") + shownMode();
    co_return reply;
}

QCoro::Task<ControlServer::Reply> protect(const QStringList& args) {
    const QString which = args.value(1), state = args.value(2);
    if (args.size() != 3 || (which != u"site" && which != u"ads") || (state != u"on" && state != u"off"))
        co_return usageReply();
    // The check above let only `site` and `ads` through, so anything but `site` is `ads` here.
    const auto protection =
        which == u"site" ? SettingsActions::Protection::Site : SettingsActions::Protection::Ads;
    ControlServer::Reply reply;
    if (!co_await SettingsActions::setProtection(protection, state == u"on")) {
        reply.lines << QStringLiteral("could not store the switch");
        reply.exitCode = 1;
    }
    // Reads the switch back instead of echoing the request: if `protect ads off` could not be
    // stored while the switch was on, the reply has the error and then "ads protection: on".
    reply.lines << QStringLiteral("%1 protection: %2")
                       .arg(which, SettingsActions::isProtectionOn(protection) ? QStringLiteral("on")
                                                                               : QStringLiteral("off"));
    co_return reply;
}

} // namespace

QString settingsCommandsUsage() {
    return QStringLiteral("region CN|OTHER|mode tun|mixed|protect site|ads on|off");
}

QStringList settingsStatusLines() {
    return {QStringLiteral("region: ") + SettingsActions::storedRegion().code,
            QStringLiteral("mode: ") + shownMode()};
}

// The arguments are taken by value so that they live in this coroutine's frame: the handlers hold
// them by reference and may still be suspended after the caller's list is gone. A known command
// with wrong arguments gets a usage reply; only an unknown first word gives nothing.
QCoro::Task<std::optional<ControlServer::Reply>> runSettingsCommand(QStringList args) {
    const QString command = args.value(0);
    if (command == u"region")
        co_return co_await region(args);
    if (command == u"mode")
        co_return co_await mode(args);
    if (command == u"protect")
        co_return co_await protect(args);
    co_return std::nullopt;
}
