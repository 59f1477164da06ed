/*
 * Works out what a cover item paints from three inputs: the cover value, the colour and the icon.
 * Nothing derived is stored; each getter reads the inputs afresh, and one shared signal makes QML
 * read them again after a change. A photo value matches no preset, so its gradient and emoji are
 * those of the goal and are ready if the picture fails to load.
 */
#include "features/goals/goal_cover_look.h"

#include "features/goals/goal_cover.h"
#include "features/goals/goal_cover_provider.h"
#include "features/theme/color_from_hex.h"

#include <QQmlEngine>
#include <cmath>

namespace elmaro {


void GoalCoverLook::setCover(const QString& v) {
    if (v == cover_) return;
    cover_ = v;
    emit changed();
}

void GoalCoverLook::setColor(const QString& v) {
    if (v == color_) return;
    color_ = v;
    emit changed();
}

void GoalCoverLook::setIcon(const QString& v) {
    if (v == icon_) return;
    icon_ = v;
    emit changed();
}

bool GoalCoverLook::photo() const { return isPhotoValue(cover_); }

QUrl GoalCoverLook::source() const {
    if (!photo()) return {};
    // An object that QML did not create has no engine, and an engine may lack the provider; both
    // give an empty source. idOf registers the text and returns a short id, so the URL does not
    // carry the whole photo.
    QQmlEngine* engine = qmlEngine(this);
    auto* provider = engine ? dynamic_cast<GoalCoverProvider*>(engine->imageProvider(GoalCoverProvider::name)) : nullptr;
    if (!provider) return {};
    return QUrl(QStringLiteral("image://") + GoalCoverProvider::name + QLatin1Char('/') + provider->idOf(cover_));
}

QColor GoalCoverLook::mixed(const QColor& base, double share) {
    // A share of 0 picks black but moves nothing, so the base colour returns. At 0.25 a channel of
    // 0.2 becomes 0.2 + 0.8 × 0.25 = 0.4; at -0.25 it becomes 0.15. The result is opaque whatever
    // the base's alpha.
    const QColor to = share > 0 ? QColor(Qt::white) : QColor(Qt::black);
    const double s = std::abs(share);
    return QColor::fromRgbF(float(base.redF() + (to.redF() - base.redF()) * s),
                            float(base.greenF() + (to.greenF() - base.greenF()) * s),
                            float(base.blueF() + (to.blueF() - base.blueF()) * s), 1.0f);
}

QColor GoalCoverLook::base() const { return colorFromHex(color_); }

bool GoalCoverLook::preset() const { return presetFor(cover_).has_value(); }

QColor GoalCoverLook::startColor() const {
    if (const auto p = presetFor(cover_)) return p->start;
    return mixed(base(), 0.25);
}

QColor GoalCoverLook::midColor() const {
    if (const auto p = presetFor(cover_)) return p->end;
    return base();
}

QColor GoalCoverLook::endColor() const {
    if (const auto p = presetFor(cover_)) return p->end;
    return mixed(base(), -0.25);
}

QString GoalCoverLook::emoji() const {
    if (const auto p = presetFor(cover_)) return p->emoji;
    return icon_.isEmpty() ? QStringLiteral("\U0001F3AF") : icon_;
}

} // namespace elmaro
