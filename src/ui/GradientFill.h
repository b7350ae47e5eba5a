#pragma once

#include "PaintedPicture.h"

#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// A gradient filling the item (with rounded corners when given a radius) or the circle inside
// it: linear from the top-left to the bottom-right corner, or radial from the centre to the edge. Stops are
// given flat as position, colour, position, colour, … Qt Quick's shapes would do the same, but under the
// software renderer a shape forces the whole window to be redrawn on every frame; a painted
// item is redrawn only when it changes.
class GradientFill : public PaintedPicture {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool circle READ circle WRITE setCircle NOTIFY changed)
    Q_PROPERTY(bool radial READ radial WRITE setRadial NOTIFY changed)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY changed)
    Q_PROPERTY(QVariantList stops READ stops WRITE setStops NOTIFY changed)

public:
    explicit GradientFill(QQuickItem* parent = nullptr);

    bool circle() const { return m_circle; }
    void setCircle(bool circle);
    bool radial() const { return m_radial; }
    void setRadial(bool radial);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    QVariantList stops() const { return m_stops; }
    void setStops(const QVariantList& stops);

    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    bool m_circle = false;
    bool m_radial = false;
    qreal m_radius = 0;
    QVariantList m_stops;
};
