#pragma once
// The base of the items that paint themselves into a picture of their own (the backdrop, the shadows, the
// marks, the tour's dim): the picture is painted when the item has changed, at the next frame, and handed
// to the scene graph as a texture, which then holds the only copy. A QQuickPaintedItem keeps its picture
// beside the texture, so every such item cost twice its size (and the software renderer's painter node
// keeps a blank pixmap beside the painted one).

#include <QImage>
#include <QQuickItem>
#include <QSize>
#include <QtQml/qqmlregistration.h>

class QPainter;

namespace elmaro {

class PaintedPicture : public QQuickItem {
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit PaintedPicture(QQuickItem* parent = nullptr);

    // The picture's size in item pixels; empty (the default) for the item's own size. The picture is drawn
    // stretched over the item, smoothly filtered while `smooth` is on.
    QSize textureSize() const { return textureSize_; }
    void setTextureSize(const QSize& size);
    // An opaque picture starts undefined and must be painted whole; otherwise it starts transparent.
    bool opaquePainting() const { return opaque_; }
    void setOpaquePainting(bool opaque);

    // Asks for the picture to be painted again at the next frame (hides QQuickItem::update, which only
    // asks for the node to be synchronised).
    void update();

    // Paints the picture in item coordinates: the painter is scaled to the picture's pixels. Items that
    // make their picture whole (picture below) paint nothing here.
    virtual void paint(QPainter*) {}

protected:
    // The picture of `pixels` device pixels handed to the scene graph: a fresh image (transparent unless
    // opaque) that paint() draws on. An item that makes its picture whole at device pixels returns it here
    // rather than drawing it onto a second image.
    virtual QImage picture(QSize pixels);

    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    // The picture's size in device pixels for the window's pixel ratio `ratio`.
    QSize picturePixels(qreal ratio) const;

    QSize textureSize_;
    bool opaque_ = false;
    bool dirty_ = true;
};

} // namespace elmaro
