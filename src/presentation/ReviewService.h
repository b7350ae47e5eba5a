#pragma once

#include <QCoro/QCoroTask>
#include <QtGlobal>
#include <functional>

// Decides whether to ask the system for its store-rating prompt, and keeps the counters that
// limit how often: at least 2 launches, fewer than 3 requests, fewer than 2 failed requests,
// and 7 whole days or more since the last request. All state lives in the preferences.
class ReviewService {
public:
    // What the platform offers (tests stand in for it) and what time it is (ms since the epoch).
    struct Platform {
        std::function<bool()> isAvailable;
        std::function<void()> request; // throws when the prompt cannot be asked for
    };
    using Clock = std::function<qint64()>;

    ReviewService();
    ReviewService(Platform platform, Clock clock);

    // Asks for the prompt when the rules allow it. Never fails outwards.
    QCoro::Task<> checkAndRequestReview();
    bool shouldRequestReview() const;

    // Start-up counts every launch (nothing else does, and without it no prompt is ever due).
    static QCoro::Task<> countLaunch();

private:
    QCoro::Task<> requestWithFeedback();

    Platform m_platform;
    Clock m_clock;
};
