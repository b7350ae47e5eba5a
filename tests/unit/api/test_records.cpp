// Records, versions, dates and digests: the rules that decide how backend answers are read.
#include "TestSupport.h"
#include "api/BaseResponse.h"
#include "model/LoginInfo.h"
#include "model/RegionModel.h"
#include "model/Shop.h"
#include "model/UserInfo.h"
#include "utils/ConfigCipher.h"
#include "utils/Dates.h"
#include "utils/Version.h"

#include <ctime>

// Checks how text and JSON from the backend become values, with no server involved. The _data
// functions give rows to the version and digest tests; the others parse small JSON literals in
// place. A pattern runs through the record tests: a missing or null field often falls back to a
// default or stays empty, while a value of the wrong type throws. The pipeline depends on that
// throw to tell a malformed envelope from a success.
class RecordsTest : public QObject {
    Q_OBJECT

private slots:
    // The result has three parts whatever the input: missing ones become 0, a fourth is dropped
    // and so is a build suffix after the plus. A part that is no number counts as 0, so "1.x.3"
    // gives 1, 0 and 3 and parsing doesn't fail.
    void versionParsing_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("parsed");
        QTest::newRow("two parts") << "1.2"
                                   << "1.2.0";
        QTest::newRow("build suffix") << "1.2.3+45"
                                      << "1.2.3";
        QTest::newRow("non-number part") << "1.x.3"
                                         << "1.0.3";
        QTest::newRow("four parts") << "2.0.1.7"
                                    << "2.0.1";
        QTest::newRow("empty") << ""
                               << "0.0.0";
        QTest::newRow("garbage") << "v-beta"
                                 << "0.0.0";
    }
    void versionParsing() {
        QFETCH(QString, text);
        QFETCH(QString, parsed);
        QCOMPARE(Version::parse(text).toString(), parsed);
    }

    void versionOrdering() {
        auto cmp = [](const char* a, const char* b) {
            return Version::parse(a).compareTo(Version::parse(b));
        };
        // Parts compare as numbers. As text "1.10.0" would sort before "1.9.9", because 1 comes
        // before 9.
        QVERIFY(cmp("1.10.0", "1.9.9") > 0);
        // An earlier part outweighs a later one: the 9 at the end does not make up for 0 against 1
        // in the middle.
        QVERIFY(cmp("2.0.9", "2.1.0") < 0);
        QCOMPARE(cmp("2.1.0", "2.1.0+7"), 0);
    }

    void apiTimeInUtcPlus8() {
        // Results are in local time, so the zone is fixed to make them predictable. tzset() makes
        // the C library take up the changed variable.
        qputenv("TZ", "Asia/Shanghai");
        tzset();
        QCOMPARE(parseApiTime("2025-03-01T08:00:00Z"), QStringLiteral("2025-03-01 16:00:00"));
        // The fraction of a second is dropped, and an offset of +00:00 reads the same as Z: 08:00
        // becomes 16:00 either way.
        QCOMPARE(parseApiTime("2025-03-01T08:00:00.250+00:00"), QStringLiteral("2025-03-01 16:00:00"));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, parseApiTime("yesterday"));
        // Puts the process back on the machine's default zone, so the tests that follow don't run
        // in Shanghai time.
        qunsetenv("TZ");
        tzset();
    }

    void md5Vectors_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("digest");
        QTest::newRow("empty") << ""
                               << "d41d8cd98f00b204e9800998ecf8427e";
        QTest::newRow("password") << "password"
                                  << "5f4dcc3b5aa765d61d8327deb882cf99";
        // Fixes the encoding: the digest is taken over the UTF-8 bytes, six for these two
        // characters, and another encoding would give another digest.
        QTest::newRow("utf-8") << QStringLiteral("密码") << "a8105204604a0b11e916f3879aae3b0b";
    }
    void md5Vectors() {
        QFETCH(QString, text);
        QFETCH(QString, digest);
        QCOMPARE(ConfigCipher::passwordDigest(text), digest);
    }

    void envelopeRules() {
        BaseResponse r = BaseResponse::fromJson(Json::parse(R"({"message":null,"data":[1]})"));
        QCOMPARE(r.code, 0);
        // A null message counts as present but empty: the optional holds an empty string.
        QCOMPARE(r.message, std::optional<QString>(QString()));
        QVERIFY(r.data.is_array());
        QCOMPARE(BaseResponse::fromJson(Json::parse(R"({"code":null})")).code, 0);
        QVERIFY_THROWS_EXCEPTION(std::exception, BaseResponse::fromJson(Json::parse(R"({"code":"7"})")));
        // Here the JSON value is itself a string, valid but not an object, so it can't be an
        // envelope.
        QVERIFY_THROWS_EXCEPTION(std::exception, BaseResponse::fromJson(Json("<html>")));
        QCOMPARE(BaseResponse::failure().code, 99999);
        QCOMPARE(BaseResponse::fromJson(Json::parse(R"({"code":3,"message":"m","data":{"a":1}})")).toString(),
                 QStringLiteral(R"(BaseResponse{_status: 3, _message: m, _data: {"a":1}})"));
    }

    void loginRecordDefaultsAndRoundTrip() {
        const LoginInfo fresh = LoginInfo::fromJson(Json::parse(
            R"({"id":"1","username":"neo","token":"t","is_new":true,"expiration_at":"2030-01-01T00:00:00Z"})"));
        // Status and device count are not in the JSON above; 1 and 2 are the defaults.
        QCOMPARE(fresh.status, 1);
        QCOMPARE(fresh.device_count, 2);
        QVERIFY(fresh.is_new);
        QVERIFY(fresh.expiration_at.has_value());

        const Json stored = fresh.toJson();
        QStringList keys;
        for (auto it = stored.begin(); it != stored.end(); ++it)
            keys << toQ(it.key());
        // Pins the order as well as the names, so the stored form keeps the order of writing and
        // is not sorted. There is no "is_new" among them.
        QCOMPARE(keys,
                 (QStringList{"id", "nickname", "account", "is_vip", "expiration_at", "status", "create_at",
                              "token", "is_login_uid", "device_count", "is_only_phone", "uuid"}));
        const LoginInfo back = LoginInfo::fromJson(stored);
        QCOMPARE(back.username, QString()); // written as "nickname", read from "username"
        // The flag was true in the fresh record but is not written, so a restored login never
        // looks new.
        QVERIFY(!back.is_new);
        QCOMPARE(back.expiration_at, fresh.expiration_at);
        QVERIFY_THROWS_EXCEPTION(std::exception, LoginInfo::fromJson(Json::parse(R"({"account":42})")));
    }

    void profileKeepsNullsAndZones() {
        const UserInfo empty;
        QVERIFY(!empty.isLoaded());
        QCOMPARE(empty.is_only_phone, 0);
        const UserInfo u = UserInfo::fromJson(Json::parse(
            R"({"id":"9","is_vip":null,"expiration_at":"2031-05-06T07:08:09+08:00","source":"cn"})"));
        QVERIFY(u.isLoaded());
        QVERIFY(!u.is_vip.has_value());
        // The offset sent by the backend is kept, 28800 seconds, and the time is not converted to
        // UTC.
        QCOMPARE(u.expiration_at->offsetFromUtc(), 8 * 3600);
        QCOMPARE(UserInfo::fromJson(u.toJson()), u);
        QVERIFY_THROWS_EXCEPTION(std::exception, UserInfo::fromJson(Json::parse(R"({"is_vip":"1"})")));
    }

    void shopRecordTypeRules() {
        QVERIFY(
            Product::fromJson(Json::parse(R"({"id":"p","name":"Monthly","price":1800,"android_show":"2"})"))
                .price == 1800);
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 Product::fromJson(Json::parse(R"({"id":"p","original_price":"12"})")));
        // One entry without its pmid makes the whole list throw; it is not skipped.
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 PayMethods::listFromJson(Json::parse(R"([{"id":"1","name":"A"}])")));
        QCOMPARE(PayMethods::listFromJson(
                     Json::parse(R"([{"id":"1","name":"a","pmid":"X"},{"id":"2","name":"b","pmid":"Y"}])"))[1]
                     .pmId,
                 QStringLiteral("Y"));
        QVERIFY(Order::fromJson(Json::parse(R"({"status":"PAID"})")).isPaid());
        // The status is compared with its case, and a missing one reads as unpaid without
        // throwing.
        QVERIFY(!Order::fromJson(Json::parse(R"({"status":"paid"})")).isPaid());
        QVERIFY(!Order::fromJson(Json::parse(R"({})")).isPaid());
        QVERIFY_THROWS_EXCEPTION(std::exception, Order::fromJson(Json::parse(R"({"created_at":"soon"})")));
    }

    void regionsAreTheirCodes() {
        // The names differ and the regions are still equal, since only the code counts.
        QVERIFY(RegionModel::china() == (RegionModel{"CN", "x"}));
        // Equal regions must hash alike or they would not be found in a QHash or QSet, so the hash
        // comes from the code alone.
        QCOMPARE(qHash(RegionModel::china()), qHash(QStringLiteral("CN")));
    }
};

QTEST_GUILESS_MAIN(RecordsTest)
#include "test_records.moc"
