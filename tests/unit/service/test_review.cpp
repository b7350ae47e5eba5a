// The store-rating prompt: when it is asked for, and the counters that limit it.
#include "TestSupport.h"
#include "presentation/ReviewService.h"
#include "storage/PreferenceKeys.h"
#include "storage/Preferences.h"

using namespace testsupport;

namespace {

// Checks the rating prompt with a faked store and a clock fixed at this value, so waiting times
// can be hit to the hour. The tests start from a clean profile, write the stored counters, run
// checkAndRequestReview() and compare the calls to the request hook with the counters stored
// afterwards. The service's limits rest on those preferences.
constexpr qint64 kNow = 1'800'000'000'000; // a fixed "now"
// Milliseconds, like kNow: an hour is 3,600,000 and a day 86,400,000. The LL suffix keeps the
// products in 64 bits.
constexpr qint64 kHour = 60LL * 60 * 1000;
constexpr qint64 kDay = 24 * kHour;

} // namespace

class ReviewTest : public QObject {
    Q_OBJECT

private slots:
    void thresholds_data() {
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<bool>("asked");
        using Map = QVariantMap;
        const QString launches = PrefKeys::appLaunchCount;
        QTest::newRow("first launch") << Map{{launches, 1}} << false;
        // Absent keys do not block the prompt. Four launches are enough too, as
        // failedRequestsCountAsRejections() shows.
        QTest::newRow("fifth launch, nothing else") << Map{{launches, 5}} << true;
        // 6 * 24 + 23 = 167 hours, one short of the 168 that make seven days.
        QTest::newRow("6 d 23 h after the last request")
            << Map{{launches, 5},
                   {PrefKeys::reviewCount, 1},
                   {PrefKeys::lastReviewRequestTime, kNow - 6 * kDay - 23 * kHour}}
            << false;
        // Exactly 168 hours: the limit itself already allows a new request.
        QTest::newRow("7 d after the last request") << Map{{launches, 5},
                                                           {PrefKeys::reviewCount, 1},
                                                           {PrefKeys::lastReviewRequestTime, kNow - 7 * kDay}}
                                                    << true;
        // No request time is stored here, so the count of 3 blocks by itself.
        QTest::newRow("three requests made") << Map{{launches, 9}, {PrefKeys::reviewCount, 3}} << false;
        QTest::newRow("two failed requests")
            << Map{{launches, 9}, {PrefKeys::consecutiveRejections, 2}} << false;
        QTest::newRow("rated") << Map{{launches, 9}, {PrefKeys::hasRated, true}} << false;
    }
    void thresholds() {
        QFETCH(QVariantMap, stored);
        QFETCH(bool, asked);
        CleanProfile profile;
        QCoro::waitFor(Preferences::getInstance());
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            QCoro::waitFor(Preferences::setData(it.key(), it.value()));
        // Read before the check, since a row may bring its own count: the "7 d" row starts at 1
        // and must end at 2.
        const int requestsBefore = Preferences::getData<int>(PrefKeys::reviewCount, 0);

        int requests = 0;
        // The hooks are, in order, whether a prompt is available and how to ask for it; the last
        // argument is the clock.
        ReviewService review({[] { return true; }, [&] { ++requests; }}, [] { return kNow; });
        QCoro::waitFor(review.checkAndRequestReview());

        QCOMPARE(requests, asked ? 1 : 0);
        QCOMPARE(Preferences::getData<int>(PrefKeys::reviewCount, 0), requestsBefore + (asked ? 1 : 0));
        // The time does not fit in a 32-bit int, so it is read as a 64-bit value.
        if (asked)
            QCOMPARE(Preferences::getDynamic(PrefKeys::lastReviewRequestTime).toLongLong(), kNow);
    }

    // A request that cannot be made counts as a rejection; two of them end the prompts for good.
    void failedRequestsCountAsRejections() {
        CleanProfile profile;
        QCoro::waitFor(Preferences::setData(PrefKeys::appLaunchCount, 4));
        int attempts = 0;
        ReviewService review({[] { return true; },
                              [&] {
                                  ++attempts;
                                  // The service has to catch this, otherwise waitFor would rethrow
                                  // it into the test.
                                  throw std::runtime_error("no store");
                              }},
                             [] { return kNow; });
        // All three rounds happen at the same instant. The second still tries, so a rejection
        // starts no waiting time; the third is stopped by the count of two.
        for (int i = 0; i < 3; ++i)
            QCoro::waitFor(review.checkAndRequestReview());
        QCOMPARE(attempts, 2);
        QCOMPARE(Preferences::getData<int>(PrefKeys::consecutiveRejections, 0), 2);
        QCOMPARE(Preferences::getDynamic(PrefKeys::lastRejectedTime).toLongLong(), kNow);
        // A failed request is not counted as one made.
        QCOMPARE(Preferences::getData<int>(PrefKeys::reviewCount, 0), 0);
    }

    // No prompt where the platform has none; every launch is counted.
    void unavailableAndLaunchCount() {
        CleanProfile profile;
        // The same launch count leads to a request in the test above, so only the missing
        // availability holds it back here.
        QCoro::waitFor(Preferences::setData(PrefKeys::appLaunchCount, 4));
        int requests = 0;
        ReviewService review({[] { return false; }, [&] { ++requests; }}, [] { return kNow; });
        QCoro::waitFor(review.checkAndRequestReview());
        QCOMPARE(requests, 0);
        QCoro::waitFor(ReviewService::countLaunch());
        QCOMPARE(Preferences::getData<int>(PrefKeys::appLaunchCount, 0), 5);
    }
};

QTEST_GUILESS_MAIN(ReviewTest)
#include "test_review.moc"
