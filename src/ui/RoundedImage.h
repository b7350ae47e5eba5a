#pragma once

#include "PaintedPicture.h"

#include <QImage>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// An embedded image fitted into the item with its corners rounded, painted once: the software
// renderer has no clipping to rounded shapes, and shader effects are not used here.
class RoundedImage : public PaintedPicture {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY changed)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY changed)

public:
    explicit RoundedImage(QQuickItem* parent = nullptr);

    QUrl source() const { return m_source; }
    void setSource(const QUrl& source);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);

    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    QUrl m_source;
    QImage m_image;
    qreal m_radius = 0;
};
