#pragma once

#include "PaintedPicture.h"

#include <QColor>
#include <QtQml/qqmlregistration.h>

// A thin sine line across the item, centred on its height, `waves` whole periods wide. Painted
// once; a moving wave translates the item (inside a clipping parent) instead of repainting it.
class WaveLine : public PaintedPicture {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(qreal waves READ waves WRITE setWaves NOTIFY changed)
    Q_PROPERTY(qreal lineWidth READ lineWidth WRITE setLineWidth NOTIFY changed)

public:
    explicit WaveLine(QQuickItem* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    qreal waves() const { return m_waves; }
    void setWaves(qreal waves);
    qreal lineWidth() const { return m_lineWidth; }
    void setLineWidth(qreal width);

    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    QColor m_color = Qt::white;
    qreal m_waves = 2;
    qreal m_lineWidth = 1.5;
};
