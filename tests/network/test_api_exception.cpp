// ApiException::fromDio and _serverMessage: the message precedence, the plain-text rules and the
// fixed texts for each kind of transport failure.

#include "core/errors/api_exception.h"
#include "json_text.h"

#include <QTest>

using namespace elmaro;
using namespace elmaro::test;
using Kind = TransportError::Kind;

// QTest carries column values in QVariant, so the types used in the tables below are declared to
// Qt's meta-type system.
Q_DECLARE_METATYPE(TransportError::Kind)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<int>)

namespace {
// Wraps the text as a JSON string value without parsing it; dump() then adds the quotes and
// escapes that make it a valid body.
OrderedJson text(const QString& s) {
    return s.toStdString();
}
// The status code goes into %1, as in serverProblem.arg(503).
const QString serverProblem = QStringLiteral("The server ran into a problem (%1). Please try again shortly.");
} // namespace

// The first table checks which text, if any, is taken from a body. The second checks the whole
// exception built from transport kind, status and body. Bodies travel through the tables as JSON
// text and are parsed in the test slots, just as a decoded response would be handed over.
class TestApiException : public QObject {
    Q_OBJECT
private slots:
    void serverMessage_data() {
        QTest::addColumn<QByteArray>("body"); // JSON text of the decoded body
        QTest::addColumn<std::optional<QString>>("message");
        // An empty optional stands for "no usable message", which is not the same as an empty
        // text.
        const auto none = std::optional<QString>();
        // Surrounding blanks are trimmed.
        QTest::newRow("message") << jsonText("{'message':' Taken '}") << std::optional<QString>("Taken");
        // A message of blanks alone counts as absent, so the search goes on to error.
        QTest::newRow("blank message, error text")
            << jsonText("{'message':'  ','error':' Bad thing '}") << std::optional<QString>("Bad thing");
        // A value that is not a string is passed over, not turned into text, and title gets its
        // turn.
        QTest::newRow("Message object, title")
            << jsonText("{'Message':{'a':1},'title':'Titled'}") << std::optional<QString>("Titled");
        // The fixed order of the keys decides, not their order in the body: message wins although
        // Error is written first.
        QTest::newRow("order: message before Error")
            << jsonText("{'Error':'second','message':'first'}") << std::optional<QString>("first");
        QTest::newRow("keys are exact") << jsonText("{'MESSAGE':'no'}") << none;
        // Numbers are not converted either, so 42 gives no message.
        QTest::newRow("number message") << jsonText("{'message':42}") << none;
        QTest::newRow("empty map") << jsonText("{}") << none;
        QTest::newRow("list") << jsonText("['message']") << none;
        QTest::newRow("null") << QByteArray("null") << none;
        // 298 letters and a blank make 299 characters, which is still short enough; trimming then
        // leaves 298.
        QTest::newRow("299 characters") << QByteArray::fromStdString(text(QString(298, 'a') + ' ').dump())
                                        << std::optional<QString>(QString(298, 'a'));
        // The limit itself is already too long. A text of this size is more likely a page or a
        // dump than a sentence for the user.
        QTest::newRow("300 characters") << QByteArray::fromStdString(text(QString(300, 'a')).dump()) << none;
        // An HTML page, such as a proxy might send, must not be shown to the user as a message.
        QTest::newRow("html") << QByteArray::fromStdString(text("<html><body>oops</body></html>").dump())
                              << none;
        // The check for HTML is case-sensitive, so this one passes as plain text.
        QTest::newRow("HTML in capitals is text")
            << QByteArray::fromStdString(text("<HTML>x").dump()) << std::optional<QString>("<HTML>x");
        QTest::newRow("blank text") << QByteArray::fromStdString(text("   ").dump()) << none;
    }
    void serverMessage() {
        QFETCH(QByteArray, body);
        QFETCH(std::optional<QString>, message);
        // Comparing optionals tells a missing message from an empty one.
        QCOMPARE(ApiException::_serverMessage(OrderedJson::parse(body.toStdString())), message);
    }

    void fromDio_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<std::optional<int>>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("sessionExpired");
        QTest::addColumn<bool>("network");
        QTest::addColumn<std::optional<QString>>("code");
        const auto noStatus = std::optional<int>();
        const auto noCode = std::optional<QString>();
        // Parses to JSON null and stands for a response without a body.
        const QByteArray none("null");
        const Kind bad = Kind::badResponse;
        const QString timeout = QStringLiteral("The server took too long to respond. Please try again.");
        const QString unreachable =
            QStringLiteral("Can't reach the Elmaro server. Check your internet connection and try again.");

