/*
 * Turns the stored debt named by debtId_ into the texts, figures and rows its page shows, and
 * carries out the page's actions. rebuild() throws the page's values away and fills them afresh
 * from the current snapshot, then emits changed. The payment sheet lives apart from that in draft_
 * and draftDebt_, which a rebuild leaves alone and which have their own signal, sheetChanged. Work
 * that has to wait for an answer or a write runs in coroutines handed to detach(), and these must
 * expect the page to be gone when they resume.
 */
#include "features/debts/debt_detail_view_model.h"

#include "core/utils/fmt.h"
#include "data/models/kind.h"
#include "features/debts/debt_result.h"
#include "features/kit/money.h"
#include "features/navigation/app_services.h"
#include "features/navigation/editor_choices.h"
#include "features/navigation/ui_services.h"

#include <QPointer>
#include <cmath>

namespace elmaro {

namespace {
const QUrl editorPage{QStringLiteral("qrc:/qt/qml/Elmaro/DebtEditor.qml")};
const QString joiner = QStringLiteral(" \u00B7 ");
} // namespace

DebtDetailViewModel::DebtDetailViewModel(QObject* parent)
    : PageViewModel(onData | onLookups | onCurrency, StartAt::complete, parent) {}

DebtDetailViewModel::DebtDetailViewModel(AppServices& services, UiServices& ui, const QString& debtId,
                                         QObject* parent)
    : DebtDetailViewModel(parent) {
    // The id is stored before the start, so the first build already looks up this debt.
    debtId_ = debtId;
    startWith(services, &ui);
}

void DebtDetailViewModel::setDebtId(const QString& id) {
    if (id == debtId_) return;
    debtId_ = id;
    // Before the start only the id is kept, because rebuild() uses services_ without checking it.
    if (started_) rebuild();
}

void DebtDetailViewModel::begin() {
    // The payment and fact rows hold finished text, so hiding amounts means writing them again.
    // The sheet's remaining text is made on each read and only needs the signal.
    connect(ui_->privacy(), &PrivacyController::hiddenChanged, this, [this] {
        rebuild();
        emit sheetChanged();
    });
}

// Relies on view_ belonging to the current debt, which is why rebuild() sets view_ before it
// writes the payment rows.
QString DebtDetailViewModel::money(double amount) const {
    return elmaro::money(view_.of(amount), *ui_->privacy());
}

void DebtDetailViewModel::rebuild() {
    const DataSet::Ptr set = services_->data().state();
    const auto it = set->debtById().constFind(debtId_);
    // Everything is emptied before the lookup, so an id with no debt behind it leaves found()
    // false and no rows of the debt shown before.
    debt_.reset();
    figures_ = {};
    facts_.clear();
    payments_.clear();
    view_ = {};
    if (it != set->debtById().constEnd()) {
        debt_ = *it;
        const Conversion conversion(*set, services_->lookups().state());
        view_ = DebtRules::viewOf(*debt_, conversion);
        const DebtSums::Ptr sums = DebtSums::of(*set);
        figures_ = DebtRules::figures(*sums, *debt_);
        // Two ways to write an amount, in full and compact, both honouring the hide-amounts
        // switch; the rules for the facts get both.
        const DebtMoney written{[this](const Money& v) { return elmaro::money(v, *ui_->privacy()); },
                                [this](const Money& v) {
                                    return elmaro::money(v, *ui_->privacy(), MoneyStyle{.compact = true});
                                }};
        for (const DebtFact& f : DebtRules::facts(*set, *sums, *debt_, conversion, written))
            facts_ << QVariantMap{{QStringLiteral("icon"), f.icon},
                                  {QStringLiteral("first"), f.first},
                                  {QStringLiteral("second"), f.second}};
        const auto& all = set->debtPayments();
        // The sums give positions in the snapshot's payment list, not payments, so they are good
        // only for the same snapshot the sums were made from.
        for (std::size_t at : sums->payments(debtId_)) {
            const DebtPayment& p = all.at(at);
            QStringList parts{Fmt::date(p.date(set->clock()))};
            // The line reads date, wallet, note, joined by dots. A wallet that is no longer in the
            // data is left out, so a payment without wallet or note shows just its date.
            if (const auto w = p.walletSyncId()) {
                const auto wallet = set->walletById().constFind(*w);
                if (wallet != set->walletById().constEnd()) parts << wallet->name();
            }
            if (const auto note = p.note()) parts << *note;
            payments_ << QVariantMap{{QStringLiteral("syncId"), p.syncId()},
                                     {QStringLiteral("amountText"), money(p.amount())},
                                     {QStringLiteral("line"), parts.join(joiner)}};
        }
    }
    emit changed();
}

QString DebtDetailViewModel::remainingText() const { return ui_ && debt_ ? money(figures_.remaining) : QString(); }

// Rounds halves up to a whole number: 66.5 gives floor(67.0), "67% paid", and 66.4 gives
// floor(66.9), "66% paid".
QString DebtDetailViewModel::paidPercentText() const {
    return QString::number(qint64(std::floor(figures_.percent + 0.5))) + QStringLiteral("% paid");
}

void DebtDetailViewModel::edit() {
    if (!services_ || !debt_) return;
    services_->detach(services_->pages().openPage(
        editorPage, {{QStringLiteral("debt"), debtValue(*debt_)}, {QStringLiteral("lent"), debt_->isLent()}}));
}

// The row is turned into a sync id at once. A rebuild while the question is open may move the
// rows, but the payment asked about stays the one deleted.
void DebtDetailViewModel::deletePayment(int row) {
    if (!services_ || row < 0 || row >= payments_.size()) return;
    services_->detach(_deletePayment(payments_[row].toMap().value(QStringLiteral("syncId")).toString()));
}

// syncId comes by value so that it lives in the coroutine across both waits, and services is
// copied to a local so that nothing after the first wait reads a member.
QCoro::Task<> DebtDetailViewModel::_deletePayment(QString syncId) {
    QPointer<DebtDetailViewModel> self(this);
    AppServices* services = services_;
    auto asking = services->pages().confirm(QStringLiteral("Delete this payment?"));
    const bool yes = co_await asking;
    if (!yes) co_return;
    auto deleting = services->data().deleteRecord(Kind::debtPayments, syncId);
    co_await deleting;
}

void DebtDetailViewModel::recordDebtPayment() {
    if (!services_ || !debt_) return;
    draft_ = DebtPaymentDraft::of(*services_->data().state(), *debt_);
    // The debt is kept beside the draft, so title and payment stay tied to the debt the sheet was
    // opened for, even if debt_ changes or goes meanwhile.
    draftDebt_ = debt_;
    // The values are announced first, so the sheet is already filled when the page is asked to
    // show it.
    emit sheetChanged();
    emit sheetRequested();
}

QString DebtDetailViewModel::sheetTitle() const {
    if (!draftDebt_) return {};
    return (draftDebt_->isLent() ? QStringLiteral("Collect from ") : QStringLiteral("Repay ")) + draftDebt_->name();
}

void DebtDetailViewModel::setSheetAmount(const QString& text) {
    // An unchanged text emits nothing, which ends the round trip between the field and this
    // property.
    if (!draft_ || text == draft_->amount) return;
    draft_->amount = text;
    emit sheetChanged();
}

QString DebtDetailViewModel::sheetRemainingText() const {
    if (!draft_ || !ui_) return {};
    // Taken from the draft and not from figures_, so a rebuild behind the open sheet does not
    // alter it.
    return QStringLiteral("Remaining ") + elmaro::money(QString(), ui_->privacy()->hidden(), draft_->remaining);
}

QVariantList DebtDetailViewModel::sheetWalletItems() const {
    QVariantList out;
    if (services_) appendOpenWallets(out, *services_->data().state());
    return out;
}

// Counts in sheetWalletItems, which has no "no wallet" entry in front, so the place is used
// without an offset; -1 means nothing is selected.
int DebtDetailViewModel::sheetWalletIndex() const {
    if (!draft_ || !draft_->wallet || !services_) return -1;
    return openWalletPlace(*services_->data().state(), *draft_->wallet);
}

QString DebtDetailViewModel::sheetDateText() const { return draft_ ? Fmt::date(draft_->date) : QString(); }

void DebtDetailViewModel::setSheetNote(const QString& text) {
    if (!draft_ || text == draft_->note) return;
    draft_->note = text;
    emit sheetChanged();
}

QDate DebtDetailViewModel::todayDate() const { return services_ ? services_->clock().today() : QDate(); }

void DebtDetailViewModel::pickSheetWallet(const QString& syncId) {
    if (!draft_ || syncId.isEmpty()) return;
    draft_->wallet = syncId;
    emit sheetChanged();
}

void DebtDetailViewModel::pickSheetDate() {
    if (!draft_) return;
    emit dateRequested(draft_->date.date(), firstDate, lastDate);
}

void DebtDetailViewModel::pickSheetDay(const QDate& day) {
    if (!draft_ || !day.isValid()) return;
    draft_->pickDay(day);
    emit sheetChanged();
}

void DebtDetailViewModel::record() {
    if (!services_ || !draft_) return;
    services_->detach(_record());
}

void DebtDetailViewModel::sheetClosed() {
    // Once _record() has taken the draft, the closing it asks for ends here without a second
    // signal.
    if (!draft_) return;
    draft_.reset();
    draftDebt_.reset();
    emit sheetChanged();
}

QCoro::Task<> DebtDetailViewModel::_record() {
    QPointer<DebtDetailViewModel> self(this);
    if (!draft_ || !draftDebt_) co_return;
    // Draft and debt are copied, then cleared before anything is signalled or awaited. A second
    // "Record" therefore finds no draft and writes nothing, and sheetClosed() has nothing left to
    // discard.
    const DebtPaymentDraft draft = *draft_;
    const Debt debt = *draftDebt_;
    draft_.reset();
    draftDebt_.reset();
    emit sheetChanged();
    emit sheetCloseRequested();
    AppServices* services = services_;
    auto result = draft.written(debt);
    // A refused draft comes back as its message; the sheet is already closed, so the toast is how
    // the user learns of it.
    if (const QString* message = std::get_if<QString>(&result)) {
        services->pages().toast(*message);
        co_return;
    }
    DebtPaymentWrite write = std::get<DebtPaymentWrite>(std::move(result));
    auto saving = services->data().saveAll(std::move(write.changes));
    co_await saving;
    // The page may have been closed during the save. ui_ is a member and must not be read then, so
    // only the toast is dropped.
    if (!self) co_return;
    const bool hidden = ui_->privacy()->hidden();
    services->pages().toast(write.settles
                                ? QStringLiteral("\U0001F389 ") + debt.name() + QStringLiteral(" is settled.")
                                : QStringLiteral("Recorded ") + elmaro::money(QString(), hidden, write.amount) +
                                      QLatin1Char('.'));
}

} // namespace elmaro
