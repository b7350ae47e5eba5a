#pragma once

// The application-wide spinner and toasts: a 45-pixel spinner, 2-second messages.
void configureOverlay();

// Tells the request pipeline what every request says about the client, and how the user sees a
// request end. Start-up does it first; it holds for the rest of the process.
void connectRequestPipeline();
