#include "Backdrop.h"

#include <QPainter>
#include <QQuickItemGrabResult>
#include <algorithm>
#include <utility>

Backdrop::Backdrop(QQuickItem* parent) : PaintedPicture(parent) {}

void Backdrop::setSourceItem(QQuickItem* item) {
    if (item == m_source)
        return;
    m_source = item;
    emit sourceItemChanged();
    requestCapture();
}

void Backdrop::setRadius(int radius) {
    if (radius == m_radius)
        return;
    m_radius = radius;
    emit radiusChanged();
    requestCapture();
}

void Backdrop::componentComplete() {
    PaintedPicture::componentComplete();
    requestCapture();
}

void Backdrop::itemChange(ItemChange change, const ItemChangeData& value) {
    PaintedPicture::itemChange(change, value);
    if ((change == ItemVisibleHasChanged && value.boolValue) || change == ItemSceneChange)
        requestCapture();
}

void Backdrop::requestCapture() {
    // Creation alone sets the source, completes the item and puts it in a window: one grab
    // and one blur of the whole window are enough for all of that.
    if (std::exchange(m_capturePending, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_capturePending = false;
            capture();
        },
        Qt::QueuedConnection);
}

void Backdrop::capture() {
    if (!isComponentComplete() || !isVisible() || !m_source || !m_source->window())
        return;
    const QSharedPointer<QQuickItemGrabResult> grab = m_source->grabToImage();
    if (!grab)
        return;
    // `this` as the context: a backdrop gone before the grab is ready hears nothing
    connect(grab.data(), &QQuickItemGrabResult::ready, this, [this, grab] {
        m_still = blurred(grab->image(), m_radius);
        repaint();
    });
}

QImage Backdrop::blurred(const QImage& image, int radius) {
    if (image.isNull() || radius <= 1)
        return image;
    // Each halving averages neighbouring pixels; scaling back up smoothly spreads them again.
    const int factor = std::clamp(radius / 2, 2, 32);
    const QSize small = (image.size() / factor).expandedTo(QSize(1, 1));
    return image.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .scaled(small / 2 + QSize(1, 1), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void Backdrop::paint(QPainter* painter) {
    if (m_still.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRectF(0, 0, width(), height()), m_still);
}
