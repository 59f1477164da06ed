// The server API over real HTTP: every endpoint's method, path, query and body, the answer envelope,
// the sign-in answers, the quiet operations, and failures as the user sees them.

#include "core/errors/api_exception.h"
#include "core/json/json_read.h"
#include "data/api/code_sent.h"
#include "data/api/kivora_api.h"
#include "fake_server.h"
#include "json_text.h"
#include "manual_timers.h"
#include "short_timeouts.h"
#include "wait_task.h"

#include <QTest>
#include <functional>
#include <limits>
#include "wait_until.h"

using namespace elmaro;
using namespace elmaro::test;

// Drives the API operations against a FakeServer and checks both sides of the exchange: the
// request the server saw and the value or ApiException the caller got. One table of calls with
// their expected requests feeds the request test; the other tests mostly script an answer for a
// route, run an operation and read its outcome. Each test sets up its own servers and clients and
// the class has no fields, so no state passes from one test to the next. Where time matters, the
// test starts the task, waits until the wanted timer runs, and only then moves a ManualTimers
// clock by hand.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

using Call = std::function<QCoro::Task<>(const HttpClient&)>;

// Drops the result so that operations with different result types fit the one Call signature. An
// exception still passes through the co_await, so a failed operation is not hidden by this
// wrapper.
template <typename T> QCoro::Task<> discard(QCoro::Task<T> task) {
    co_await task;
}

// One operation together with the exact request it must produce. The comparison is by bytes, so
// escaping and the order of query parameters and JSON keys are part of what is expected.
struct Endpoint {
    const char* name;
    // Takes the client as a parameter because the client needs the base URL of a server that does
    // not exist until the test runs.
    Call call;
    QByteArray method;
    // Still percent-encoded and with the /api prefix, unlike the paths given to FakeServer::reply,
    // which start at /v1.
    QString rawPath;
    QString rawQuery;
    QByteArray body; // JSON text, empty for none
    // True for the sign-in, registration, code and password reset calls, which fetch /v1/auth/csrf
    // before their own request. Logout is a POST under /auth too, but goes out alone.
    bool preflight;
};

