#include "features/theme/app_look.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQuickStyle>
#include <QResource>

namespace elmaro {

namespace {
// Adds one font from the resources. The font files are stored uncompressed, so the font database and
// the glyph renderer read them where they lie in the program's image: a path into the resources would
// have each of them read its own copy of the file onto the heap.
bool addFont(const QString& path) {
    const QResource resource(path);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression)
        return QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
                   reinterpret_cast<const char*>(resource.data()), static_cast<qsizetype>(resource.size()))) >= 0;
    return QFontDatabase::addApplicationFont(path) >= 0;
}
} // namespace

QStringList AppLook::fontFiles() {
    QStringList paths;
    for (const char* file : {"Outfit-Regular", "Outfit-Medium", "Outfit-SemiBold", "Outfit-Bold",
                             "MaterialSymbolsRounded", "MaterialSymbolsRounded-Filled"})
        paths.append(QStringLiteral(":/elmaro/fonts/%1.ttf").arg(QLatin1String(file)));
    return paths;
}

bool AppLook::install() {
    QQuickStyle::setStyle(QStringLiteral("Material"));
    bool all = true;
    for (const QString& path : fontFiles())
        if (!addFont(path)) all = false;
    QFont::insertSubstitution(family, QStringLiteral("Noto Color Emoji"));
    QFont font(family);
    font.setPointSizeF(QGuiApplication::font().pointSizeF());
    QGuiApplication::setFont(font);
    return all;
}

} // namespace elmaro
