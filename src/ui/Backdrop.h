#pragma once

#include "PaintedPicture.h"

#include <QImage>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// A blurred still of another item, taken when the backdrop appears: what a modal dialog shows
// of the window behind it. A still is enough there (nothing behind a modal changes while it is
// open) and needs no shader, so it costs nothing after the first frame.
class Backdrop : public PaintedPicture {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* sourceItem READ sourceItem WRITE setSourceItem NOTIFY sourceItemChanged)
    Q_PROPERTY(int radius READ radius WRITE setRadius NOTIFY radiusChanged)

public:
    explicit Backdrop(QQuickItem* parent = nullptr);

    QQuickItem* sourceItem() const { return m_source; }
    void setSourceItem(QQuickItem* item);
    int radius() const { return m_radius; }
    void setRadius(int radius);

    void paint(QPainter* painter) override;

    // A soft blur by scaling down and up again; `radius` is about the blur's reach in pixels.
    static QImage blurred(const QImage& image, int radius);

signals:
    void sourceItemChanged();
    void radiusChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    // Asks for one still on the next turn of the event loop, however many changes ask for it.
    void requestCapture();
    void capture();

    QPointer<QQuickItem> m_source;
    int m_radius = 16;
    QImage m_still;
    bool m_capturePending = false;
};
