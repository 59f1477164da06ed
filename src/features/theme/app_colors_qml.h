#pragma once
// The palette, the two themes and the colour helpers for QML, as the singleton "AppColors".

#include "features/theme/app_theme.h"

#include <QColor>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace elmaro {

class AppColorsQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(AppColors)
    QML_SINGLETON
    Q_PROPERTY(QColor brand READ brand CONSTANT)
    Q_PROPERTY(QColor teal READ teal CONSTANT)
    Q_PROPERTY(QColor amber READ amber CONSTANT)
    Q_PROPERTY(QColor blue READ blue CONSTANT)
    Q_PROPERTY(QColor sand READ sand CONSTANT)
    Q_PROPERTY(QColor red READ red CONSTANT)
    Q_PROPERTY(QColor forest READ forest CONSTANT)
    Q_PROPERTY(QColor orange READ orange CONSTANT)
    Q_PROPERTY(QColor mint READ mint CONSTANT)
    Q_PROPERTY(QColor ink READ ink CONSTANT)
    Q_PROPERTY(QColor deepTeal READ deepTeal CONSTANT)
    Q_PROPERTY(QColor emerald READ emerald CONSTANT)
    Q_PROPERTY(QColor slate READ slate CONSTANT)
    Q_PROPERTY(QVariantList palette READ palette CONSTANT)
    Q_PROPERTY(elmaro::AppTheme light READ light CONSTANT)
    Q_PROPERTY(elmaro::AppTheme dark READ dark CONSTANT)

public:
    explicit AppColorsQml(QObject* parent = nullptr);

    QColor brand() const;
    QColor teal() const;
    QColor amber() const;
    QColor blue() const;
    QColor sand() const;
    QColor red() const;
    QColor forest() const;
    QColor orange() const;
    QColor mint() const;
    QColor ink() const;
    QColor deepTeal() const;
    QColor emerald() const;
    QColor slate() const;
    QVariantList palette() const;
    AppTheme light() const { return light_; }
    AppTheme dark() const { return dark_; }

    Q_INVOKABLE QColor forLabel(const QString& label) const;
    Q_INVOKABLE QColor pastel(const QColor& color, bool dark) const;
    // A label colour drawn on `background` as an icon: readable as the theme's text is (4.5 to 1).
    Q_INVOKABLE QColor legible(const QColor& ink, const QColor& background) const;
    // Undefined or empty fallback means brand green.
    Q_INVOKABLE QColor fromHex(const QString& text, const QVariant& fallback = {}) const;

private:
    AppTheme light_, dark_;
};

} // namespace elmaro
