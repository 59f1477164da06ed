#include "features/theme/app_look.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQuickStyle>

namespace elmaro {

bool AppLook::install() {
    QQuickStyle::setStyle(QStringLiteral("Material"));
    bool all = true;
    for (const char* file : {"Outfit-Regular", "Outfit-Medium", "Outfit-SemiBold", "Outfit-Bold",
                             "MaterialSymbolsRounded", "MaterialSymbolsRounded-Filled"}) {
        const QString path = QStringLiteral(":/elmaro/fonts/%1.ttf").arg(QLatin1String(file));
        if (QFontDatabase::addApplicationFont(path) < 0) all = false;
    }
    QFont::insertSubstitution(family, QStringLiteral("Noto Color Emoji"));
    QFont font(family);
    font.setPointSizeF(QGuiApplication::font().pointSizeF());
    QGuiApplication::setFont(font);
    return all;
}

} // namespace elmaro
