// Pasted SMS text: splitMessages and parseSms never crash on any input, every piece is trimmed and
// non-empty, and every money message they read keeps the sign of its kind, a positive size and a fee
// that is not negative.

#include "data/sms/sms_parser.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

using namespace elmaro;

namespace {

bool signFits(const ParsedSms& p) {
    if (p.kind == SmsKind::savings) return true;
    const bool in = p.kind == SmsKind::loan || p.kind == SmsKind::received || p.kind == SmsKind::deposit ||
                    p.kind == SmsKind::bankIn || p.kind == SmsKind::reversal;
    const bool out = p.kind == SmsKind::fuliza || p.kind == SmsKind::loanRepayment || p.kind == SmsKind::till ||
                     p.kind == SmsKind::paybill || p.kind == SmsKind::airtime || p.kind == SmsKind::sent ||
                     p.kind == SmsKind::withdraw || p.kind == SmsKind::bankOut;
    return (in && p.amount > 0) || (out && p.amount < 0);
}

void check(const QString& text) {
    const auto parsed = parseSms(text, QStringLiteral("Alpha Beta"), {QStringLiteral("Gamma")});
    if (!parsed) return;
    if (!signFits(*parsed) || !std::isfinite(parsed->amount) || !(parsed->fee >= 0)) std::abort();
    if (parsed->date && !parsed->date->isValid()) std::abort();
    if (parsed->statesTime && !parsed->date) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    check(text);
    for (const QString& piece : splitMessages(text)) {
        if (piece.isEmpty() || piece.trimmed() != piece) std::abort();
        check(piece);
    }
    (void)addressedNames(text);
    (void)titleName(text);
    return 0;
}
