pragma Singleton
import QtQuick
import Elmaro

// The theme every component reads: the colour roles of the light or dark theme and the shapes and sizes
// of the component table. A switch of `dark` blends every role from one theme to the other over 350 ms.
QtObject {
    id: theme

    property bool dark: false
    // Picture tests set it to 0 so a switch lands at once.
    property int switchDuration: 350
    // 0 is the light theme, 1 the dark one; in between while a switch animates.
    property real mix: 0

    onDarkChanged: {
        blendAnimation.stop();
        if (switchDuration <= 0) {
            mix = dark ? 1 : 0;
            return;
        }
        blendAnimation.from = mix;
        blendAnimation.to = dark ? 1 : 0;
        blendAnimation.start();
    }

    property NumberAnimation blendAnimation: NumberAnimation {
        target: theme
        property: "mix"
        duration: theme.switchDuration
        easing.type: Easing.InOutQuad
    }

    // QML reads a property named on<Capital> as a signal handler, so the on-colour roles are called
    // <role>Ink here (primaryInk is the theme's on-primary).
    function blend(a, b, t) {
        if (t <= 0) return a;
        if (t >= 1) return b;
        return Qt.rgba(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
    }

    readonly property color primary: blend(AppColors.light.primary, AppColors.dark.primary, mix)
    readonly property color primaryInk: blend(AppColors.light.onPrimary, AppColors.dark.onPrimary, mix)
    // The brand green where it is text or lies under the primary ink: the light theme's green reads about
    // 2.2:1 on its panels and under white, so a shade of it that reads at 4.5:1 there; the dark one as is.
    readonly property color primaryStrong: blend(AppColors.legible(AppColors.light.primary, AppColors.light.sheetBackground),
                                                 AppColors.dark.primary, mix)
    readonly property color secondary: blend(AppColors.light.secondary, AppColors.dark.secondary, mix)
    readonly property color tertiary: blend(AppColors.light.tertiary, AppColors.dark.tertiary, mix)
    readonly property color error: blend(AppColors.light.error, AppColors.dark.error, mix)
    readonly property color surface: blend(AppColors.light.surface, AppColors.dark.surface, mix)
    readonly property color surfaceInk: blend(AppColors.light.onSurface, AppColors.dark.onSurface, mix)
    readonly property color surfaceVariantInk: blend(AppColors.light.onSurfaceVariant, AppColors.dark.onSurfaceVariant, mix)
    readonly property color surfaceContainerLowest: blend(AppColors.light.surfaceContainerLowest, AppColors.dark.surfaceContainerLowest, mix)
    readonly property color surfaceContainerLow: blend(AppColors.light.surfaceContainerLow, AppColors.dark.surfaceContainerLow, mix)
    readonly property color surfaceContainer: blend(AppColors.light.surfaceContainer, AppColors.dark.surfaceContainer, mix)
    readonly property color surfaceContainerHigh: blend(AppColors.light.surfaceContainerHigh, AppColors.dark.surfaceContainerHigh, mix)
    readonly property color outline: blend(AppColors.light.outline, AppColors.dark.outline, mix)
    readonly property color outlineVariant: blend(AppColors.light.outlineVariant, AppColors.dark.outlineVariant, mix)
    readonly property color inverseSurface: blend(AppColors.light.inverseSurface, AppColors.dark.inverseSurface, mix)
    readonly property color inverseSurfaceInk: blend(AppColors.light.onInverseSurface, AppColors.dark.onInverseSurface, mix)
    readonly property color canvas: blend(AppColors.light.canvas, AppColors.dark.canvas, mix)
    readonly property color glass: blend(AppColors.light.glass, AppColors.dark.glass, mix)
    readonly property color hairline: blend(AppColors.light.hairline, AppColors.dark.hairline, mix)
    readonly property color inputFill: blend(AppColors.light.inputFill, AppColors.dark.inputFill, mix)
    readonly property color toastBackground: blend(AppColors.light.toastBackground, AppColors.dark.toastBackground, mix)
    readonly property color sheetBackground: blend(AppColors.light.sheetBackground, AppColors.dark.sheetBackground, mix)
    readonly property color menuBackground: blend(AppColors.light.menuBackground, AppColors.dark.menuBackground, mix)
    readonly property color navIndicator: blend(AppColors.light.navIndicator, AppColors.dark.navIndicator, mix)
    // What a modal pop-up lays over the page: it darkens it in both themes.
    readonly property color scrim: Qt.rgba(0, 0, 0, 0.32 + 0.18 * mix)
    readonly property color divider: blend(AppColors.light.divider, AppColors.dark.divider, mix)
    readonly property color outlinedButtonBorder: blend(AppColors.light.outlinedButtonBorder, AppColors.dark.outlinedButtonBorder, mix)

    readonly property string fontFamily: "Outfit"
    // The icon font's two static forms (KitIcon picks one by its `filled` flag).
    readonly property string iconFamily: "Material Symbols Rounded"
    readonly property string filledIconFamily: "Material Symbols Rounded Filled"

    // A line height given as a factor of the font size, in pixels, for `lineHeightMode: Text.FixedHeight`:
    // Qt's proportional mode would multiply the font's own line spacing instead of the size.
    function lineHeight(size, factor) {
        return size * factor;
    }

    // Component table: corner radii, insets and sizes.
    readonly property real cardRadius: 24
    readonly property real fieldRadius: 18
    readonly property real fieldInsetH: 18
    readonly property real fieldInsetV: 15
    readonly property real buttonMinWidth: 64
    readonly property real buttonHeight: 44
    readonly property real filledButtonInset: 22
    readonly property real outlinedButtonInset: 20
    readonly property real textButtonInset: 14
    readonly property real buttonTextSize: 14.5
    readonly property real iconButtonSize: 40
    // The keyboard focus ring: its width and its gap outside the control's shape.
    readonly property real focusRingWidth: 2
    readonly property real focusRingGap: 3
    readonly property real navBarHeight: 68
    readonly property real sheetRadius: 32
    readonly property real dialogRadius: 28
    readonly property real menuRadius: 18
    readonly property real listTileRadius: 18
    readonly property real titleBarTextSize: 18
    readonly property int toastMillis: 2000
}
