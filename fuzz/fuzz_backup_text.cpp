// Backup files that are not plain UTF-8 (UTF-16 in either byte order, Windows-1252 bytes, a byte-order mark)
// through the text decoding that comes before the exchange reader, then the reader: neither crashes, the
// reader raises only its format error, a backup is never read as Windows-1252, and a CSV read so gives one
// character a byte.

#include "data/exchange/data_exchange.h"

#include <cstdint>
#include <cstdlib>

using namespace elmaro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const DecodedText csv = DataExchange::decodeText(bytes, TextFile::Csv);
    if (csv.windows1252 && csv.text.size() != bytes.size()) std::abort();
    const DecodedText decoded = DataExchange::decodeText(bytes, TextFile::Backup);
    if (decoded.windows1252) std::abort();
    try {
        (void)DataExchange::_fromExchange(decoded.text, QStringLiteral("mine"));
    } catch (const ExchangeFormatError&) {
    }
    return 0;
}
