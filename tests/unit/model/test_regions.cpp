// The region table: lookups by code (loose for the node sheet, exact for the node titles), the
// table's own consistency, and the two orders regions are listed in.
#include "model/Regions.h"

#include <QSet>
#include <QtTest>
#include <algorithm>

using regions::Order;

class RegionsTest : public QObject {
    Q_OBJECT

private slots:
    // The index behind the lookups keeps one region per spelling, and an order's leading code
    // that is not in the table would rank nothing: both would fail quietly.
    void everyCodeIsSpeltOnce() {
        QSet<QString> seen;
        for (const regions::Region& region : regions::all()) {
            for (const QString& code : QStringList{region.code} + region.aliases) {
                QCOMPARE(code, code.toUpper());
                QVERIFY2(!seen.contains(code), qPrintable(code + " appears twice"));
                seen.insert(code);
            }
        }
        for (const Order order : {Order::NodeList, Order::NodeSheet}) {
            const QStringList& leading = regions::leadingCodes(order);
            QCOMPARE(QSet<QString>(leading.cbegin(), leading.cend()).size(), leading.size());
            for (const QString& code : leading)
                QVERIFY2(regions::findExact(code), qPrintable(code + " leads an order but has no region"));
        }
    }

    void lookups_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("found");      // by find(): any case, aliases
        QTest::addColumn<QString>("foundExact"); // by findExact()
        QTest::newRow("code") << "HK"
                              << "HK"
                              << "HK";
        QTest::newRow("lower case") << "hk"
                                    << "HK"
                                    << "";
        QTest::newRow("alias") << "UK"
                               << "GB"
                               << "";
        QTest::newRow("alias, lower case") << "idn"
                                           << "ID"
                                           << "";
        QTest::newRow("sheet only") << "AUTO"
                                    << "AUTO"
                                    << "AUTO";
        QTest::newRow("setting only") << "other"
                                      << "OTHER"
                                      << "";
        QTest::newRow("unknown") << "XX"
                                 << ""
                                 << "";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
        QTest::newRow("a tag is not a code") << "HK-auto"
                                             << ""
                                             << "";
    }
    void lookups() {
        QFETCH(QString, code);
        QFETCH(QString, found);
        QFETCH(QString, foundExact);
        const regions::Region* loose = regions::find(code);
        const regions::Region* exact = regions::findExact(code);
        QCOMPARE(loose ? loose->code : QString(), found);
        QCOMPARE(exact ? exact->code : QString(), foundExact);
    }

    void orders_data() {
        QTest::addColumn<Order>("order");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QStringList>("sorted");
        // JP and SG come last among the node list's leading regions.
        QTest::newRow("node list") << Order::NodeList
                                   << QStringList{"SG", "DE", "JP", "NZ", "AE", "TR", "FR", "GB",
                                                  "CA", "US", "KR", "MY", "VN", "TW", "HK", "BR"}
                                   << QStringList{"HK", "TW", "VN", "MY", "KR", "US", "CA", "GB",
                                                  "FR", "TR", "AE", "NZ", "JP", "SG", "BR", "DE"};
        QTest::newRow("node sheet") << Order::NodeSheet
                                    << QStringList{"US", "AU", "KR", "DE", "VN", "TW", "JP", "SG", "HK", "AE"}
                                    << QStringList{"HK", "SG", "JP", "TW", "VN",
                                                   "KR", "AU", "AE", "DE", "US"};
        // Codes are taken as given: another case or an alias is just another, unranked code.
        QTest::newRow("node list, exact codes")
            << Order::NodeList << QStringList{"hk", "UK", "GB", "AU", "ZZ"}
            << QStringList{"GB", "AU", "UK", "ZZ", "hk"};
        QTest::newRow("node sheet, exact codes")
            << Order::NodeSheet << QStringList{"sg", "MY", "AU", "HK"} << QStringList{"HK", "AU", "MY", "sg"};
    }
    void orders() {
        QFETCH(Order, order);
        QFETCH(QStringList, codes);
        QFETCH(QStringList, sorted);
        std::stable_sort(codes.begin(), codes.end(), [order](const QString& a, const QString& b) {
            return regions::comesBefore(order, a, b);
        });
        QCOMPARE(codes, sorted);
        // A strict order: no code comes before itself.
        for (const QString& code : sorted)
            QVERIFY(!regions::comesBefore(order, code, code));
    }
};

QTEST_GUILESS_MAIN(RegionsTest)
#include "test_regions.moc"
