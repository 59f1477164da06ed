/*
 * Builds answers as plain values for the fake server to send. The static functions make a complete
 * reply, and the const modifiers return a changed copy, so they can be chained and a shared reply
 * stays as it was. There is one misbehaviour field and one delayMs, so in a chain the last
 * modifier that sets either wins: delayed(100).held() is held, not delayed.
 */
#include "fake_reply.h"

#include <cstdio>

namespace elmaro::test {

FakeReply FakeReply::envelope(const OrderedJson& data, const QString& message) {
    OrderedJson body = OrderedJson::object();
    body["success"] = true;
    body["message"] = message.toStdString();
    body["data"] = data;
    return json(200, body);
}

FakeReply FakeReply::json(int status, const OrderedJson& body) {
    FakeReply reply;
    reply.status = status;
    reply.body = QByteArray::fromStdString(body.dump());
    return reply;
}

FakeReply FakeReply::text(int status, QByteArray body, QByteArray contentType) {
    FakeReply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.contentType = std::move(contentType);
    return reply;
}

FakeReply FakeReply::redirect(int status, const QString& location) {
    FakeReply reply = text(status, QByteArray());
    reply.headers.append({"Location", location.toUtf8()});
    return reply;
}

FakeReply FakeReply::nested(int depth) {
    const auto n = static_cast<qsizetype>(depth);
    // A depth of 2 gives "data":[[]]. The text is put together by hand, so no JSON value of that
    // depth has to be built.
    return text(200, "{\"success\":true,\"message\":\"OK\",\"data\":" + QByteArray(n, '[') + QByteArray(n, ']') + "}",
                "application/json");
}

FakeReply FakeReply::manyKeys(int keys) {
    QByteArray body = "{\"success\":true,\"message\":\"OK\",\"data\":{";
    // An entry with a six-digit number takes 19 bytes with its comma, so 20 a key plus 64 for the
    // envelope avoids regrowing the buffer up to a million keys.
    body.reserve(static_cast<qsizetype>(keys) * 20 + 64);
    // Even a ten-digit number needs only 27 characters, so snprintf never cuts an entry short and
    // n is its true length.
    char entry[40];
    for (int i = 0; i < keys; ++i) {
        const int n = std::snprintf(entry, sizeof entry, "%s\"key%06d\":%d", i ? "," : "", i, i);
        body.append(entry, n);
    }
    body.append("}}");
    return text(200, std::move(body), "application/json");
}

FakeReply FakeReply::oversize(qint64 bytes, Framing framing) {
    FakeReply reply = text(200, QByteArray(), "application/json");
    // The body stays empty, since the server makes up the bytes while sending. With 0 bytes the
    // reply is sent as an ordinary one with an empty body.
    reply.streamBytes = bytes;
    reply.framing = framing;
    return reply;
}

FakeReply FakeReply::trickled(int msBetweenBytes) const {
    FakeReply reply = *this;
    reply.misbehaviour = Misbehaviour::trickle;
    reply.delayMs = msBetweenBytes;
    return reply;
}

FakeReply FakeReply::framed(Framing how) const {
    FakeReply reply = *this;
    reply.framing = how;
    return reply;
}

FakeReply FakeReply::withStatus(int code) const {
    FakeReply reply = *this;
    reply.status = code;
    return reply;
}

FakeReply FakeReply::delayed(int ms) const {
    FakeReply reply = *this;
    reply.misbehaviour = Misbehaviour::delayAnswer;
    reply.delayMs = ms;
    return reply;
}

FakeReply FakeReply::stalled(int ms) const {
    FakeReply reply = *this;
    reply.misbehaviour = Misbehaviour::stallAfterHeaders;
    reply.delayMs = ms;
    return reply;
}

FakeReply FakeReply::dropped() const {
    FakeReply reply = *this;
    reply.misbehaviour = Misbehaviour::dropBeforeAnswer;
    return reply;
}

FakeReply FakeReply::droppedMidAnswer() const {
    FakeReply reply = *this;
    reply.misbehaviour = Misbehaviour::dropMidAnswer;
    return reply;
}

FakeReply FakeReply::held() const {
    FakeReply reply = *this;
    reply.misbehaviour = Misbehaviour::hold;
    return reply;
}

} // namespace elmaro::test
