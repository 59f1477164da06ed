#include "features/navigation/editor_view_model.h"

#include "data/store/data_controller.h"
#include "data/sync/lookups_controller.h"
#include "features/navigation/app_services.h"
#include "features/navigation/ui_services.h"

#include <QQmlEngine>

namespace elmaro {

EditorViewModel::EditorViewModel(int redraws, QObject* parent) : QObject(parent), redraws_(redraws) {}

EditorViewModel::EditorViewModel(AppServices& services, UiServices& ui, int redraws, QObject* parent)
    : QObject(parent), services_(&services), ui_(&ui), redraws_(redraws) {}

void EditorViewModel::classBegin() {
    services_ = AppServices::of(this);
    const QQmlEngine* engine = qmlEngine(this);
    ui_ = engine ? UiServices::of(*engine) : nullptr;
}

void EditorViewModel::componentComplete() {
    if (services_ && ui_) start();
}

void EditorViewModel::start() {
    if (started_) return;
    started_ = true;
    begin();
    auto redraw = [this] { emit changed(); };
    if (redraws_ & onData) connect(&services_->data(), &DataController::changed, this, redraw);
    if (redraws_ & onLookups) connect(&services_->lookups(), &LookupsController::changed, this, redraw);
    if (redraws_ & onPrivacy) connect(ui_->privacy(), &PrivacyController::hiddenChanged, this, redraw);
    if (redraws_ & onCurrency) connect(ui_->currency(), &CurrencyProvider::codeChanged, this, redraw);
    emit startedChanged();
    emit changed();
}

} // namespace elmaro
