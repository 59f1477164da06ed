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
    };

    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    QList<std::pair<QByteArray, QByteArray>> headers;
    Misbehaviour misbehaviour = Misbehaviour::none;
    int delayMs = 0;

    // {"success": true, "message": message, "data": data}
    static FakeReply envelope(const OrderedJson& data, const QString& message = QStringLiteral("OK"));
    static FakeReply json(int status, const OrderedJson& body);
    static FakeReply text(int status, QByteArray body, QByteArray contentType = "text/plain");
    static FakeReply redirect(int status, const QString& location);

    FakeReply delayed(int ms) const;
    FakeReply stalled(int ms) const;
    FakeReply dropped() const;
    FakeReply droppedMidAnswer() const;
    FakeReply held() const;
};

} // namespace elmaro::test

// For data tables of answers.
Q_DECLARE_METATYPE(elmaro::test::FakeReply)