// Builds the table anew on each call. Names must stay unique, because they label the test rows and
// endpointNamed returns the first match.
QList<Endpoint> endpoints() {
    // Wraps the client for the operations that are members of KivoraApi; the static ones further
    // down take the client directly.
    const auto api = [](const HttpClient& c) { return KivoraApi(c); };
    return {
        {"me",
         [=](const HttpClient& c) { return discard(api(c).me()); },
         "GET",
         "/api/v1/auth/me",
         "refresh=1",
         {},
         false},
        {"changePassword",
         [=](const HttpClient& c) { return discard(api(c).changePassword("old pw", "new pw")); },
         "POST",
         "/api/v1/auth/change-password",
         {},
         jsonText("{'currentPassword':'old pw','newPassword':'new pw'}"),
         false},
        {"deleteAccount",
         [=](const HttpClient& c) { return discard(api(c).deleteAccount({}, {}, "Other")); },
         "POST",
         "/api/v1/auth/delete-account",
         {},
         jsonText("{'reason':'Other','details':null,'password':null}"),
         false},
        {"deleteAccount with details",
         [=](const HttpClient& c) {
             // The argument order is details, password, reason. With both optionals set they
             // appear as text, while the row above shows that empty ones are sent as null rather
             // than left out.
             return discard(api(c).deleteAccount(QString("bye"), QString("pw"), "Other"));
         },
         "POST",
         "/api/v1/auth/delete-account",
         {},
         jsonText("{'reason':'Other','details':'bye','password':'pw'}"),
         false},
        {"lookups",
         [=](const HttpClient& c) { return discard(api(c).lookups()); },
         "GET",
         "/api/v1/settings/lookups",
         {},
         {},
         false},
        {"sync",
         [=](const HttpClient& c) {
             // Changes come first in the call and the cursor second; in the body the cursor goes
             // out as "since", ahead of "changes". The next row shows that a missing cursor is
             // sent as null.
             return discard(
                 api(c).sync(jsonOf("{'wallets':[{'syncId':'w1'}]}"), QString("2026-12-01T00:00:00Z")));
         },
         "POST",
         "/api/v1/sync",
         {},
         jsonText("{'since':'2026-12-01T00:00:00Z','changes':{'wallets':[{'syncId':'w1'}]}}"),
         false},
        {"sync without cursor",
         [=](const HttpClient& c) { return discard(api(c).sync(OrderedJson::object(), {})); },
         "POST",
         "/api/v1/sync",
         {},
         jsonText("{'since':null,'changes':{}}"),
         false},
        {"adminStats",
         [=](const HttpClient& c) { return discard(api(c).adminStats()); },
         "GET",
         "/api/v1/admin/stats",
         {},
         {},
         false},
        {"adminUsers bare",
         [=](const HttpClient& c) { return discard(api(c).adminUsers({}, {})); },
         "GET",
         "/api/v1/admin/users",
         "page=1",
         {},
         false},
        {"adminUsers filtered",
         [=](const HttpClient& c) {
             // The space must become %20 and not a plus sign. The page is not an argument here,
             // yet page=1 is still sent, after the filters.
             return discard(api(c).adminUsers(QString("amina o"), QString("active")));
         },
         "GET",
         "/api/v1/admin/users",
         "search=amina%20o&status=active&page=1",
         {},
         false},
        {"adminUpdateUser encoded id",
         [=](const HttpClient& c) {
             // The slash in the id must be escaped to %2F, or "a/b c" would split into two path
             // segments. The absent admin flag is left out of the body altogether, unlike the
             // nulls of deleteAccount. No discard is needed, since this operation already gives a
             // Task without a result.
             return api(c).adminUpdateUser("a/b c", std::nullopt, QString("suspended"));
         },
         "PATCH",
         "/api/v1/admin/users/a%2Fb%20c",
         {},
         jsonText("{'status':'suspended'}"),
         false},
        {"adminUpdateUser both",
         [=](const HttpClient& c) { return api(c).adminUpdateUser("u1", true, QString("active")); },
         "PATCH",
         "/api/v1/admin/users/u1",
         {},
         jsonText("{'status':'active','isAdmin':true}"),
         false},
        {"adminCreateUser",
         [=](const HttpClient& c) {
             // The arguments are email, admin flag, name, password. The operation adds
             // "verified":true by itself, and the password keeps its outer spaces.
             return discard(api(c).adminCreateUser("a@b.c", false, "Amina", " pw "));
         },
         "POST",
         "/api/v1/admin/users",
         {},
         jsonText("{'name':'Amina','email':'a@b.c','password':' pw ','isAdmin':false,'verified':true}"),
         false},
        {"login",
         [](const HttpClient& c) { return discard(KivoraApi::login(c, "  a@b.c ", " secret ", false)); },
         "POST",
         "/api/v1/auth/login",
         {},
         jsonText("{'email':'a@b.c','password':' secret ','restore':false,'client':'mobile'}"),
         true},
        {"google",
         [](const HttpClient& c) { return discard(KivoraApi::google(c, "id-token", true)); },
         "POST",
         "/api/v1/auth/google",
         {},
         jsonText("{'idToken':'id-token','restore':true,'client':'mobile'}"),
         true},
        {"register",
         [](const HttpClient& c) {
             // Email and name are trimmed but the password is not, because spaces can be a real
             // part of it. The "client":"mobile" entry is added by the operation.
             return discard(KivoraApi::registerAccount(c, " a@b.c ", " Amina ", " pw "));
         },
         "POST",
         "/api/v1/auth/register",
         {},
         jsonText("{'name':'Amina','email':'a@b.c','password':' pw ','client':'mobile'}"),
         true},
        {"verifyOtp",
         [](const HttpClient& c) { return discard(KivoraApi::verifyOtp(c, "123456", " a@b.c")); },
         "POST",
         "/api/v1/auth/otp/verify",
         {},
         jsonText("{'email':'a@b.c','code':'123456','client':'mobile'}"),
         true},
        {"resetPassword",
         [](const HttpClient& c) { return discard(KivoraApi::resetPassword(c, "123456", "a@b.c ", "pw")); },
         "POST",
         "/api/v1/auth/password/reset",
         {},
         jsonText("{'email':'a@b.c','code':'123456','password':'pw','client':'mobile'}"),
         true},
        {"resendOtp reset",
         [](const HttpClient& c) { return discard(KivoraApi::resendOtp(c, " a@b.c", "reset")); },
         "POST",
         "/api/v1/auth/password/forgot",
         {},
         jsonText("{'email':'a@b.c','purpose':'reset'}"),
         true},
        {"resendOtp verify",
         [](const HttpClient& c) { return discard(KivoraApi::resendOtp(c, "a@b.c", "verify")); },
         "POST",
         "/api/v1/auth/otp/resend",
         {},
         jsonText("{'email':'a@b.c','purpose':'verify'}"),
         true},
        {"resendOtp other purpose",
         [](const HttpClient& c) { return discard(KivoraApi::resendOtp(c, "a@b.c", "x")); },
         "POST",
         "/api/v1/auth/otp/resend",
         {},
         jsonText("{'email':'a@b.c','purpose':'x'}"),
         true},
        {"options",
         [](const HttpClient& c) { return discard(KivoraApi::options(c)); },
         "GET",
         "/api/v1/auth/options",
         {},
         {},
         false},
        {"logout",
         [](const HttpClient& c) { return KivoraApi::logout(c); },
         "POST",
         "/api/v1/auth/logout",
         {},
         {},
         false},
        {"appInfo",
         [](const HttpClient& c) { return discard(KivoraApi::appInfo(c)); },
         "GET",
         "/api/v1/app-info",
         {},
         {},
         false},
    };
}

