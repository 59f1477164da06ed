// The server client over real HTTP on loopback: default headers, bearer token, the anti-forgery
// pre-flight, the expired-session hook, our time-outs, transport failures and redirects.

#include "blackhole_listener.h"
#include "core/json/json_read.h"
#include "core/network/http_client.h"
#include "core/network/transport_error.h"
#include "fake_server.h"
#include "json_text.h"
#include "manual_timers.h"
#include "short_timeouts.h"
#include "wait_task.h"

#include <QFile>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTest>
#include "wait_until.h"

using namespace elmaro;
using namespace elmaro::test;
using namespace std::chrono_literals;
using Kind = TransportError::Kind;

// Runs the client that createDio builds against servers living in the same process and compares
// what they saw, or how the call ended, with expected values. Most tests script a FakeServer
// reply, send a request, drive it to its end through waitTask or waitError, and then read the
// server's recorded requests or the caught TransportError. Tests of time limits take their
// configuration from Watched: its timers stand still until the test advances them, so a test first
// waits for the right timer to run and only then moves the time. The declarations here let these
// types serve as columns in Qt Test's data tables.
Q_DECLARE_METATYPE(TransportError::Kind)
Q_DECLARE_METATYPE(FakeReply::Framing)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

// Configuration for tests that never move the time themselves; those that do take Watched::config,
// which is tied to timers they hold.
HttpClientConfig config(QString deviceId = QStringLiteral("dev-1")) {
    return testClientConfig(std::move(deviceId));
}

// A call that succeeds also comes back as Kind::other, so a test expecting a particular kind fails
// without a branch of its own. For the same reason this helper cannot tell a success from a real
// Kind::other. Exceptions of other types pass through to the caller.
Kind failureKind(const HttpClient& client, HttpRequest request) {
    try {
        waitTask(client.send(std::move(request)));
    } catch (const TransportError& e) {
        return e.kind();
    }
    return Kind::other;
}

// The application's time-outs counted by timers the test moves: a limit passes only when the test says,
// and the phase a transfer is in shows as the timer of that phase's limit running.
struct Watched {
    // Must stay declared before config, whose initialiser reads it: members are initialised in
    // declaration order. The pointer is shared because the test moves the same timers that the
    // client's limits are counted by.
    std::shared_ptr<ManualTimers> timers = std::make_shared<ManualTimers>();
    HttpClientConfig config = testClientConfig(timers);
    const Timeouts& limits() const { return config.timeouts; }

    // The transfer's failure once the test has waited for the phase whose limit it then lets pass.
    Kind failureOnceIn(const HttpClient& client, HttpRequest request, std::chrono::milliseconds phase) {
        // The call has to be started before the wait, since the timer looked for belongs to this
        // transfer. QCoro tasks begin running when created, so keeping the task in a local is
        // enough.
        auto sending = client.send(std::move(request));
        // A phase is recognised purely by the length of its timer, so a limit can be picked out
        // only while it differs from the others running at that moment. If the phase is never
        // reached, Kind::other makes the caller's comparison fail instead of hanging.
        if (!elmaro::test::waitUntil([&] { return timers->runs(phase); })) return Kind::other;
        // Moves the time by exactly the limit, which is enough to end the phase. Doing this before
        // the timer runs would use up the time on an earlier phase and leave this limit untouched.
        timers->advance(phase);
        return failureOf(sending);
    }
    // Moves the task out of the caller's variable, which must not be awaited again afterwards. As
    // in failureKind, a success is reported as Kind::other.
    static Kind failureOf(QCoro::Task<HttpResponse>& sending) {
        try {
            waitTask(std::move(sending));
        } catch (const TransportError& e) {
            return e.kind();
        }
        return Kind::other;
    }
};

HttpRequest post(const QString& path) {
    return HttpRequest::post(path, OrderedJson::object());
}

// A request left running while the test moves the time; notes how it ended.
struct Running {
    // Set after a failure as well as after an answer, so done with an empty failure means that the
    // call succeeded.
    bool done = false;
    std::optional<Kind> failure;
    QCoro::Task<> task;

    // The watching coroutine starts inside this initialiser and may already write to done and
    // failure. They are declared above task so that their own initialisers have run by then and
    // cannot overwrite the result.
    explicit Running(QCoro::Task<HttpResponse> sending) : task(watch(std::move(sending))) {}
    // The coroutine keeps using this object after it suspends, so a Running must stay where it was
    // built until the call ends. The task is taken by value so that it lives in the coroutine's
    // frame, not in the constructor's parameter.
    QCoro::Task<> watch(QCoro::Task<HttpResponse> sending) {
        try {
            co_await sending;
        } catch (const TransportError& e) {
            failure = e.kind();
        }
        done = true;
    }
};

