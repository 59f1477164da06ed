/*
 * Turns one stored message into the finished texts, colours and flags of its card, and writes the
 * choices made on the card back to the message's record. A new id or a refresh goes through
 * rebuild, which looks the message up in the current snapshot, lets viewOf work out the card in
 * one pass and then emits a single changed signal. Edits run the other way: they are checked
 * against the tab and the held message, then update lays the new keys over the record and saves
 * it. The held message and view are replaced only by rebuild, so an edit shows once a rebuild has
 * read the new snapshot.
 */
#include "features/messages/message_tile_view_model.h"

#include "core/utils/fmt.h"
#include "data/models/kind.h"
#include "data/sms/sms_posting.h"
#include "features/categories/category_result.h"
#include "features/kit/money.h"
#include "features/navigation/app_services.h"
#include "features/navigation/ui_services.h"
#include "features/theme/app_colors.h"

#include <QHash>
#include <QPointer>
#include <QUrl>
#include <cmath>

namespace elmaro {

namespace {
// Alpha comes first in a QRgb, so the leading FF makes the colour opaque when fromRgba reads it.
constexpr QRgb transferBlue = 0xFF1F78B4;
} // namespace

std::optional<QString> MessageTileViewModel::kindLabel(const QString& kind) {
    static const QHash<QString, QString> labels{
        {QStringLiteral("received"), QStringLiteral("Received")},
        {QStringLiteral("sent"), QStringLiteral("Sent")},
        {QStringLiteral("paybill"), QStringLiteral("Paybill")},
        {QStringLiteral("till"), QStringLiteral("Buy goods")},
        {QStringLiteral("airtime"), QStringLiteral("Airtime & data")},
        {QStringLiteral("withdraw"), QStringLiteral("Withdrawal")},
        {QStringLiteral("deposit"), QStringLiteral("Deposit")},
        {QStringLiteral("savings"), QStringLiteral("Savings")},
        {QStringLiteral("fuliza"), QStringLiteral("Fuliza")},
        {QStringLiteral("loan"), QStringLiteral("Loan received")},
        {QStringLiteral("loan-repayment"), QStringLiteral("Loan repayment")},
        {QStringLiteral("bank-out"), QStringLiteral("Bank debit")},
        {QStringLiteral("bank-in"), QStringLiteral("Bank credit")},
        {QStringLiteral("reversal"), QStringLiteral("Reversal")},
        {QStringLiteral("transfer"), QStringLiteral("Transfer")},
    };
    const auto it = labels.constFind(kind);
    // No fallback text here, because viewOf treats an unknown kind differently in the title and in
    // the subtitle.
    if (it == labels.constEnd()) return std::nullopt;
    return *it;
}

// viewOf bakes the snapshot's values and the privacy state into finished strings, so a change in
// either shows only after another rebuild.
MessageTileViewModel::MessageTileViewModel(QObject* parent)
    : PageViewModel(onData | onPrivacy | onCurrency, StartAt::complete, parent) {}

void MessageTileViewModel::setSyncId(const QString& id) {
    if (id == syncId_) return;
    syncId_ = id;
    // Sent before the rebuild, so a handler of this signal still reads the previous message's
    // title and amount; the new ones are announced by changed.
    emit syncIdChanged();
    rebuild();
}

// No rebuild is needed, since the view does not depend on the tab. The selectable and show
// properties read tab_ directly but notify through changed, so that signal has to go out as well.
void MessageTileViewModel::setTab(const QString& tab) {
    if (tab == tab_) return;
    tab_ = tab;
    emit tabChanged();
    emit changed();
}

// Gates the edits below. The tab starts out empty, so a card cannot be edited until its tab has
// been set.
bool MessageTileViewModel::selectable() const {
    return tab_ == QLatin1String("Pending") || tab_ == QLatin1String("Ignored");
}

void MessageTileViewModel::rebuild() {
    // An id may arrive before the start; it then just waits in syncId_ for a later rebuild.
    if (!started_) return;
    const DataSet::Ptr set = services_->data().state();
    const auto row = syncId_.isEmpty() ? std::nullopt : set->record(Kind::pendingMessages, syncId_);
    // A record marked as deleted can still be found in the snapshot but counts as absent, so the
    // card is emptied.
    if (row && !row->deleted) {
        message_ = PendingMessage(row->data);
        view_ = viewOf(*message_, *set);
    } else {
        message_.reset();
        // Cleared along with the message, so that canPost and the texts do not outlive it.
        view_ = {};
    }
    emit changed();
}

MessageTileViewModel::View MessageTileViewModel::viewOf(const PendingMessage& m, const DataSet& set) const {
    View v;
    const QString kind = m.kind().value_or(QString());
    const auto label = kindLabel(kind);
    // The counterparty wins, then the kind's label: a "till" message without a counterparty is
    // titled "Buy goods", one of an unknown kind "Message".
    v.title = m.counterparty().value_or(label.value_or(QStringLiteral("Message")));
    QStringList parts;
    // An unknown kind is shown as its raw key. Absent parts are left out of the list, so the join
    // leaves no stray dots.
    if (label) parts << *label;
    else if (!kind.isEmpty()) parts << kind;
    if (const auto at = m.dateOf("receivedAt")) parts << Fmt::dateTime(*at);
    if (const auto sender = m.sender()) parts << *sender;
    v.subtitle = parts.join(QStringLiteral(" \u00B7 "));

    const double amount = m.amount();
    v.transfer = m.isTransfer();
    const auto& wallets = set.walletById();
    // An unset id and an id the snapshot does not hold both end at constEnd, so one comparison
    // covers both below.
    const auto wallet = m.walletSyncId() ? wallets.constFind(*m.walletSyncId()) : wallets.constEnd();
    // The message's own currency: its wallet's; the money messages read are in shillings until one is chosen.
    const QString currency = wallet == wallets.constEnd() ? Fmt::defaultCurrency : wallet->currency();
    const bool hidden = ui_->privacy()->hidden();
    if (v.transfer) {
        v.color = QColor::fromRgba(transferBlue);
        v.icon = QStringLiteral("sync_alt");
        // Shown without direction: -500 reads as 500 and sign stays 0, while the "From" or "To" of
        // the other wallet's label tells which way the money went.
        v.amount = money(currency, hidden, std::abs(amount));
    } else {
        // A zero amount takes the outgoing colour and icon, but its sign is 0.
        v.color = QColor::fromRgba(amount > 0 ? AppColors::brand : AppColors::red);
        v.icon = amount > 0 ? QStringLiteral("south_west") : QStringLiteral("north_east");
        v.amount = money(currency, hidden, amount, {.signedForm = true});
        v.sign = amount > 0 ? 1 : amount < 0 ? -1 : 0;
    }
    if (m.fee() > 0) v.fee = QStringLiteral("+ ") + money(currency, hidden, m.fee()) + QStringLiteral(" fee");

    v.walletAmber = wallet == wallets.constEnd();
    v.wallet = v.walletAmber ? QStringLiteral("Wallet?") : wallet->name();
    if (v.transfer) {
        // Relies on a transfer having its toWalletSyncId set. An id that is not in the snapshot
        // reads as "?".
        const auto other = wallets.constFind(*m.toWalletSyncId());
        const QString name = other == wallets.constEnd() ? QStringLiteral("?") : other->name();
        v.otherWallet = (amount > 0 ? QStringLiteral("From ") : QStringLiteral("To ")) + name;
    } else {
        const auto& categories = set.categoryById();
        const auto category = m.categorySyncId() ? categories.constFind(*m.categorySyncId()) : categories.constEnd();
        v.categoryAmber = category == categories.constEnd();
        // Trimming drops the leading space left when the category has no icon.
        v.category = v.categoryAmber
                         ? QStringLiteral("Category?")
                         : (category->icon().value_or(QString()) + u' ' + category->name()).trimmed();
    }
    v.posted = m.status() == QLatin1String("Posted");
    const auto missing = missingForPost(m, set);
    v.ready = !missing;
    v.postLabel = missing ? QStringLiteral("Needs ") + missing->toLower() : QStringLiteral("Post");
    if (!v.posted) v.problem = amountProblem(m).value_or(QString());
    v.body = m.body().value_or(QString());
    return v;
}

QVariantList MessageTileViewModel::walletOptions(bool otherSide) const {
    QVariantList out;
    if (!message_ || !services_) return out;
    // The id to be ticked: that of the side being chosen, empty when none is set, in which case no
    // wallet row is checked.
    const QString current =
        (otherSide ? message_->toWalletSyncId() : message_->walletSyncId()).value_or(QString());
    const QString own = message_->walletSyncId().value_or(QString());
    if (otherSide)
        out << QVariantMap{{QStringLiteral("syncId"), QString()},
                           {QStringLiteral("name"), QStringLiteral("Not a transfer")},
                           {QStringLiteral("icon"), QString()},
                           {QStringLiteral("colorHex"), QString()},
                           {QStringLiteral("checked"), false}};
    for (const Wallet& w : services_->data().state()->wallets()) {
        if (w.isArchived()) continue;
        // The message's own wallet is not offered as the other side, so a transfer cannot be
        // pointed at its own source.
        if (otherSide && !own.isEmpty() && w.syncId() == own) continue;
        out << QVariantMap{{QStringLiteral("syncId"), w.syncId()},
                           {QStringLiteral("name"), w.name()},
                           {QStringLiteral("icon"), w.displayIcon()},
                           {QStringLiteral("colorHex"), w.color().value_or(QString())},
                           {QStringLiteral("checked"), !current.isEmpty() && w.syncId() == current}};
    }
    return out;
}

void MessageTileViewModel::_pickWallet(bool otherSide) {
    if (!selectable() || !message_) return;
    emit walletSheetRequested(otherSide);
}

void MessageTileViewModel::chooseWallet(bool otherSide, const QString& syncId) {
    // Checked again although _pickWallet did so, because the tab or the message can change while
    // the sheet is open.
    if (!selectable() || !message_) return;
    if (otherSide) {
        // The null QVariant makes update write a JSON null. On the message's own side an empty id
        // is ignored instead, so that wallet can be replaced but not cleared.
        _update({{QStringLiteral("toWalletSyncId"), syncId.isEmpty() ? QVariant::fromValue(nullptr) : QVariant(syncId)}});
    } else if (!syncId.isEmpty()) {
        _update({{QStringLiteral("walletSyncId"), syncId}});
    }
}

void MessageTileViewModel::_pickCategory() {
    if (selectable() && message_ && services_) services_->detach(pickCategory());
}

QCoro::Task<> MessageTileViewModel::pickCategory() {
    // The card can be destroyed while the picker page is open, so members may be touched after the
    // await only if this pointer still holds.
    QPointer<MessageTileViewModel> self(this);
    AppServices& services = *services_;
    const PendingMessage m = *message_;
    auto opening = services.pages().openPage(
        QUrl(pickerPage), {{QStringLiteral("income"), m.amount() > 0},
                           {QStringLiteral("selectedId"), m.categorySyncId() ? QVariant(*m.categorySyncId()) : QVariant()},
                           {QStringLiteral("showTypeToggle"), false}});
    const QVariant result = co_await opening;
    if (!self) co_return;
    const auto category = pickedCategory(result);
    if (!category) co_return;
    auto saving = update({{QStringLiteral("categorySyncId"), category->syncId()}});
    co_await saving;
}

void MessageTileViewModel::_update(const QVariantMap& changes) {
    if (selectable() && message_ && services_) services_->detach(update(changes));
}

// The map is taken by value because a coroutine can outlive its caller's arguments.
QCoro::Task<> MessageTileViewModel::update(QVariantMap changes) {
    if (!message_) co_return;
    // Starts from the full record, so keys that are not among the changes keep their values.
    OrderedJson map = message_->data().toJson();
    for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
        const std::string key = it.key().toStdString();
        // Whatever is not null is stored as text: a number 5 would become "5". The callers in this
        // class pass ids.
        if (it->isNull()) map[key] = nullptr;
        else map[key] = it->toString().toStdString();
    }
    auto saving = services_->data().save(Kind::pendingMessages, Record::fromJson(map));
    co_await saving;
}

void MessageTileViewModel::edit() {
    if (!selectable() || !message_ || !services_) return;
    auto opening = services_->pages().openPage(QUrl(editorPage), {{QStringLiteral("syncId"), syncId_}});
    services_->detach(std::move(opening));
}

} // namespace elmaro
