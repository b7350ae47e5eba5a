// The window's own drawing items: tinting, round cut, gradients and the blurred still behind a
// modal dialog. They replace shader effects, so they must draw the same under every renderer.
#include "Backdrop.h"
#include "PaintedPicture.h"
#include "QuickSetup.h"
#include "TintedImage.h"

#include <QApplication>
#include <QPainter>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(OrvanePlugin)

namespace {

// An opaque white square in the middle of a transparent 40 × 40 picture.
QString squareFixture(const QTemporaryDir& dir) {
    QImage picture(40, 40, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter(&picture).fillRect(10, 10, 20, 20, Qt::white);
    const QString path = dir.filePath(QStringLiteral("square.png"));
    picture.save(path);
    return path;
}

// A picture that counts how often it is painted.
class CountedPicture : public PaintedPicture {
    Q_OBJECT
public:
    int paints = 0;
    void paint(QPainter* painter) override {
        ++paints;
        painter->fillRect(QRectF(0, 0, width(), height()), Qt::white);
    }
};

bool near(QColor a, QColor b, int tolerance = 6) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

} // namespace

class DrawingTest : public QObject {
    Q_OBJECT

private slots:
    void tintFillsOnlyWhatIsOpaque() {
        QTemporaryDir dir;
        const QString path = squareFixture(dir);
        const QImage tinted = TintedImage::render(path, QSize(40, 40), QColor("#49BBD3"), false);
        QCOMPARE(tinted.size(), QSize(40, 40));
        QVERIFY(near(tinted.pixelColor(20, 20), QColor("#49BBD3")));
        QCOMPARE(tinted.pixelColor(2, 2).alpha(), 0);

        // untinted keeps the picture; scaling keeps the aspect ratio
        const QImage plain = TintedImage::render(path, QSize(80, 40), QColor(), false);
        QCOMPARE(plain.size(), QSize(40, 40));
        QVERIFY(near(plain.pixelColor(20, 20), Qt::white));
    }

    void circularCutsTheCorners() {
        QImage square(40, 40, QImage::Format_RGB32);
        square.fill(Qt::red);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("red.png"));
        square.save(path);
        const QImage round = TintedImage::render(path, QSize(40, 40), QColor(), true);
        QCOMPARE(round.pixelColor(1, 1).alpha(), 0);
        QCOMPARE(round.pixelColor(38, 38).alpha(), 0);
        QVERIFY(near(round.pixelColor(20, 20), Qt::red));
        QVERIFY(near(round.pixelColor(20, 1), Qt::red, 120)); // the edge's middle stays
    }

    void blurSoftensEdgesAndKeepsTheSize() {
        QImage halves(200, 100, QImage::Format_ARGB32_Premultiplied);
        halves.fill(Qt::black);
        QPainter(&halves).fillRect(100, 0, 100, 100, Qt::white);
        const QImage soft = Backdrop::blurred(halves, 40);
        QCOMPARE(soft.size(), halves.size());
        const int atEdge = soft.pixelColor(100, 50).red();
        QVERIFY2(atEdge > 40 && atEdge < 215, qPrintable(QString::number(atEdge)));
        QVERIFY(soft.pixelColor(2, 50).red() < 60);
        QVERIFY(soft.pixelColor(197, 50).red() > 195);
        QCOMPARE(Backdrop::blurred(halves, 0), halves); // no radius, no blur
    }

    void gradientsDrawUnderTheChosenRenderer() {
        prepareQuick(); // as the client does
        QQmlApplicationEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        // (plain literals: moc cannot read raw strings with quotes in them)
        engine.loadData(
            "import QtQuick\n"
            "import Orvane\n"
            "Window {\n"
            "    width: 200; height: 100; visible: true; color: '#000000'\n"
            "    GradientFill { x: 0; width: 100; height: 100; stops: [0, '#ff0000', 1, '#0000ff'] }\n"
            "    GradientFill { x: 100; width: 100; height: 100; circle: true; radial: true\n"
            "                   stops: [0, '#00ff00', 0.5, '#00ff00', 1, 'transparent'] }\n"
            "}\n");
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QImage frame = window->grabWindow();
        const qreal ratio = frame.devicePixelRatio();
        auto at = [&](int x, int y) { return frame.pixelColor(int(x * ratio), int(y * ratio)); };
        QVERIFY(at(2, 2).red() > 230 && at(2, 2).blue() < 30);     // linear: top-left is the first stop
        QVERIFY(at(97, 97).blue() > 230 && at(97, 97).red() < 30); // bottom-right the last
        QVERIFY(at(150, 50).green() > 230);                        // radial: the centre
        QVERIFY(near(at(101, 1), Qt::black));                      // outside the circle: nothing
    }

    // Qt Quick updates the nodes of hidden items too. A picture is painted only once shown, and
    // a change while hidden is painted when shown again; showing it again unchanged paints
    // nothing.
    void hiddenPicturesArePaintedWhenShown() {
        prepareQuick();
        qmlRegisterType<CountedPicture>("DrawingTest", 1, 0, "CountedPicture");
        QQmlApplicationEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine.loadData("import QtQuick\n"
                        "import DrawingTest\n"
                        "Window {\n"
                        "    width: 100; height: 100; visible: true; color: '#000000'\n"
                        "    Item { objectName: 'box'; anchors.fill: parent; visible: false\n"
                        "        CountedPicture { objectName: 'picture'; anchors.fill: parent } }\n"
                        "}\n");
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
        QVERIFY(window);
        auto* box = window->findChild<QQuickItem*>(QStringLiteral("box"));
        auto* picture = window->findChild<CountedPicture*>(QStringLiteral("picture"));
        QVERIFY(box && picture);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto white = [&] {
            const QImage frame = window->grabWindow(); // draws a frame
            return frame.pixelColor(frame.width() / 2, frame.height() / 2) == QColor(Qt::white);
        };
        QVERIFY(!white());
        QCOMPARE(picture->paints, 0);

        box->setVisible(true);
        QVERIFY(white());
        QCOMPARE(picture->paints, 1);

        box->setVisible(false);
        picture->repaint();
        QVERIFY(!white());
        QCOMPARE(picture->paints, 1);
        box->setVisible(true);
        QVERIFY(white());
        QCOMPARE(picture->paints, 2);

        box->setVisible(false);
        QVERIFY(!white());
        box->setVisible(true);
        QVERIFY(white());
        QCOMPARE(picture->paints, 2);
    }
};

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    DrawingTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_drawing.moc"
