#pragma once

#include <QCoro/QCoroTask>
#include <functional>

// Opens the preference store, chooses the backend address and fills the service registry,
// in that order; each service is registered only once what it waits for is done.
// `pagesCanBuild` runs once the services the window's pages use (the session, the connection,
// the notices, the theme) are registered, just before the core runner's 100 ms head start:
// start-up builds the window's content in that pause instead of after it.
QCoro::Task<> initAppService(std::function<void()> pagesCanBuild = {});

// The product's theme (always dark). Start-up registers it before the window exists, so that
// the first frame is already dark; a second call does nothing.
void registerTheme();

// The application-wide spinner and toasts: dark, a 45-pixel fading circle, 2-second messages,
// input passing through to the screen below.
void configureOverlay();

// Tells the request pipeline what every request says about the client, and how the user sees a
// request end. Start-up does it first; it holds for the rest of the process.
void connectRequestPipeline();
