/*
 * Converts amounts of several currencies into one display currency and keeps track of the
 * currencies it cannot convert. The constructor settles every wallet's currency and factor once;
 * the wallet overloads of add then only look the wallet up, and either add the converted amount or
 * set a bit for the currency without a rate. noRateNote reads those bits back by position in
 * unrated_, so a position must keep its meaning while sums made with it are in use. When every
 * wallet uses the display currency, wallets_ stays empty and the wallet lookups are skipped.
 */
#include "data/finance/conversion.h"

#include "core/utils/fmt.h"

#include <QByteArray>
#include <algorithm>

namespace elmaro {

QString displayCurrencyOf(const DataSet& set) {
    const QString stored = set.prefs().s("baseCurrency").value_or(QString());
    return stored.isEmpty() ? Fmt::defaultCurrency : stored;
}

QString amountCurrencyOf(const DataSet& set, const std::optional<QString>& walletSyncId,
                         const std::optional<QString>& entered) {
    // A wallet id that the set does not hold falls through to the entered currency, as if no
    // wallet were named.
    if (walletSyncId) {
        const auto it = set.walletById().constFind(*walletSyncId);
        if (it != set.walletById().constEnd()) return it->currency();
    }
    if (entered && !entered->isEmpty()) return *entered;
    return displayCurrencyOf(set);
}

Conversion::Conversion(const DataSet& set, const Lookups& lookups)
    : Conversion(set, lookups, displayCurrencyOf(set)) {}

// displayRate_ is worked out from display_ and lookups_, so both must stay declared before it in
// the class.
Conversion::Conversion(const DataSet& set, const Lookups& lookups, QString display)
    : display_(std::move(display)), setDisplay_(displayCurrencyOf(set)), lookups_(lookups),
      displayRate_(lookups_.knownRate(display_)) {
    QList<std::pair<std::string_view, QString>> missing;
    walletCurrency_.reserve(set.wallets().size());
    for (const Wallet& w : set.wallets()) {
        const QString currency = w.currency();
        walletCurrency_.insert(w.syncId(), currency);
        if (currency == display_) continue;
        const std::optional<double> f = factor(currency);
        if (f)
            wallets_.emplace(w.data().syncId(), Entry{*f, -1, currency});
        else
            missing.append({w.data().syncId(), currency});
        if (!f && !unrated_.contains(currency)) unrated_.append(currency);
    }
    // Sorting moves the currencies, so wallets without a rate wait in missing and take their
    // positions only once the order is final.
    std::sort(unrated_.begin(), unrated_.end());
    for (const auto& [id, currency] : missing)
        wallets_.emplace(id, Entry{1, int(unrated_.indexOf(currency)), currency});
}

std::optional<double> Conversion::factor(const QString& currency) const {
    if (currency == display_) return 1.0;
    const auto from = lookups_.knownRate(currency);
    if (!from || !displayRate_) return std::nullopt;
    // With a rate of 130 for the currency and 65 for the display currency the factor is 2, so 10
    // units become 20.
    return *from / *displayRate_;
}

void Conversion::add(ConvertedSum& sum, const QString& walletId, double amount) const {
    if (uniform()) {
        sum.value += amount;
        return;
    }
    const QByteArray id = walletId.toUtf8();
    add(sum, std::string_view(id.constData(), size_t(id.size())), amount);
}

void Conversion::add(ConvertedSum& sum, const Money& m) const {
    if (const std::optional<double> f = factor(m.currency)) {
        sum.value += m.amount * *f;
        return;
    }
    // A currency met for the first time goes at the end, unsorted, so bits set in earlier sums
    // still point at the same currencies.
    qsizetype at = unrated_.indexOf(m.currency);
    if (at < 0) {
        unrated_.append(m.currency);
        at = unrated_.size() - 1;
    }
    // Positions from 31 on share the top bit, which keeps the shift within 32 bits.
    sum.unrated |= std::uint32_t(1) << std::min(int(at), 31);
}

std::optional<Money> Conversion::inDisplay(const Money& m) const {
    const std::optional<double> f = factor(m.currency);
    if (!f) return std::nullopt;
    return Money{m.amount * *f, display_};
}

QString Conversion::amountCurrency(const std::optional<QString>& walletSyncId,
                                   const std::optional<QString>& entered) const {
    if (walletSyncId) {
        const auto it = walletCurrency_.constFind(*walletSyncId);
        if (it != walletCurrency_.constEnd()) return *it;
    }
    // The fallback is setDisplay_, not display_: the two differ when the caller asked for another
    // display currency.
    return entered && !entered->isEmpty() ? *entered : setDisplay_;
}

AmountView Conversion::viewOf(const std::optional<QString>& walletSyncId,
                              const std::optional<QString>& entered) const {
    if (walletSyncId) {
        const auto it = walletCurrency_.constFind(*walletSyncId);
        if (it != walletCurrency_.constEnd()) return {*it, 1};
    }
    const QString own = amountCurrency(std::nullopt, entered);
    if (const std::optional<double> f = factor(own)) return {display_, *f};
    return {own, 1};
}

QString Conversion::currencyOf(std::string_view walletId) const {
    const Entry* e = uniform() ? nullptr : wallets_.find(walletId);
    return e ? e->currency : display_;
}

QString Conversion::currencyOf(const QString& walletId) const {
    if (uniform()) return display_;
    const QByteArray id = walletId.toUtf8();
    return currencyOf(std::string_view(id.constData(), size_t(id.size())));
}

QString Conversion::noRateNote(std::uint32_t unrated) const {
    QStringList codes;
    // With EUR and USD in unrated_, a mask of 2 has only bit 1 set and names USD alone.
    for (int i = 0; i < unrated_.size(); ++i)
        if (unrated & (std::uint32_t(1) << std::min(i, 31))) codes << unrated_[i];
    if (codes.isEmpty()) return {};
    return QStringLiteral("No rate for ") + codes.join(QStringLiteral(", ")) + QStringLiteral(": left out");
}

} // namespace elmaro
