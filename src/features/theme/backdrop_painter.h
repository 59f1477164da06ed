#pragma once
// Paints the soft backdrop behind every page: the canvas colour and three coloured glows.
// A painted item keeps its picture in its own texture, redrawn only when the size or the brightness changes.
// The glows are soft all over, so the picture is painted at an eighth of the item's size and drawn scaled
// up with smooth filtering: the same look from a texture 64 times smaller than the window.

#include "features/theme/painted_picture.h"
#include <QtQml/qqmlregistration.h>

namespace elmaro {

class BackdropPainter : public PaintedPicture {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)

public:
    explicit BackdropPainter(QQuickItem* parent = nullptr);
    bool dark() const { return dark_; }
    void setDark(bool dark);
    void paint(QPainter* painter) override;
    // The texture's size for an item of `size` pixels.
    static QSize textureFor(QSizeF size);

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

signals:
    void darkChanged();

private:
    bool dark_ = false;
};

} // namespace elmaro
