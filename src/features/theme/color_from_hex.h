#pragma once
// Reads the colour texts that records store: six (RGB) or eight (ARGB) hex digits, "#" optional.

#include "features/theme/app_colors.h"

#include <QColor>
#include <QString>

namespace elmaro {

// Every "#" is dropped; six digits are made opaque; the remaining text must be hex digits only (1 to 16),
// read as one number whose bits 24-31, 16-23, 8-15 and 0-7 are alpha, red, green and blue. Anything else,
// and an empty text, gives the fallback.
QColor colorFromHex(const QString& text, const QColor& fallback = QColor::fromRgba(AppColors::brand));

} // namespace elmaro
