#pragma once
// Paints the four-colour G mark of the Google button: four arcs on the square inset by half the stroke,
// then the blue bar from the centre to the right edge.

#include "features/theme/painted_picture.h"
#include <QtQml/qqmlregistration.h>

namespace elmaro {

class GoogleMarkPainter : public PaintedPicture {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit GoogleMarkPainter(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;
};

} // namespace elmaro
