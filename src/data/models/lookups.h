#pragma once
// The server's lookup lists, with built-in defaults until the cached copy or the server's answer arrives.

#include "data/models/currency_info.h"

#include <QStringList>
#include <optional>
#include <vector>

namespace elmaro {

class Lookups {
public:
    Lookups(); // the built-in defaults
    Lookups(QStringList walletTypes, QStringList budgetPeriods, QStringList recurrenceFrequencies,
            QStringList priorities, std::vector<CurrencyInfo> currencies);

    const QStringList& walletTypes() const { return walletTypes_; }
    const QStringList& budgetPeriods() const { return budgetPeriods_; }
    const QStringList& recurrenceFrequencies() const { return recurrenceFrequencies_; }
    const QStringList& priorities() const { return priorities_; }
    const std::vector<CurrencyInfo>& currencies() const { return currencies_; }

    static Lookups fromJson(const OrderedJson& map);
    OrderedJson toJson() const;

    // Units of the base currency per unit of `code` (exact match); 1 for the base currency, an unknown code
    // and a rate that is not above 0.
    double rateOf(const QString& code) const;
    // The same where the lookups know it: 1 for the base currency, none for an unknown code or a rate
    // that is not above 0.
    std::optional<double> knownRate(const QString& code) const;

    static const QStringList& defaultWalletTypes();
    static const QStringList& defaultBudgetPeriods();
    static const QStringList& defaultRecurrenceFrequencies();
    static const QStringList& defaultPriorities();
    static const std::vector<CurrencyInfo>& defaultCurrencies();

    bool operator==(const Lookups&) const = default;

private:
    static QStringList names(const OrderedJson& map, std::string_view key, const QStringList& fallback);

    QStringList walletTypes_;
    QStringList budgetPeriods_;
    QStringList recurrenceFrequencies_;
    QStringList priorities_;
    std::vector<CurrencyInfo> currencies_;
};

} // namespace elmaro
