#pragma once
// The soft shadow of a rounded rectangle as an alpha mask: the shape filled, then three box blurs that
// together make a Gaussian of the given deviation. Drawn once on the CPU, so a shadow costs one small
// texture instead of the layers and the shaders built at run time of a blur effect.

#include <QImage>
#include <QRectF>

namespace elmaro {

// The deviation of a blur with the given radius, as the toolkit's Gaussian effects derive it (none for 0).
double shadowDeviation(double blurRadius);
// How far the shadow of a blur with that deviation reaches beyond its shape, in pixels.
int shadowReach(double deviation);
// An alpha mask of `size` pixels holding `shape` (with corners of `cornerRadius`) blurred by `deviation`.
QImage shadowMask(QSize size, const QRectF& shape, double cornerRadius, double deviation);

} // namespace elmaro
