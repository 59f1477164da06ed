#include "data/sms/sms_scanner.h"

namespace elmaro {

QCoro::Task<std::optional<QString>> SmsScanner::scan(bool ask) {
    if (!ask) co_return std::nullopt;
    co_return QStringLiteral("Reading SMS works on Android phones. Use \"Paste messages\" here.");
}

} // namespace elmaro
