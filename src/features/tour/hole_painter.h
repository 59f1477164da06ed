#pragma once
// The tour's dim over the target's box (the overlay's bands dim the rest of the window): the colour over
// the whole item except a rounded hole (radius 26) around the target, one even-odd path, so the hole stays
// clear; without a hole the whole item is dimmed.

#include <QColor>
#include "features/theme/painted_picture.h"
#include <QtQml/qqmlregistration.h>

namespace elmaro {

class HolePainter : public PaintedPicture {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QRectF hole READ hole WRITE setHole NOTIFY holeChanged)
    Q_PROPERTY(bool hasHole READ hasHole WRITE setHasHole NOTIFY holeChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    static constexpr qreal radius = 26;

    explicit HolePainter(QQuickItem* parent = nullptr);

    QRectF hole() const { return hole_; }
    void setHole(const QRectF& hole);
    bool hasHole() const { return hasHole_; }
    void setHasHole(bool has);
    QColor color() const { return color_; }
    void setColor(const QColor& color);

    void paint(QPainter* painter) override;

signals:
    void holeChanged();
    void colorChanged();

private:
    QRectF hole_;
    bool hasHole_ = false;
    QColor color_ = QColor(0, 0, 0, 158);
};

} // namespace elmaro
