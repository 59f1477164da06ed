/*
 * Ties an item to the tour of its QML engine. Setting a key registers this object, and the tour
 * later asks it for its key, item and mounted state.
 */
#include "features/tour/tour_keys.h"

#include "features/tour/app_tour.h"

#include <QQmlEngine>
#include <QQuickWindow>

namespace elmaro {

TourKeys::TourKeys(QObject* parent) : QObject(parent) {}

TourKeys::~TourKeys() {
    if (tour_) tour_->forget(this);
}

void TourKeys::setKey(const QString& key) {
    if (key == key_) return;
    key_ = key;
    // Registered once; later key changes need no new entry because the tour reads key() at each
    // lookup.
    if (!tour_) {
        const QQmlEngine* engine = qmlEngine(parent());
        tour_ = engine ? AppTour::of(*engine) : nullptr;
        if (tour_) tour_->remember(this);
    }
    emit keyChanged();
}

bool TourKeys::mounted() const {
    const QQuickItem* target = item();
    return target && target->window() && target->isVisible() && target->width() > 0 && target->height() > 0;
}

} // namespace elmaro
