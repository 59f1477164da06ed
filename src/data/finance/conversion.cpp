#include "data/finance/conversion.h"

#include "core/utils/fmt.h"

#include <QByteArray>
#include <algorithm>

namespace elmaro {

QString displayCurrencyOf(const DataSet& set) {
    const QString stored = set.prefs().s("baseCurrency").value_or(QString());
    return stored.isEmpty() ? Fmt::defaultCurrency : stored;
}

Conversion::Conversion(const DataSet& set, const Lookups& lookups) : Conversion(set, lookups, displayCurrencyOf(set)) {}

Conversion::Conversion(const DataSet& set, const Lookups& lookups, QString display)
    : display_(std::move(display)), lookups_(lookups) {
    QList<std::pair<std::string_view, QString>> missing;
    for (const Wallet& w : set.wallets()) {
        const QString currency = w.currency();
        if (currency == display_) continue;
        const std::optional<double> f = factor(currency);
        if (f) wallets_.emplace(w.data().syncId(), Entry{*f, -1});
        else missing.append({w.data().syncId(), currency});
        if (!f && !unrated_.contains(currency)) unrated_.append(currency);
    }
    std::sort(unrated_.begin(), unrated_.end());
    for (const auto& [id, currency] : missing) wallets_.emplace(id, Entry{1, int(unrated_.indexOf(currency))});
}

std::optional<double> Conversion::factor(const QString& currency) const {
    if (currency == display_) return 1.0;
    const auto from = lookups_.knownRate(currency), to = lookups_.knownRate(display_);
    if (!from || !to) return std::nullopt;
    return *from / *to;
}

void Conversion::add(ConvertedSum& sum, const QString& walletId, double amount) const {
    if (uniform()) {
        sum.value += amount;
        return;
    }
    const QByteArray id = walletId.toUtf8();
    add(sum, std::string_view(id.constData(), size_t(id.size())), amount);
}

QString Conversion::noRateNote(std::uint32_t unrated) const {
    QStringList codes;
    for (int i = 0; i < unrated_.size(); ++i)
        if (unrated & (std::uint32_t(1) << std::min(i, 31))) codes << unrated_[i];
    if (codes.isEmpty()) return {};
    return QStringLiteral("No rate for ") + codes.join(QStringLiteral(", ")) + QStringLiteral(": left out");
}

} // namespace elmaro
