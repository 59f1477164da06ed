#pragma once
// The application's look before any QML loads: the Material base style under our own controls, the
// Outfit family from the module's resources for every text, with the system's colour emoji font behind
// it for the glyphs Outfit lacks, and the icon font in its outlined and its filled form.

#include <QString>
#include <QStringList>

namespace elmaro {

class AppLook {
public:
    static inline const QString family = QStringLiteral("Outfit");
    static inline const QString iconFamily = QStringLiteral("Material Symbols Rounded");
    static inline const QString filledIconFamily = QStringLiteral("Material Symbols Rounded Filled");
    // Selects the Material style, loads the four Outfit weights and both icon fonts and makes Outfit the
    // application font; true when every font loaded. Call once after the QGuiApplication exists.
    static bool install();
    // The resource paths of the fonts that install() loads.
    static QStringList fontFiles();
};

} // namespace elmaro
