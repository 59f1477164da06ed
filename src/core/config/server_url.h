#pragma once
// The server's base address: the build's default and the normalisation every address goes through.

#include <QString>

namespace elmaro {

// The build setting ELMARO_DEFAULT_SERVER_URL: the service's https address ending in "/api".
QString defaultServerUrl();

// Trims; empty gives defaultUrl unchanged. When no scheme is given, adds "http://" for a local host (the
// host localhost, 127.0.0.1, or a whole address in 10.0.0.0/8 or 192.168.0.0/16) and "https://" for every
// other, "localhost.example.com" included; drops trailing "/" (never the scheme's own) and appends "/api"
// unless the text already ends with it (case-sensitive).
QString normalizeServerUrl(const QString& text, const QString& defaultUrl = defaultServerUrl());

} // namespace elmaro
