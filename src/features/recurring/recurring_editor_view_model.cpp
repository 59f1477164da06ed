#include "features/recurring/recurring_editor_view_model.h"

#include "core/utils/fmt.h"
#include "data/models/kind.h"
#include "features/navigation/app_services.h"
#include "features/navigation/default_wallet.h"
#include "features/navigation/editor_choices.h"
#include "features/navigation/ui_services.h"
#include "features/recurring/recurring_result.h"

namespace elmaro {

namespace {
const ChipFallback unchosen{QStringLiteral("\u2754"), QString(), QStringLiteral("Select category")};
const QUrl transactionsPage{QStringLiteral("qrc:/qt/qml/Elmaro/TransactionsScreen.qml")};
const QString nextPicker = QStringLiteral("next");
const QString endPicker = QStringLiteral("end");

QString dateText(const QDate& day) { return Fmt::date(QDateTime(day, QTime(12, 0))); }
} // namespace

RecurringEditorViewModel::RecurringEditorViewModel(QObject* parent)
    : CategoryChipEditor(unchosen, onData | onLookups | onCurrency, parent) {}

RecurringEditorViewModel::RecurringEditorViewModel(AppServices& services, UiServices& ui,
                                                   std::optional<Recurring> item, bool isBill,
                                                   QObject* parent)
    : CategoryChipEditor(unchosen, services, &ui, onData | onLookups | onCurrency, parent), isBill_(isBill),
      item_(std::move(item)) {
    start();
}

QVariant RecurringEditorViewModel::recurringValue() const { return item_ ? elmaro::recurringValue(*item_) : QVariant(); }

void RecurringEditorViewModel::setRecurringValue(const QVariant& value) {
    if (!started_) item_ = pickedRecurring(value);
}

void RecurringEditorViewModel::begin() {
    const DataSet::Ptr set = services_->data().state();
    const Clock& clock = services_->clock();
    state_ = item_ ? RecurringEditorState::forItem(*item_, *set, clock) : RecurringEditorState::forNew(isBill_, *set, clock);
    if (!item_ && !set->loaded()) takeDefaultWalletOnLoad(*services_, this, state_._wallet);
}

void RecurringEditorViewModel::touch() { emit changed(); }

QString RecurringEditorViewModel::title() const {
    if (isNew()) return state_._bill ? QStringLiteral("Add bill") : QStringLiteral("Add recurring");
    return state_._bill ? QStringLiteral("Edit bill") : QStringLiteral("Edit recurring");
}

void RecurringEditorViewModel::setAmount(const QString& text) {
    if (text == state_._amount) return;
    state_._amount = text;
    touch();
}

QString RecurringEditorViewModel::amountPrefix() const {
    if (!services_ || !ui_) return {};
    if (state_._wallet) {
        const auto& byId = services_->data().state()->walletById();
        if (const auto it = byId.constFind(*state_._wallet); it != byId.constEnd())
            return it->currency() + QLatin1Char(' ');
    }
    return ui_->currency()->code() + QLatin1Char(' ');
}

bool RecurringEditorViewModel::amountIncome() const {
    const auto c = category();
    return c && c->isIncome();
}

QString RecurringEditorViewModel::categorySubtitle() const {
    return amountIncome() ? QStringLiteral("Income") : QStringLiteral("Expense");
}

void RecurringEditorViewModel::setName(const QString& text) {
    if (text == state_._name) return;
    state_._name = text;
    touch();
}

QString RecurringEditorViewModel::nameHint() const {
    const auto c = category();
    return c ? c->name() : QStringLiteral("Rent, Netflix, Salary\u2026");
}

QVariantList RecurringEditorViewModel::walletItems() const {
    QVariantList out;
    if (services_) appendOpenWallets(out, *services_->data().state());
    return out;
}

int RecurringEditorViewModel::walletIndex() const {
    if (!state_._wallet || !services_) return -1;
    return openWalletPlace(*services_->data().state(), *state_._wallet);
}

void RecurringEditorViewModel::setInterval(const QString& text) {
    if (text == state_._interval) return;
    state_._interval = text;
    touch();
}

QVariantList RecurringEditorViewModel::frequencyItems() const {
    return services_ ? textChoices(services_->lookups().state().recurrenceFrequencies()) : QVariantList();
}

int RecurringEditorViewModel::frequencyIndex() const {
    return services_ ? int(services_->lookups().state().recurrenceFrequencies().indexOf(state_._frequency)) : -1;
}

QString RecurringEditorViewModel::nextText() const { return QStringLiteral("Next: ") + dateText(state_._next); }

QString RecurringEditorViewModel::endText() const {
    return state_._end ? QStringLiteral("Ends ") + dateText(*state_._end) : QStringLiteral("No end");
}

void RecurringEditorViewModel::setBill(bool on) {
    if (on == state_._bill) return;
    state_._bill = on;
    touch();
}

QVariantList RecurringEditorViewModel::remindItems() const {
    QVariantList out;
    for (int days : remindChoices)
        out << QVariantMap{{QStringLiteral("value"), days}, {QStringLiteral("text"), remindLabel(days)}};
    return out;
}

int RecurringEditorViewModel::remindIndex() const {
    for (int i = 0; i < int(std::size(remindChoices)); ++i)
        if (remindChoices[i] == state_._remind) return i;
    return -1;
}

void RecurringEditorViewModel::setAutoCreate(bool on) {
    if (on == state_._auto) return;
    state_._auto = on;
    touch();
}

void RecurringEditorViewModel::setActive(bool on) {
    if (on == state_._active) return;
    state_._active = on;
    touch();
}

void RecurringEditorViewModel::setNote(const QString& text) {
    if (text == state_._note) return;
    state_._note = text;
    touch();
}

QString RecurringEditorViewModel::recordedText() const {
    if (!services_ || !item_) return {};
    return recordedLine(*services_->data().state(), item_->syncId());
}

QDate RecurringEditorViewModel::todayDate() const { return services_ ? services_->clock().today() : QDate(); }

void RecurringEditorViewModel::chooseCategory(const QString& syncId) {
    state_._category = syncId;
    touch();
}

void RecurringEditorViewModel::pickWallet(const QString& syncId) {
    if (syncId.isEmpty()) return;
    state_._wallet = syncId;
    touch();
}

void RecurringEditorViewModel::pickFrequency(const QString& frequency) {
    if (frequency.isEmpty()) return;
    state_._frequency = frequency;
    touch();
}

void RecurringEditorViewModel::pickRemind(int days) {
    state_._remind = days;
    touch();
}

void RecurringEditorViewModel::pickNext() { emit dateRequested(nextPicker, state_._next, firstDate, lastDate); }

void RecurringEditorViewModel::pickEnd() {
    const QDate initial = state_._end && *state_._end >= state_._next ? *state_._end : state_._next;
    emit dateRequested(endPicker, initial, state_._next, lastDate);
}

void RecurringEditorViewModel::pickDay(const QString& which, const QDate& day) {
    if (which == nextPicker) {
        if (!day.isValid()) return;
        state_._next = day;
    } else if (which == endPicker) {
        // The picker's answer always replaces the end: a dismissed picker removes it.
        if (day.isValid()) state_._end = day;
        else state_._end.reset();
    } else {
        return;
    }
    touch();
}

void RecurringEditorViewModel::openRecorded() {
    if (!services_ || !item_ || recordedText().isEmpty()) return;
    QVariantMap properties{{QStringLiteral("title"), item_->name()}};
    if (state_._category) properties.insert(QStringLiteral("categoryId"), *state_._category);
    services_->detach(services_->pages().openPage(transactionsPage, properties));
}

QCoro::Task<> RecurringEditorViewModel::_save() {
    return saveOrToast(Kind::recurring, state_.saved(item_ ? std::optional<Record>(item_->data()) : std::nullopt,
                                                     *services_->data().state()));
}

QCoro::Task<> RecurringEditorViewModel::_delete() {
    if (!item_) co_return;
    AppServices* services = services_;
    const QString id = item_->syncId();
    auto deleting = confirmDelete(QStringLiteral("Delete %1?").arg(item_->name()),
                                  QStringLiteral("Transactions already recorded stay."),
                                  [services, id] { return services->data().deleteRecord(Kind::recurring, id); });
    if (!co_await deleting) co_return;
    emit done(QVariant());
}

} // namespace elmaro
