#pragma once
// Money moved per wallet id by the rows of one kind, kept exact: each amount counts as whole millionths in
// 128 bits, so a sum kept up by adding and taking away the rows that changes touched equals the sum of a
// fresh pass over every row, whatever the order.

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace elmaro {

class WalletSums {
public:
    using Units = __int128;

    static Units unitsOf(double amount) {
        constexpr double limit = 1e30; // far beyond any amount; keeps the product inside 128 bits
        const double scaled = std::nearbyint(std::fmax(-limit, std::fmin(limit, amount)) * 1e6);
        // Within 64 bits, as every real amount is, the conversion is one instruction rather than a call.
        if (std::fabs(scaled) < 9e18) return static_cast<std::int64_t>(scaled);
        return std::isfinite(scaled) ? static_cast<Units>(scaled) : 0;
    }
    static double valueOf(Units units) { return static_cast<double>(units) / 1e6; }

    void add(std::string_view wallet, Units units) {
        if (wallet.empty() || units == 0) return;
        auto it = sums_.find(wallet);
        if (it == sums_.end()) it = sums_.emplace(std::string(wallet), Units{0}).first;
        it->second += units;
        if (it->second == 0) sums_.erase(it);
    }
    // Every wallet's sum of another added to this one's.
    void add(const WalletSums& other) {
        for (const auto& [wallet, units] : other.sums_)
            add(wallet, units);
    }
    // 0 for a wallet no row moved money for.
    Units of(std::string_view wallet) const {
        const auto it = sums_.find(wallet);
        return it == sums_.end() ? 0 : it->second;
    }
    bool operator==(const WalletSums& other) const { return sums_ == other.sums_; }

private:
    std::map<std::string, Units, std::less<>> sums_; // no zero entries, so equal sums compare equal
};

} // namespace elmaro
