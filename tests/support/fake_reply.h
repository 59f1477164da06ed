#pragma once
// One answer of the fake server, with an optional way to misbehave.

#include "core/json/record.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>
#include <utility>

namespace elmaro::test {

struct FakeReply {
    enum class Misbehaviour {
        none,
        delayAnswer,       // wait delayMs before the first byte of the answer
        stallAfterHeaders, // send the headers and half the body, then nothing for delayMs
        dropBeforeAnswer,  // close the connection without answering
        dropMidAnswer,     // send the headers and half the body, then close
        hold,              // keep the answer back until the server's releaseAnswers()
        trickle,           // send the headers, then one byte of the body per tick of the server's timers
    };
    // How the end of the body is told: by its Content-Length, by chunks, or by closing the connection.
    enum class Framing { contentLength, chunked, untilClose };

    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    QList<std::pair<QByteArray, QByteArray>> headers;
    Misbehaviour misbehaviour = Misbehaviour::none;
    int delayMs = 0; // trickle: the time between bytes
    Framing framing = Framing::contentLength;
    // Above 0: instead of body, this many bytes made up as the client reads them (answers too large to
    // hold), announced by the framing (a Content-Length of this size).
    qint64 streamBytes = 0;

    // {"success": true, "message": message, "data": data}
    static FakeReply envelope(const OrderedJson& data, const QString& message = QStringLiteral("OK"));
    static FakeReply json(int status, const OrderedJson& body);
    static FakeReply text(int status, QByteArray body, QByteArray contentType = "text/plain");
    static FakeReply redirect(int status, const QString& location);
    // Hostile answers, in the envelope: data nesting `depth` lists; data one object of `keys` keys
    // ("key000000": 0, ... about 18 bytes a key); a made-up body of `bytes` bytes.
    static FakeReply nested(int depth);
    static FakeReply manyKeys(int keys);
    static FakeReply oversize(qint64 bytes, Framing framing);

    FakeReply delayed(int ms) const;
    FakeReply stalled(int ms) const;
    FakeReply dropped() const;
    FakeReply droppedMidAnswer() const;
    FakeReply held() const;
    FakeReply trickled(int msBetweenBytes) const;
    FakeReply framed(Framing how) const;
    FakeReply withStatus(int status) const;
};

} // namespace elmaro::test

// For data tables of answers.
Q_DECLARE_METATYPE(elmaro::test::FakeReply)
