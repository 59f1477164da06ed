/*
 * Exposes the static palette, the colour helpers and both themes to QML through one singleton. The
 * getters turn the packed constants into QColor values, and the helpers forward to AppColors and
 * colorFromHex(), adding only what QML needs: a fixed contrast minimum and an optional fallback.
 * Nothing changes after construction, which is why the properties can be CONSTANT.
 */
#include "features/theme/app_colors_qml.h"

#include "features/theme/app_colors.h"
#include "features/theme/color_from_hex.h"

namespace elmaro {

// Both themes are built once here and handed out as copies, so reading a property never rebuilds a
// theme.
AppColorsQml::AppColorsQml(QObject* parent)
    : QObject(parent), light_(AppTheme::lightTheme()), dark_(AppTheme::darkTheme()) {}

QColor AppColorsQml::brand() const { return QColor::fromRgba(AppColors::brand); }
QColor AppColorsQml::teal() const { return QColor::fromRgba(AppColors::teal); }
QColor AppColorsQml::amber() const { return QColor::fromRgba(AppColors::amber); }
QColor AppColorsQml::blue() const { return QColor::fromRgba(AppColors::blue); }
QColor AppColorsQml::sand() const { return QColor::fromRgba(AppColors::sand); }
QColor AppColorsQml::red() const { return QColor::fromRgba(AppColors::red); }
QColor AppColorsQml::forest() const { return QColor::fromRgba(AppColors::forest); }
QColor AppColorsQml::orange() const { return QColor::fromRgba(AppColors::orange); }
QColor AppColorsQml::mint() const { return QColor::fromRgba(AppColors::mint); }
QColor AppColorsQml::ink() const { return QColor::fromRgba(AppColors::ink); }
QColor AppColorsQml::deepTeal() const { return QColor::fromRgba(AppColors::deepTeal); }
QColor AppColorsQml::emerald() const { return QColor::fromRgba(AppColors::emerald); }
QColor AppColorsQml::slate() const { return QColor::fromRgba(AppColors::slate); }

// Keeps the order of AppColors::palette(), so an index used in QML means the same colour as in
// C++.
QVariantList AppColorsQml::palette() const {
    QVariantList out;
    for (const QColor& c : AppColors::palette()) out << c;
    return out;
}

QColor AppColorsQml::forLabel(const QString& label) const { return AppColors::forLabel(label); }
QColor AppColorsQml::pastel(const QColor& color, bool dark) const { return AppColors::pastel(color, dark); }

QColor AppColorsQml::legible(const QColor& ink, const QColor& background) const {
    // A little above text's 4.5 to 1: a glyph's thin strokes are drawn softer than its colour.
    return AppColors::legible(ink, background, 5.0);
}

QColor AppColorsQml::fromHex(const QString& text, const QVariant& fallback) const {
    // An undefined argument arrives as an invalid variant, and one that cannot be converted to a
    // colour gives an invalid QColor. Both take the one-argument call, whose default is brand;
    // passing the invalid colour on would return it for unreadable text.
    const QColor chosen = fallback.isValid() ? fallback.value<QColor>() : QColor();
    return chosen.isValid() ? colorFromHex(text, chosen) : colorFromHex(text);
}

} // namespace elmaro
