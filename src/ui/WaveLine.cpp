/*
 * Draws a sine wave as a polyline, and turns each real change of colour, wave count or line width
 * into a repaint and the shared changed() signal.
 */
#include "WaveLine.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

WaveLine::WaveLine(QQuickItem* parent) : PaintedPicture(parent) {
    setAntialiasing(true);
}

void WaveLine::setColor(const QColor& color) {
    if (color == m_color)
        return;
    m_color = color;
    repaint();
    emit changed();
}

void WaveLine::setWaves(qreal waves) {
    if (qFuzzyCompare(waves, m_waves))
        return;
    m_waves = waves;
    repaint();
    emit changed();
}

void WaveLine::setLineWidth(qreal width) {
    if (qFuzzyCompare(width, m_lineWidth))
        return;
    m_lineWidth = width;
    repaint();
    emit changed();
}

void WaveLine::paint(QPainter* painter) {
    if (width() <= 0 || height() <= 0)
        return;
    const qreal middle = height() / 2;
    // Leaves one line width free above and below the crests: height 20 with width 1.5 gives 8.5.
    const qreal amplitude = std::max(0.0, middle - m_lineWidth);
    QPainterPath path;
    // The half unit of slack gives an item 99.8 wide its last point at x = 100.
    for (qreal x = 0; x <= width() + 0.5; x += 2) {
        const qreal y = middle + amplitude * std::sin(2 * std::numbers::pi * m_waves * x / width());
        if (x == 0)
            path.moveTo(x, y);
        else
            path.lineTo(x, y);
    }
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(m_color, m_lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->drawPath(path);
}
