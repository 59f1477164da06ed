#include "fake_reply.h"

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