// Returns a copy, because the list it searches is a temporary that ends with the loop.
Endpoint endpointNamed(const QString& name) {
    for (const Endpoint& e : endpoints())
        if (QString::fromLatin1(e.name) == name) return e;
    // Ends the program, so no value has to be returned here. Rows take their names from the same
    // table, so this is reached only if a caller passes some other name.
    qFatal("no such endpoint");
}

} // namespace

// QTest runs each private slot as a test and pairs it with the slot of the same name ending in
// _data, which fills its table. Q_OBJECT inside a .cpp file is why the generated moc file is
// included at the end.
class TestKivoraApi : public QObject {
    Q_OBJECT
private slots:
    // Only the name travels through the test table; the test looks up the rest, so Endpoint needs
    // no metatype.
    void endpointRequests_data() {
        QTest::addColumn<QString>("name");
        for (const Endpoint& e : endpoints())
            QTest::newRow(e.name) << QString::fromLatin1(e.name);
    }
    void endpointRequests() {
        QFETCH(QString, name);
        const Endpoint e = endpointNamed(name);
        FakeServer server;
        // No reply is scripted, so the FakeServer's own answers must be good enough for every
        // operation in the table to finish without an exception.
        waitTask(e.call(createDio(server.baseUrl(), testClientConfig(), QStringLiteral("tok"))));
        // An exact count also catches an unwanted retry or a superfluous preflight. It stands
        // before first() and last(), which need a list that is not empty.
        QCOMPARE(server.requests().size(), e.preflight ? 2 : 1);
        if (e.preflight) QCOMPARE(server.requests().first().path, QStringLiteral("/v1/auth/csrf"));
        // The last request is the operation itself, whether or not a preflight went ahead of it.
        const SeenRequest& seen = server.requests().last();
        QCOMPARE(seen.method, e.method);
        QCOMPARE(seen.rawPath, e.rawPath);
        QCOMPARE(seen.rawQuery, e.rawQuery);
        QCOMPARE(seen.body, e.body);
        // The token is expected on every row, sign-in calls included, because the client attaches
        // it and not the operation.
        QCOMPARE(seen.header("Authorization"), QByteArray("Bearer tok"));
    }

