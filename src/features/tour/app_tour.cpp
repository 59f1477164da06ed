/*
 * Runs the tour as a small state machine. TourKeys objects register through remember();
 * maybeShow() copies the steps whose targets are mounted into run_, next() moves index_ along
 * them, and finish() clears the run and stores it as done. measure() keeps target_ in step with
 * the current item, and the texts and cardY() are derived from that state. The static onScreen_ is
 * shared by all instances, so a second tour cannot start meanwhile.
 */
#include "features/tour/app_tour.h"

#include "features/tour/tour_keys.h"

#include <QPropertyAnimation>
#include <QQmlEngine>
#include <QQuickItem>

namespace elmaro {

namespace {
const char* const engineProperty = "_elmaro_app_tour";
const QString doneKeyPrefix = QStringLiteral("tour_done:");
} // namespace

AppTour::AppTour(AppServices& services, QObject* parent) : QObject(parent), services_(services) {}

AppTour::~AppTour() {
    // The keys are not owned here, and those that outlive the tour must no longer reach forget()
    // through their destroyed signal.
    for (TourKeys* key : keys_) key->disconnect(this);
    // Only the instance that is running may clear the shared flag; destroying an idle one must not
    // release another's tour.
    if (running_) onScreen_ = false;
}

const std::vector<TourStep>& AppTour::steps() {
    static const std::vector<TourStep> all{
        {TourKeys::balance, QStringLiteral("Your money at a glance"),
         QStringLiteral("The total across your wallets, with this month's income and spending. Tap a wallet to see "
                        "its details."),
         QStringLiteral("account_balance_wallet")},
        {TourKeys::sms, QStringLiteral("SMS inbox"),
         QStringLiteral("M-Pesa and bank messages land here as ready-made transactions. Tick the right ones, fix the "
                        "rest, post. They stay on this computer unless you turn on Sync SMS messages in Account."),
         QStringLiteral("sms")},
        {TourKeys::add, QStringLiteral("Add a transaction"),
         QStringLiteral("Tap + to record an expense, income or a transfer between wallets."),
         QStringLiteral("add_circle")},
        {TourKeys::transactions, QStringLiteral("Transactions"),
         QStringLiteral("Every record, grouped by day. Search, filter and edit here."), QStringLiteral("receipt_long")},
        {TourKeys::budgets, QStringLiteral("Budgets"),
         QStringLiteral("Set a limit per category and watch spending against it."), QStringLiteral("pie_chart")},
    };
    return all;
}

QString AppTour::key() const {
    // Lower case makes spellings of one name share a record: "Anna" and "ANNA" both give
    // "tour_done:anna". With nobody signed in the key is the bare prefix.
    const auto& me = services_.me().me();
    return doneKeyPrefix + (me ? me->userName.toLower() : QString());
}

bool AppTour::done() const {
    Preferences& prefs = services_.preferences();
    // The user's own entry wins even when it is false; the legacy entry counts only when there is
    // none.
    if (const auto own = prefs.getBool(key())) return *own;
    return prefs.getBool(legacyKey).value_or(false);
}

QCoro::Task<> AppTour::reset() {
    Preferences& prefs = services_.preferences();
    prefs.remove(legacyKey);
    // False is stored rather than the entry removed, so that done() finds an answer under the
    // user's own key.
    prefs.setBool(key(), false);
    co_return;
}

void AppTour::remember(TourKeys* key) {
    keys_.push_back(key);
    connect(key, &QObject::destroyed, this, [this, key] { forget(key); });
}

// Reached from both the key's destructor and its destroyed signal. The pointer is only compared,
// and erasing one that is already gone does nothing.
void AppTour::forget(TourKeys* key) { std::erase(keys_, key); }

QQuickItem* AppTour::mounted(const QString& key) const {
    // Several items may carry the same key; the first registered one that is mounted wins.
    for (TourKeys* carrier : keys_)
        if (carrier->key() == key && carrier->mounted()) return carrier->item();
    return nullptr;
}

void AppTour::maybeShow(bool force) {
    // Even a forced start yields to a tour already on screen; force only bypasses the done record.
    if (onScreen_) return;
    if (!force && done()) return;
    std::vector<TourStep> kept;
    for (const TourStep& step : steps())
        if (mounted(step.key)) kept.push_back(step);
    // With no target mounted nothing starts and nothing is recorded, so a later call can still
    // show the tour.
    if (kept.empty()) return;
    onScreen_ = true;
    // Fixed at the start, since key() follows the signed-in user and could name someone else by
    // the time finish() runs.
    doneKey_ = key();
    run_ = std::move(kept);
    index_ = 0;
    running_ = true;
    // Needs running_, run_ and index_ set first, as it looks up the current step from them.
    measure();
    emit runningChanged();
    emit stepChanged();
}

void AppTour::finish() {
    // Keeps a skip() without a run from recording a tour under an unset or earlier key.
    if (!running_) return;
    running_ = false;
    onScreen_ = false;
    run_.clear();
    index_ = 0;
    target_.reset();
    services_.preferences().setBool(doneKey_, true);
    emit runningChanged();
    emit stepChanged();
    emit targetChanged();
}

void AppTour::measure() {
    std::optional<QRectF> next;
    if (running_) {
        // If the target is no longer mounted, next stays empty and the tour goes on without a
        // target. An item of 100 by 40 at (20, 30) gives a box of 116 by 56 at (12, 22).
        if (QQuickItem* item = mounted(run_.at(index_).key))
            next = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()))
                       .adjusted(-targetMargin, -targetMargin, targetMargin, targetMargin);
    }
    if (next == target_) return;
    target_ = next;
    emit targetChanged();
}

