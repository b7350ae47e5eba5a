#pragma once

class ConnectionController;
class CoreRunner;
class LoadingOverlay;
class NodeCatalog;

// The toasts the connection, its core runner and the node list raise whoever asked for them (the
// window, the tray or the terminal).

// A start without nodes or without the core, and those of its runner.
void showConnectionToasts(ConnectionController& connection, LoadingOverlay& overlay);
// A desktop without a system proxy, at every start.
void showRunnerToasts(CoreRunner& runner, LoadingOverlay& overlay);
// A node list that cannot be had.
void showCatalogueToasts(NodeCatalog& catalog, LoadingOverlay& overlay);