        // The three kinds of time-out share one text and count as network errors.
        QTest::newRow("connect time-out")
            << Kind::connectionTimeout << noStatus << none << timeout << false << true << noCode;
        QTest::newRow("send time-out")
            << Kind::sendTimeout << noStatus << none << timeout << false << true << noCode;
        QTest::newRow("receive time-out")
            << Kind::receiveTimeout << noStatus << none << timeout << false << true << noCode;
        // Cancelling is no network error, so a caller that reacts to network() leaves it alone.
        QTest::newRow("cancelled") << Kind::cancelled << noStatus << none << "Request cancelled." << false
                                   << false << noCode;
        QTest::newRow("connection failure")
            << Kind::connectionFailure << noStatus << none << unreachable << false << true << noCode;
        // A bad certificate gets the general text and, unlike a failed connection, is not marked
        // as a network error.
        QTest::newRow("bad certificate")
            << Kind::badCertificate << noStatus << none << "Something went wrong. Please try again." << false
            << false << noCode;
        QTest::newRow("other") << Kind::other << noStatus << none << "Something went wrong. Please try again."
                               << false << false << noCode;
        QTest::newRow("400 plain") << bad << std::optional<int>(400) << none
                                   << "Please check the details and try again." << false << false << noCode;
        QTest::newRow("400 message") << bad << std::optional<int>(400) << jsonText("{'message':'Bad e-mail'}")
                                     << "Bad e-mail" << false << false << noCode;
        QTest::newRow("401 plain") << bad << std::optional<int>(401) << none
                                   << "Your session has expired. Please sign in again." << true << false
                                   << noCode;
        // The server's message replaces the text, but the session still counts as expired.
        QTest::newRow("401 message") << bad << std::optional<int>(401)
                                     << jsonText("{'message':'Wrong password'}") << "Wrong password" << true
                                     << false << noCode;
        // A body with both a message and a data code is handled before the status is looked at, so
        // this 401 does not end the session and the code reaches the caller.
        QTest::newRow("401 message and code")
            << bad << std::optional<int>(401)
            << jsonText("{'message':'Verify first','data':{'code':'email_unverified','email':'a@b.c'}}")
            << "Verify first" << false << false << std::optional<QString>("email_unverified");
        // A code alone is not enough: without a message the body is ignored, code() stays empty
        // and the plain 401 rule applies.
        QTest::newRow("code without message")
            << bad << std::optional<int>(401) << jsonText("{'data':{'code':'x'}}")
            << "Your session has expired. Please sign in again." << true << false << noCode;
        // The body also goes before the transport kind, so network() is false in spite of the
        // time-out. A numeric code is turned into text, 7 into "7".
        QTest::newRow("code and message beat a time-out")
            << Kind::receiveTimeout << noStatus << jsonText("{'message':'m','data':{'code':7}}") << "m"
            << false << false << std::optional<QString>("7");
        QTest::newRow("403 plain") << bad << std::optional<int>(403) << none
                                   << "You don't have permission to do that." << false << false << noCode;
        QTest::newRow("404 plain") << bad << std::optional<int>(404) << none << "Not found." << false << false
                                   << noCode;
        // The key title serves as a message here as well, since the same search is used as in the
        // first table.
        QTest::newRow("404 message") << bad << std::optional<int>(404) << jsonText("{'title':'No such user'}")
                                     << "No such user" << false << false << noCode;
        QTest::newRow("409 message") << bad << std::optional<int>(409) << jsonText("{'message':'Taken'}")
                                     << "Taken" << false << false << noCode;
        // 409 has no fixed text of its own and falls back to the general one.
        QTest::newRow("409 empty") << bad << std::optional<int>(409) << none
                                   << "Something went wrong. Please try again." << false << false << noCode;
        // The message of a 500 is dropped, so inner details such as "db down" are not shown;
        // compare the 503 below.
        QTest::newRow("500 message ignored")
            << bad << std::optional<int>(500) << jsonText("{'message':'db down'}") << serverProblem.arg(500)
            << false << false << noCode;
        // A 503 may carry a message meant for people, so it is shown.
        QTest::newRow("503 message") << bad << std::optional<int>(503)
                                     << jsonText("{'message':'Maintenance'}") << "Maintenance" << false
                                     << false << noCode;
        // The HTML body yields no message, which brings back the fixed text with the number 503.
        QTest::newRow("503 html") << bad << std::optional<int>(503)
                                  << QByteArray::fromStdString(text("<html>busy</html>").dump())
                                  << serverProblem.arg(503) << false << false << noCode;
        // A 502 ignores its body even when that is short plain text that would pass the message
        // rules.
        QTest::newRow("502 text") << bad << std::optional<int>(502)
                                  << QByteArray::fromStdString(text("gateway").dump())
                                  << serverProblem.arg(502) << false << false << noCode;
        // A redirect that was not followed arrives as a bad response, and its status has no text
        // of its own.
        QTest::newRow("302 refused redirect")
            << bad << std::optional<int>(302) << none << "Something went wrong. Please try again." << false
            << false << noCode;
    }
    void fromDio() {
        QFETCH(Kind, kind);
        QFETCH(std::optional<int>, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        QFETCH(bool, sessionExpired);
        QFETCH(bool, network);
        QFETCH(std::optional<QString>, code);
        const ApiException e =
            ApiException::fromDio(TransportError(kind, status, OrderedJson::parse(body.toStdString())));
        QCOMPARE(e.message(), message);
        // what() has to give the same text in UTF-8, for code that knows the exception just as a
        // std::exception.
        QCOMPARE(QString::fromUtf8(e.what()), message);
        QCOMPARE(e.sessionExpired(), sessionExpired);
        QCOMPARE(e.network(), network);
        QCOMPARE(e.code(), code);
        // True for the three time-outs, a failed connection and a cancelled request, kinds that
        // end without a response to judge.
        const bool timeOutOrFailure =
            kind != Kind::badResponse && kind != Kind::badCertificate && kind != Kind::other;
        // For those kinds no status is expected unless a code was found; in the other cases the
        // status comes through as it was given.
        QCOMPARE(e.statusCode(), timeOutOrFailure && !code ? std::nullopt : status);
        // data() is filled only together with a code. The row "code without message" has data in
        // its body, yet an empty object is expected.
        if (code) {
            QVERIFY(e.data() == OrderedJson::parse(body.toStdString())["data"]);
        } else {
            QVERIFY(e.data() == OrderedJson::object());
        }
    }
};

QTEST_GUILESS_MAIN(TestApiException)
#include "test_api_exception.moc"