void AppTour::scrollIntoView(QQuickItem* item) {
    // The flickable's C++ class is not in Qt's public headers, so it is found by class name and
    // driven through its properties.
    QQuickItem* flickable = item->parentItem();
    while (flickable && !flickable->inherits("QQuickFlickable")) flickable = flickable->parentItem();
    if (!flickable) return;
    auto* content = flickable->property("contentItem").value<QQuickItem*>();
    if (!content) return;
    const QRectF place = item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()));
    const qreal viewport = flickable->height();
    const qreal top = flickable->property("originY").toReal();
    const qreal bottom = top + std::max<qreal>(0, flickable->property("contentHeight").toReal() - viewport);
    // Leaves 30% of the spare height above the item, within the scroll range. For a viewport of
    // 600 and an item 100 tall at 1000, this asks for 1000 - 150 = 850; content 1200 high from
    // origin 0 limits it to 600.
    const qreal wanted = std::clamp(place.top() - 0.3 * (viewport - place.height()), top, std::max(top, bottom));
    auto* scroll = new QPropertyAnimation(flickable, "contentY", this);
    scroll->setDuration(static_cast<int>(scrollTime.count()));
    scroll->setEasingCurve(QEasingCurve::InOutCubic);
    scroll->setEndValue(wanted);
    scroll->start(QAbstractAnimation::DeleteWhenStopped);
}

void AppTour::next() {
    if (!running_) return;
    if (last()) {
        finish();
        return;
    }
    if (QQuickItem* item = mounted(run_.at(index_ + 1).key)) scrollIntoView(item);
    ++index_;
    measure();
    emit stepChanged();
    QPointer<AppTour> self(this);
    // The measure() above sees the place before the scroll has moved it. This one comes 30 ms
    // after the 250 ms scroll time, and the tour may have been skipped by then.
    services_.timers().singleShot(settleTime, this, [this] {
        if (running_) measure();
    });
}

QString AppTour::title() const { return running_ ? run_.at(index_).title : QString(); }
QString AppTour::body() const { return running_ ? run_.at(index_).body : QString(); }
QString AppTour::icon() const { return running_ ? run_.at(index_).icon : QString(); }
QString AppTour::counter() const {
    return running_ ? QStringLiteral("%1/%2").arg(index_ + 1).arg(count()) : QString();
}

qreal AppTour::cardY(qreal windowHeight, qreal cardHeight) const {
    if (!target_) return 0.3 * windowHeight + cardGap;
    // A target centred in the upper 55% has its card below, otherwise above. In a window 1000
    // high, a low target with its top at 700 puts a 200 high card at 700 - 14 - 200 = 486.
    if (target_->center().y() < 0.55 * windowHeight) return target_->bottom() + cardGap;
    return target_->top() - cardGap - cardHeight;
}

void AppTour::fillHooks(ShellHooks& shell, AccountHooks& account) {
    // The hooks capture this object, so it must live as long as they can be called.
    shell.tourDone = [this] { return done(); };
    shell.maybeShowTour = [this] { maybeShow(false); };
    account.resetTour = [this] { return reset(); };
    account.maybeShowTour = [this](bool force) { maybeShow(force); };
}

void AppTour::attachTo(QQmlEngine& engine) {
    engine.setProperty(engineProperty, QVariant::fromValue(static_cast<QObject*>(this)));
    // Keeps the QML engine from deleting an object whose lifetime belongs to C++.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
}

AppTour* AppTour::of(const QQmlEngine& engine) {
    return qobject_cast<AppTour*>(engine.property(engineProperty).value<QObject*>());
}

} // namespace elmaro
