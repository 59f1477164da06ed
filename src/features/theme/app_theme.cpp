/*
 * Builds the light and the dark theme in one function, so each role states both of its values side
 * by side. A few component colours are derived from roles set earlier in the same call. The result
 * is a plain value with no link to shared state; a new colour needs its member and property in the
 * header as well as a line here.
 */
#include "features/theme/app_theme.h"

#include "features/theme/app_colors.h"

namespace elmaro {

namespace {
QColor argb(QRgb value) { return QColor::fromRgba(value); }
// Replaces the alpha byte in `value` rather than multiplying it.
QColor withAlpha(QRgb value, double alpha) {
    QColor c = QColor::fromRgba(value);
    c.setAlphaF(static_cast<float>(alpha));
    return c;
}
} // namespace

AppTheme AppTheme::lightTheme() { return build(false); }
AppTheme AppTheme::darkTheme() { return build(true); }

// The order matters at the end: navIndicator, divider and outlinedButtonBorder copy primary,
// outlineVariant and hairline, so those must be set first.
AppTheme AppTheme::build(bool dark) {
    AppTheme t;
    t.dark = dark;
    t.primary = argb(dark ? 0xFF2BD487 : AppColors::brand);
    t.onPrimary = argb(dark ? AppColors::forest : 0xFFFFFFFF);
    t.secondary = argb(dark ? AppColors::mint : AppColors::deepTeal);
    t.tertiary = argb(AppColors::amber);
    t.error = argb(dark ? 0xFFFF8A80 : 0xFFD64545);
    t.surface = argb(dark ? 0xFF15241F : 0xFFFFFFFF);
    t.onSurface = argb(dark ? 0xFFEAF4EF : 0xFF1B2E2A);
    t.surfaceContainerLowest = argb(dark ? 0xFF0F1A17 : 0xFFFAFCFB);
    t.surfaceContainerLow = argb(dark ? 0xFF15241F : 0xFFF4FAF6);
    // The only container role that lets the backdrop through, and only in the dark theme; the
    // light one is opaque.
    t.surfaceContainer = dark ? withAlpha(0xFF1C2F28, 0.8) : argb(0xFFEDF3F0);
    t.surfaceContainerHigh = argb(dark ? 0xFF243A32 : 0xFFE3ECE7);
    t.outlineVariant = argb(dark ? 0xFF26403A : 0xFFDCE7E1);
    t.inverseSurface = argb(dark ? 0xFFFFFFFF : AppColors::ink);
    t.onInverseSurface = argb(dark ? AppColors::ink : 0xFFFFFFFF);
    // Roles the table leaves to the seed's tonal palettes (green-tinted neutrals).
    t.onSecondary = argb(dark ? 0xFF003822 : 0xFFFFFFFF);
    t.onTertiary = argb(dark ? 0xFF412D00 : 0xFFFFFFFF);
    t.onError = argb(dark ? 0xFF690005 : 0xFFFFFFFF);
    t.onSurfaceVariant = argb(dark ? 0xFFBFC9C1 : 0xFF404943);
    t.outline = argb(dark ? 0xFF89938C : 0xFF707973);

    t.canvas = argb(dark ? 0xFF0F1A17 : 0xFFF1F6F3);
    // The first byte is the alpha: 0x99 is 153 / 255 = 0.6 in dark, 0xBF about 0.75 in light.
    t.glass = argb(dark ? 0x991C2F28 : 0xBFFFFFFF);
    t.hairline = argb(dark ? 0x14FFFFFF : 0xCCFFFFFF);
    t.inputFill = withAlpha(0xFFFFFFFF, dark ? 0.05 : 0.70);
    t.toastBackground = argb(dark ? 0xFF243A32 : AppColors::ink);
    t.sheetBackground = argb(dark ? 0xFF15241F : 0xFFF1F6F3);
    t.menuBackground = argb(dark ? 0xFF15241F : 0xFFFFFFFF);
    QColor indicator = t.primary;
    indicator.setAlphaF(dark ? 0.25f : 0.12f);
    t.navIndicator = indicator;
    QColor divider = t.outlineVariant;
    divider.setAlphaF(0.6f);
    t.divider = divider;
    // Dark borders use the translucent hairline, light ones the opaque outline colour.
    t.outlinedButtonBorder = dark ? t.hairline : t.outlineVariant;
    t.glowStrength = dark ? 0.55 : 1.0;
    return t;
}

} // namespace elmaro
