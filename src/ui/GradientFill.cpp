/*
 * Paints a gradient across the item's box as an ellipse, a rounded rectangle or a plain one. The
 * setters drop a value that changes nothing, else store it, ask for a repaint and emit the signal
 * all properties share; painting builds the gradient anew from the stored values.
 */
#include "GradientFill.h"

#include <QPainter>
#include <algorithm>

GradientFill::GradientFill(QQuickItem* parent) : PaintedPicture(parent) {
    setAntialiasing(true);
}

void GradientFill::setCircle(bool circle) {
    if (circle == m_circle)
        return;
    m_circle = circle;
    repaint();
    emit changed();
}

void GradientFill::setRadial(bool radial) {
    if (radial == m_radial)
        return;
    m_radial = radial;
    repaint();
    emit changed();
}

void GradientFill::setRadius(qreal radius) {
    // The comparison is relative, so against a radius of 0 only another 0 counts as equal.
    if (qFuzzyCompare(radius, m_radius))
        return;
    m_radius = radius;
    repaint();
    emit changed();
}

void GradientFill::setStops(const QVariantList& stops) {
    if (stops == m_stops)
        return;
    m_stops = stops;
    repaint();
    emit changed();
}

void GradientFill::paint(QPainter* painter) {
    const QRectF box(0, 0, width(), height());
    QGradientStops stops;
    // A last position without a colour is dropped: five entries give two stops. A position of 1.4
    // becomes 1.0.
    for (qsizetype i = 0; i + 1 < m_stops.size(); i += 2)
        stops.append({std::clamp(m_stops.at(i).toDouble(), 0.0, 1.0), m_stops.at(i + 1).value<QColor>()});
    // QGradient wants ascending positions; equal ones keep their order.
    std::stable_sort(stops.begin(), stops.end(),
                     [](const QGradientStop& a, const QGradientStop& b) { return a.first < b.first; });

    // Half the shorter side: in a 200 by 100 item the last colour is reached 50 from the centre
    // and fills the rest.
    QGradient gradient = m_radial ? QGradient(QRadialGradient(box.center(), std::min(width(), height()) / 2))
                                  : QGradient(QLinearGradient(box.topLeft(), box.bottomRight()));
    gradient.setStops(stops);

    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(gradient);
    // The circle setting wins over a radius.
    if (m_circle)
        painter->drawEllipse(box);
    else if (m_radius > 0)
        painter->drawRoundedRect(box, m_radius, m_radius);
    else
        painter->fillRect(box, gradient);
}
