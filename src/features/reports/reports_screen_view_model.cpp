#include "features/reports/reports_screen_view_model.h"

#include "features/kit/money.h"
#include "features/navigation/app_services.h"
#include "features/navigation/ui_services.h"

namespace elmaro {

ReportsScreenViewModel::ReportsScreenViewModel(QObject* parent)
    : PageViewModel(onData | onLookups, StartAt::begin, parent) {}

void ReportsScreenViewModel::begin() {
    state_ = ReportsScreenState::start(services_->clock().now().date());
    connect(ui_->privacy(), &PrivacyController::hiddenChanged, this, &ReportsScreenViewModel::rewrite);
    connect(ui_->currency(), &CurrencyProvider::codeChanged, this, &ReportsScreenViewModel::rewrite);
}

void ReportsScreenViewModel::rebuild() {
    set_ = services_->data().state();
    figures_ = ReportFigures::of(*set_, services_->lookups().state(), state_);
    ++rebuilds_;
    if (QVariantList menu = walletMenu(); menu != shownWalletMenu_) {
        shownWalletMenu_ = std::move(menu);
        emit walletMenuChanged();
    }
    rewrite();
}

void ReportsScreenViewModel::rewrite() {
    emit changed();
    emit touchedChanged();
}

QString ReportsScreenViewModel::money(double amount, bool compact, bool signedForm) const {
    if (!ui_) return {};
    const QString currency = figures_.currency.isEmpty() ? ui_->currency()->code() : figures_.currency;
    return elmaro::money(currency, ui_->privacy()->hidden(), amount, MoneyStyle{.compact = compact, .signedForm = signedForm});
}

bool ReportsScreenViewModel::hidden() const { return ui_ && ui_->privacy()->hidden(); }

QString ReportsScreenViewModel::span() const {
    return state_.span == ReportSpan::month ? QStringLiteral("month") : QStringLiteral("year");
}

bool ReportsScreenViewModel::atPresent() const {
    return services_ && state_.atPresent(services_->clock().now().date());
}

QString ReportsScreenViewModel::walletLine() const {
    if (!state_.walletId) return QStringLiteral("All wallets");
    if (!set_) return {};
    const auto& wallets = set_->walletById();
    const auto it = wallets.constFind(*state_.walletId);
    return it == wallets.constEnd() ? QString() : it->name();
}

QVariantList ReportsScreenViewModel::walletMenu() const {
    QVariantList out{QVariantMap{{QStringLiteral("value"), QString()}, {QStringLiteral("text"), QStringLiteral("Total (all wallets)")}}};
    if (!set_) return out;
    for (const Wallet& w : set_->wallets()) {
        if (w.isArchived()) continue;
        out.append(QVariantMap{{QStringLiteral("value"), w.syncId()},
                               {QStringLiteral("text"), w.displayIcon() + QStringLiteral("  ") + w.name()}});
    }
    return out;
}

QString ReportsScreenViewModel::netText() const { return money(figures_.net, false, true); }

QString ReportsScreenViewModel::savingsText() const {
    return figures_.savingsRate ? rateText(*figures_.savingsRate) : QString();
}

QVariantList ReportsScreenViewModel::groups() const {
    QVariantList out;
    for (const ReportGroup& g : figures_.groups)
        out << QVariantMap{{QStringLiteral("label"), g.label}, {QStringLiteral("values"), QVariantList{g.income, g.expense}}};
    return out;
}

QString ReportsScreenViewModel::categoryTitle() const {
    return state_.showIncome ? QStringLiteral("Income by category") : QStringLiteral("Expense by category");
}

QString ReportsScreenViewModel::categoryAction() const {
    return state_.showIncome ? QStringLiteral("Show expense") : QStringLiteral("Show income");
}

QVariantList ReportsScreenViewModel::sliceValues() const {
    QVariantList out;
    for (const ReportSliceRow& s : figures_.slices) out << s.amount;
    return out;
}

QVariantList ReportsScreenViewModel::sliceColors() const {
    QVariantList out;
    for (const ReportSliceRow& s : figures_.slices) out << s.color;
    return out;
}

QVariantList ReportsScreenViewModel::sliceTitles() const {
    QVariantList out;
    for (const ReportSliceRow& s : figures_.slices) out << s.title;
    return out;
}

QVariantList ReportsScreenViewModel::rows() const {
    QVariantList out;
    for (const ReportSliceRow& s : figures_.slices) {
        QVariantList children;
        for (const ReportChildRow& c : s.children)
            children << QVariantMap{{QStringLiteral("name"), c.name},
                                    {QStringLiteral("amountText"), money(c.amount)},
                                    {QStringLiteral("categoryId"), c.categoryId}};
        out << QVariantMap{{QStringLiteral("name"), s.name},
                           {QStringLiteral("icon"), s.icon},
                           {QStringLiteral("colorHex"), s.colorHex},
                           {QStringLiteral("color"), s.color},
                           {QStringLiteral("percent"), s.percent},
                           {QStringLiteral("amountText"), money(s.amount)},
                           {QStringLiteral("shareText"), s.shareText},
                           {QStringLiteral("categoryId"), s.categoryId},
                           {QStringLiteral("children"), children}};
    }
    return out;
}

void ReportsScreenViewModel::setTouched(int index) {
    if (index < -1 || index >= int(figures_.slices.size())) index = -1;
    if (index == state_.touched) return;
    state_.touched = index;
    emit touchedChanged();
}

const ReportSliceRow* ReportsScreenViewModel::selected() const {
    const int t = state_.touched;
    return t >= 0 && t < int(figures_.slices.size()) ? &figures_.slices[size_t(t)] : nullptr;
}

QVariantList ReportsScreenViewModel::thickness() const {
    QVariantList out;
    for (size_t i = 0; i < figures_.slices.size(); ++i) out << (int(i) == state_.touched ? 40 : 32);
    return out;
}

QString ReportsScreenViewModel::centreLabel() const {
    if (const ReportSliceRow* s = selected()) return s->centreName;
    return QStringLiteral("Total");
}

QString ReportsScreenViewModel::centreAmount() const {
    if (const ReportSliceRow* s = selected()) return money(s->amount, true);
    return money(state_.showIncome ? figures_.income : figures_.expense, true);
}

void ReportsScreenViewModel::step(int delta) {
    if (!services_ || (delta > 0 && atPresent())) return;
    state_.step(delta);
    rebuild();
}

void ReportsScreenViewModel::chooseSpan(const QString& span) {
    if (!services_) return;
    state_.chooseSpan(span == QLatin1String("year") ? ReportSpan::year : ReportSpan::month, services_->clock().now().date());
    rebuild();
}

void ReportsScreenViewModel::chooseWallet(const QString& walletId) {
    if (!services_) return;
    state_.walletId = walletId.isEmpty() ? std::nullopt : std::optional<QString>(walletId);
    rebuild();
    // Also for the wallet already chosen: its entry unchecked itself when it was triggered.
    emit walletIdChanged();
}

void ReportsScreenViewModel::flipCategories() {
    if (!services_) return;
    state_.flipCategories();
    rebuild();
}

void ReportsScreenViewModel::openCategory(const QString& categoryId, const QString& name) {
    if (!services_ || categoryId.isEmpty()) return;
    services_->detach(services_->pages().openPage(
        transactionsPage, {{QStringLiteral("categoryId"), categoryId}, {QStringLiteral("title"), name}}));
}

} // namespace elmaro
