// Backup files that are not plain UTF-8 (UTF-16 in either byte order, Windows-1252, a byte-order mark)
// through the text decoding that comes before the exchange reader, then the reader: neither crashes, the
// reader raises only its format error, and Windows-1252 gives one character a byte.

#include "data/exchange/data_exchange.h"

#include <cstdint>
#include <cstdlib>

using namespace elmaro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const DecodedText decoded = DataExchange::decodeText(bytes);
    if (decoded.windows1252 && decoded.text.size() != bytes.size()) std::abort();
    try {
        (void)DataExchange::_fromExchange(decoded.text, QStringLiteral("mine"));
    } catch (const ExchangeFormatError&) {
    }
    return 0;
}
