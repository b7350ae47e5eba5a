#pragma once

#include <QCoro/QCoroTask>
#include <functional>

// Opens the preference store, chooses the backend address, then builds the account, the catalog,
// the connection and their flows once, each given its collaborators, and registers them for the
// window's QML types and the terminal to find. `pagesCanBuild` runs once what the window's pages
// use (the session, the connection, the notices) is in place, just before the core runner's
// 100 ms head start: start-up builds the window's content in that pause instead of after it.
QCoro::Task<> initAppService(std::function<void()> pagesCanBuild = {});
