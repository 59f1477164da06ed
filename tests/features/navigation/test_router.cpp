// The router: which page a location shows with which fields, and how go, push, pop and refresh move
// the stack through the redirect.

#include "features/navigation/router.h"

#include <QSignalSpy>
#include <QTest>

using namespace elmaro;

// Pins the router down in three ways. The table in routes_data feeds routes, which asks the static
// match what a location shows; queries builds locations with withQuery and reads the values back
// through match, so encoding and decoding are tested as a pair. Neither needs a Router object.
// stackMoves makes one, with a redirect that depends on a local sign-in flag, and walks it through
// one long scenario: every step starts from the stack the step before left, and the signal counts
// add up to the end, so steps can't be reordered or dropped on their own.
class TestRouter : public QObject {
    Q_OBJECT
private slots:
    void routes_data();
    void routes();
    void queries();
    void stackMoves();
};

void TestRouter::routes_data() {
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("branch");
    // The transition travels as an int, and routes casts its result the same way, so a failed
    // comparison prints two numbers.
    QTest::addColumn<int>("transition");
    using T = RouteMatch::Transition;
    QTest::newRow("splash") << "/splash" << "splash" << "SplashScreen.qml" << -1 << int(T::none);
    QTest::newRow("login") << "/login" << "login" << "LoginScreen.qml" << -1 << int(T::fade);
    QTest::newRow("welcome") << "/welcome" << "welcome" << "WelcomeScreen.qml" << -1 << int(T::fade);
    QTest::newRow("verify") << "/verify?email=a%40b.c" << "verify" << "VerifyScreen.qml" << -1 << int(T::modal);
    // Shares VerifyScreen.qml with the row above; the name and the reset property, checked in
    // queries, tell the two apart.
    QTest::newRow("forgot") << "/forgot" << "forgot" << "VerifyScreen.qml" << -1 << int(T::modal);
    QTest::newRow("admin") << "/admin" << "admin" << "AdminShell.qml" << -1 << int(T::fade);
    QTest::newRow("change password") << "/change-password" << "change-password" << "ChangePasswordScreen.qml" << -1 << int(T::modal);
    // The four shell rows agree in name, page and transition, so the branch, 0 to 3, is what tells
    // them apart. Pages outside the shell have -1.
    QTest::newRow("home") << "/home" << "shell" << "AppShell.qml" << 0 << int(T::shell);
    QTest::newRow("transactions") << "/transactions" << "shell" << "AppShell.qml" << 1 << int(T::shell);
    QTest::newRow("budgets with a query") << "/budgets?x=1" << "shell" << "AppShell.qml" << 2 << int(T::shell);
    QTest::newRow("account") << "/account" << "shell" << "AppShell.qml" << 3 << int(T::shell);
    QTest::newRow("unknown") << "/nowhere" << "" << "" << -1 << int(T::none);
}

void TestRouter::routes() {
    QFETCH(QString, location);
    QFETCH(QString, name);
    QFETCH(QString, page);
    QFETCH(int, branch);
    QFETCH(int, transition);
    const RouteMatch m = Router::match(location);
    QCOMPARE(m.name, name);
    // Compares the file name alone, so the folder of the pages can change without touching the
    // table.
    QCOMPARE(m.page.fileName(), page);
    QCOMPARE(m.branch, branch);
    QCOMPARE(int(m.transition), transition);
}

void TestRouter::queries() {
    // The code page gets the address and the test-mode code of the query, each none when absent.
    const QString location = Router::withQuery(QStringLiteral("/verify"), {{QStringLiteral("email"), QStringLiteral("a+b@x.co ke")},
                                                                          {QStringLiteral("devCode"), QStringLiteral("123456")}});
    // The address holds a plus and a space on purpose: the plus must not come back as a space, and
    // the space must survive the trip.
    RouteMatch m = Router::match(location);
    QCOMPARE(m.properties.value(QStringLiteral("reset")).toBool(), false);
    QCOMPARE(m.properties.value(QStringLiteral("email")).toString(), QStringLiteral("a+b@x.co ke"));
    QCOMPARE(m.properties.value(QStringLiteral("devCode")).toString(), QStringLiteral("123456"));
    m = Router::match(QStringLiteral("/verify"));
    // An invalid variant means the key is missing; an empty string would be valid and fail here.
    QVERIFY(!m.properties.value(QStringLiteral("email")).isValid());
    QVERIFY(!m.properties.value(QStringLiteral("devCode")).isValid());
    // The reset page ignores a test-mode code.
    m = Router::match(QStringLiteral("/forgot?email=x%40y.z&devCode=1"));
    QCOMPARE(m.properties.value(QStringLiteral("reset")).toBool(), true);
    QCOMPARE(m.properties.value(QStringLiteral("email")).toString(), QStringLiteral("x@y.z"));
    QVERIFY(!m.properties.value(QStringLiteral("devCode")).isValid());
    // Empty values are left out.
    QCOMPARE(Router::withQuery(QStringLiteral("/forgot"), {{QStringLiteral("email"), QString()}}), QStringLiteral("/forgot"));
}

void TestRouter::stackMoves() {
    bool signedIn = false;
    // Answers with the location to go to instead, or nullopt to let the location stand. It
    // captures signedIn by reference, so flipping the flag changes later answers but moves nothing
    // until refresh asks again.
    Router router([&](const QString& location) -> std::optional<QString> {
        const QString path = Router::pathOf(location);
        if (!signedIn && path != QLatin1String("/login") && path != QLatin1String("/verify")) return QStringLiteral("/login");
        if (signedIn && (path == QLatin1String("/login") || path == QLatin1String("/verify"))) return QStringLiteral("/home");
        return std::nullopt;
    });
    QSignalSpy replaced(&router, &Router::replaced);
    QSignalSpy pushed(&router, &Router::pushed);
    QCOMPARE(router.location(), QStringLiteral("/splash"));
    router.refresh();
    QCOMPARE(router.locations(), QStringList{"/login"});
    router.push(QStringLiteral("/verify?email=a%40b.c"));
    QCOMPARE(router.locations(), (QStringList{"/login", "/verify?email=a%40b.c"}));
    QVERIFY(router.canPop());
    router.pop();
    QCOMPARE(router.locations(), QStringList{"/login"});
    router.pop(); // the base stays
    QCOMPARE(router.locations(), QStringList{"/login"});
    // A push that the redirect turns away becomes a go.
    router.push(QStringLiteral("/home"));
    // The redirect answers /login, which is already the location, so this go emits no replaced
    // signal.
    QCOMPARE(router.locations(), QStringList{"/login"});
    router.push(QStringLiteral("/verify"));
    // A change of the sign-in re-runs the redirect for the top location and replaces the whole stack.
    signedIn = true;
    router.refresh();
    QCOMPARE(router.locations(), QStringList{"/home"});
    QCOMPARE(router.branch(), 0);
    // The two are /splash to /login and /verify to /home. The pushes that count are the two to
    // /verify; pops and the turned-away push add to neither spy.
    QCOMPARE(replaced.size(), 2);
    QCOMPARE(pushed.size(), 2);
    router.go(QStringLiteral("/account"));
    QCOMPARE(router.branch(), 3);
    router.go(QStringLiteral("/account")); // already there: nothing moves
    QCOMPARE(replaced.size(), 3);
}

QTEST_GUILESS_MAIN(TestRouter)
#include "test_router.moc"
