#pragma once

#include <QString>

// Records carried by the application event bus.

// Someone signed in, a purchase completed, or the network came back: views showing the
// account refresh.
struct LoginEvent {};

// A new account was created; it carries "hasFreeTime".
struct PayEvent {
    QString info;
};

struct UpdateUserInfoEvent {};

// The delay test has refreshed the delay table.
struct UpdateDelayEvent {};

// The server signed this device out because the account has too many devices.
struct TipsInfoEvent {};
