#pragma once

#include "PaintedPicture.h"

#include <QColor>
#include <QImage>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// An embedded image drawn fitted into the item, optionally filled with one colour where it is
// opaque (`color`) and optionally cut to a circle (`circular`). It does in one painted item
// what would otherwise take shader effects, so it looks the same under every renderer.
class TintedImage : public PaintedPicture {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(bool circular READ circular WRITE setCircular NOTIFY circularChanged)

public:
    explicit TintedImage(QQuickItem* parent = nullptr);

    QUrl source() const { return m_source; }
    void setSource(const QUrl& source);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    bool circular() const { return m_circular; }
    void setCircular(bool circular);

    void paint(QPainter* painter) override;

    // The processed picture at the given pixel size; exposed for tests.
    static QImage render(const QString& path, QSize size, const QColor& color, bool circular);

signals:
    void sourceChanged();
    void colorChanged();
    void circularChanged();

private:
    QUrl m_source;
    QColor m_color;
    bool m_circular = false;
};
