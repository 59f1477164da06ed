// Server answers after decoding, through the reader of each endpoint: the envelope, the message of an error
// body, the answer to a code request, the sign-in pair, the user and the lookups. The first byte picks the
// answer's status. None crashes or raises what it does not say it raises; every message for the user has
// words in it; a sign-in gives a session only with a token.

#include "core/errors/api_exception.h"
#include "core/network/http_client.h"
#include "core/network/transport_error.h"
#include "data/api/code_sent.h"
#include "data/api/kivora_api.h"
#include "data/models/lookups.h"
#include "data/models/me.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>

using namespace elmaro;

namespace {

constexpr int kStatuses[] = {200, 201, 202, 204, 400, 401, 403, 404, 409, 422, 429, 500, 502, 503};

void checkMessage(const ApiException& e) {
    if (e.message().trimmed().isEmpty()) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int status = kStatuses[data[0] % (sizeof kStatuses / sizeof kStatuses[0])];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const OrderedJson body = HttpClient::decodeBody(bytes);

    if (const std::optional<QString> own = ApiException::_serverMessage(body))
        if (own->isEmpty() || own->trimmed() != *own) std::abort();
    for (const TransportError::Kind kind : {TransportError::Kind::badResponse, TransportError::Kind::other})
        checkMessage(ApiException::fromDio(TransportError(kind, status, body)));

    OrderedJson payload;
    try {
        payload = KivoraApi::_envelope(body, status);
    } catch (const ApiException& e) {
        checkMessage(e);
    }
    const OrderedJson map = KivoraApi::_json(payload);
    if (!map.is_object()) std::abort();
    try {
        (void)CodeSent::fromJson(map);
    } catch (const std::invalid_argument&) {
    }
    (void)Me::fromJson(map);
    (void)Lookups::fromJson(map);

    try {
        const SessionPair pair = KivoraApi::_pair(body, status);
        if (pair.token.isEmpty()) std::abort();
    } catch (const ApiException& e) {
        checkMessage(e);
    }
    return 0;
}
