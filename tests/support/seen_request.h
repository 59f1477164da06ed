#pragma once
// One request as the fake server received it.

#include "core/json/record.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace elmaro::test {

struct SeenRequest {
    QByteArray method;
    // Below the "/api" prefix ("/v1/auth/login"), still percent-encoded as sent.
    QString path;
    // The request target's path as sent, without the query.
    QString rawPath;
    // The query as sent ("refresh=1"), and decoded pairs in order.
    QString rawQuery;
    QList<std::pair<QString, QString>> query;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // The first header of that name, ignoring case.
    std::optional<QByteArray> header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const { return header(name).has_value(); }
    // The body decoded as JSON (null when empty or not JSON).
    OrderedJson json() const;
};

} // namespace elmaro::test
