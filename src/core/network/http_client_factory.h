#pragma once
// Builds the clients of one application run: every client goes to the server address the settings hold
// at the moment it is built, with the run's device identity and time-outs.

#include "core/network/http_client.h"

#include <functional>

namespace elmaro {

class HttpClientFactory {
public:
    HttpClientFactory(std::function<QString()> serverUrl, HttpClientConfig config)
        : serverUrl_(std::move(serverUrl)), config_(std::move(config)) {}

    QString serverUrl() const { return serverUrl_(); }
    const HttpClientConfig& config() const { return config_; }

    // No token, no expired-session hook.
    HttpClient publicClient() const { return createDio(serverUrl_(), config_); }
    // Carries the token; a 401 calls onUnauthorized (none for the logout call).
    HttpClient tokenClient(QString token, std::function<void()> onUnauthorized = {}) const {
        return createDio(serverUrl_(), config_, std::move(token), std::move(onUnauthorized));
    }

private:
    std::function<QString()> serverUrl_;
    HttpClientConfig config_;
};

} // namespace elmaro
