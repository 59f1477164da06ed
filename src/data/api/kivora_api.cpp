/*
 * Turns each server operation into an HTTP request and its answer into a value for the caller.
 * Account, sync and admin operations run through _send, which checks "success" and unwraps "data".
 * The sign-in family runs through _session and _pair, which need the whole body to tell a pending
 * verification from a refusal. Both paths send through _direct, where transport failures become
 * ApiException; options and logout send on the client themselves because they swallow such
 * failures.
 */
#include "data/api/kivora_api.h"

#include "core/errors/api_exception.h"
#include "core/json/json_read.h"

#include <QUrl>
#include <stdexcept>

namespace elmaro {

namespace {

std::string utf8(const QString& text) {
    return text.toStdString();
}

// An absent value goes out as an explicit null, so its key is in the body either way;
// adminUpdateUser leaves absent keys out instead.
OrderedJson textOrNull(const std::optional<QString>& text) {
    return text ? OrderedJson(utf8(*text)) : OrderedJson(nullptr);
}

// The text form of a map's value, none when it is missing or null.
std::optional<QString> textOf(const OrderedJson& map, const char* key) {
    if (!map.is_object()) return std::nullopt;
    const auto it = map.find(key);
    if (it == map.end() || it->is_null()) return std::nullopt;
    return JsonRead::textOf(*it);
}

// The value under key, moved out of the decoded answer (null is left in its place): answers are never
// copied on their way to the caller. Null when the map has no such key or is no map.
OrderedJson take(OrderedJson& map, const char* key) {
    // Only the one value is emptied. The rest of the map stays readable, which _pair relies on
    // when it takes "data" first and reads "message" afterwards.
    if (!map.is_object()) return nullptr;
    const auto it = map.find(key);
    return it == map.end() ? OrderedJson(nullptr) : std::move(*it);
}

// The "message" of an answer for the user: its text trimmed, the fallback when it has no words.
QString messageOr(const OrderedJson& map, const QString& fallback) {
    const QString text = textOf(map, "message").value_or(QString()).trimmed();
    return text.isEmpty() ? fallback : text;
}

// Only the JSON boolean counts: 1, "true" and null all give false.
bool isTrue(const OrderedJson& map, const char* key) {
    if (!map.is_object()) return false;
    const auto it = map.find(key);
    return it != map.end() && it->is_boolean() && it->get<bool>();
}

// Not the opposite of isTrue: for a missing key, null, 0 or "false" both give false. An answer
// without "success" therefore passes the envelope, and one without "signup" leaves sign-up open.
bool isFalse(const OrderedJson& map, const char* key) {
    if (!map.is_object()) return false;
    const auto it = map.find(key);
    return it != map.end() && it->is_boolean() && !it->get<bool>();
}

HttpRequest withBody(QByteArray method, QString path, const OrderedJson& body) {
    HttpRequest request = HttpRequest::post(std::move(path), body);
    request.method = std::move(method);
    return request;
}

} // namespace

// Lets callers look up keys without checking the type first: null, lists, text and numbers all
// become an empty map.
OrderedJson KivoraApi::_json(const OrderedJson& value) {
    return value.is_object() ? value : OrderedJson::object();
}

OrderedJson KivoraApi::_json(OrderedJson&& value) {
    return value.is_object() ? std::move(value) : OrderedJson::object();
}

// Client and request are taken by value because they have to live in the coroutine's frame while
// the answer is awaited; references could dangle once the caller has returned.
QCoro::Task<HttpResponse> KivoraApi::_direct(HttpClient client, HttpRequest request) {
    try {
        co_return co_await client.send(std::move(request));
    } catch (const TransportError& error) {
        // Only transport failures are translated; any other exception reaches the caller
        // unchanged.
        throw ApiException::fromDio(error);
    }
}

QCoro::Task<OrderedJson> KivoraApi::_send(HttpRequest request) const {
    auto sending = _direct(client, std::move(request));
    HttpResponse answer = co_await sending;
    // Nothing of this object is read after the wait: the client was copied into _direct, and
    // _envelope is static.
    co_return _envelope(std::move(answer.body), answer.status);
}

// The status does not decide whether the answer is a failure; it only travels in the exception.
// {"success": false, "message": " No "} raises "No", {"success": true, "data": [1]} gives the
// list, and a map without "data" gives null.
OrderedJson KivoraApi::_envelope(OrderedJson body, int status) {
    if (!body.is_object()) return body;
    if (isFalse(body, "success"))
        throw ApiException(messageOr(body, QStringLiteral("The request failed.")), status);
    return take(body, "data");
}

QCoro::Task<Me> KivoraApi::me() const {
    HttpRequest request = HttpRequest::get(QStringLiteral("/v1/auth/me"));
    request.query.append({QStringLiteral("refresh"), QStringLiteral("1")});
    auto sending = _send(std::move(request));
    co_return Me::fromJson(_json(co_await sending));
}

QCoro::Task<Me> KivoraApi::changePassword(QString currentPassword, QString newPassword) const {
    OrderedJson body = OrderedJson::object();
    body["currentPassword"] = utf8(currentPassword);
    body["newPassword"] = utf8(newPassword);
    auto sending = _send(HttpRequest::post(QStringLiteral("/v1/auth/change-password"), body));
    co_return Me::fromJson(_json(co_await sending));
}

QCoro::Task<OrderedJson> KivoraApi::deleteAccount(std::optional<QString> details,
                                                  std::optional<QString> password, QString reason) const {
    OrderedJson body = OrderedJson::object();
    body["reason"] = utf8(reason);
    body["details"] = textOrNull(details);
    body["password"] = textOrNull(password);
    auto sending = _send(HttpRequest::post(QStringLiteral("/v1/auth/delete-account"), body));
    co_return _json(co_await sending);
}

QCoro::Task<OrderedJson> KivoraApi::lookups() const {
    auto sending = _send(HttpRequest::get(QStringLiteral("/v1/settings/lookups")));
    co_return _json(co_await sending);
}

QCoro::Task<OrderedJson> KivoraApi::sync(OrderedJson changes, std::optional<QString> since) const {
    OrderedJson body = OrderedJson::object();
    body["since"] = textOrNull(since);
    body["changes"] = std::move(changes);
    HttpRequest request = HttpRequest::post(QStringLiteral("/v1/sync"), body);
    // The limits are set on this request and not on the client, so other calls through the same
    // client keep theirs.
    request.receiveTimeout = client.timeouts().syncReceive;
    request.sendTimeout = client.timeouts().syncSend;
    request.deadline = client.timeouts().syncOverall;
    auto sent = _send(std::move(request));
    // Not passed through _json as in the other operations: an empty map in place of an unreadable
    // answer would hide the failure from the caller.
    OrderedJson data = co_await sent;
    // An answer that is no map (text that is not JSON among them) acknowledges nothing.
    if (!data.is_object()) throw std::runtime_error("The synchronisation answer could not be read.");
    co_return data;
}

QCoro::Task<OrderedJson> KivoraApi::adminStats() const {
    auto sending = _send(HttpRequest::get(QStringLiteral("/v1/admin/stats")));
    co_return _json(co_await sending);
}

QCoro::Task<OrderedJson> KivoraApi::adminUsers(std::optional<QString> search,
                                               std::optional<QString> status) const {
    HttpRequest request = HttpRequest::get(QStringLiteral("/v1/admin/users"));
    // An absent filter adds no query item, while an empty text is still sent as one. The page
    // asked for is fixed at 1.
    if (search) request.query.append({QStringLiteral("search"), *search});
    if (status) request.query.append({QStringLiteral("status"), *status});
    request.query.append({QStringLiteral("page"), QStringLiteral("1")});
    auto sending = _send(std::move(request));
    co_return _json(co_await sending);
}

QCoro::Task<> KivoraApi::adminUpdateUser(QString oid, std::optional<bool> isAdmin,
                                         std::optional<QString> status) const {
    OrderedJson body = OrderedJson::object();
    // Only the given fields enter the body, so a field left out differs from one being changed;
    // with neither, the body is an empty object.
    if (status) body["status"] = utf8(*status);
    if (isAdmin) body["isAdmin"] = *isAdmin;
    // One URI component, encoded as encodeURIComponent does.
    const QString id = QString::fromLatin1(QUrl::toPercentEncoding(oid, "!'()*"));
    // The data is dropped, but the envelope is still checked, so a refusal raises here.
    co_await _send(withBody("PATCH", QStringLiteral("/v1/admin/users/") + id, body));
}

QCoro::Task<OrderedJson> KivoraApi::adminCreateUser(QString email, bool isAdmin, QString name,
                                                    QString password) const {
    OrderedJson body = OrderedJson::object();
    body["name"] = utf8(name);
    body["email"] = utf8(email);
    body["password"] = utf8(password);
    body["isAdmin"] = isAdmin;
    // An account made here is sent as already verified; registerAccount sends no such key.
    body["verified"] = true;
    auto sending = _send(HttpRequest::post(QStringLiteral("/v1/admin/users"), body));
    co_return _json(co_await sending);
}

// Adds its own key after those of the caller, so the body passed in must be an object.
QCoro::Task<SessionPair> KivoraApi::_session(HttpClient client, QString path, OrderedJson body) {
    body["client"] = "mobile";
    auto posting = _direct(std::move(client), HttpRequest::post(std::move(path), body));
    HttpResponse answer = co_await posting;
    co_return _pair(std::move(answer.body), answer.status);
}

// The order of the checks matters. A pending verification is looked for first, because such an
// answer need not carry a token and would otherwise be raised as a plain failure. After that, a
// refusal or an empty token raises with the status received.
SessionPair KivoraApi::_pair(OrderedJson body, int status) {
    OrderedJson top = _json(std::move(body));
    OrderedJson data = _json(take(top, "data"));

    // The exception carries 202 whatever status came in, together with the answer's data, so the
    // caller can recognise this case and go on to the code entry.
    if (isTrue(data, "verificationRequired"))
        throw ApiException(messageOr(top, QStringLiteral("Check your email for a code.")),
                           202, false, false, QStringLiteral("email_unverified"), std::move(data));

    const JsonRead read(data);
    SessionPair pair{read.str("token"), Me::fromJson(read.obj("me"))};
    // A refusal inside a successful answer, or an answer without a token, never opens a session.
    if (isFalse(top, "success") || pair.token.isEmpty())
        throw ApiException(messageOr(top, QStringLiteral("The request failed.")), status);
    return pair;
}

// The address is trimmed, but the password goes out exactly as typed, since spaces may belong to
// it. The other operations that send an address and a password here follow the same rule, except
// adminCreateUser, which trims neither.
QCoro::Task<SessionPair> KivoraApi::login(HttpClient client, QString email, QString password, bool restore) {
    OrderedJson body = OrderedJson::object();
    body["email"] = utf8(email.trimmed());
    body["password"] = utf8(password);
    body["restore"] = restore;
    co_return co_await _session(std::move(client), QStringLiteral("/v1/auth/login"), std::move(body));
}

QCoro::Task<SessionPair> KivoraApi::google(HttpClient client, QString idToken, bool restore) {
    OrderedJson body = OrderedJson::object();
    body["idToken"] = utf8(idToken);
    body["restore"] = restore;
    co_return co_await _session(std::move(client), QStringLiteral("/v1/auth/google"), std::move(body));
}

QCoro::Task<SessionPair> KivoraApi::registerAccount(HttpClient client, QString email, QString name,
                                                    QString password) {
    OrderedJson body = OrderedJson::object();
    body["name"] = utf8(name.trimmed());
    body["email"] = utf8(email.trimmed());
    body["password"] = utf8(password);
    co_return co_await _session(std::move(client), QStringLiteral("/v1/auth/register"), std::move(body));
}

// The code comes before the address here and in resetPassword. All are QString, so the compiler
// does not catch swapped arguments.
QCoro::Task<SessionPair> KivoraApi::verifyOtp(HttpClient client, QString code, QString email) {
    OrderedJson body = OrderedJson::object();
    body["email"] = utf8(email.trimmed());
    body["code"] = utf8(code);
    co_return co_await _session(std::move(client), QStringLiteral("/v1/auth/otp/verify"), std::move(body));
}

QCoro::Task<SessionPair> KivoraApi::resetPassword(HttpClient client, QString code, QString email,
                                                  QString password) {
    OrderedJson body = OrderedJson::object();
    body["email"] = utf8(email.trimmed());
    body["code"] = utf8(code);
    body["password"] = utf8(password);
    co_return co_await _session(std::move(client), QStringLiteral("/v1/auth/password/reset"),
                                std::move(body));
}

QCoro::Task<OrderedJson> KivoraApi::resendOtp(HttpClient client, QString email, QString purpose) {
    OrderedJson body = OrderedJson::object();
    body["email"] = utf8(email.trimmed());
    body["purpose"] = utf8(purpose);
    // The match is exact and case-sensitive; the purpose is in the body on either path.
    const QString path = purpose == QLatin1String("reset") ? QStringLiteral("/v1/auth/password/forgot")
                                                           : QStringLiteral("/v1/auth/otp/resend");
    auto posting = _direct(std::move(client), HttpRequest::post(path, body));
    HttpResponse answer = co_await posting;
    co_return _json(take(answer.body, "data"));
}

QCoro::Task<SignInOptions> KivoraApi::options(HttpClient client) {
    HttpResponse answer;
    try {
        // Sent without _direct, so the failure arrives as a TransportError and can be turned into
        // the defaults: no Google id, sign-up open.
        answer = co_await client.send(HttpRequest::get(QStringLiteral("/v1/auth/options")));
    } catch (const TransportError&) {
        co_return SignInOptions{};
    }
    const OrderedJson data = _json(take(answer.body, "data"));
    SignInOptions options;
    // An empty id is dropped, so an id that is set is never empty.
    if (auto id = textOf(data, "googleClientId"); id && !id->isEmpty()) options.googleClientId = id;
    options.signup = !isFalse(data, "signup");
    co_return options;
}

QCoro::Task<> KivoraApi::logout(HttpClient client, std::optional<std::chrono::milliseconds> deadline) {
    HttpRequest request = HttpRequest::get(QStringLiteral("/v1/auth/logout"));
    request.method = "POST";
    request.deadline = deadline;
    // Only transport failures are swallowed; anything else thrown reaches the caller, which has to
    // be ready for it.
    try {
        co_await client.send(std::move(request));
    } catch (const TransportError&) {
        // The session ends on this device whatever the server says.
    }
}

QCoro::Task<OrderedJson> KivoraApi::appInfo(HttpClient client) {
    auto getting = _direct(std::move(client), HttpRequest::get(QStringLiteral("/v1/app-info")));
    HttpResponse answer = co_await getting;
    co_return _json(take(answer.body, "data"));
}

} // namespace elmaro
