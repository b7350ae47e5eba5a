/*
 * Scales, tints and optionally cuts an embedded image to a round shape, then draws it centred in
 * the item. The setters only store a changed value and ask for a repaint; the file is read in
 * render(), which paint() calls each time. render() works in device pixels and touches no item
 * state, so it can be called without an item.
 */
#include "TintedImage.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

namespace {

// "qrc:/x" and ":/x" both name the embedded file ":/x".
QString resourcePath(const QUrl& url) {
    if (url.scheme() == u"qrc")
        return QLatin1Char(':') + url.path();
    return url.isLocalFile() ? url.toLocalFile() : url.toString();
}

} // namespace

TintedImage::TintedImage(QQuickItem* parent) : PaintedPicture(parent) {
    setAntialiasing(true);
}

void TintedImage::setSource(const QUrl& source) {
    if (source == m_source)
        return;
    m_source = source;
    repaint();
    emit sourceChanged();
}

void TintedImage::setColor(const QColor& color) {
    if (color == m_color)
        return;
    m_color = color;
    repaint();
    emit colorChanged();
}

void TintedImage::setCircular(bool circular) {
    if (circular == m_circular)
        return;
    m_circular = circular;
    repaint();
    emit circularChanged();
}

QImage TintedImage::render(const QString& path, QSize size, const QColor& color, bool circular) {
    QImage picture(path);
    if (picture.isNull() || size.isEmpty())
        return {};
    // Keeping the aspect ratio can make the result smaller than asked: 200x100 fitted into 50x50
    // becomes 50x25.
    picture = picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                  .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // SourceIn replaces the colour but keeps the picture's own alpha. An invalid colour, the
    // default of m_color, leaves the image untinted.
    if (color.isValid()) {
        QPainter tint(&picture);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(picture.rect(), color);
    }
    if (!circular)
        return picture;
    QImage round(picture.size(), QImage::Format_ARGB32_Premultiplied);
    round.fill(Qt::transparent);
    QPainter clip(&round);
    clip.setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    // The ellipse spans the scaled picture, so it is a true circle only when that is square.
    circle.addEllipse(QRectF(round.rect()));
    clip.setClipPath(circle);
    clip.drawImage(0, 0, picture);
    return round;
}

void TintedImage::paint(QPainter* painter) {
    // Called only when the picture must change (source, colour, shape, size or pixel ratio):
    // processed afresh each time, nothing kept beside the picture shown.
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    QImage picture = render(resourcePath(m_source), (size() * ratio).toSize(), m_color, m_circular);
    if (picture.isNull())
        return;
    // Converts device pixels back to item units for the centring: at ratio 2, a picture 100 pixels
    // wide counts as 50.
    picture.setDevicePixelRatio(ratio);
    const QSizeF shown = picture.deviceIndependentSize();
    painter->drawImage(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), picture);
}