    // Rows with an error text expect an ApiException with that message; rows without one expect
    // the data column as compact JSON.
    void envelope_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("error");   // empty: no error
        QTest::addColumn<QByteArray>("data"); // what _send gives
        QTest::newRow("false without message")
            << jsonText("{'success':false}") << "The request failed." << QByteArray();
        QTest::newRow("false with null message")
            << jsonText("{'success':false,'message':null}") << "The request failed." << QByteArray();
        // A message that is not text is turned into text rather than replaced by the general one:
        // the number 42 reads "42".
        QTest::newRow("false with number message")
            << jsonText("{'success':false,'message':42}") << "42" << QByteArray();
        // A message for the user never comes out blank.
        QTest::newRow("false with blank message")
            << jsonText("{'success':false,'message':' \\t '}") << "The request failed." << QByteArray();
        QTest::newRow("false with padded message")
            << jsonText("{'success':false,'message':'  No. '}") << "No." << QByteArray();
        // A refusal wins over data sent beside it.
        QTest::newRow("false with message")
            << jsonText("{'success':false,'message':'No.','data':{'a':1}}") << "No." << QByteArray();
        // Only the boolean false is a refusal. The text 'false' passes, and the missing data then
        // comes out as JSON null.
        QTest::newRow("text false is no failure")
            << jsonText("{'success':'false'}") << "" << QByteArray("null");
        // Zero is not the boolean false either, so the list under "data" is handed out.
        QTest::newRow("zero is no failure")
            << jsonText("{'success':0,'data':[1]}") << "" << QByteArray("[1]");
        QTest::newRow("data") << jsonText("{'success':true,'data':{'a':1}}") << "" << jsonText("{'a':1}");
        // A body that is not a map cannot be an envelope, so it is returned unopened.
        QTest::newRow("list body passes whole") << jsonText("[1,2]") << "" << QByteArray("[1,2]");
        // A missing success key counts as success. The expected bytes include the quotes because
        // the result is dumped as JSON.
        QTest::newRow("no success key") << jsonText("{'data':'x'}") << "" << QByteArray("\"x\"");
    }
    void envelope() {
        QFETCH(QByteArray, answer);
        QFETCH(QString, error);
        QFETCH(QByteArray, data);
        FakeServer server;
        server.reply("GET", QStringLiteral("/v1/settings/lookups"),
                     FakeReply::text(200, answer, "application/json"));
        const KivoraApi api(createDio(server.baseUrl(), testClientConfig()));
        try {
            // Calls _send directly to see the opened envelope before an endpoint's own reading
            // changes it.
            const OrderedJson got =
                waitTask(api._send(HttpRequest::get(QStringLiteral("/v1/settings/lookups"))));
            // Reached only when nothing was thrown, so a row that names an error fails here. In
            // the other direction, an unexpected exception fails in the catch block, where its
            // message does not match the empty error.
            QVERIFY2(error.isEmpty(), "expected a refusal");
            QCOMPARE(QByteArray::fromStdString(got.dump()), data);
            // The endpoint's own reading turns anything but a map into an empty map.
            const OrderedJson lookups = waitTask(api.lookups());
            QVERIFY(lookups.is_object());
        } catch (const ApiException& e) {
            QCOMPARE(e.message(), error);
            QCOMPARE(e.statusCode(), std::optional<int>(200));
            // A refusal inside a 200 answer is neither a lost session nor a transport failure, and
            // it carries no code.
            QVERIFY(!e.sessionExpired() && !e.network() && !e.code());
        }
    }

    // Failures through real HTTP as the user reads them.
    void failures_data() {
        // The network column separates failures of the exchange itself, such as a timeout or a
        // dropped connection, from answers that were refused for their status or content.
        QTest::addColumn<FakeReply>("answer");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("network");
        const FakeReply ok = FakeReply::envelope(jsonOf("{'padding':'0123456789abcdef0123456789'}"));
        const QString slow = QStringLiteral("The server took too long to respond. Please try again.");
        const QString unreachable =
            QStringLiteral("Can't reach the Elmaro server. Check your internet connection and try again.");
        QTest::newRow("late answer") << ok.held() << slow << true;
        QTest::newRow("stalled answer") << ok.stalled(60000) << slow << true;
        QTest::newRow("dropped") << ok.dropped() << unreachable << true;
        QTest::newRow("dropped mid-answer") << ok.droppedMidAnswer() << unreachable << true;
        // The HTML page must not reach the user; the text is built from the status instead.
        QTest::newRow("500 html") << FakeReply::text(500, "<html><body>Oops</body></html>", "text/html")
                                  << "The server ran into a problem (500). Please try again shortly."
                                  << false;
        // A readable message in the body takes precedence over the general text for a server
        // error.
        QTest::newRow("503 message") << FakeReply::json(
                                            503, jsonOf("{'success':false,'message':'Down for upgrades'}"))
                                     << "Down for upgrades" << false;
        // Short plain text is taken as the message after trimming.
        QTest::newRow("400 plain text")
            << FakeReply::text(400, "  Amount is required  ") << "Amount is required" << false;
        // The same kind of answer with 300 characters is too long to show, so the general text for
        // a 400 takes its place.
        QTest::newRow("400 long text") << FakeReply::text(400, QByteArray(300, 'a'))
                                       << "Please check the details and try again." << false;
        // Announced as JSON but cut short, the body cannot be parsed and is then treated as plain
        // text, so the user sees it as it came.
        QTest::newRow("403 malformed json")
            << FakeReply::text(403, jsonText("{'message':"), "application/json")
            << QString::fromStdString(quoted("{'message':")) << false;
        QTest::newRow("409 empty") << FakeReply::text(409, QByteArray())
                                   << "Something went wrong. Please try again." << false;
        // One byte above the default limit, the smallest size that must be refused. The connection
        // worked, so this is not a network failure.
        QTest::newRow("answer past 64 MB")
            << FakeReply::oversize(HttpClientConfig::defaultMaxAnswerBytes + 1, FakeReply::Framing::contentLength)
            << "The server's answer is too large." << false;
        // A body too deep to parse must still give the ordinary text for its status, not a parsing
        // error.
        QTest::newRow("500 nested beyond the limit")
            << FakeReply::nested(70000).framed(FakeReply::Framing::untilClose).withStatus(500)
            << "The server ran into a problem (500). Please try again shortly." << false;
    }
    void failures() {
        QFETCH(FakeReply, answer);
        QFETCH(QString, message);
        QFETCH(bool, network);
        FakeServer server;
        server.reply("GET", QStringLiteral("/v1/admin/stats"), answer);
        // With a hand-moved clock the timeout rows need not wait out the real limit.
        auto timers = std::make_shared<ManualTimers>();
        const HttpClientConfig config = testClientConfig(timers);
        const KivoraApi api(createDio(server.baseUrl(), config, QStringLiteral("tok")));
        // The task is started but not awaited yet, so that the clock can be moved while the
        // request is under way.
        auto asking = api.adminStats();
        // A late answer: the receive limit passes once the request is out.
        if (answer.misbehaviour == FakeReply::Misbehaviour::hold ||
            answer.misbehaviour == FakeReply::Misbehaviour::stallAfterHeaders) {
            // The clock may move only once the receive timer runs; advancing earlier would pass
            // time that the timer never counts, and the request would stay pending.
            QVERIFY(elmaro::test::waitUntil([&] { return timers->runs(config.timeouts.receive); }));
            timers->advance(config.timeouts.receive);
        }
        // The task is moved because a QCoro task cannot be copied.
        const auto e = waitError<ApiException>(std::move(asking));
        QCOMPARE(e.message(), message);
        QCOMPARE(e.network(), network);
    }

    // An answer nested far beyond any wire format once crashed the copy out of its envelope; it is now
    // unreadable text: the maps come back empty and the synchronisation refuses it.
    void deeplyNestedAnswers() {
        FakeServer server;
        server.reply("GET", QStringLiteral("/v1/settings/lookups"), FakeReply::nested(70000));
        server.reply("POST", QStringLiteral("/v1/sync"), FakeReply::nested(70000));
        // One level under the limit, so this answer is still parsed, in contrast to the two above.
        server.reply("GET", QStringLiteral("/v1/app-info"), FakeReply::nested(maxJsonDepth - 1));
        const KivoraApi api(createDio(server.baseUrl(), testClientConfig(), QStringLiteral("tok")));
        // An unreadable answer is no map, so lookups falls back to an empty one without raising.
        QVERIFY(waitTask(api.lookups()) == OrderedJson::object());
        try {
            waitTask(api.sync(OrderedJson::object(), std::nullopt));
            // Without this line a sync that accepted the answer would pass the test silently.
            QFAIL("the answer was taken");
        } catch (const std::runtime_error& e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("The synchronisation answer could not be read."));
        }
        // Within the limit the answer is read as it is (here a list, so no map).
        QVERIFY(waitTask(KivoraApi::appInfo(api.client)) == OrderedJson::object());
        // One request per operation: a refused answer does not lead to a second attempt.
        QCOMPARE(server.requests().size(), 3);
    }

    void unreachableServer() {
        // Nothing listens at this address, so the connection itself fails.
        const KivoraApi api(createDio(FakeServer::closedBaseUrl(), testClientConfig()));
        const auto e = waitError<ApiException>(api.me());
        QVERIFY(e.network());
        // No answer arrived, so there is no status to report.
        QCOMPARE(e.statusCode(), std::nullopt);
    }

    void unauthorizedRunsTheHookThenRaises() {
        FakeServer server;
        // The body has no message, so the text checked below comes from the client's own handling
        // of a 401.
        server.reply("GET", QStringLiteral("/v1/auth/me"), FakeReply::json(401, jsonOf("{'success':false}")));
        int signedOut = 0;
        const KivoraApi api(
            createDio(server.baseUrl(), testClientConfig(), QStringLiteral("tok"), [&] { ++signedOut; }));
        const auto e = waitError<ApiException>(api.me());
        // Counts the runs of the callback given to createDio: one 401 must sign the user out
        // exactly once, and before the caller sees the error.
        QCOMPARE(signedOut, 1);
        QVERIFY(e.sessionExpired());
        QCOMPARE(e.message(), QStringLiteral("Your session has expired. Please sign in again."));
    }

    // The quiet operations: logout and options swallow transport failures, 401 included.
    void quietOperations() {
        FakeServer server;
        server.reply("POST", QStringLiteral("/v1/auth/logout"), FakeReply::json(401, OrderedJson::object()));
        server.reply("GET", QStringLiteral("/v1/auth/options"), FakeReply::json(401, OrderedJson::object()));
        const HttpClient client = createDio(server.baseUrl(), testClientConfig(), QStringLiteral("tok"));
        // There is no result to compare; the test holds if no exception escapes.
        waitTask(KivoraApi::logout(client));
        // A failed request gives default options, so the caller cannot tell it from an answer that
        // sets nothing.
        QCOMPARE(waitTask(KivoraApi::options(client)), SignInOptions{});
        // The same default applies when no connection can be made at all.
        QCOMPARE(waitTask(KivoraApi::options(createDio(FakeServer::closedBaseUrl(), testClientConfig()))),
                 SignInOptions{});
        waitTask(KivoraApi::logout(createDio(FakeServer::closedBaseUrl(), testClientConfig())));
    }

    // Unlike options and logout, appInfo passes its failure on to the caller.
    void appInfoFailureRaises() {
        FakeServer server;
        server.reply("GET", QStringLiteral("/v1/app-info"), FakeReply::json(404, OrderedJson::object()));
        const auto e =
            waitError<ApiException>(KivoraApi::appInfo(createDio(server.baseUrl(), testClientConfig())));
        QCOMPARE(e.message(), QStringLiteral("Not found."));
    }

    void options_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<std::optional<QString>>("clientId");
        QTest::addColumn<bool>("signup");
        // An empty id is read as no id. Sign-up closes only on the boolean false, so the text
        // 'false' leaves it open.
        QTest::newRow("empty id, text false")
            << jsonText("{'googleClientId':'','signup':'false'}") << std::optional<QString>() << true;
        QTest::newRow("closed") << jsonText("{'signup':false}") << std::optional<QString>() << false;
        // A null for sign-up also leaves it open.
        QTest::newRow("id") << jsonText("{'googleClientId':'abc.apps','signup':null}")
                            << std::optional<QString>("abc.apps") << true;
        // Keys are matched with their case, so the capital G makes this an unknown key and the id
        // stays absent.
        QTest::newRow("id key is exact")
            << jsonText("{'GoogleClientId':'abc'}") << std::optional<QString>() << true;
        // With null in place of the map, both values keep their defaults.
        QTest::newRow("no data") << QByteArray("null") << std::optional<QString>() << true;
    }
    void options() {
        QFETCH(QByteArray, data);
        QFETCH(std::optional<QString>, clientId);
        QFETCH(bool, signup);
        FakeServer server;
        server.reply("GET", QStringLiteral("/v1/auth/options"),
                     FakeReply::envelope(OrderedJson::parse(data.toStdString())));
        const SignInOptions got =
            waitTask(KivoraApi::options(createDio(server.baseUrl(), testClientConfig())));
        QCOMPARE(got.googleClientId, clientId);
        QCOMPARE(got.signup, signup);
    }

    // The status and code columns describe the ApiException and stay empty for rows that sign in.
    void signInAnswers_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("error"); // empty: signed in
        QTest::addColumn<std::optional<int>>("status");
        QTest::addColumn<std::optional<QString>>("code");
        const auto none = std::optional<QString>();
        QTest::newRow("signed in") << jsonText(
                                          "{'success':true,'data':{'token':'t1','me':{'userName':'amina'}}}")
                                   << "" << std::optional<int>() << none;
        // The server answers 200 here. Login itself turns the request for verification into an
        // exception with status 202 and the code email_unverified, so that a caller cannot mistake
        // it for a session.
        QTest::newRow("verification with message")
            << jsonText("{'success':true,'message':'Check your "
                        "inbox.','data':{'verificationRequired':true,'email':'a@b.c','devCode':'111'}}")
            << "Check your inbox." << std::optional<int>(202) << std::optional<QString>("email_unverified");
        QTest::newRow("verification without message")
            << jsonText("{'success':true,'data':{'verificationRequired':true}}")
            << "Check your email for a code." << std::optional<int>(202)
            << std::optional<QString>("email_unverified");
        // Only the boolean true asks for verification, so with the text 'true' the token beside it
        // is accepted.
        QTest::newRow("verification as text does not count")
            << jsonText("{'success':true,'data':{'verificationRequired':'true','token':'t1'}}") << ""
            << std::optional<int>() << none;
        QTest::newRow("refusal at 200")
            << jsonText("{'success':false,'message':'x'}") << "x" << std::optional<int>(200) << none;
        QTest::newRow("verification with a blank message")
            << jsonText("{'success':true,'message':'  ','data':{'verificationRequired':true}}")
            << "Check your email for a code." << std::optional<int>(202)
            << std::optional<QString>("email_unverified");
        // Success without a token is useless as a session, so it is refused with the general text
        // and the real status 200. The empty token in the next row is treated alike.
        QTest::newRow("no token") << jsonText("{'success':true,'data':{'me':{'userName':'amina'}}}")
                                  << "The request failed." << std::optional<int>(200) << none;
        QTest::newRow("empty token") << jsonText("{'success':true,'data':{'token':''}}")
                                     << "The request failed." << std::optional<int>(200) << none;
    }
    void signInAnswers() {
        QFETCH(QByteArray, answer);
        QFETCH(QString, error);
        QFETCH(std::optional<int>, status);
        QFETCH(std::optional<QString>, code);
        FakeServer server;
        server.reply("POST", QStringLiteral("/v1/auth/login"),
                     FakeReply::text(200, answer, "application/json"));
        const HttpClient client = createDio(server.baseUrl(), testClientConfig());
        try {
            const SessionPair pair = waitTask(KivoraApi::login(client, "a@b.c", "pw", false));
            QVERIFY2(error.isEmpty(), "expected a refusal");
            // Every row that signs in must use the token t1, since the expected value is fixed
            // here and not a column.
            QCOMPARE(pair.token, QStringLiteral("t1"));
        } catch (const ApiException& e) {
            QCOMPARE(e.message(), error);
            QCOMPARE(e.statusCode(), status);
            QCOMPARE(e.code(), code);
            // For a verification the exception carries the answer's data map, which is how the
            // caller gets at fields such as email and devCode.
            if (code) QVERIFY(e.data() == OrderedJson::parse(answer.toStdString())["data"]);
            // The password sent above is "pw"; it must not turn up in a text shown to the user.
            QVERIFY(!e.message().contains(QLatin1String("pw")));
        }
    }

    void signInReadsTheUser() {
        FakeServer server;
        // No reply is scripted, so the login gets the FakeServer's own answer, which holds the
        // sample token and user compared below.
        const SessionPair pair =
            waitTask(KivoraApi::login(createDio(server.baseUrl(), testClientConfig()), "amina", "pw", false));
        QCOMPARE(pair.token, FakeServer::sampleToken());
        QCOMPARE(pair.me, Me::fromJson(FakeServer::sampleMe()));
    }

    // The same wait passes the receive limit of other calls but not the synchronisation's longer one.
    void syncHasItsOwnLimits() {
        FakeServer server;
        server.reply("POST", QStringLiteral("/v1/sync"), FakeReply::envelope(OrderedJson::object()).held());
        server.reply("GET", QStringLiteral("/v1/settings/lookups"),
                     FakeReply::envelope(OrderedJson::object()).held());
        auto timers = std::make_shared<ManualTimers>();
        const HttpClientConfig config = testClientConfig(timers);
        const Timeouts& limits = config.timeouts;
        // The premise of the test: if the limits were equal, advancing by the ordinary one would
        // end the synchronisation as well.
        QVERIFY(limits.syncReceive > limits.receive && limits.syncSend > limits.send);
        const KivoraApi api(createDio(server.baseUrl(), config, QStringLiteral("tok")));
        auto syncing = api.sync(OrderedJson::object(), std::nullopt);
        // Seeing a timer of this length already shows that sync uses its own limit; it must be
        // running before the clock moves.
        QVERIFY(elmaro::test::waitUntil([&] { return timers->runs(limits.syncReceive); }));
        // Moves past the ordinary limit but stays short of syncReceive, so the request must still
        // be pending.
        timers->advance(limits.receive);
        // The request has to be at the server before its held answer is let go.
        QVERIFY(server.waitForRequests(1));
        server.releaseAnswers();
        QVERIFY(waitTask(std::move(syncing)).is_object());
        auto asking = api.lookups();
        QVERIFY(elmaro::test::waitUntil([&] { return timers->runs(limits.receive); }));
        timers->advance(limits.receive);
        // The counterpart: the same advance ends an ordinary call with a network failure.
        QVERIFY(waitError<ApiException>(std::move(asking)).network());
    }

    void codeSent_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("retryAfter");
        QTest::addColumn<std::optional<QString>>("devCode");
        QTest::addColumn<bool>("fails");
        // Without any keys the wait is 60 and there is no code.
        QTest::newRow("defaults") << QByteArray("{}") << 60 << std::optional<QString>() << false;
        // Fractions are cut, not rounded: 29.9 gives 29. A numeric code becomes the text "123456".
        QTest::newRow("fraction cut") << jsonText("{'retryAfter':29.9,'devCode':123456}") << 29
                                      << std::optional<QString>("123456") << false;
        QTest::newRow("null") << jsonText("{'retryAfter':null,'devCode':null}") << 60
                              << std::optional<QString>() << false;
        // A number written as text is refused rather than converted. The 0 only fills the column,
        // since the test returns before comparing it.
        QTest::newRow("text retry fails")
            << jsonText("{'retryAfter':'30'}") << 0 << std::optional<QString>() << true;
        // Beyond what the count holds: the longest wait it can say, never a wrapped one.
        QTest::newRow("retry beyond the count") << jsonText("{'retryAfter':1e12}") << std::numeric_limits<int>::max()
                                                << std::optional<QString>() << false;
        // The lower end is held in the same way: -1e300 becomes the smallest int.
        QTest::newRow("retry far below") << jsonText("{'retryAfter':-1e300}") << std::numeric_limits<int>::min()
                                         << std::optional<QString>() << false;
    }
    void codeSent() {
        QFETCH(QByteArray, data);
        QFETCH(int, retryAfter);
        QFETCH(std::optional<QString>, devCode);
        QFETCH(bool, fails);
        const OrderedJson map = OrderedJson::parse(data.toStdString());
        if (fails) {
            // Checks the exception type too; the return that follows skips the comparisons, as
            // there is no result.
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, CodeSent::fromJson(map));
            return;
        }
        const CodeSent sent = CodeSent::fromJson(map);
        QCOMPARE(sent.retryAfter, retryAfter);
        QCOMPARE(sent.devCode, devCode);
    }

    void resendOtpGivesTheDataMap() {
        FakeServer server;
        server.reply("POST", QStringLiteral("/v1/auth/otp/resend"),
                     FakeReply::envelope(jsonOf("{'retryAfter':45,'devCode':'999'}")));
        // resendOtp returns the opened data map as it is, and turning it into a CodeSent is left
        // to the caller.
        const OrderedJson data = waitTask(
            KivoraApi::resendOtp(createDio(server.baseUrl(), testClientConfig()), "a@b.c", "verify"));
        // The parentheses around CodeSent are needed because the preprocessor would otherwise read
        // the comma inside the braces as a third macro argument.
        QCOMPARE(CodeSent::fromJson(data), (CodeSent{QStringLiteral("999"), 45}));
    }
};

// Sets up a QCoreApplication, which gives the network code an event loop without needing a
// display.
QTEST_GUILESS_MAIN(TestKivoraApi)
#include "test_kivora_api.moc"
