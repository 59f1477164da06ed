/*
 * Builds the whole shadow picture itself instead of painting through paint(): shadowMask() gives
 * the blurred alpha of the grown shape, and the colour is then cut to that alpha. Changed
 * properties emit their signal and call update(), which leads to a new picture.
 */
#include "features/theme/shadow_painter.h"

#include "features/theme/soft_shadow.h"

#include <QPainter>
#include <QQuickWindow>
#include <algorithm>
#include <cmath>

namespace elmaro {

ShadowPainter::ShadowPainter(QQuickItem* parent) : PaintedPicture(parent) {}

void ShadowPainter::setShape(qreal& field, qreal value) {
    // qFuzzyCompare is unreliable when a value is 0, the default of these fields, so both sides
    // are shifted by 1.
    if (qFuzzyCompare(field + 1, value + 1)) return;
    field = value;
    emit shapeChanged();
    update();
}

void ShadowPainter::setCornerRadius(qreal radius) { setShape(cornerRadius_, radius); }
void ShadowPainter::setBlur(qreal blur) { setShape(blur_, blur); }
void ShadowPainter::setSpread(qreal spread) { setShape(spread_, spread); }

void ShadowPainter::setColor(const QColor& color) {
    if (color_ == color) return;
    color_ = color;
    emit colorChanged();
    update();
}

qreal ShadowPainter::grow() const { return std::max<qreal>(0, spread_); }

int ShadowPainter::reach() const { return static_cast<int>(std::ceil(grow())) + shadowReach(shadowDeviation(blur_)); }

QImage ShadowPainter::picture(QSize pixels) {
    if (color_.alpha() == 0) {
        QImage clear(pixels, QImage::Format_ARGB32_Premultiplied);
        clear.fill(Qt::transparent);
        return clear;
    }
    const qreal scale = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // The item exceeds the unspread shape by reach() on each side. With spread 2 and blur 5,
    // reach() is 2 + 6 = 8, so the grown shape starts 6 units in, or 12 pixels at ratio 2.
    const qreal inset = (reach() - grow()) * scale;
    const QRectF shape = QRectF(QPointF(0, 0), QSizeF(pixels)).adjusted(inset, inset, -inset, -inset);
    const QImage mask = shadowMask(pixels, shape, (cornerRadius_ + grow()) * scale,
                                   shadowDeviation(blur_) * scale);
    QImage shadow(pixels, QImage::Format_ARGB32_Premultiplied);
    shadow.fill(color_);
    {
        QPainter tint(&shadow);
        // Multiplies the fill by the mask's alpha, so a half transparent colour under a half
        // covered mask pixel ends at a quarter.
        tint.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        tint.drawImage(0, 0, mask);
    }
    return shadow;
}

} // namespace elmaro
