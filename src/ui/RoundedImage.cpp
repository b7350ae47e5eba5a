/*
 * Decodes the image once, when its source is set, and paints it through a rounded clip path. Both
 * setters skip an unchanged value. A new size repaints from m_image without reading the file
 * again.
 */
#include "RoundedImage.h"

#include <QPainter>
#include <QPainterPath>

RoundedImage::RoundedImage(QQuickItem* parent) : PaintedPicture(parent) {
    setAntialiasing(true);
}

void RoundedImage::setSource(const QUrl& source) {
    if (source == m_source)
        return;
    m_source = source;
    // qrc:/x and :/x name the same embedded file
    const QString path =
        source.scheme() == u"qrc" ? QStringLiteral(":") + source.path() : source.toLocalFile();
    // A file that cannot be loaded gives a null image, and paint() then leaves the picture
    // transparent.
    m_image = QImage(path);
    emit changed();
    repaint();
}

void RoundedImage::setRadius(qreal radius) {
    if (qFuzzyCompare(radius, m_radius))
        return;
    m_radius = radius;
    emit changed();
    repaint();
}

void RoundedImage::paint(QPainter* painter) {
    if (m_image.isNull())
        return;
    const QRectF box(0, 0, width(), height());
    QPainterPath corners;
    corners.addRoundedRect(box, m_radius, m_radius);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setClipPath(corners);
    painter->drawImage(box, m_image);
}
