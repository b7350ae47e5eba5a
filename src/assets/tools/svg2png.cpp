// Build-time renderer for the image assets: draws one SVG into a PNG (or a JPEG, for .jpg
// targets) of an exact pixel size.
//
//   svg2png input.svg output.(png|jpg) width height
//
// The SVG module only understands SVG Tiny, and it skips whatever it does not support with a
// warning while still producing a picture. A drawing that silently lost a gradient or a shape
// is worse than a failed build, so any warning raised while loading or painting fails the run.

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>
#include <cstdio>

namespace {

int complaints = 0;

void recordMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtDebugMsg && type != QtInfoMsg)
        ++complaints;
    std::fprintf(stderr, "svg2png: %s\n", qPrintable(message));
}

int fail(const QString& why) {
    std::fprintf(stderr, "svg2png: %s\n", qPrintable(why));
    return 1;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5)
        return fail(QStringLiteral("usage: svg2png input.svg output.(png|jpg) width height"));

    const QString input = args.at(1);
    const QString output = args.at(2);
    bool widthOk = false;
    bool heightOk = false;
    const int width = args.at(3).toInt(&widthOk);
    const int height = args.at(4).toInt(&heightOk);
    if (!widthOk || !heightOk || width <= 0 || height <= 0)
        return fail(QStringLiteral("width and height must be positive integers"));

    const QString suffix = QFileInfo(output).suffix().toLower();
    const bool jpeg = suffix == u"jpg" || suffix == u"jpeg";
    if (!jpeg && suffix != u"png")
        return fail(QStringLiteral("%1: the output must end in .png or .jpg").arg(output));

    qInstallMessageHandler(recordMessage);

    QSvgRenderer renderer(input);
    if (!renderer.isValid())
        return fail(QStringLiteral("%1: not a drawing the SVG module can read").arg(input));

    // This Qt stretches the view box onto the target, so a size that does not match the
    // drawing's proportions would distort it instead of letterboxing.
    const QRectF box = renderer.viewBoxF();
    const double drawnRatio = box.width() / box.height();
    const double targetRatio = double(width) / double(height);
    if (std::abs(drawnRatio - targetRatio) > 0.01 * targetRatio)
        return fail(QStringLiteral("%1: view box %2x%3 does not have the proportions of %4x%5")
                        .arg(input)
                        .arg(box.width())
                        .arg(box.height())
                        .arg(width)
                        .arg(height));

    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        renderer.render(&painter, QRectF(0, 0, width, height));
    }
    if (complaints > 0)
        return fail(QStringLiteral("%1: the drawing uses something the SVG module skipped").arg(input));

    // JPEG has no alpha; the drawings meant for it are opaque, so dropping the channel is exact.
    if (jpeg)
        image = image.convertToFormat(QImage::Format_RGB32);

    QDir().mkpath(QFileInfo(output).absolutePath());
    QImageWriter writer(output, jpeg ? "jpeg" : "png");
    if (jpeg)
        writer.setQuality(92);
    if (!writer.write(image))
        return fail(QStringLiteral("%1: %2").arg(output, writer.errorString()));
    return 0;
}
