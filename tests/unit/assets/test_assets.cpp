// The embedded images and fonts, as the screens will load them.

#include "Assets.h"

#include <QFontDatabase>
#include <QImage>
#include <QImageReader>
#include <QRawFont>
#include <QtTest>
#include <optional>

namespace {

QString imagePath(const QString& name) {
    return QStringLiteral(":/assets/images/") + name;
}

QImage loadImage(const QString& name) {
    return QImage(imagePath(name)).convertToFormat(QImage::Format_ARGB32);
}

// Distance between two colours, ignoring alpha.
int rgbDistance(QRgb a, QRgb b) {
    return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
}

} // namespace

class TestAssets : public QObject {
    Q_OBJECT

private slots:
    void everyImageLoadsAtItsSize_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QByteArray>("format");

        QTest::newRow("tray") << "log.png" << QSize(36, 36) << QByteArray("png");
        QTest::newRow("app icon") << "icon.png" << QSize(512, 512) << QByteArray("png");
        QTest::newRow("all regions") << "lan.jpg" << QSize(96, 96) << QByteArray("jpeg");
        QTest::newRow("button started") << "start_btn.png" << QSize(256, 256) << QByteArray("png");
        QTest::newRow("vip row") << "vipbar.png" << QSize(96, 96) << QByteArray("png");
        QTest::newRow("home backdrop") << "home/home_bg.png" << QSize(780, 1000) << QByteArray("png");
        QTest::newRow("button stopped") << "home/home_btn.png" << QSize(512, 512) << QByteArray("png");
        QTest::newRow("vip button") << "vip/vip.png" << QSize(96, 96) << QByteArray("png");
        QTest::newRow("member avatar") << "vip/member.png" << QSize(128, 128) << QByteArray("png");
        QTest::newRow("pay blue") << "vip/alipay_cn.png" << QSize(96, 96) << QByteArray("png");
        QTest::newRow("pay green") << "vip/wechat_pay.png" << QSize(96, 96) << QByteArray("png");
        QTest::newRow("account button") << "mine/cusInfo.png" << QSize(96, 96) << QByteArray("png");
        QTest::newRow("multi-login row") << "mine/email.png" << QSize(96, 96) << QByteArray("png");
        QTest::newRow("settings row") << "mine/setting.png" << QSize(96, 96) << QByteArray("png");
        QTest::newRow("share row") << "mine/share.png" << QSize(96, 96) << QByteArray("png");
        QTest::newRow("about row") << "mine/about.png" << QSize(96, 96) << QByteArray("png");
    }

    void everyImageLoadsAtItsSize() {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QFETCH(QByteArray, format);

        // The reader sniffs the bytes, so a PNG renamed .jpg would show up here.
        QImageReader reader(imagePath(name));
        reader.setDecideFormatFromContent(true);
        QCOMPARE(reader.format(), format);
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(image.size(), size);
    }

    // These two are drawn in whatever colour the page asks for, so they must be one colour
    // whose shape lives only in the alpha channel.
    void tintedGlyphsAreOneColourOnTransparency_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("button started") << "start_btn.png";
        QTest::newRow("account button") << "mine/cusInfo.png";
    }

    void tintedGlyphsAreOneColourOnTransparency() {
        QFETCH(QString, name);
        const QImage image = loadImage(name);
        QVERIFY(!image.isNull());

        int transparent = 0;
        int solid = 0;
        std::optional<QRgb> colour;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                if (qAlpha(pixel) == 0) {
                    ++transparent;
                    continue;
                }
                if (qAlpha(pixel) == 255)
                    ++solid;
                if (!colour)
                    colour = pixel & RGB_MASK;
                QVERIFY2((pixel & RGB_MASK) == *colour,
                         qPrintable(QStringLiteral("pixel %1,%2 is #%3, the glyph is #%4")
                                        .arg(x)
                                        .arg(y)
                                        .arg(pixel & RGB_MASK, 6, 16, QChar(u'0'))
                                        .arg(*colour, 6, 16, QChar(u'0'))));
            }
        }
        const int area = image.width() * image.height();
        // A real glyph: a solid body and real room around it.
        QVERIFY2(solid > area / 20, "the glyph has hardly any solid pixels");
        QVERIFY2(transparent > area / 4, "the glyph leaves hardly any transparency");
    }

    // The menu-bar icon keeps its colours and needs a transparent surround to sit in the bar.
    void trayIconIsColouredOnTransparency() {
        const QImage image = loadImage(QStringLiteral("log.png"));
        QVERIFY(image.hasAlphaChannel());
        const int last = image.width() - 1;
        for (const QPoint corner : {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)})
            QCOMPARE(qAlpha(image.pixel(corner)), 0);

        bool coloured = false;
        for (int y = 0; y < image.height() && !coloured; ++y)
            for (int x = 0; x < image.width() && !coloured; ++x) {
                const QColor c = QColor::fromRgba(image.pixel(x, y));
                coloured = c.alpha() == 255 && c.hsvSaturation() > 100;
            }
        QVERIFY2(coloured, "the tray icon should keep its own colours, not be a grey template");
    }

    // Pictures that the screens clip to a circle or a rounded rectangle must fill their square;
    // a transparent corner would show up as a dark notch inside the clip.
    void clippedPicturesFillTheirSquare_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("app icon") << "icon.png";
        QTest::newRow("member avatar") << "vip/member.png";
        QTest::newRow("all regions") << "lan.jpg";
    }

    void clippedPicturesFillTheirSquare() {
        QFETCH(QString, name);
        const QImage image = loadImage(name);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) != 255)
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is not opaque").arg(x).arg(y)));
    }

    // The globe sits in a round avatar of the accent colour: its own edge must be that colour,
    // or the square would show inside the circle.
    void allRegionsMarkBlendsIntoTheAccentAvatar() {
        const QImage image = loadImage(QStringLiteral("lan.jpg"));
        const QRgb accent = qRgb(0x49, 0xBB, 0xD3);
        const int last = image.width() - 1;
        for (const QPoint p : {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last),
                               QPoint(last / 2, 0), QPoint(0, last / 2)}) {
            QVERIFY2(rgbDistance(image.pixel(p), accent) <= 12,
                     qPrintable(QStringLiteral("edge pixel %1,%2 is #%3")
                                    .arg(p.x())
                                    .arg(p.y())
                                    .arg(image.pixel(p) & RGB_MASK, 6, 16, QChar(u'0'))));
        }
    }

    // Drawn over the page's gradient and animated layers: the backdrop must fade out before
    // its border, or its rectangle would show against them.
    void homeBackdropFadesOutAtItsBorder() {
        const QImage image = loadImage(QStringLiteral("home/home_bg.png"));
        const int right = image.width() - 1;
        const int bottom = image.height() - 1;
        for (int x = 0; x <= right; ++x) {
            QVERIFY2(qAlpha(image.pixel(x, 0)) <= 2, qPrintable(QString::number(x)));
            QVERIFY2(qAlpha(image.pixel(x, bottom)) <= 2, qPrintable(QString::number(x)));
        }
        for (int y = 0; y <= bottom; ++y) {
            QVERIFY2(qAlpha(image.pixel(0, y)) <= 2, qPrintable(QString::number(y)));
            QVERIFY2(qAlpha(image.pixel(right, y)) <= 2, qPrintable(QString::number(y)));
        }
        // ...while still drawing something in the middle.
        QVERIFY(qAlpha(image.pixel(image.width() / 2, image.height() / 2)) > 0);
    }

    void registeredFontsAreAvailable() {
        Assets::registerFonts();
        Assets::registerFonts();

        const QStringList families = QFontDatabase::families();
        QVERIFY2(families.contains(Assets::materialIconsFamily()), qPrintable(families.join(u',')));
        QVERIFY2(families.contains(Assets::textFamily()), qPrintable(families.join(u',')));

        // Bold text must use the real bold face rather than a synthesised one.
        const QStringList styles = QFontDatabase::styles(Assets::textFamily());
        QVERIFY2(styles.contains(QStringLiteral("Bold")), qPrintable(styles.join(u',')));

        // The icon family must resolve to the icon font itself, not a fallback that happens to
        // carry the name: it has the "home" icon at its private-use code point.
        const QRawFont icons = QRawFont::fromFont(QFont(Assets::materialIconsFamily()));
        QVERIFY(icons.isValid());
        QCOMPARE(icons.familyName(), Assets::materialIconsFamily());
        QVERIFY(icons.supportsCharacter(QChar(0xE88A)));
    }
};

QTEST_MAIN(TestAssets)
#include "test_assets.moc"
