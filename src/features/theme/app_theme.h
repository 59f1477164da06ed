#pragma once
// The light and the dark theme: the colour roles over the brand seed and the colours of the components
// that differ by brightness. QML reads them as a value (Theme.qml animates between the two).

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace elmaro {

class AppTheme {
    Q_GADGET
    QML_VALUE_TYPE(appTheme)
    Q_PROPERTY(bool dark MEMBER dark CONSTANT)
    Q_PROPERTY(QColor primary MEMBER primary CONSTANT)
    Q_PROPERTY(QColor onPrimary MEMBER onPrimary CONSTANT)
    Q_PROPERTY(QColor secondary MEMBER secondary CONSTANT)
    Q_PROPERTY(QColor onSecondary MEMBER onSecondary CONSTANT)
    Q_PROPERTY(QColor tertiary MEMBER tertiary CONSTANT)
    Q_PROPERTY(QColor onTertiary MEMBER onTertiary CONSTANT)
    Q_PROPERTY(QColor error MEMBER error CONSTANT)
    Q_PROPERTY(QColor onError MEMBER onError CONSTANT)
    Q_PROPERTY(QColor surface MEMBER surface CONSTANT)
    Q_PROPERTY(QColor onSurface MEMBER onSurface CONSTANT)
    Q_PROPERTY(QColor onSurfaceVariant MEMBER onSurfaceVariant CONSTANT)
    Q_PROPERTY(QColor surfaceContainerLowest MEMBER surfaceContainerLowest CONSTANT)
    Q_PROPERTY(QColor surfaceContainerLow MEMBER surfaceContainerLow CONSTANT)
    Q_PROPERTY(QColor surfaceContainer MEMBER surfaceContainer CONSTANT)
    Q_PROPERTY(QColor surfaceContainerHigh MEMBER surfaceContainerHigh CONSTANT)
    Q_PROPERTY(QColor outline MEMBER outline CONSTANT)
    Q_PROPERTY(QColor outlineVariant MEMBER outlineVariant CONSTANT)
    Q_PROPERTY(QColor inverseSurface MEMBER inverseSurface CONSTANT)
    Q_PROPERTY(QColor onInverseSurface MEMBER onInverseSurface CONSTANT)
    Q_PROPERTY(QColor canvas MEMBER canvas CONSTANT)
    Q_PROPERTY(QColor glass MEMBER glass CONSTANT)
    Q_PROPERTY(QColor hairline MEMBER hairline CONSTANT)
    Q_PROPERTY(QColor inputFill MEMBER inputFill CONSTANT)
    Q_PROPERTY(QColor toastBackground MEMBER toastBackground CONSTANT)
    Q_PROPERTY(QColor sheetBackground MEMBER sheetBackground CONSTANT)
    Q_PROPERTY(QColor menuBackground MEMBER menuBackground CONSTANT)
    Q_PROPERTY(QColor navIndicator MEMBER navIndicator CONSTANT)
    Q_PROPERTY(QColor divider MEMBER divider CONSTANT)
    Q_PROPERTY(QColor outlinedButtonBorder MEMBER outlinedButtonBorder CONSTANT)
    Q_PROPERTY(double glowStrength MEMBER glowStrength CONSTANT)

public:
    static AppTheme lightTheme();
    static AppTheme darkTheme();

    bool dark = false;
    QColor primary, onPrimary, secondary, onSecondary, tertiary, onTertiary, error, onError;
    QColor surface, onSurface, onSurfaceVariant;
    QColor surfaceContainerLowest, surfaceContainerLow, surfaceContainer, surfaceContainerHigh;
    QColor outline, outlineVariant, inverseSurface, onInverseSurface;
    // The page canvas and the backdrop's base.
    QColor canvas;
    // Frosted-glass fill and hairline border of cards, bars, chips and outlined buttons.
    QColor glass, hairline;
    QColor inputFill, toastBackground, sheetBackground, menuBackground, navIndicator, divider;
    QColor outlinedButtonBorder;
    // The backdrop's glow opacities are multiplied by this (0.55 dark, 1 light).
    double glowStrength = 1.0;

private:
    static AppTheme build(bool dark);
};

} // namespace elmaro
