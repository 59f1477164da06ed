/*
 * Supplies the choice lists and currencies, from JSON or from built-in defaults, and looks up
 * exchange rates among them. The default lists are built once, on first use, and handed out by
 * reference. fromJson() falls back to them list by list, so a partly filled map still gives a
 * usable object, and toJson() writes the shape that fromJson() reads. The two rate lookups differ
 * only in how they answer when no usable rate is found.
 */
#include "data/models/lookups.h"

#include "core/json/json_read.h"

namespace elmaro {

const QStringList& Lookups::defaultWalletTypes() {
    static const QStringList v{QStringLiteral("Cash"),        QStringLiteral("Bank Account"),
                               QStringLiteral("Mobile Money"), QStringLiteral("Money Market Fund"),
                               QStringLiteral("Credit Card"),  QStringLiteral("Savings"),
                               QStringLiteral("Investment"),   QStringLiteral("Other")};
    return v;
}

// "Monthly" is also what Budget::period() falls back to, so the two should stay in step.
const QStringList& Lookups::defaultBudgetPeriods() {
    static const QStringList v{QStringLiteral("Weekly"), QStringLiteral("Monthly"), QStringLiteral("Yearly"),
                               QStringLiteral("Custom")};
    return v;
}

const QStringList& Lookups::defaultRecurrenceFrequencies() {
    static const QStringList v{QStringLiteral("Daily"), QStringLiteral("Weekly"), QStringLiteral("Monthly"),
                               QStringLiteral("Yearly")};
    return v;
}

// "Medium" is also the fallback of Goal::priority().
const QStringList& Lookups::defaultPriorities() {
    static const QStringList v{QStringLiteral("High"), QStringLiteral("Medium"), QStringLiteral("Low")};
    return v;
}

// Rates are units of the base currency for one unit of the listed one: 1 USD is 129 KES, and 1 UGX
// is 0.035 KES. KES alone carries the base flag.
const std::vector<CurrencyInfo>& Lookups::defaultCurrencies() {
    static const std::vector<CurrencyInfo> v{
        {QStringLiteral("KES"), QStringLiteral("KSh"), QStringLiteral("Kenyan Shilling"), 1.0, true},
        {QStringLiteral("USD"), QStringLiteral("$"), QStringLiteral("US Dollar"), 129.0, false},
        {QStringLiteral("EUR"), QStringLiteral("\u20AC"), QStringLiteral("Euro"), 150.0, false},
        {QStringLiteral("GBP"), QStringLiteral("\u00A3"), QStringLiteral("British Pound"), 174.0, false},
        {QStringLiteral("UGX"), QStringLiteral("USh"), QStringLiteral("Ugandan Shilling"), 0.035, false},
        {QStringLiteral("TZS"), QStringLiteral("TSh"), QStringLiteral("Tanzanian Shilling"), 0.05, false},
    };
    return v;
}

Lookups::Lookups()
    : Lookups(defaultWalletTypes(), defaultBudgetPeriods(), defaultRecurrenceFrequencies(), defaultPriorities(),
              defaultCurrencies()) {}

// The lists are taken by value and moved into place, so a caller passing temporaries pays for no
// second copy.
Lookups::Lookups(QStringList walletTypes, QStringList budgetPeriods, QStringList recurrenceFrequencies,
                 QStringList priorities, std::vector<CurrencyInfo> currencies)
    : walletTypes_(std::move(walletTypes)), budgetPeriods_(std::move(budgetPeriods)),
      recurrenceFrequencies_(std::move(recurrenceFrequencies)), priorities_(std::move(priorities)),
      currencies_(std::move(currencies)) {}

// Reads a list of objects and keeps their "name" texts in order, dropping empty ones. If nothing
// is left, the whole fallback is used; a list with even one name is taken as it is, without adding
// defaults.
QStringList Lookups::names(const OrderedJson& map, std::string_view key, const QStringList& fallback) {
    const auto items = JsonRead(map).list<QString>(key, [](const OrderedJson& item) { return JsonRead(item).str("name"); });
    QStringList out;
    for (const auto& n : items)
        if (!n.isEmpty()) out << n;
    return out.isEmpty() ? fallback : out;
}

Lookups Lookups::fromJson(const OrderedJson& map) {
    auto currencies = JsonRead(map).list<CurrencyInfo>("currencies", &CurrencyInfo::fromJson);
    // Only an empty list brings the defaults in. Entries that were read are kept unfiltered, even
    // with an empty code or a rate of 0, which the rate lookups have to cope with.
    if (currencies.empty()) currencies = defaultCurrencies();
    return Lookups(names(map, "walletTypes", defaultWalletTypes()), names(map, "budgetPeriods", defaultBudgetPeriods()),
                   names(map, "recurrenceFrequencies", defaultRecurrenceFrequencies()),
                   names(map, "priorities", defaultPriorities()), std::move(currencies));
}

// Each name is wrapped in an object of its own because names() looks for a "name" key in every
// item. An empty list does not survive the round trip: it is written as empty and read back as the
// defaults.
OrderedJson Lookups::toJson() const {
    auto nameList = [](const QStringList& names) {
        OrderedJson list = OrderedJson::array();
        for (const auto& n : names) {
            OrderedJson item = OrderedJson::object();
            item["name"] = n.toStdString();
            list.push_back(std::move(item));
        }
        return list;
    };
    OrderedJson j = OrderedJson::object();
    j["walletTypes"] = nameList(walletTypes_);
    j["budgetPeriods"] = nameList(budgetPeriods_);
    j["recurrenceFrequencies"] = nameList(recurrenceFrequencies_);
    j["priorities"] = nameList(priorities_);
    OrderedJson cs = OrderedJson::array();
    for (const auto& c : currencies_) cs.push_back(c.toJson());
    j["currencies"] = std::move(cs);
    return j;
}

// For callers that need some number at all times: an unknown code or an unusable rate counts as
// 1.0, so the amount passes through unconverted. Use knownRate() where that must be told apart
// from a real rate of 1.
double Lookups::rateOf(const QString& code) const {
    for (const auto& c : currencies_) {
        if (c.code != code) continue;
        // The base flag wins over the stored rate, so a base currency listed with 129 still gives
        // 1.0. The first entry with the code decides; later duplicates are not looked at.
        if (c.base || c.rate <= 0) return 1.0;
        return c.rate;
    }
    return 1.0;
}

// Gives none where rateOf() would fall back to 1.0: a listed currency that is not the base and has
// rate 0 yields none here and 1.0 there.
std::optional<double> Lookups::knownRate(const QString& code) const {
    for (const auto& c : currencies_) {
        if (c.code != code) continue;
        if (c.base) return 1.0;
        if (c.rate > 0) return c.rate;
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace elmaro
