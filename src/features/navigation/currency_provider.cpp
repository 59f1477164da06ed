/*
 * Caches the display currency, so that refresh() can compare a new reading with the last one.
 */
#include "features/navigation/currency_provider.h"

#include "core/utils/fmt.h"

namespace elmaro {

// Members initialise in declaration order: source_ comes before code_, so computed() can already
// call it here.
CurrencyProvider::CurrencyProvider(BaseCurrencySource source, QObject* parent)
    : QObject(parent), source_(std::move(source)), code_(computed()) {}

void CurrencyProvider::refresh() {
    const QString next = computed();
    if (next == code_) return;
    code_ = next;
    emit codeChanged();
}

QString CurrencyProvider::computed() const {
    const QString stored = source_ ? source_() : QString();
    return stored.isEmpty() ? Fmt::defaultCurrency : stored;
}

} // namespace elmaro
