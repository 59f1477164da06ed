// The router's redirect, row by row: restoring, signed out before and after the welcome slides, signed in
// with a forced password change, as an administrator of a server account, in the demo, and with queries.

#include "app/router_redirect.h"

#include <QTest>

using namespace elmaro;

namespace {
// Drives routerRedirect() from a table: redirect_data() fills the rows, and QTest then runs
// redirect() once for each of them. A row gives a kind of user, the onboarding flag, the current
// location and the path expected back. The names below stand for whole AuthState values, which
// stateOf() builds when the row runs, so a row stays one readable line and a failing one comes
// down to a single call.
enum class Who { restoring, signedOut, user, demo, admin, demoAdmin, mustChange, adminMustChange };

// The two states without a session return early; the other names share one SignedIn and differ by
// the session and flags set on it. A new name that no comparison below mentions comes out as an
// ordinary signed-in user.
AuthState stateOf(Who who) {
    switch (who) {
    case Who::restoring: return AuthRestoring{};
    case Who::signedOut: return SignedOut{};
    default: break;
    }
    SignedIn in;
    const bool demo = who == Who::demo || who == Who::demoAdmin;
    in.session = demo ? Session::demo() : Session{QStringLiteral("t"), QStringLiteral("amina"), QStringLiteral("u1"), false};
    // Set independently of the session kind, so demoAdmin has the administrator flag on a demo
    // session.
    in.me.isAdministrator = who == Who::admin || who == Who::demoAdmin || who == Who::adminMustChange;
    in.me.mustChangePassword = who == Who::mustChange || who == Who::adminMustChange;
    return in;
}
} // namespace

Q_DECLARE_METATYPE(Who)

class TestRouterRedirect : public QObject {
    Q_OBJECT
private slots:
    void redirect_data();
    void redirect();
};

void TestRouterRedirect::redirect_data() {
    QTest::addColumn<Who>("who");
    QTest::addColumn<bool>("onboardingSeen");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("expected"); // empty: stay
    QTest::newRow("restoring anywhere") << Who::restoring << true << "/home" << "/splash";
    QTest::newRow("restoring at splash") << Who::restoring << false << "/splash" << "";
    QTest::newRow("first start to welcome") << Who::signedOut << false << "/splash" << "/welcome";
    QTest::newRow("login before the slides") << Who::signedOut << false << "/login" << "/welcome";
    QTest::newRow("welcome stays") << Who::signedOut << false << "/welcome" << "";
    QTest::newRow("after the slides to login") << Who::signedOut << true << "/splash" << "/login";
    QTest::newRow("home while signed out") << Who::signedOut << true << "/home" << "/login";
    QTest::newRow("welcome reachable") << Who::signedOut << true << "/welcome" << "";
    // The query must not spoil the match: this location still counts as /verify and stays, while
    // an unknown path such as /nowhere goes to /login.
    QTest::newRow("verify with a query") << Who::signedOut << true << "/verify?email=a%40b.c&devCode=123456" << "";
    QTest::newRow("forgot") << Who::signedOut << true << "/forgot?email=a%40b.c" << "";
    QTest::newRow("unknown path signed out") << Who::signedOut << true << "/nowhere" << "/login";
    QTest::newRow("user at splash") << Who::user << true << "/splash" << "/home";
    QTest::newRow("user at login") << Who::user << true << "/login?x=1" << "/home";
    QTest::newRow("user stays in transactions") << Who::user << true << "/transactions" << "";
    QTest::newRow("user at admin") << Who::user << true << "/admin" << "/home";
    QTest::newRow("user may open change-password") << Who::user << true << "/change-password" << "";
    QTest::newRow("user at an unknown path stays") << Who::user << true << "/nowhere" << "";
    QTest::newRow("forced change from home") << Who::mustChange << true << "/home" << "/change-password";
    QTest::newRow("forced change stays") << Who::mustChange << true << "/change-password" << "";
    // The forced change outranks the administrator's own page: /admin, where a plain administrator
    // stays, gives way to /change-password.
    QTest::newRow("admin forced change") << Who::adminMustChange << true << "/admin" << "/change-password";
    QTest::newRow("admin from home") << Who::admin << true << "/home" << "/admin";
    QTest::newRow("admin from change-password stays") << Who::admin << true << "/change-password" << "";
    QTest::newRow("admin at admin") << Who::admin << true << "/admin" << "";
    QTest::newRow("demo at welcome") << Who::demo << false << "/welcome" << "/home";
    QTest::newRow("demo administrator is a user") << Who::demoAdmin << true << "/admin" << "/home";
    QTest::newRow("demo administrator stays in budgets") << Who::demoAdmin << true << "/budgets" << "";
}

void TestRouterRedirect::redirect() {
    QFETCH(Who, who);
    QFETCH(bool, onboardingSeen);
    QFETCH(QString, location);
    QFETCH(QString, expected);
    // No redirect turns into an empty string here, which is what an empty expected cell compares
    // against: a user at /transactions gets no value, so both sides are empty.
    QCOMPARE(routerRedirect(stateOf(who), onboardingSeen, location).value_or(QString()), expected);
}

QTEST_GUILESS_MAIN(TestRouterRedirect)
#include "test_router_redirect.moc"
