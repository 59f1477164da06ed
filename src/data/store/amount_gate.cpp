/*
 * Decides which fields of a record hold money, refuses values that are unreadable or too large,
 * and rounds the rest to cents. The kind picks a list of field names, each field is read as a
 * number or as text that parses to one, and the result is tested against the limit. One route
 * reports the first fault to the caller, while the other throws it and otherwise returns a
 * rewritten record. A separate check works on raw JSON and looks at size alone. Nothing is kept
 * between calls.
 */
#include "data/store/amount_gate.h"

#include "core/utils/number_text.h"
#include "data/models/kind.h"

#include <array>
#include <cmath>

namespace elmaro {

namespace {

constexpr std::string_view kAmount[] = {"amount"};
constexpr std::string_view kTransfer[] = {"amount", "fee"};
constexpr std::string_view kGoal[] = {"targetAmount"};
constexpr std::string_view kDebt[] = {"amount", "budgetedRepayment"};
constexpr std::string_view kEvent[] = {"budget"};
constexpr std::string_view kWallet[] = {"initialBalance", "creditLimit"};
constexpr std::string_view kRule[] = {"minAmount", "maxAmount"};
// At least the length of the longest list above, since the field arrays have this size and are
// filled by the list's length. DataController::stampChanges also reads at most two amounts, so a
// third key in a list has to be allowed for there as well.
constexpr size_t kMostKeys = 2;

// The value a field holds for the rule: none for a field that holds no amount at all.
std::optional<double> valueOf(const JsonField& f, bool& readable) {
    readable = true;
    if (f.isMissing()) return std::nullopt;
    if (f.isNumber()) {
        readable = std::isfinite(f.number);
        return f.number;
    }
    if (f.type == JsonField::Type::String) {
        const auto parsed = parseDouble(f.str());
        readable = parsed.has_value();
        return parsed;
    }
    readable = false;
    return std::nullopt;
}

std::optional<AmountFault> faultOf(std::string_view key, const JsonField& f) {
    bool readable = true;
    const auto value = valueOf(f, readable);
    if (!readable) return AmountFault{std::string(key), AmountFault::Why::NotNumber};
    if (value && !withinLargestAmount(*value))
        return AmountFault{std::string(key), AmountFault::Why::TooLarge};
    return std::nullopt;
}

} // namespace

std::span<const std::string_view> amountKeys(const QString& kind) {
    if (kind == Kind::transactions || kind == Kind::budgets || kind == Kind::recurring ||
        kind == Kind::goalContributions || kind == Kind::debtPayments)
        return kAmount;
    if (kind == Kind::transfers) return kTransfer;
    if (kind == Kind::goals) return kGoal;
    if (kind == Kind::debts) return kDebt;
    if (kind == Kind::events) return kEvent;
    if (kind == Kind::wallets) return kWallet;
    if (kind == Kind::contactRules) return kRule;
    return {};
}

// A fragment without a full stop, because AmountRefused puts the record in front of it and the
// stop after it.
QString AmountFault::text() const {
    const QString name = QString::fromStdString(key);
    if (why == Why::TooLarge)
        return QStringLiteral("the amount in \"%1\" is above 999,999,999,999.99").arg(name);
    return QStringLiteral("the amount in \"%1\" is not a number").arg(name);
}

std::optional<AmountFault> amountFault(const QString& kind, const Record& record, bool* rounded) {
    if (rounded) *rounded = false;
    const auto keys = amountKeys(kind);
    if (keys.empty()) return std::nullopt;
    std::array<JsonField, kMostKeys> fields;
    record.fields(keys, std::span(fields.data(), keys.size()));
    for (size_t i = 0; i < keys.size(); ++i) {
        // Returning here can leave `rounded` true from an earlier field: a transfer with amount
        // 12.346 and an unreadable fee gives both.
        if (auto fault = faultOf(keys[i], fields[i])) return fault;
        bool readable = true;
        const auto value = valueOf(fields[i], readable);
        if (rounded && value && roundCents(*value) != *value) *rounded = true;
    }
    return std::nullopt;
}

std::optional<Record> amountsInCents(const QString& kind, const Record& record) {
    const auto keys = amountKeys(kind);
    if (keys.empty()) return std::nullopt;
    std::array<JsonField, kMostKeys> fields;
    record.fields(keys, std::span(fields.data(), keys.size()));
    return amountsInCents(kind, record, std::span<const JsonField>(fields.data(), keys.size()));
}

std::optional<Record> amountsInCents(const QString& kind, const Record& record,
                                     std::span<const JsonField> fields) {
    const auto keys = amountKeys(kind);
    std::array<std::optional<double>, kMostKeys> rewrite;
    bool any = false;
    for (size_t i = 0; i < keys.size() && i < fields.size(); ++i) {
        const JsonField& f = fields[i];
        // Comes before the whole-number skip, so an integer above the limit is refused too.
        if (auto fault = faultOf(keys[i], f)) throw AmountRefused(kind, record.syncIdString(), *fault);
        // Whole numbers are whole cents already; a text is kept as the number it reads as.
        if (f.isMissing() || f.type == JsonField::Type::Int) continue;
        bool readable = true;
        // Holds a value here: missing fields were skipped and unreadable ones have thrown.
        const double value = *valueOf(f, readable);
        double cents = roundCents(value);
        if (cents == 0) cents = 0; // no negative zero
        // -0.0 equals 0 when compared, so only the sign bit shows that it needs rewriting. The
        // text "12.50" is rewritten as the number 12.5 even though its cents are unchanged.
        if (f.type == JsonField::Type::String || cents != value ||
            std::signbit(cents) != std::signbit(value)) {
            rewrite[i] = cents;
            any = true;
        }
    }
    // The record is decoded and rebuilt only when some field changes; with none, the caller keeps
    // its own.
    if (!any) return std::nullopt;
    OrderedJson copy = record.toJson();
    for (size_t i = 0; i < keys.size(); ++i)
        if (rewrite[i]) copy[std::string(keys[i])] = *rewrite[i];
    return Record::fromJson(copy);
}

bool beyondLargestAmount(const QString& kind, const OrderedJson& object) {
    for (const std::string_view key : amountKeys(kind)) {
        const auto it = object.find(std::string(key));
        if (it == object.end()) continue;
        std::optional<double> value;
        if (it->is_number())
            value = it->get<double>();
        else if (it->is_string())
            value = parseDouble(it->get_ref<const std::string&>());
        // Unreadable text and null leave `value` empty and are passed over, unlike in amountFault,
        // where unreadable text is a fault.
        if (value && !withinLargestAmount(*value)) return true;
    }
    return false;
}

AmountRefused::AmountRefused(const QString& kind, const QString& syncId, const AmountFault& f)
    : std::invalid_argument([&] {
          QString where =
              kind.isEmpty() ? QStringLiteral("A record") : QStringLiteral("A record of %1").arg(kind);
          if (!syncId.isEmpty()) where += QStringLiteral(" (syncId \"%1\")").arg(syncId);
          return (where + QStringLiteral(": ") + f.text() + u'.').toStdString();
      }()),
      fault(f) {}

} // namespace elmaro
