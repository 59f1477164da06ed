/*
 * Forwards QML calls to the kit's plain C++ rules and returns their answers; nothing is remembered
 * between calls. Whoever drives a swipe therefore has to hold the offset: it passes the current
 * one to swipeDragged with each drag step, keeps the result, and gives that to swipeFires on
 * release.
 */
#include "features/kit/kit_qml.h"

#include "features/kit/amount_keys.h"
#include "features/kit/big_amount_runs.h"
#include "features/kit/category_avatar_look.h"
#include "features/theme/color_from_hex.h"
#include "features/kit/picker_sets.h"
#include "features/kit/swipe_geometry.h"

namespace elmaro {

QStringList KitQml::emojis() const {
    return PickerSets::emojis();
}
QStringList KitQml::colors() const {
    return PickerSets::colors();
}
int KitQml::colorIndex(const QString& selected) const {
    return PickerSets::colorIndex(selected);
}

QString KitQml::applyKey(const QString& text, const QString& key) const {
    // The elmaro:: prefix reaches the free function. Without it the name would find this member
    // first and call itself without end; colorFromHex below needs the prefix for the same reason.
    return elmaro::applyKey(text, key);
}

double KitQml::swipeThumbWidth(double trackWidth) const {
    return SwipeGeometry::thumbWidth(trackWidth);
}
double KitQml::swipeTravel(double trackWidth) const {
    return SwipeGeometry::travel(trackWidth);
}
double KitQml::swipeDragged(double trackWidth, double offset, double delta) const {
    return SwipeGeometry::dragged(trackWidth, offset, delta);
}
bool KitQml::swipeFires(double trackWidth, double offset) const {
    return SwipeGeometry::firesOnRelease(trackWidth, offset);
}
double KitQml::chevronOpacity(int index, double pulse) const {
    return SwipeGeometry::chevronOpacity(index, pulse);
}

QColor KitQml::colorFromHex(const QString& text) const {
    return elmaro::colorFromHex(text);
}

QColor KitQml::avatarColor(const QString& colorHex, const QString& label) const {
    return CategoryAvatarLook::color(colorHex, label);
}
QString KitQml::avatarText(const QString& emoji, const QString& label) const {
    return CategoryAvatarLook::text(emoji, label);
}

QVariantMap KitQml::amountRuns(const QString& moneyText) const {
    const BigAmountRuns runs = BigAmountRuns::of(moneyText);
    // QML looks the parts up by these key texts, so a renamed key breaks bindings without a
    // compile error.
    return {{QStringLiteral("code"), runs.code},
            {QStringLiteral("main"), runs.main},
            {QStringLiteral("decimals"), runs.decimals}};
}

} // namespace elmaro
