/*
 * Draws the mark from a table of arcs and one filled rectangle, with a stroke that grows with the
 * item's width.
 */
#include "features/auth/google_mark_painter.h"

#include <QPainter>

namespace elmaro {

namespace {
struct Arc {
    QRgb color;
    double start, sweep; // degrees from the positive x axis, positive clockwise
};
// Each arc starts where the one before ends (-40 - 100 = -140); together they sweep 320 degrees
// and leave the 40 above the bar open.
constexpr Arc arcs[] = {
    {0xFFEA4335, -40, -100},
    {0xFFFBBC05, -140, -90},
    {0xFF34A853, -230, -95},
    {0xFF4285F4, -325, -35},
};
} // namespace

GoogleMarkPainter::GoogleMarkPainter(QQuickItem* parent) : PaintedPicture(parent) {
    setAntialiasing(true);
}

void GoogleMarkPainter::paint(QPainter* painter) {
    const double w = width(), h = height();
    const double s = 0.2 * w;
    painter->setRenderHint(QPainter::Antialiasing);
    // A pen is centred on its path: at 100 by 100 the stroke is 20 and the ring spans 10 to 90.
    const QRectF ring(s / 2, s / 2, w - s, h - s);
    for (const Arc& arc : arcs) {
        QPen pen{QColor::fromRgba(arc.color)};
        pen.setWidthF(s);
        pen.setCapStyle(Qt::FlatCap);
        painter->setPen(pen);
        // QPainter counts angles counter-clockwise, in sixteenths of a degree.
        painter->drawArc(ring, int(-arc.start * 16), int(-arc.sweep * 16));
    }
    painter->fillRect(QRectF(w / 2, h / 2 - s / 2, w / 2, s), QColor::fromRgba(0xFF4285F4));
}

} // namespace elmaro
