#pragma once

#include "PaintedPicture.h"

#include <QColor>
#include <QtQml/qqmlregistration.h>

// A soft glow around a rounded rectangle: the rectangle sits `reach` pixels inside the item on
// every side and the glow fades out towards the item's edge. Painted once per size or colour;
// a pulsing glow changes only the item's opacity, which costs no repaint.
class RoundedGlow : public PaintedPicture {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY changed)
    Q_PROPERTY(qreal reach READ reach WRITE setReach NOTIFY changed)

public:
    explicit RoundedGlow(QQuickItem* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    qreal reach() const { return m_reach; }
    void setReach(qreal reach);

    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    QColor m_color = Qt::white;
    qreal m_radius = 0;
    qreal m_reach = 16;
};