// An answer that trickles one byte per step of the server's timers, read by a client whose own timers
// move the same step after each byte has come in: the gaps between bytes never pass their limit.
struct Trickle {
    // The server's pace and the client's limits are counted by separate timers, so a byte can be
    // let out and seen to arrive before any time passes for the client.
    std::shared_ptr<ManualTimers> serverTimers = std::make_shared<ManualTimers>();
    Watched client;
    std::chrono::milliseconds step = 10s;

    FakeReply answer() const {
        // The pause between bytes is the same step that next() advances by, 10 s or 10000 ms, so
        // one advance of the server's timers releases one byte. The padding makes the answer
        // longer than the most steps a test takes, so it cannot finish first.
        return FakeReply::envelope(jsonOf("{'padding':'0123456789abcdef0123456789abcdef0123456789'}"))
            .trickled(static_cast<int>(step.count()));
    }
    // One byte out and in, then the client's time moved on; false when the byte never arrived.
    bool next() {
        // An arriving byte shows as a newly started timer on the client's side. The count is read
        // before the server moves, because a start that came in between would otherwise be missed
        // and the wait below would fail.
        const quint64 before = client.timers->starts();
        serverTimers->advance(step);
        if (!elmaro::test::waitUntil([&] { return client.timers->starts() > before; })) return false;
        // Only now does the client's time move, after its limit between bytes has been started
        // afresh. Each call therefore adds one step to the overall deadline while the gap between
        // bytes never grows beyond one step.
        client.timers->advance(step);
        return true;
    }
};

} // namespace

// Qt Test runs each slot once per row of the slot with the same name and "_data", or once if there
// is none. Every test builds its own servers and client, so no state passes from one to the next
// and their order does not matter.
class TestHttpClient : public QObject {
    Q_OBJECT
private slots:
    void defaultHeaders_data() {
        QTest::addColumn<QString>("deviceId");
        QTest::addColumn<std::optional<QString>>("token");
        QTest::addColumn<QByteArray>("authorization"); // empty: header absent
        QTest::newRow("device and token")
            << "dev-1" << std::optional<QString>("tok") << QByteArray("Bearer tok");
        // An empty device id must leave X-Device-Id out altogether, not send it with an empty
        // value.
        QTest::newRow("no device id") << "" << std::optional<QString>("tok") << QByteArray("Bearer tok");
        // For this header an empty token counts as no token. The expired-session hook draws the
        // line elsewhere: there an empty token still counts as one.
        QTest::newRow("empty token") << "dev-1" << std::optional<QString>("") << QByteArray();
        QTest::newRow("no token") << "dev-1" << std::optional<QString>() << QByteArray();
    }
    void defaultHeaders() {
        QFETCH(QString, deviceId);
        QFETCH(std::optional<QString>, token);
        QFETCH(QByteArray, authorization);
        FakeServer server;
        const HttpClient client = createDio(server.baseUrl(), config(deviceId), token);
        waitTask(client.send(HttpRequest::get(QStringLiteral("/v1/settings/lookups"))));
        waitTask(client.send(HttpRequest::post(QStringLiteral("/v1/sync"), OrderedJson::object())));
        // Checked before the loop and the indexing below, which rely on both requests being there.
        // Exactly two also shows that the post to /v1/sync caused no pre-flight.
        QCOMPARE(server.requests().size(), 2);
        for (const SeenRequest& seen : server.requests()) {
            QCOMPARE(seen.header("Accept"), QByteArray("application/json"));
            QCOMPARE(seen.header("X-Client"), QByteArray("mobile"));
            QCOMPARE(seen.header("X-Device-Name"), QByteArray("Linux phone"));
            QCOMPARE(seen.hasHeader("X-Device-Id"), !deviceId.isEmpty());
            if (!deviceId.isEmpty()) QCOMPARE(seen.header("X-Device-Id"), deviceId.toUtf8());
            // A missing header becomes an empty array here, which is how the rows without a bearer
            // token spell their expectation.
            QCOMPARE(seen.header("Authorization").value_or(QByteArray()), authorization);
        }
        // rawPath keeps the "/api" that comes from the base URL; the path used to script replies
        // and compare in other tests leaves it out.
        QCOMPARE(server.requests()[0].rawPath, QStringLiteral("/api/v1/settings/lookups"));
        QCOMPARE(server.requests()[1].header("Content-Type"), QByteArray("application/json"));
    }

