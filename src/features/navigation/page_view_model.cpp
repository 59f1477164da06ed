/*
 * Runs a page's start exactly once: begin(), then the connections to the chosen sources, then the
 * first rebuild() and startedChanged. QML reaches start() through classBegin() or
 * componentComplete(), tests through startWith() or directly.
 */
#include "features/navigation/page_view_model.h"

#include "data/store/data_controller.h"
#include "data/sync/lookups_controller.h"
#include "features/navigation/app_services.h"
#include "features/navigation/ui_services.h"

#include <QQmlEngine>

namespace elmaro {

PageViewModel::PageViewModel(int redraws, StartAt at, QObject* parent) : QObject(parent), redraws_(redraws), at_(at) {}

// Does not start by itself: begin() and rebuild() are virtual and would not reach the subclass
// from a base constructor.
PageViewModel::PageViewModel(AppServices& services, UiServices* ui, int redraws, QObject* parent)
    : QObject(parent), services_(&services), ui_(ui), redraws_(redraws) {}

void PageViewModel::classBegin() {
    services_ = AppServices::of(this);
    const QQmlEngine* engine = qmlEngine(this);
    ui_ = engine ? UiServices::of(*engine) : nullptr;
    // QML has not set the properties yet, so begin() cannot rely on them here. The later call from
    // componentComplete() stops at started_.
    if (at_ == StartAt::begin && services_ && ui_) start();
}

void PageViewModel::componentComplete() {
    if (services_ && ui_) start();
}

void PageViewModel::startWith(AppServices& services, UiServices* ui) {
    services_ = &services;
    ui_ = ui;
    start();
}

void PageViewModel::start() {
    if (started_) return;
    started_ = true;
    begin();
    auto redraw = [this] { rebuild(); };
    // The sources are bits: onData | onPrivacy is 5, which connects the first and third only.
    if (redraws_ & onData) connect(&services_->data(), &DataController::changed, this, redraw);
    if (redraws_ & onLookups) connect(&services_->lookups(), &LookupsController::changed, this, redraw);
    // The privacy and currency bits need ui_ to be set.
    if (redraws_ & onPrivacy) connect(ui_->privacy(), &PrivacyController::hiddenChanged, this, redraw);
    if (redraws_ & onCurrency) connect(ui_->currency(), &CurrencyProvider::codeChanged, this, redraw);
    rebuild();
    emit startedChanged();
}

} // namespace elmaro
