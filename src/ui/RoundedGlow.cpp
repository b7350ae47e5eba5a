/*
 * Draws a glow as concentric rounded outlines that grow fainter away from an inner rectangle. The
 * setters skip an unchanged value; otherwise they store it, mark the picture stale through
 * repaint() and emit the shared changed(). paint() runs later, from the base class's
 * updatePaintNode(), and reads what the fields hold by then.
 */
#include "RoundedGlow.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

RoundedGlow::RoundedGlow(QQuickItem* parent) : PaintedPicture(parent) {
    setAntialiasing(true);
}

void RoundedGlow::setColor(const QColor& color) {
    if (color == m_color)
        return;
    m_color = color;
    repaint();
    emit changed();
}

void RoundedGlow::setRadius(qreal radius) {
    if (qFuzzyCompare(radius, m_radius))
        return;
    m_radius = radius;
    repaint();
    emit changed();
}

void RoundedGlow::setReach(qreal reach) {
    if (qFuzzyCompare(reach, m_reach))
        return;
    m_reach = reach;
    repaint();
    emit changed();
}

void RoundedGlow::paint(QPainter* painter) {
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);
    // Rings a pixel apart, each fainter than the one inside it: a blur's falloff without a blur.
    const int rings = std::max(1, int(std::lround(m_reach)));
    const QRectF core = QRectF(0, 0, width(), height()).adjusted(m_reach, m_reach, -m_reach, -m_reach);
    for (int i = 0; i < rings; ++i) {
        // With a reach of 16, ring 0 keeps 0.55 of the colour's alpha and ring 8 (fade 0.5) about
        // 0.14.
        const qreal fade = 1.0 - qreal(i) / rings;
        QColor ring = m_color;
        ring.setAlphaF(float(m_color.alphaF() * 0.55 * fade * fade));
        painter->setPen(QPen(ring, 1.5));
        const qreal out = i + 0.5;
        painter->drawRoundedRect(core.adjusted(-out, -out, out, out), m_radius + out, m_radius + out);
    }
}
