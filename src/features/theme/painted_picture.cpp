/*
 * Turns what a subclass paints into a scene graph texture. Setters and size changes end in
 * update(), which marks the picture dirty and asks for a sync; updatePaintNode() then takes a new
 * image from picture(), uploads it and stretches it over the item. A sync without that mark keeps
 * the texture and refreshes only the rectangle and the filtering.
 */
#include "features/theme/painted_picture.h"

#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>
#include <cmath>
#include <memory>

namespace elmaro {

namespace {
// The item's node: the image node drawing the picture, and the texture it owns, replaced whole when the
// picture is painted again.
class PictureNode : public QSGNode {
public:
    explicit PictureNode(QSGImageNode* image) : image(image) { appendChildNode(image); }
    QSGImageNode* image;
    std::unique_ptr<QSGTexture> texture;
};
} // namespace

PaintedPicture::PaintedPicture(QQuickItem* parent) : QQuickItem(parent) { setFlag(ItemHasContents); }

void PaintedPicture::setTextureSize(const QSize& size) {
    if (textureSize_ == size) return;
    textureSize_ = size;
    update();
}

void PaintedPicture::setOpaquePainting(bool opaque) {
    if (opaque_ == opaque) return;
    opaque_ = opaque;
    update();
}

void PaintedPicture::update() {
    dirty_ = true;
    QQuickItem::update();
}

QSize PaintedPicture::picturePixels(qreal ratio) const {
    const QSizeF size = textureSize_.isEmpty() ? QSizeF(width(), height()) : QSizeF(textureSize_);
    // Rounded up so that a partly covered pixel is kept: 10.5 units at ratio 1.5 make 15.75, so 16
    // pixels.
    return {static_cast<int>(std::ceil(size.width() * ratio)), static_cast<int>(std::ceil(size.height() * ratio))};
}

void PaintedPicture::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) update();
}

QImage PaintedPicture::picture(QSize pixels) {
    QImage image(pixels, opaque_ ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    if (!opaque_) image.fill(Qt::transparent);
    QPainter painter(&image);
    // updatePaintNode() has already turned away items without width or height, so neither division
    // is by zero.
    painter.scale(pixels.width() / width(), pixels.height() / height());
    paint(&painter);
    return image;
}

QSGNode* PaintedPicture::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    auto* node = static_cast<PictureNode*>(old);
    const QSize pixels = picturePixels(window()->effectiveDevicePixelRatio());
    if (pixels.isEmpty() || width() <= 0 || height() <= 0) {
        delete node;
        return nullptr;
    }
    if (!node) {
        node = new PictureNode(window()->createImageNode());
        // A new node has no texture yet, so the picture is painted even if nothing changed since
        // the previous node was deleted.
        dirty_ = true;
    }
    if (dirty_) {
        std::unique_ptr<QSGTexture> texture(window()->createTextureFromImage(
            picture(pixels), opaque_ ? QQuickWindow::CreateTextureOptions() : QQuickWindow::TextureHasAlphaChannel));
        // The image node is switched to the new texture before the next line frees the old one, so
        // it never points at a freed texture.
        node->image->setTexture(texture.get());
        node->texture = std::move(texture);
        dirty_ = false;
    }
    node->image->setRect(boundingRect());
    node->image->setFiltering(smooth() ? QSGTexture::Linear : QSGTexture::Nearest);
    return node;
}

} // namespace elmaro
