/*
 * Paints the canvas colour and three radial glows into a texture much smaller than the item. A
 * resize picks a new texture size, a brightness change requests a repaint, and paint() then
 * fetches the matching theme afresh. Painting uses the item's own coordinates, so the glow layout
 * does not depend on the texture scale.
 */
#include "features/theme/backdrop_painter.h"

#include "features/theme/app_colors.h"
#include "features/theme/app_theme.h"

#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

namespace elmaro {

BackdropPainter::BackdropPainter(QQuickItem* parent) : PaintedPicture(parent) {
    // Holds because paint() first fills the whole item with a canvas colour that is opaque in both
    // themes.
    setOpaquePainting(true);
    setAntialiasing(true);
}

namespace {
constexpr double textureScale = 1.0 / 8;
}

// Rounds up and never goes below one pixel: 1000 by 700 gives 125 by 88, and an empty item 1 by 1.
QSize BackdropPainter::textureFor(QSizeF size) {
    return {std::max(1, static_cast<int>(std::ceil(size.width() * textureScale))),
            std::max(1, static_cast<int>(std::ceil(size.height() * textureScale)))};
}

void BackdropPainter::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    PaintedPicture::geometryChange(newGeometry, oldGeometry);
    // A mere move keeps the texture size as it is.
    if (newGeometry.size() != oldGeometry.size()) setTextureSize(textureFor(newGeometry.size()));
}

void BackdropPainter::setDark(bool dark) {
    if (dark_ == dark) return;
    dark_ = dark;
    emit darkChanged();
    update();
}

void BackdropPainter::paint(QPainter* painter) {
    const AppTheme theme = dark_ ? AppTheme::darkTheme() : AppTheme::lightTheme();
    const double w = width();
    const double h = height();
    painter->fillRect(QRectF(0, 0, w, h), theme.canvas);
    struct Glow {
        double cx, cy, radius;
        QRgb color;
        double alpha;
    };
    // Centres follow both sides but radii follow the width alone, so the glows stay round: at 400
    // by 800 the first sits at (20, 16) with radius 340.
    const Glow glows[] = {
        {0.05 * w, 0.02 * h, 0.85 * w, AppColors::brand, 0.20},
        {w, 0.18 * h, 0.75 * w, AppColors::teal, 0.16},
        {0.2 * w, 0.95 * h, 0.8 * w, AppColors::amber, 0.09},
    };
    painter->setPen(Qt::NoPen);
    painter->setRenderHint(QPainter::Antialiasing);
    for (const Glow& g : glows) {
        // An item without width has no glow to draw.
        if (g.radius <= 0) continue;
        QColor inner = QColor::fromRgba(g.color);
        // In the dark theme the first glow peaks at 0.20 * 0.55 = 0.11.
        inner.setAlphaF(static_cast<float>(g.alpha * theme.glowStrength));
        QColor outer = inner;
        outer.setAlphaF(0);
        QRadialGradient gradient(QPointF(g.cx, g.cy), g.radius);
        gradient.setColorAt(0, inner);
        gradient.setColorAt(1, outer);
        painter->setBrush(gradient);
        painter->drawEllipse(QPointF(g.cx, g.cy), g.radius, g.radius);
    }
}

} // namespace elmaro
