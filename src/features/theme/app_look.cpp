#include "features/theme/app_look.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQuickStyle>

namespace elmaro {

bool AppLook::install() {
    QQuickStyle::setStyle(QStringLiteral("Material"));
    bool all = true;
    for (const char* weight : {"Regular", "Medium", "SemiBold", "Bold"}) {
        const QString file = QStringLiteral(":/elmaro/fonts/Outfit-%1.ttf").arg(QLatin1String(weight));
        if (QFontDatabase::addApplicationFont(file) < 0) all = false;
    }
    QFont::insertSubstitution(family, QStringLiteral("Noto Color Emoji"));
    QFont font(family);
    font.setPointSizeF(QGuiApplication::font().pointSizeF());
    QGuiApplication::setFont(font);
    return all;
}

} // namespace elmaro
