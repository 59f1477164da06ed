#pragma once
// The one kind of client every server conversation goes through. A cheap value: copies share one
// network manager, and a request in flight keeps it alive. Every client sends the default headers and
// runs its steps in order: the bearer token, the anti-forgery pre-flight of the sign-in posts, and the
// expired-session hook on a 401. Redirects are followed only within the same origin and only for GET
// and HEAD; any other redirect arrives as a bad answer, so neither the token nor a body ever leaves for
// another origin. TLS errors are never ignored.

#include "core/network/http_client_config.h"
#include "core/network/http_request.h"
#include "core/network/http_response.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace elmaro {

class HttpClient {
public:
    // baseUrl: the server's address ending in "/api"; request paths are appended to it. A token (also the
    // empty one) makes a 401 call onUnauthorized; only a non-empty token is sent as "Authorization".
    HttpClient(QString baseUrl, HttpClientConfig config, std::optional<QString> token = std::nullopt,
               std::function<void()> onUnauthorized = {});

    // Sends the request through the steps; raises TransportError for every failure and for an answer
    // whose status is outside 200 to 299.
    [[nodiscard]] QCoro::Task<HttpResponse> send(HttpRequest request) const;

    const QString& baseUrl() const;
    const Timeouts& timeouts() const;

    // Whether a POST to this path first fetches an anti-forgery token.
    static bool csrfProtected(const QString& path);
    // An answer's body as decoded: its JSON, null when empty, else its text (malformed UTF-8 replaced).
    static OrderedJson decodeBody(const QByteArray& bytes);

    struct State;

private:
    std::shared_ptr<State> d_;
};

// Builds a client for one use: base address, token (none for public calls) and the expired-session hook.
HttpClient createDio(QString baseUrl, const HttpClientConfig& config,
                     std::optional<QString> token = std::nullopt, std::function<void()> onUnauthorized = {});

} // namespace elmaro
