/*
 * Fills the item with one colour and leaves a rounded hole when there is one. The setters ignore
 * equal values; a real change emits its signal and asks for a repaint, in which paint() reads the
 * current state.
 */
#include "features/tour/hole_painter.h"

#include <QPainter>
#include <QPainterPath>

namespace elmaro {

HolePainter::HolePainter(QQuickItem* parent) : PaintedPicture(parent) { setAntialiasing(true); }

void HolePainter::setHole(const QRectF& hole) {
    if (hole == hole_) return;
    hole_ = hole;
    emit holeChanged();
    update();
}

void HolePainter::setHasHole(bool has) {
    if (has == hasHole_) return;
    hasHole_ = has;
    emit holeChanged();
    update();
}

void HolePainter::setColor(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    emit colorChanged();
    update();
}

void HolePainter::paint(QPainter* painter) {
    QPainterPath path;
    // A point in the hole lies inside both the rectangle and the rounded one; two is even, so it
    // stays unfilled.
    path.setFillRule(Qt::OddEvenFill);
    path.addRect(QRectF(0, 0, width(), height()));
    if (hasHole_) path.addRoundedRect(hole_, radius, radius);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(path, color_);
}

} // namespace elmaro
