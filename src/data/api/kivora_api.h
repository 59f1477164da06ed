#pragma once
// The one place that knows the server's endpoints: method, path, query, body keys in order, and how each
// answer is read. Instance operations go through the answer envelope; the class operations (sign-in
// family, code request, options, logout, app information) take a client and read the answer themselves.

#include "core/network/http_client.h"
#include "data/api/session_pair.h"
#include "data/api/sign_in_options.h"
#include "data/models/me.h"
#include "core/json/record.h"

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

namespace elmaro {

class KivoraApi {
public:
    explicit KivoraApi(HttpClient client) : client(std::move(client)) {}

    HttpClient client;

    [[nodiscard]] QCoro::Task<Me> me() const;
    [[nodiscard]] QCoro::Task<Me> changePassword(QString currentPassword, QString newPassword) const;
    // A map whose "deleteAfter" gives the day the account will be deleted.
    [[nodiscard]] QCoro::Task<OrderedJson>
    deleteAccount(std::optional<QString> details, std::optional<QString> password, QString reason) const;
    [[nodiscard]] QCoro::Task<OrderedJson> lookups() const;
    // changes: kind -> list of records; since: the cursor, none for a full exchange.
    [[nodiscard]] QCoro::Task<OrderedJson> sync(OrderedJson changes, std::optional<QString> since) const;
    [[nodiscard]] QCoro::Task<OrderedJson> adminStats() const;
    [[nodiscard]] QCoro::Task<OrderedJson> adminUsers(std::optional<QString> search,
                                                      std::optional<QString> status) const;
    [[nodiscard]] QCoro::Task<> adminUpdateUser(QString oid, std::optional<bool> isAdmin,
                                                std::optional<QString> status) const;
    [[nodiscard]] QCoro::Task<OrderedJson> adminCreateUser(QString email, bool isAdmin, QString name,
                                                           QString password) const;

    [[nodiscard]] static QCoro::Task<SessionPair> login(HttpClient client, QString email, QString password,
                                                        bool restore);
    [[nodiscard]] static QCoro::Task<SessionPair> google(HttpClient client, QString idToken, bool restore);
    [[nodiscard]] static QCoro::Task<SessionPair> registerAccount(HttpClient client, QString email,
                                                                  QString name, QString password);
    [[nodiscard]] static QCoro::Task<SessionPair> verifyOtp(HttpClient client, QString code, QString email);
    [[nodiscard]] static QCoro::Task<SessionPair> resetPassword(HttpClient client, QString code,
                                                                QString email, QString password);
    // purpose "reset" asks for a password-reset code, anything else for a verification code.
    [[nodiscard]] static QCoro::Task<OrderedJson> resendOtp(HttpClient client, QString email,
                                                            QString purpose);
    // Never raises for transport failures: they give the defaults.
    [[nodiscard]] static QCoro::Task<SignInOptions> options(HttpClient client);
    // Never raises for transport failures.
    // `deadline`: the call's own overall limit instead of the client's.
    [[nodiscard]] static QCoro::Task<> logout(HttpClient client,
                                              std::optional<std::chrono::milliseconds> deadline = std::nullopt);
    [[nodiscard]] static QCoro::Task<OrderedJson> appInfo(HttpClient client);

    // The value when it is a map (a copy, or moved from an rvalue), else an empty map.
    static OrderedJson _json(const OrderedJson& value);
    static OrderedJson _json(OrderedJson&& value);

    // Sends through the envelope: a body whose "success" is the boolean false raises its message; the
    // rest gives the body's "data" (or the whole body when it is not a map). Transport errors become
    // ApiException::fromDio.
    [[nodiscard]] QCoro::Task<OrderedJson> _send(HttpRequest request) const;
    // What _send makes of a decoded answer body of `status`.
    static OrderedJson _envelope(OrderedJson body, int status);
    // What a sign-in makes of its decoded answer body: the pair, or the ApiException it raises (a code to
    // confirm, a refusal, no token).
    static SessionPair _pair(OrderedJson body, int status);

private:
    [[nodiscard]] static QCoro::Task<SessionPair> _session(HttpClient client, QString path, OrderedJson body);
    [[nodiscard]] static QCoro::Task<HttpResponse> _direct(HttpClient client, HttpRequest request);
};

} // namespace elmaro
