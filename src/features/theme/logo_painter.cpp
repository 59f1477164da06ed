/*
 * Draws the logo as vectors on a 44 by 44 grid that is scaled to the item, so it stays sharp at
 * any size. The layers go from back to front: the gradient square, the white peak, the amber bars,
 * then the signs.
 */
#include "features/theme/logo_painter.h"

#include "features/theme/app_colors.h"

#include <QLinearGradient>
#include <algorithm>
#include <QPainter>
#include <QPainterPath>

namespace elmaro {

LogoPainter::LogoPainter(QQuickItem* parent) : PaintedPicture(parent) { setAntialiasing(true); }

void LogoPainter::paint(QPainter* painter) {
    // The shorter side sets the scale and the drawing starts at the top left: 88 by 132 gives a
    // scale of 2 and leaves the lower 44 empty.
    const double unit = std::min(width(), height()) / 44.0;
    if (unit <= 0) return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->scale(unit, unit);

    QLinearGradient fill(QPointF(0, 0), QPointF(44, 44));
    fill.setColorAt(0, QColor::fromRgba(0xFF3FD98E));
    fill.setColorAt(0.55, QColor::fromRgba(AppColors::brand));
    fill.setColorAt(1, QColor::fromRgba(AppColors::forest));
    QPainterPath square;
    square.addRoundedRect(QRectF(0, 0, 44, 44), 11, 11);
    painter->fillPath(square, fill);

    // Sets the pen for all following lines until the next call, so each call must precede its
    // shapes.
    auto stroke = [&](const QColor& color, double width) {
        QPen pen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
    };
    stroke(Qt::white, 4.4);
    // An open line of two slopes; the base is not closed.
    const QPointF peak[] = {{10.5, 36}, {22, 8}, {33.5, 36}};
    painter->drawPolyline(peak, 3);

    stroke(QColor::fromRgba(AppColors::amber), 2.8);
    painter->drawLine(QPointF(18.6, 27.6), QPointF(25.4, 27.6));
    painter->drawLine(QPointF(18.6, 32.4), QPointF(25.4, 32.4));

    QColor signs(Qt::white);
    signs.setAlphaF(0.92f);
    stroke(signs, 2.4);
    // The first two lines cross at (10.5, 11.5) to form a plus, the third is a minus at the same
    // height.
    painter->drawLine(QPointF(10.5, 8.5), QPointF(10.5, 14.5));
    painter->drawLine(QPointF(7.5, 11.5), QPointF(13.5, 11.5));
    painter->drawLine(QPointF(30.5, 11.5), QPointF(36.5, 11.5));
}

} // namespace elmaro
