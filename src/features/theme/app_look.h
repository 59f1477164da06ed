#pragma once
// The application's look before any QML loads: the Material base style under our own controls, and the
// Outfit family from the module's resources for every text, with the system's colour emoji font behind
// it for the glyphs Outfit lacks.

#include <QString>

namespace elmaro {

class AppLook {
public:
    static inline const QString family = QStringLiteral("Outfit");
    // Selects the Material style, loads the four Outfit weights and makes Outfit the application font;
    // true when every font loaded. Call once after the QGuiApplication exists.
    static bool install();
};

} // namespace elmaro
