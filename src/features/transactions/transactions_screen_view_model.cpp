/*
 * Keeps the list page in step with its inputs: arguments, month and view choices and typed text
 * are written to args_ or state_, then rebuild() makes a listing and show() hands it to the
 * summary, the groups and the rows. A small listing is made at once, while a large search goes
 * through startSearch() to a worker and comes back through searched(). changes_ numbers the
 * rebuilds, so that a late result can be told from a current one. startState() has to run before a
 * listing is made, since it builds the state that the listing is made for.
 */
#include "features/transactions/transactions_screen_view_model.h"

#include "core/utils/timer_source.h"
#include "data/finance/finance_index.h"
#include "features/navigation/app_services.h"
#include "features/navigation/refresh_sync.h"
#include "features/navigation/ui_services.h"
#include "features/kit/money.h"
#include "features/wallets/wallet_pages.h"

#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

namespace elmaro {

namespace {
// An empty id becomes no value, so the filter leaves that field out instead of looking for records
// with an empty id.
std::optional<QString> given(const QString& text) {
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}
} // namespace

TransactionsScreenViewModel::TransactionsScreenViewModel(QObject* parent)
    : PageViewModel(onData | onLookups | onPrivacy | onCurrency, StartAt::complete, parent) {
    // Connected here because the other constructor delegates to this one, so both get the
    // connection exactly once.
    connect(&searchWatcher_, &QFutureWatcher<std::shared_ptr<Searched>>::finished, this,
            &TransactionsScreenViewModel::searched);
}

TransactionsScreenViewModel::TransactionsScreenViewModel(AppServices& services, UiServices& ui,
                                                         TransactionsScreenArgs args, QObject* parent)
    : TransactionsScreenViewModel(parent) {
    // The arguments go in before the start, because begin() builds the first state from them.
    args_ = std::move(args);
    startWith(services, &ui);
}

TransactionsScreenViewModel::~TransactionsScreenViewModel() {
    // The search holds copies only: it is given up and left to end on its own.
    if (stopSearch_) stopSearch_->store(true);
    // The worker may still finish after this point, and its finished signal must not reach
    // searched() on an object being destroyed.
    searchWatcher_.disconnect(this);
}

void TransactionsScreenViewModel::startState() {
    const bool filtered = !args_.categoryId.isEmpty() || !args_.eventId.isEmpty() || !args_.personId.isEmpty();
    // The wallet is passed apart from the filtered flag because it stays a choice that
    // chooseWallet() can change, while category, event and person are fixed by the arguments and
    // reach the listing through filter().
    state_ = TransactionsScreenState::start(services_->clock().today(), given(args_.walletId), filtered);
}

void TransactionsScreenViewModel::argsSet() {
    emit argsChanged();
    // Before the start an argument is only stored, and begin() reads them all together. Later the
    // state is replaced whole, so earlier choices on the page do not carry over to the new
    // argument.
    if (!started_) return;
    startState();
    rebuild();
}

void TransactionsScreenViewModel::begin() {
    startState();
    midnightTimer_ = services_->timers().create(this);
    // Single shot, since the time to the next midnight is worked out anew each time: a day can be
    // 23 or 25 hours long where clocks change.
    midnightTimer_->setSingleShot(true);
    connect(midnightTimer_, &Timer::timeout, this, [this] {
        followDate();
        armMidnight();
    });
    armMidnight();
}

void TransactionsScreenViewModel::armMidnight() {
    // The next local midnight, counted on the clock's own reading so a pinned clock gives a fixed delay.
    const QDateTime now = services_->clock().now();
    const QDateTime next(now.date().addDays(1), QTime(0, 0), Qt::LocalTime);
    // At 22:00 on an ordinary day this waits 7,200,000 ms. At 23:59:59.600 only 400 ms are left
    // and the floor makes it 1000, so the timer fires just after midnight and cannot spin on tiny
    // or negative delays.
    midnightTimer_->setInterval(std::chrono::milliseconds(std::max<qint64>(1000, now.msecsTo(next))));
    midnightTimer_->start();
}

void TransactionsScreenViewModel::followDate() {
    if (!started_) return;
    state_.followDate(services_->clock().today());
    // The day names move on even when the month does not.
    rebuild();
}

TransactionsFilter TransactionsScreenViewModel::filter() const {
    return {given(args_.categoryId), given(args_.eventId), given(args_.personId)};
}

// The one way to a new listing. It first makes a running search out of date, then lists here or
// hands over to the worker. In the second case it returns without show(), and the previous rows
// stay until searched() delivers.
void TransactionsScreenViewModel::rebuild() {
    const DataSet::Ptr set = services_->data().state();
    const QDate today = services_->clock().today();
    // The state has to be on today's date before its range is taken below, or a rebuild after
    // midnight would list by yesterday's months.
    state_.followDate(today);
    ++changes_;
    // Whatever the worker lists is for an older change now.
    if (stopSearch_) stopSearch_->store(true);
    searchWanted_ = false;
    if (!state_.query.trimmed().isEmpty()) {
        const finance::TxnSpan span = finance::spanOf(set->transactions(), state_.range(today));
        // The measure is the rows in the date range, not the matches: with 19,999 rows the search
        // is listed here, with 20,000 it goes to the worker.
        if (span.end - span.begin >= searchOffThreadRows) {
            searchWanted_ = true;
            startSearch();
            return;
        }
    }
    show(searches_.of(set, state_, filter(), &services_->lookups().state()));
}

// At most one search runs at a time. If "c", "ca" and "cat" are typed while the search for "c"
// runs, the two later calls return at once, and when the first ends searched() starts a single
// search for "cat".
void TransactionsScreenViewModel::startSearch() {
    if (searchWatcher_.isRunning()) return; // searched() starts the latest once the one given up ends
    // Each search has its own flag, shared with the worker, so setting it stops that search alone
    // and it stays valid after the page is gone.
    auto stop = std::make_shared<std::atomic<bool>>(false);
    stopSearch_ = stop;
    // The kept listings move to the worker, and searches_ starts empty again, so the two threads
    // never work on the same object. A listing made here meanwhile uses the empty one.
    auto searches = std::make_shared<SearchListings>(std::move(searches_));
    searches_ = SearchListings();
    searchWatcher_.setFuture(
        QtConcurrent::run([set = services_->data().state(), state = state_, filter = filter(),
                           lookups = services_->lookups().state(), searches, stop, change = changes_] {
            auto out = std::make_shared<Searched>();
            out->change = change;
            out->listing = searches->of(set, state, filter, &lookups, stop.get());
            // Handed back even when the search was given up, so that the next one can start from
            // these listings.
            out->searches = std::move(*searches);
            return out;
        }));
}

void TransactionsScreenViewModel::searched() {
    const std::shared_ptr<Searched> result = searchWatcher_.result();
    searches_ = std::move(result->searches);
    // If changes_ was 5 at the start and is 7 now, the result belongs to an older state and is
    // dropped. Then either the latest change still wants the worker, or rebuild() has already
    // shown its listing directly.
    if (result->change == changes_ && result->listing) return show(std::move(*result->listing));
    if (searchWanted_) startSearch();
}

void TransactionsScreenViewModel::show(TransactionsListing listing) {
    const QDate today = services_->clock().today();
    // Kept apart from state_.query, which may run ahead of the rows while a worker is searching.
    listedQuery_ = state_.query;
    const bool hidden = ui_->privacy()->hidden();
    const QString currency = listing.currency;
    // The summary and the groups read the listing, so both come before it is moved into rows_
    // below. The currency is copied out above for the same reason.
    summary_ = TransactionsSummary::of(listing, state_, services_->lookups().state());
    if (state_.byCategory) groups_.reset(CategoryGroup::of(listing), hidden, currency);
    else if (groups_.rowCount() > 0) groups_.reset({}, hidden, currency);
    rows_.reset(std::move(listing), hidden, currency, today);
    if (QVariantList menu = walletMenu(); menu != shownWalletMenu_) {
        shownWalletMenu_ = std::move(menu);
        emit walletMenuChanged();
    }
    emit changed();
}

void TransactionsScreenViewModel::setCategoryId(const QString& id) {
    if (id == args_.categoryId) return;
    args_.categoryId = id;
    argsSet();
}

void TransactionsScreenViewModel::setEventId(const QString& id) {
    if (id == args_.eventId) return;
    args_.eventId = id;
    argsSet();
}

void TransactionsScreenViewModel::setPersonId(const QString& id) {
    if (id == args_.personId) return;
    args_.personId = id;
    argsSet();
}

void TransactionsScreenViewModel::setWalletId(const QString& id) {
    if (id == args_.walletId) return;
    args_.walletId = id;
    argsSet();
}

void TransactionsScreenViewModel::setTitle(const QString& title) {
    if (title == args_.title) return;
    args_.title = title;
    // No rebuild here: the title changes the label that switchLabel() returns, not which
    // transactions are listed.
    emit argsChanged();
    emit changed();
}

QVariantList TransactionsScreenViewModel::summaryLines() const {
    QVariantList out;
    for (const SummaryLine& line : summary_.lines) {
        out.append(QVariantMap{{QStringLiteral("label"), line.label},
                               {QStringLiteral("divider"), line.divider()},
                               {QStringLiteral("text"), line.divider() ? QString() : money(summary_.currency, ui_->privacy()->hidden(), line.amount)},
                               {QStringLiteral("note"), line.note},
                               {QStringLiteral("tone"), line.tone},
                               {QStringLiteral("emphasised"), line.emphasised}});
    }
    return out;
}

// Judged by the query of the rows shown and not by the text being typed, so the words fit the list
// even while a newer search is still running.
QString TransactionsScreenViewModel::emptyTitle() const {
    return listedQuery_.trimmed().isEmpty() ? QStringLiteral("No transactions")
                                            : QStringLiteral("Nothing matches");
}

QString TransactionsScreenViewModel::emptyMessage() const {
    if (!listedQuery_.trimmed().isEmpty()) return {};
    // Only the tab's own list stands beside the shell's + button; a list of one category, event, person or
    // wallet is a page over the shell, without it.
    const bool ownPage = !args_.categoryId.isEmpty() || !args_.eventId.isEmpty() || !args_.personId.isEmpty() ||
                         !args_.walletId.isEmpty();
    return ownPage ? QStringLiteral("Expenses and income recorded for it show here.")
                   : QStringLiteral("Tap + to add an expense or income.");
}

QStringList TransactionsScreenViewModel::tabLabels() const {
    QStringList out;
    // Without services there is no clock yet, so the labels are asked for with a null date.
    const QDate today = services_ ? services_->clock().today() : QDate();
    for (int i = 0; i < state_.months.size(); ++i) out << tabLabel(state_.months, i, today);
    return out;
}

void TransactionsScreenViewModel::setQuery(const QString& text) {
    if (text == typed_) return;
    typed_ = text;
    emit queryChanged();
    // While the search is closed the text is only remembered, and toggleSearch() applies it on
    // opening.
    if (!state_.searching || state_.query == typed_) return;
    state_.query = typed_;
    if (started_) rebuild();
}

// Closing drops both the typed text and the applied query, so the next opening starts blank.
// Opening takes over whatever text was set beforehand.
void TransactionsScreenViewModel::toggleSearch() {
    state_.searching = !state_.searching;
    if (!state_.searching) {
        typed_.clear();
        state_.query.clear();
        emit queryChanged();
    } else {
        state_.query = typed_;
    }
    if (started_) rebuild();
}

void TransactionsScreenViewModel::selectMonth(int index) {
    if (index < 0 || index >= state_.months.size()) return;
    // The index is kept while the future tab is shown, so choosing month 3 again from there must
    // still switch back. Only a month that is really on show is skipped.
    if (!state_.future && state_.index == index) return;
    state_.future = false;
    state_.index = index;
    rebuild();
}

void TransactionsScreenViewModel::selectFuture() {
    if (state_.future) return;
    state_.future = true;
    rebuild();
}

void TransactionsScreenViewModel::toggleByCategory() {
    state_.byCategory = !state_.byCategory;
    rebuild();
}

void TransactionsScreenViewModel::toggleAllTime() {
    state_.allTime = !state_.allTime;
    rebuild();
}

void TransactionsScreenViewModel::chooseWallet(const QString& walletId) {
    const auto chosen = given(walletId);
    if (chosen == state_.walletId) return;
    // Only the state changes. The walletId argument keeps saying what the page was opened for, and
    // emptyMessage() goes by that.
    state_.walletId = chosen;
    rebuild();
}

// The given title comes first, then the chosen wallet's name. A wallet no longer in the snapshot
// falls back to the general label.
QString TransactionsScreenViewModel::switchLabel() const {
    if (!args_.title.isEmpty()) return args_.title;
    if (state_.walletId && services_) {
        const auto& wallets = services_->data().state()->walletById();
        const auto it = wallets.constFind(*state_.walletId);
        if (it != wallets.constEnd()) return it->name();
    }
    return QStringLiteral("All wallets");
}

QVariantList TransactionsScreenViewModel::walletMenu() const {
    QVariantList out;
    out.append(QVariantMap{{QStringLiteral("id"), QString()},
                           {QStringLiteral("text"), QStringLiteral("\U0001F310  All wallets")}});
    if (!services_) return out;
    for (const Wallet& w : services_->data().state()->wallets()) {
        // An archived wallet cannot be picked here, though switchLabel() makes no such test and
        // still names one that is already chosen.
        if (w.isArchived()) continue;
        out.append(QVariantMap{{QStringLiteral("id"), w.syncId()},
                               {QStringLiteral("text"), w.displayIcon() + QStringLiteral("  ") + w.name()}});
    }
    return out;
}

QString TransactionsScreenViewModel::viewMenuText() const {
    return state_.byCategory ? QStringLiteral("View by transaction") : QStringLiteral("View by category");
}

QString TransactionsScreenViewModel::timeMenuText() const {
    return state_.allTime ? QStringLiteral("View by month") : QStringLiteral("View all time");
}

void TransactionsScreenViewModel::openRow(int row) {
    if (!services_ || row < 0 || row >= rows_.rowCount()) return;
    const Txn& txn = rows_.listing().item(row).view;
    services_->detach(services_->pages().openPage(
        editorPage, {{QStringLiteral("txn"), QVariant::fromValue(txn.data())}, {QStringLiteral("kind"), QStringLiteral("expense")}}));
}

void TransactionsScreenViewModel::openGroup(int row) {
    if (!services_ || row < 0 || row >= groups_.rowCount()) return;
    const CategoryGroup& g = groups_.groups()[row];
    // An empty id would open the new page without a category filter, so such a group opens
    // nothing.
    if (g.categoryId.isEmpty()) return;
    QVariantMap properties{{QStringLiteral("categoryId"), g.categoryId}};
    // Only the category goes along, not the month or the wallet chosen here. Without a title the
    // new page falls back to its own label.
    if (g.known) properties.insert(QStringLiteral("title"), g.title);
    services_->detach(services_->pages().openPage(listPage, properties));
}

void TransactionsScreenViewModel::refresh() {
    // One refresh at a time: refreshing_ is set by the callback in _refresh(), and further
    // requests are ignored until it is cleared.
    if (!services_ || refreshing_) return;
    services_->detach(_refresh());
}

QCoro::Task<> TransactionsScreenViewModel::_refresh() {
    // Taken before the wait, so that the toast afterwards reads no member of a page that may have
    // closed by then.
    PageHost& pages = services_->pages();
    auto syncing = syncForRefresh(services_->sync(), this, [this](bool on) {
        refreshing_ = on;
        emit refreshingChanged();
    });
    const std::optional<QString> message = co_await syncing;
    if (message) pages.toast(*message);
}

} // namespace elmaro
