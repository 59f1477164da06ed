#pragma once
// Figures that add wallets of different currencies: each wallet's amounts in the display currency (the
// settings' "baseCurrency") by the lookups' rates, and the currencies that no rate converts. It holds the
// set's wallet ids as views, so it lives no longer than the set it was made from.

#include "core/utils/money.h"
#include "core/utils/number_text.h"
#include "data/finance/finance_index.h"
#include "data/models/lookups.h"
#include "data/store/data_set.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace elmaro {

// The display currency of a set: the settings' "baseCurrency" when it is non-empty text, else KES.
QString displayCurrencyOf(const DataSet& set);

// The currency of a budget's, goal's or debt's amount: its wallet's when it is tied to a wallet of the set,
// else the currency it was entered in, else the display currency.
QString amountCurrencyOf(const DataSet& set, const std::optional<QString>& walletSyncId,
                         const std::optional<QString>& entered);

// How a record's amounts are shown: in `currency`, each stored amount multiplied by `factor`.
struct AmountView {
    QString currency;
    double factor = 1;
    Money of(double amount) const { return {amount * factor, currency}; }
};

// What a sum over several wallets could convert, and which currencies it had to leave out.
struct ConvertedSum {
    double value = 0;
    std::uint32_t unrated = 0; // one bit per currency of Conversion::unrated()
};

class Conversion {
public:
    Conversion(const DataSet& set, const Lookups& lookups);
    Conversion(const DataSet& set, const Lookups& lookups, QString display);

    const QString& display() const { return display_; }
    const Lookups& lookups() const { return lookups_; }
    // Display units per unit of `currency`: 1 for the display currency, none when a rate is missing.
    std::optional<double> factor(const QString& currency) const;
    // Whether every wallet is in the display currency, so nothing needs converting.
    bool uniform() const { return wallets_.entries().empty(); }

    // A wallet's amount added to the sum: converted, or left out and its currency marked. A wallet that is
    // not in the set counts as the display currency.
    void add(ConvertedSum& sum, const FactId& walletId, double amount) const {
        if (uniform()) {
            sum.value += amount;
            return;
        }
        const Entry* e = wallets_.find(walletId);
        addAs(sum, e, amount);
    }
    void add(ConvertedSum& sum, std::string_view walletId, double amount) const {
        addAs(sum, uniform() ? nullptr : wallets_.find(walletId), amount);
    }
    void add(ConvertedSum& sum, const QString& walletId, double amount) const;
    // An amount in any currency added to the sum: converted by its currency's rate, or left out and its
    // currency marked. Not for use by several threads at once: a currency no wallet is in is noted here.
    void add(ConvertedSum& sum, const Money& m) const;
    // The sum as an amount in the display currency, to the cent.
    Money total(const ConvertedSum& sum) const { return {roundCents(sum.value), display_}; }
    // An amount in the display currency; none when no rate converts its currency.
    std::optional<Money> inDisplay(const Money& m) const;

    // A budget's, goal's, debt's or event's amounts as its page shows them: one tied to a wallet of the set
    // in that wallet's currency; any other in the currency it was entered in (amountCurrencyOf), converted
    // into the display currency where a rate does, else in its own. Read from what the conversion noted of
    // the set when it was made, so a page of many records looks nothing up again.
    AmountView viewOf(const std::optional<QString>& walletSyncId,
                      const std::optional<QString>& entered) const;
    // amountCurrencyOf the set the conversion was made from, from what it noted of it.
    QString amountCurrency(const std::optional<QString>& walletSyncId,
                           const std::optional<QString>& entered) const;

    // The currency of a wallet's amounts: the display currency for a wallet that is not in the set.
    QString currencyOf(const QString& walletId) const;
    QString currencyOf(std::string_view walletId) const;
    Money of(const QString& walletId, double amount) const { return {amount, currencyOf(walletId)}; }
    Money of(std::string_view walletId, double amount) const { return {amount, currencyOf(walletId)}; }
    // The factor of a wallet's amounts; none when no rate converts them.
    std::optional<double> ofWallet(const FactId& walletId) const {
        return factorOf(uniform() ? nullptr : wallets_.find(walletId));
    }
    std::optional<double> ofWallet(std::string_view walletId) const {
        return factorOf(uniform() ? nullptr : wallets_.find(walletId));
    }

    // The currencies of the set's wallets that no rate converts into the display currency, sorted.
    const QStringList& unrated() const { return unrated_; }
    // The note beside a figure whose sum left amounts out: empty when none was left out.
    QString noRateNote(const ConvertedSum& sum) const { return noRateNote(sum.unrated); }
    // The note shown beside a figure that left amounts out: empty when none was left out.
    QString noRateNote(std::uint32_t unrated) const;

private:
    struct Entry {
        double factor = 1; // not used while unrated
        int unrated = -1;  // the currency's place in unrated_
        QString currency;
    };
    static std::optional<double> factorOf(const Entry* e) {
        if (!e) return 1.0;
        if (e->unrated >= 0) return std::nullopt;
        return e->factor;
    }
    static void addAs(ConvertedSum& sum, const Entry* e, double amount) {
        if (!e) sum.value += amount;
        else if (e->unrated < 0) sum.value += amount * e->factor;
        else sum.unrated |= std::uint32_t(1) << std::min(e->unrated, 31);
    }

    QString display_;
    QString setDisplay_; // the set's display currency, which an amount without its own currency is in
    Lookups lookups_;
    std::optional<double> displayRate_;      // the lookups' rate of display_
    QHash<QString, QString> walletCurrency_; // every wallet of the set by id
    finance::IdMap<Entry> wallets_; // wallets not in the display currency
    mutable QStringList unrated_;   // grows when add(Money) meets a currency no wallet is in
};

} // namespace elmaro
