#pragma once
// The three runs of a large money figure: currency code (with its blank and any minus), main part, decimals.

#include <QString>

namespace elmaro {

struct BigAmountRuns {
    QString code;
    QString main;
    QString decimals; // "." and exactly two digits, or empty

    static BigAmountRuns of(const QString& moneyText);
    bool operator==(const BigAmountRuns&) const = default;
};

} // namespace elmaro
