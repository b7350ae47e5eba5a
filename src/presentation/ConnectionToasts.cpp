/*
 * Turns signals from the connection, its core runner and the node catalogue into toasts. Each
 * function only makes a connection and returns; the toast comes later, when the signal fires. The
 * overlay is also the context object of each connection, so Qt drops the connection, and the
 * captured reference with it, when the overlay is destroyed.
 */
#include "presentation/ConnectionToasts.h"

#include "catalog/NodeCatalog.h"
#include "connection/ConnectionController.h"
#include "presentation/LoadingOverlay.h"

#include <QCoreApplication>

using Kind = LoadingOverlay::Kind;

void showConnectionToasts(ConnectionController& connection, LoadingOverlay& overlay) {
    using Failure = ConnectionController::Failure;
    QObject::connect(&connection, &ConnectionController::startFailed, &overlay, [&overlay](Failure failure) {
        // Other start failures pass through here without a toast.
        if (failure == Failure::NoConfiguration)
            overlay.toast(Kind::Error, QStringLiteral("当前没有节点"));
        else if (failure == Failure::CoreMissing)
            overlay.toast(Kind::Error, QStringLiteral("找不到核心组件"));
    });
    // Covers the runner too, so calling showRunnerToasts separately for the same runner would show
    // its notice twice.
    showRunnerToasts(connection.runner(), overlay);
}

void showRunnerToasts(CoreRunner& runner, LoadingOverlay& overlay) {
    QObject::connect(&runner, &CoreRunner::systemProxyUnavailable, &overlay, [&overlay] {
        // The connection still serves the terminal proxy; the user is told at every connect.
        //% "System proxy not available on this desktop; use the terminal proxy"
        overlay.toast(Kind::Info, qtTrId("conn_no_system_proxy"));
    });
}

void showCatalogueToasts(NodeCatalog& catalog, LoadingOverlay& overlay) {
    QObject::connect(&catalog, &NodeCatalog::listingFailed, &overlay,
                     [&overlay](NodeCatalog::Problem problem) {
                         overlay.toast(Kind::Error, problem == NodeCatalog::Problem::NoConfiguration
                                                        ? QStringLiteral("Start Failed, Try Again")
                                                        : QStringLiteral("Net Error, Try Again"));
                     });
}
