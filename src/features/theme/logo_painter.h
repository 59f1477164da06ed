#pragma once
// Draws the product's mark on a 44 by 44 unit grid scaled to the item: the gradient square, the white
// peak, the two amber bars and the plus and minus signs.

#include "features/theme/painted_picture.h"
#include <QtQml/qqmlregistration.h>

namespace elmaro {

class LogoPainter : public PaintedPicture {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit LogoPainter(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;
};

} // namespace elmaro
