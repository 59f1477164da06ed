/*
 * Picks an avatar's colour and text, each from the item's own value first and from its label
 * otherwise.
 */
#include "features/kit/category_avatar_look.h"

#include "core/utils/fmt.h"
#include "features/theme/app_colors.h"
#include "features/theme/color_from_hex.h"

namespace elmaro {

QColor CategoryAvatarLook::color(const QString& colorHex, const QString& label) {
    if (!colorHex.isEmpty()) return colorFromHex(colorHex);
    return AppColors::forLabel(label);
}

QString CategoryAvatarLook::text(const QString& emoji, const QString& label) {
    if (!emoji.isEmpty()) return emoji;
    const QString first = Fmt::firstGrapheme(label.trimmed());
    // Upper-casing may lengthen the text: "ß" becomes "SS".
    return first.isEmpty() ? QStringLiteral("\u2022") : first.toUpper();
}

} // namespace elmaro
