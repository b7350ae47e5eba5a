#pragma once

#include <QQuickItem>

class QPainter;

// An item whose picture is painted with QPainter and then shown as an image. Unlike
// QQuickPaintedItem, whose software node keeps a second buffer of the item's full size beside
// the painted one (never drawn: only its texture points at it), only the picture itself stays
// in memory, and it is painted only while the item is visible. Subclasses paint in item
// coordinates and call repaint() when what they paint changes; a new size or pixel ratio
// repaints by itself.
class PaintedPicture : public QQuickItem {
    Q_OBJECT

public:
    explicit PaintedPicture(QQuickItem* parent = nullptr);

    virtual void paint(QPainter* painter) = 0;
    // The picture is painted again before the next frame.
    void repaint();

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    bool m_stale = true;
    QSizeF m_shownSize;
};
