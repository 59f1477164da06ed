#pragma once
// The server's base address: the build's default and the normalisation every address goes through.

#include <QString>

namespace elmaro {

// The build setting ELMARO_DEFAULT_SERVER_URL: the service's https address ending in "/api".
QString defaultServerUrl();

// Trims; empty gives defaultUrl unchanged. Adds "http://" for local addresses ("localhost", "10.",
// "192.168.", "127.") and "https://" for the rest when no scheme is given, drops trailing "/" and
// appends "/api" unless the text already ends with it (case-sensitive).
QString normalizeServerUrl(const QString& text, const QString& defaultUrl = defaultServerUrl());

} // namespace elmaro