    void preflightOnlyForSignInPosts_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("preflight");
        for (const char* path :
             {"/v1/auth/login", "/v1/auth/google", "/v1/auth/register", "/v1/auth/otp/verify",
              "/v1/auth/otp/resend", "/v1/auth/password/forgot", "/v1/auth/password/reset"})
            QTest::newRow(path) << QByteArray("POST") << QString::fromLatin1(path) << true;
        // The rows from here on are near misses: a sign-in path with the wrong method, posts to
        // other paths under /v1/auth, and a sign-in path with more after it. Both the method and
        // the end of the path must match for a pre-flight.
        QTest::newRow("GET options") << QByteArray("GET") << "/v1/auth/options" << false;
        QTest::newRow("GET login") << QByteArray("GET") << "/v1/auth/login" << false;
        QTest::newRow("logout") << QByteArray("POST") << "/v1/auth/logout" << false;
        QTest::newRow("change-password") << QByteArray("POST") << "/v1/auth/change-password" << false;
        QTest::newRow("delete-account") << QByteArray("POST") << "/v1/auth/delete-account" << false;
        QTest::newRow("login not at the end") << QByteArray("POST") << "/v1/auth/login/extra" << false;
    }
    void preflightOnlyForSignInPosts() {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(bool, preflight);
        FakeServer server;
        server.onPrefix(method, path, [](const SeenRequest&) { return FakeReply::envelope(nullptr); });
        const HttpClient client = createDio(server.baseUrl(), config(), QStringLiteral("tok"));
        HttpRequest request = post(path);
        request.method = method;
        // The helper always attaches a JSON body, which the GET rows must not carry.
        if (method == "GET") request.body.reset();
        waitTask(client.send(request));
        // The count comes before first() and last(), which need a non-empty list. With a
        // pre-flight the list is the token request followed by the post; without one, the single
        // entry is the request itself.
        QCOMPARE(server.requests().size(), preflight ? 2 : 1);
        const SeenRequest& last = server.requests().last();
        QCOMPARE(last.path, path);
        if (preflight) {
            const SeenRequest& csrf = server.requests().first();
            QCOMPARE(csrf.method, QByteArray("GET"));
            QCOMPARE(csrf.path, QStringLiteral("/v1/auth/csrf"));
            // The pre-flight is a plain client: only "Accept".
            QCOMPARE(csrf.header("Accept"), QByteArray("application/json"));
            QVERIFY(!csrf.hasHeader("X-Client"));
            QVERIFY(!csrf.hasHeader("X-Device-Id"));
            QVERIFY(!csrf.hasHeader("Authorization"));
            // The token from the pre-flight's answer must come back on the post. The test scripts
            // no reply for /v1/auth/csrf, so the value is the one FakeServer hands out by default.
            QCOMPARE(last.header("X-CSRF-Token"), FakeServer::sampleCsrfToken().toUtf8());
        } else {
            QVERIFY(!last.hasHeader("X-CSRF-Token"));
        }
    }

    void failedPreflightLetsThePostGo_data() {
        QTest::addColumn<FakeReply>("csrfAnswer");
        // Each row denies the client a usable token in a different way: an error status, a body of
        // the wrong type or shape, text that does not parse, a lost connection, and an answer that
        // never comes. All must end alike, with the post sent without the header.
        QTest::newRow("server error") << FakeReply::json(500, OrderedJson::object());
        QTest::newRow("html page") << FakeReply::text(200, "<html><body>hi</body></html>", "text/html");
        QTest::newRow("token not text") << FakeReply::envelope(jsonOf("{'token':42}"));
        QTest::newRow("data not a map") << FakeReply::envelope("csrf");
        QTest::newRow("malformed json") << FakeReply::text(200, jsonText("{'data':"), "application/json");
        QTest::newRow("dropped") << FakeReply::envelope(nullptr).dropped();
        QTest::newRow("times out") << FakeReply::envelope(jsonOf("{'token':'late'}")).held();
    }
    void failedPreflightLetsThePostGo() {
        QFETCH(FakeReply, csrfAnswer);
        FakeServer server;
        server.reply("GET", QStringLiteral("/v1/auth/csrf"), csrfAnswer);
        Watched w;
        const HttpClient client = createDio(server.baseUrl(), w.config);
        auto sending = client.send(post(QStringLiteral("/v1/auth/login")));
        // Only the held answer needs time to pass; in the other rows the pre-flight ends by
        // itself.
        if (csrfAnswer.misbehaviour == FakeReply::Misbehaviour::hold) {
            // Once the server has seen the request, the pre-flight is known to be under way, so
            // the advance counts against it and not against nothing.
            QVERIFY(server.waitForRequests(1));
            // Moves by the longer of the two limits, so whichever the pre-flight is in runs out.
            // The login post that follows has its own limits, and as the time is not moved again,
            // none of them can expire.
            w.timers->advance(std::max(w.limits().preflightConnect, w.limits().preflightReceive));
        }
        const HttpResponse answer = waitTask(std::move(sending));
        QCOMPARE(answer.status, 200);
        // Filtered by path, because the server has also recorded the pre-flight.
        const QList<SeenRequest> posts = server.requestsTo(QStringLiteral("/v1/auth/login"));
        QCOMPARE(posts.size(), 1);
        QVERIFY(!posts.first().hasHeader("X-CSRF-Token"));
    }

    void timeouts_data() {
        QTest::addColumn<FakeReply>("answer");
        QTest::addColumn<Kind>("kind");
        const FakeReply ok = FakeReply::envelope(jsonOf("{'padding':'0123456789abcdef'}"));
        // Silence before the answer and silence in the middle of it fall under the same receive
        // limit and report the same kind.
        QTest::newRow("answer late") << ok.held() << Kind::receiveTimeout;
        QTest::newRow("answer stalls between bytes") << ok.stalled(60000) << Kind::receiveTimeout;
    }
    void timeouts() {
        QFETCH(FakeReply, answer);
        QFETCH(Kind, kind);
        FakeServer server;
        server.reply("GET", QStringLiteral("/v1/settings/lookups"), answer);
        Watched w;
        const HttpClient client = createDio(server.baseUrl(), w.config);
        QCOMPARE(w.failureOnceIn(client, HttpRequest::get(QStringLiteral("/v1/settings/lookups")),
                                 w.limits().receive),
                 kind);
    }

    void connectTimeout() {
        BlackholeListener hole;
        QVERIFY(hole.ok());
        Watched w;
        const HttpClient client = createDio(hole.baseUrl(), w.config);
        // The connection attempt has to stay pending for this to work. If it were refused, the
        // call would end at once as connectionFailure, as in connectionRefused.
        QCOMPARE(w.failureOnceIn(client, HttpRequest::get(QStringLiteral("/v1/auth/me")), w.limits().connect),
                 Kind::connectionTimeout);
    }

    void sendTimeout() {
        FakeServer server;
        server.setStallUploads(true);
        Watched w;
        const HttpClient client = createDio(server.baseUrl(), w.config);
        // Built as a GET and then changed, because HttpRequest::post takes JSON while this body is
        // raw bytes. At 67,108,864 bytes it cannot vanish into socket buffers, so the client stays
        // in its sending phase while the server does not read.
        HttpRequest request = HttpRequest::get(QStringLiteral("/v1/sync"));
        request.method = "POST";
        request.body = QByteArray(64 * 1024 * 1024, 'x'); // far more than the loopback buffers hold
        QCOMPARE(w.failureOnceIn(client, request, w.limits().send), Kind::sendTimeout);
    }

    // Waiting for a slow answer is the receive limit's business, not the connect limit's.
    void connectLimitEndsOnceTheRequestIsOut() {
        FakeServer server;
        server.reply("GET", QStringLiteral("/v1/settings/lookups"), FakeReply::envelope(nullptr).held());
        Watched w;
        const HttpClient client = createDio(server.baseUrl(), w.config);
        auto sending = client.send(HttpRequest::get(QStringLiteral("/v1/settings/lookups")));
        // The receive timer running shows that the connecting phase is over. Only then does
        // letting the connect limit pass prove that it no longer applies. The test relies on that
        // limit being shorter than the receive limit, which is already counting.
        QVERIFY(elmaro::test::waitUntil([&] { return w.timers->runs(w.limits().receive); }));
        w.timers->advance(w.limits().connect);
        // The answer is released only after the request has arrived, so that there is a held
        // answer to let go.
        QVERIFY(server.waitForRequests(1));
        server.releaseAnswers();
        QCOMPARE(waitTask(std::move(sending)).status, 200);
    }

    void requestOverridesReceiveLimit() {
        FakeServer server;
        server.reply("POST", QStringLiteral("/v1/sync"), FakeReply::envelope(nullptr).held());
        Watched w;
        const HttpClient client = createDio(server.baseUrl(), w.config);
        HttpRequest request = post(QStringLiteral("/v1/sync"));
        // The same request first runs out under the client's own limit, which shows that the
        // server really holds the answer back. Without this, the success below would prove nothing
        // about the override.
        QCOMPARE(w.failureOnceIn(client, request, w.limits().receive), Kind::receiveTimeout);
        request.receiveTimeout = 2 * w.limits().receive;
        auto sending = client.send(request);
        // The doubled length is what tells this timer from the client's default. After the default
        // limit has passed, half of the request's own limit is still left, so the call must go on
        // waiting.
        QVERIFY(elmaro::test::waitUntil([&] { return w.timers->runs(*request.receiveTimeout); }));
        w.timers->advance(w.limits().receive);
        // Two, because the attempt that timed out above is in the server's count as well.
        QVERIFY(server.waitForRequests(2));
        server.releaseAnswers();
        QCOMPARE(waitTask(std::move(sending)).status, 200);
    }

    void transportFailures_data() {
        QTest::addColumn<FakeReply>("answer");
        QTest::newRow("closed before answering") << FakeReply::envelope(nullptr).dropped();
        // Part of an answer must not pass for a whole one: it fails with the same kind as a
        // connection closed before anything was sent.
        QTest::newRow("closed mid-answer")
            << FakeReply::envelope(jsonOf("{'padding':'0123456789abcdef0123456789'}")).droppedMidAnswer();
    }
    void transportFailures() {
        QFETCH(FakeReply, answer);
        FakeServer server;
        server.reply("GET", QStringLiteral("/v1/auth/me"), answer);
        const HttpClient client = createDio(server.baseUrl(), config());
        QCOMPARE(failureKind(client, HttpRequest::get(QStringLiteral("/v1/auth/me"))),
                 Kind::connectionFailure);
    }

    void connectionRefused() {
        const HttpClient client = createDio(FakeServer::closedBaseUrl(), config());
        QCOMPARE(failureKind(client, HttpRequest::get(QStringLiteral("/v1/auth/me"))),
                 Kind::connectionFailure);
    }

    // A certificate the system does not trust ends the call; no request reaches the server.
    void untrustedCertificateIsRefused() {
        if (!QSslSocket::supportsSsl()) QSKIP("no TLS backend");
        QFile certFile(QStringLiteral(ELMARO_TLS_FIXTURES "/test_cert.pem"));
        QFile keyFile(QStringLiteral(ELMARO_TLS_FIXTURES "/test_key.pem"));
        QVERIFY(certFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(QSslCertificate(certFile.readAll()));
        tls.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
        QSslServer server;
        server.setSslConfiguration(tls);
        int handshakes = 0;
        // QSslServer announces a connection only once its handshake has completed. A count of zero
        // therefore means the client broke off during the handshake, before the request and its
        // bearer token could be sent.
        connect(&server, &QSslServer::pendingConnectionAvailable, this, [&] { ++handshakes; });
        // Port 0 lets the system pick a free port, so serverPort() is meaningful only after this
        // line.
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        const HttpClient client =
            createDio(QStringLiteral("https://127.0.0.1:%1/api").arg(server.serverPort()), config(),
                      QStringLiteral("tok"));
        QCOMPARE(failureKind(client, HttpRequest::get(QStringLiteral("/v1/auth/me"))), Kind::badCertificate);
        QCOMPARE(handshakes, 0);
    }

    void badAnswersCarryStatusAndBody_data() {
        QTest::addColumn<FakeReply>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body"); // the decoded body as JSON text
        QTest::newRow("json error") << FakeReply::json(409, jsonOf("{'message':'Taken'}")) << 409
                                    << jsonText("{'message':'Taken'}");
        QTest::newRow("html page") << FakeReply::text(502, "<html>bad gateway</html>", "text/html") << 502
                                   << jsonText("'<html>bad gateway</html>'");
        // A body that claims to be JSON but does not parse is kept as its raw text. The expected
        // value is therefore that text as one JSON string, with its quotes escaped by dump().
        QTest::newRow("malformed json")
            << FakeReply::text(500, jsonText("{'message':"), "application/json") << 500
            << QByteArray::fromStdString(OrderedJson(quoted("{'message':")).dump());
        QTest::newRow("empty") << FakeReply::text(404, QByteArray()) << 404 << QByteArray("null");
    }
    void badAnswersCarryStatusAndBody() {
        QFETCH(FakeReply, answer);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        FakeServer server;
        server.reply("GET", QStringLiteral("/v1/app-info"), answer);
        const HttpClient client = createDio(server.baseUrl(), config());
        const auto error =
            waitError<TransportError>(client.send(HttpRequest::get(QStringLiteral("/v1/app-info"))));
        QCOMPARE(error.kind(), Kind::badResponse);
        QCOMPARE(error.status(), std::optional<int>(status));
        // Compared as dumped text, so a difference in type shows too: an empty body must be null,
        // not an empty string.
        QCOMPARE(QByteArray::fromStdString(error.body().dump()), body);
    }

    void nonJsonSuccessArrivesAsText() {
        FakeServer server;
        server.reply("GET", QStringLiteral("/v1/app-info"), FakeReply::text(200, "plain words"));
        const HttpClient client = createDio(server.baseUrl(), config());
        const HttpResponse answer = waitTask(client.send(HttpRequest::get(QStringLiteral("/v1/app-info"))));
        QVERIFY(answer.body == OrderedJson("plain words"));
    }

    void expiredSessionHook_data() {
        QTest::addColumn<std::optional<QString>>("token");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("calls");
        QTest::newRow("token, 401") << std::optional<QString>("tok") << 401 << 1;
        // What counts is that a token was given, not what it holds: the empty one triggers the
        // hook although it is never sent as a header.
        QTest::newRow("empty token, 401") << std::optional<QString>("") << 401 << 1;
        QTest::newRow("no token, 401") << std::optional<QString>() << 401 << 0;
        QTest::newRow("token, 403") << std::optional<QString>("tok") << 403 << 0;
        QTest::newRow("token, 200") << std::optional<QString>("tok") << 200 << 0;
    }
    void expiredSessionHook() {
        QFETCH(std::optional<QString>, token);
        QFETCH(int, status);
        QFETCH(int, calls);
        FakeServer server;
        server.reply("GET", QStringLiteral("/v1/auth/me"), FakeReply::json(status, OrderedJson::object()));
        int called = 0;
        bool errorSeenAfterHook = false;
        const HttpClient client = createDio(server.baseUrl(), config(), token, [&] { ++called; });
        try {
            waitTask(client.send(HttpRequest::get(QStringLiteral("/v1/auth/me"))));
        } catch (const TransportError& e) {
            // Read at the moment the error reaches the caller, so the hook must have run by then
            // and not at some later time. In the 403 and tokenless rows, zero calls are expected
            // and the comparison holds with zero.
            errorSeenAfterHook = called == calls;
            QCOMPARE(e.status(), std::optional<int>(status));
        }
        QCOMPARE(called, calls);
        // A 200 throws nothing, so the flag stays false; for every other status this also proves
        // that an error was thrown.
        QCOMPARE(errorSeenAfterHook, status != 200);
    }

    void sameOriginRedirectIsFollowedWithToken() {
        FakeServer server;
        server.reply("GET", QStringLiteral("/v1/app-info"),
                     FakeReply::redirect(302, QStringLiteral("/api/v1/app-info2")));
        server.reply("GET", QStringLiteral("/v1/app-info2"), FakeReply::envelope("moved"));
        const HttpClient client = createDio(server.baseUrl(), config(), QStringLiteral("tok"));
        const HttpResponse answer = waitTask(client.send(HttpRequest::get(QStringLiteral("/v1/app-info"))));
        QVERIFY(answer.body["data"] == OrderedJson("moved"));
        QCOMPARE(server.requests().size(), 2);
        // The header must be present on the second hop too, as the redirect stays on the same
        // scheme, host and port.
        QCOMPARE(server.requests()[1].header("Authorization"), QByteArray("Bearer tok"));
    }

    void crossOriginRedirectIsRefused_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<int>("status");
        QTest::newRow("GET 302") << QByteArray("GET") << 302;
        QTest::newRow("GET 301") << QByteArray("GET") << 301;
        QTest::newRow("POST 307") << QByteArray("POST") << 307;
    }
    void crossOriginRedirectIsRefused() {
        QFETCH(QByteArray, method);
        QFETCH(int, status);
        FakeServer server;
        // Both servers are on loopback, so it is the port that makes the second one a different
        // origin.
        FakeServer elsewhere;
        const QString target = elsewhere.baseUrl() + QStringLiteral("/v1/sync");
        server.on(method, QStringLiteral("/v1/sync"),
                  [&](const SeenRequest&) { return FakeReply::redirect(status, target); });
        const HttpClient client = createDio(server.baseUrl(), config(), QStringLiteral("tok"));
        HttpRequest request = post(QStringLiteral("/v1/sync"));
        request.method = method;
        const auto error = waitError<TransportError>(client.send(request));
        // The redirect that was not followed is handed over as an ordinary bad answer, with its
        // own 3xx status.
        QCOMPARE(error.kind(), Kind::badResponse);
        QCOMPARE(error.status(), std::optional<int>(status));
        // Checked before the emptiness test so that, if a request did get through, a leaked token
        // is reported first.
        for (const SeenRequest& seen : elsewhere.requests())
            QVERIFY(!seen.hasHeader("Authorization"));
        QVERIFY(elsewhere.requests().isEmpty());
    }

    // A same-origin redirect of a post is not followed either: the body is never sent twice.
    // Answers no wire format needs: decoded in linear time, nesting past the limit marked where it begins.
    void hostileAnswers() {
        FakeServer server;
        server.reply("GET", QStringLiteral("/v1/deep"), FakeReply::nested(70000));
        // One level less than the limit, because the object around "data" takes up a level itself.
        // Together they reach the limit exactly and must still be read without a mark.
        server.reply("GET", QStringLiteral("/v1/limit"), FakeReply::nested(maxJsonDepth - 1));
        server.reply("GET", QStringLiteral("/v1/wide"), FakeReply::manyKeys(200000));
        const HttpClient client = createDio(server.baseUrl(), config());
        const auto get = [&](const char* path) {
            return waitTask(client.send(HttpRequest::get(QString::fromLatin1(path)))).body;
        };
        // Nesting past the limit is stepped over, not descended, and marked where it began.
        const OrderedJson deep = get("/v1/deep");
        const OrderedJson* inner = &deep.at("data");
        // Starts at 1 for the object that holds "data"; each single-element array then adds one
        // until the marked value stops the loop. With a limit of 3 that would be the object, two
        // arrays and then the mark, giving a depth of 3.
        int depth = 1;
        while (inner->is_array() && inner->size() == 1) {
            inner = &inner->at(0);
            ++depth;
        }
        QCOMPARE(depth, maxJsonDepth);
        QCOMPARE(unreadableIn(*inner), std::optional(Unreadable::nesting));
        const OrderedJson limit = get("/v1/limit");
        QVERIFY(limit.at("data").is_array());
        const OrderedJson wide = get("/v1/wide");
        const OrderedJson& keys = wide.at("data");
        QCOMPARE(keys.size(), size_t(200000));
        // The first and last keys show that the order on the wire is kept, not merely that all
        // keys are present.
        QCOMPARE(keys.begin().key(), std::string("key000000"));
        QCOMPARE(std::prev(keys.end()).key(), std::string("key199999"));
        QCOMPARE(keys.at("key123456").get<int>(), 123456);
    }

    // Past the cap nothing more is read: a Content-Length above it ends the call at the headers, any
    // other answer as soon as its bytes pass it; one of exactly the cap still comes in whole.
    void oversizeAnswers_data() {
        QTest::addColumn<FakeReply::Framing>("framing");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<bool>("tooLarge");
        using F = FakeReply::Framing;
        // The cap is 1,048,576 bytes and must equal the maxAnswerBytes set in oversizeAnswers. The
        // huge size is 512 times that, well beyond the 64-fold mark below which the test skips its
        // check for a connection cut short.
        const qint64 cap = 1 << 20;
        const qint64 huge = 512LL << 20;
        QTest::newRow("Content-Length above the cap") << F::contentLength << huge << true;
        QTest::newRow("chunked") << F::chunked << huge << true;
        QTest::newRow("until the connection closes") << F::untilClose << huge << true;
        QTest::newRow("one byte past the cap") << F::chunked << cap + 1 << true;
        QTest::newRow("exactly the cap") << F::contentLength << cap << false;
        QTest::newRow("exactly the cap, chunked") << F::chunked << cap << false;
    }
    void oversizeAnswers() {
        QFETCH(FakeReply::Framing, framing);
        QFETCH(qint64, bytes);
        QFETCH(bool, tooLarge);
        FakeServer server;
        server.reply("GET", QStringLiteral("/v1/app-info"), FakeReply::oversize(bytes, framing));
        HttpClientConfig small = config();
        small.maxAnswerBytes = 1 << 20;
        const HttpClient client = createDio(server.baseUrl(), small);
        auto sending = client.send(HttpRequest::get(QStringLiteral("/v1/app-info")));
        if (!tooLarge) {
            // The filler arrives as plain text, hence as one JSON string, and its length shows
            // that nothing was cut off at the cap.
            QCOMPARE(qint64(waitTask(std::move(sending)).body.get_ref<const std::string&>().size()), bytes);
            return;
        }
        QCOMPARE(waitError<TransportError>(std::move(sending)).kind(), Kind::answerTooLarge);
        // A huge answer: the client closed the connection before it ended, so it did not read on to its end,
        // however much the loopback buffers took meanwhile. (One just past the cap may be all sent by then.)
        if (bytes < 64 * small.maxAnswerBytes) return;
        // Retried, because the server learns of the closed connection only when its events are
        // processed, which may be after the client's error has arrived.
        QTRY_COMPARE(server.answersCutShort(), 1);
        QVERIFY2(server.bodyBytesSent() < bytes, QByteArray::number(server.bodyBytesSent()));
    }

    // Bytes that keep coming never pass the limit between them; the overall deadline ends the call
    // anyway, the client's own or the request's.
    void overallDeadline_data() {
        QTest::addColumn<std::optional<int>>("requestDeadlineSecs");
        QTest::addColumn<int>("steps"); // of 10 s, a byte each, until the call ends
        // The number of steps is the deadline divided by 10 s: 60 s gives 6, 20 s gives 2 and 90 s
        // gives 9. The last row shows that a request's deadline replaces the client's even when it
        // is longer.
        QTest::newRow("the client's minute") << std::optional<int>() << 6;
        QTest::newRow("the request's own 20 s") << std::optional<int>(20) << 2;
        QTest::newRow("the request's own 90 s") << std::optional<int>(90) << 9;
    }
    void overallDeadline() {
        QFETCH(std::optional<int>, requestDeadlineSecs);
        QFETCH(int, steps);
        FakeServer server;
        Trickle trickle;
        server.setTimers(trickle.serverTimers);
        server.reply("GET", QStringLiteral("/v1/settings/lookups"), trickle.answer());
        // The six steps of the first row are worked out from this value, so a changed default
        // fails here and not as a puzzling count later.
        QCOMPARE(trickle.client.limits().overall, 60s);
        // Were a step as long as the receive limit, that limit could end the call, and the kind
        // reported would not tell the two apart.
        QVERIFY(trickle.step < trickle.client.limits().receive);
        const HttpClient client = createDio(server.baseUrl(), trickle.client.config);
        HttpRequest request = HttpRequest::get(QStringLiteral("/v1/settings/lookups"));
        if (requestDeadlineSecs) request.deadline = std::chrono::seconds(*requestDeadlineSecs);
        Running running(client.send(request));
        QVERIFY(server.waitForRequests(1));
        // The client must be waiting for the answer before the first step, so that the timer start
        // counted by next() comes from a byte and not from this phase beginning.
        QVERIFY(elmaro::test::waitUntil([&] { return trickle.client.timers->runs(trickle.client.limits().receive); }));
        // Takes all steps but the last and expects the call to be still running after each. In the
        // first row that is five steps, or 50 s; the sixth, after the loop, reaches 60 s and must
        // end it.
        for (int i = 1; i < steps; ++i) {
            QVERIFY(trickle.next());
            QVERIFY2(!running.done, QByteArray::number(i));
        }
        QVERIFY(trickle.next());
        QVERIFY(elmaro::test::waitUntil([&] { return running.done; }));
        // An expired overall deadline is reported with the same kind as the receive limit.
        QCOMPARE(running.failure, std::optional<Kind>(Kind::receiveTimeout));
    }

    void postRedirectIsNotFollowed() {
        FakeServer server;
        server.reply("POST", QStringLiteral("/v1/sync"),
                     FakeReply::redirect(307, QStringLiteral("/api/v1/sync2")));
        const HttpClient client = createDio(server.baseUrl(), config(), QStringLiteral("tok"));
        const auto error = waitError<TransportError>(client.send(post(QStringLiteral("/v1/sync"))));
        QCOMPARE(error.status(), std::optional<int>(307));
        // The target is on the same origin, where a GET is followed, so it is the method that
        // stops this one. A single request means that /v1/sync2 was not reached by any method.
        QCOMPARE(server.requests().size(), 1);
    }
};

// Supplies a main with a QCoreApplication, which gives the sockets an event loop without needing a
// display. The moc include after it is needed because the Q_OBJECT class is defined in this source
// and not in a header.
QTEST_GUILESS_MAIN(TestHttpClient)
#include "test_http_client.moc"
