#include "PaintedPicture.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGRendererInterface>
#include <cmath>

PaintedPicture::PaintedPicture(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemHasContents);
}

void PaintedPicture::repaint() {
    m_stale = true;
    update();
}

void PaintedPicture::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        repaint();
}

void PaintedPicture::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    if (change == ItemDevicePixelRatioHasChanged || change == ItemSceneChange ||
        change == ItemAntialiasingHasChanged)
        repaint();
    else if (change == ItemVisibleHasChanged && value.boolValue && m_stale)
        update(); // what changed while hidden is painted now
}

QSGNode* PaintedPicture::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*) {
    auto* node = static_cast<QSGImageNode*>(oldNode);
    QQuickWindow* shownIn = window();
    if (width() <= 0 || height() <= 0 || !shownIn) {
        delete node;
        m_stale = true; // painted afresh when it has a size again
        return nullptr;
    }
    // Qt Quick updates the nodes of hidden items like any other. A picture is painted only once
    // it is shown: one never shown costs nothing, and one that changes while hidden is painted
    // once, when shown again. What was painted stays, so a page shown again is drawn at once.
    if (!isVisible())
        return node;
    if (!node) {
        node = shownIn->createImageNode();
        node->setOwnsTexture(true);
        m_stale = true;
    }
    if (m_stale) {
        m_stale = false;
        const qreal ratio = shownIn->effectiveDevicePixelRatio();
        QImage picture(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio)),
                       QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        {
            QPainter painter(&picture);
            if (antialiasing())
                painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                                       QPainter::SmoothPixmapTransform);
            paint(&painter);
        }
        // The texture takes its own copy; the picture goes when this returns.
        node->setTexture(shownIn->createTextureFromImage(picture, QQuickWindow::TextureHasAlphaChannel));
        // Shown pixel for pixel (a fractional size is rounded up): drawing it needs no scaling.
        m_shownSize = QSizeF(picture.width() / ratio, picture.height() / ratio);
    }
    node->setRect(QRectF(QPointF(0, 0), m_shownSize));
    // Pixel for pixel there is nothing to filter but a scale. The software renderer draws a
    // smooth picture at a fractional position through its slow transforming path (the connected
    // window: +1 % of a core), so there it is drawn unfiltered; a GPU filters for free.
    const bool software = shownIn->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
    node->setFiltering(smooth() && !software ? QSGTexture::Linear : QSGTexture::Nearest);
    return node;
}
