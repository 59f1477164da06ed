#pragma once
// An amount with the currency it is in: what the finance layer hands to the pages and what the money texts
// are written from, so no figure reaches the screen without its currency. Amounts of one currency add in a
// MoneySum; amounts of several wallets add through Conversion, which converts them first.

#include <QString>
#include <stdexcept>

namespace elmaro {

struct Money {
    double amount = 0;
    QString currency;

    bool operator==(const Money&) const = default;
    Money negated() const { return {-amount, currency}; }
};

// Two currencies met in a sum that does not convert: a fault of the code that summed, never of the data.
class MixedCurrencies : public std::logic_error {
public:
    MixedCurrencies(const QString& expected, const QString& met)
        : std::logic_error(("amounts in " + met + " added to a sum in " + expected).toStdString()) {}
};

// A sum of amounts in one currency. Debug builds throw MixedCurrencies when an amount in another
// currency is added, so a page that adds two wallets' amounts without converting them fails its tests.
class MoneySum {
public:
    explicit MoneySum(QString currency) : total_{0, std::move(currency)} {}

    void add(const Money& m) {
#ifndef NDEBUG
        if (m.currency != total_.currency) throw MixedCurrencies(total_.currency, m.currency);
#endif
        total_.amount += m.amount;
    }
    MoneySum& operator+=(const Money& m) {
        add(m);
        return *this;
    }
    const Money& total() const {
        return total_;
    }
    double amount() const {
        return total_.amount;
    }
    const QString& currency() const {
        return total_.currency;
    }

private:
    Money total_;
};

} // namespace elmaro
