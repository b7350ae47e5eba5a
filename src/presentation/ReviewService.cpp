/*
 * Decides from stored counters whether to ask the platform for a review prompt, and records how
 * the request went. A check first rules out platforms without a prompt and users who have rated,
 * then applies the limits, and only then makes the request. Both the check and the launch count
 * await the preferences before reading them. The platform and the clock are passed in, so the
 * rules can run without a real store or real time.
 */
#include "presentation/ReviewService.h"

#include "platform/StoreReview.h"
#include "storage/PreferenceKeys.h"
#include "storage/Preferences.h"
#include "utils/Log.h"

#include <QDateTime>
#include <exception>

namespace {

constexpr int kMinLaunches = 2;
constexpr int kMaxRequests = 3;
constexpr int kMaxRejections = 2;
constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;
constexpr qint64 kMinWholeDaysBetween = 6; // more than 6 whole days: 7 or more

} // namespace

ReviewService::ReviewService()
    : ReviewService(Platform{&StoreReview::isAvailable, &StoreReview::request},
                    [] { return QDateTime::currentMSecsSinceEpoch(); }) {}

ReviewService::ReviewService(Platform platform, Clock clock)
    : m_platform(std::move(platform)), m_clock(std::move(clock)) {}

QCoro::Task<> ReviewService::checkAndRequestReview() {
    co_await Preferences::getInstance();
    if (!m_platform.isAvailable()) {
        qCInfo(lcUi) << "no store review on this platform";
        co_return;
    }
    if (Preferences::getData<bool>(PrefKeys::hasRated, false)) {
        qCInfo(lcUi) << "the user has rated already";
        co_return;
    }
    if (shouldRequestReview())
        co_await requestWithFeedback();
}

bool ReviewService::shouldRequestReview() const {
    const int launches = Preferences::getData<int>(PrefKeys::appLaunchCount, 0);
    if (launches < kMinLaunches) {
        // The wording of this line is a fixed requirement.
        qCInfo(lcUi).noquote()
            << QStringLiteral("VIP用户启动次数不足：%1 < %2").arg(launches).arg(kMinLaunches);
        return false;
    }
    const int requests = Preferences::getData<int>(PrefKeys::reviewCount, 0);
    const int rejections = Preferences::getData<int>(PrefKeys::consecutiveRejections, 0);
    // Both caps must hold: 2 requests and 1 rejection still pass, while 3 requests or 2 rejections
    // block the prompt however long ago the last one was.
    if (requests < kMaxRequests && rejections < kMaxRejections) {
        bool stored = false;
        // The flag tells a missing or non-numeric time from a real one; without a usable time
        // there is no interval to wait out.
        const qint64 last = Preferences::getDynamic(PrefKeys::lastReviewRequestTime).toLongLong(&stored);
        if (!stored)
            return true;
        // Integer division drops the part day: 6 days 23 hours gives 6 and is refused, 7 days
        // gives 7 and passes.
        if ((m_clock() - last) / kDayMs > kMinWholeDaysBetween)
            return true;
    }
    qCInfo(lcUi) << "no review prompt now: requests" << requests << "rejections" << rejections;
    return false;
}

QCoro::Task<> ReviewService::requestWithFeedback() {
    // Carries the error text out of the handler, because C++ does not allow co_await inside a
    // catch block.
    QString failure;
    try {
        m_platform.request();
        // Written only after the request returned without throwing, so a failed request does not
        // restart the waiting period.
        co_await Preferences::setData(PrefKeys::lastReviewRequestTime, m_clock());
        co_await Preferences::setData(PrefKeys::reviewCount,
                                      Preferences::getData<int>(PrefKeys::reviewCount, 0) + 1);
        qCInfo(lcUi) << "store review requested";
        co_return;
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    // The wording of this line is a fixed requirement.
    qCWarning(lcUi).noquote() << QStringLiteral("请求评分失败: ") + failure;
    co_await Preferences::setData(PrefKeys::consecutiveRejections,
                                  Preferences::getData<int>(PrefKeys::consecutiveRejections, 0) + 1);
    co_await Preferences::setData(PrefKeys::lastRejectedTime, m_clock());
}

QCoro::Task<> ReviewService::countLaunch() {
    co_await Preferences::getInstance();
    co_await Preferences::setData(PrefKeys::appLaunchCount,
                                  Preferences::getData<int>(PrefKeys::appLaunchCount, 0) + 1);
}
