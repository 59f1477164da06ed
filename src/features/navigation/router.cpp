/*
 * Keeps a stack of locations that never becomes empty and announces each change to it. Navigation
 * first passes through redirected(), then changes the stack, and only then emits the specific
 * signal followed by changed, so listeners already read the new state. The static route table in
 * match() is separate from the stack: it turns any location into a page, its properties, a
 * transition and a branch.
 */
#include "features/navigation/router.h"

#include <QUrlQuery>

namespace elmaro {

namespace {
// The redirect may lead to a location that redirects again; a chain longer than this is a loop.
constexpr int redirectLimit = 5;

QUrl qml(const char* file) { return QUrl(QStringLiteral("qrc:/qt/qml/Elmaro/") + QLatin1String(file)); }

// A missing key gives an invalid value, while a key present without a value gives an empty text.
QVariant queryValue(const QUrlQuery& query, const QString& key) {
    if (!query.hasQueryItem(key)) return QVariant();
    return query.queryItemValue(key, QUrl::FullyDecoded);
}
} // namespace

// The initial location is stored without running the redirect; refresh() applies it.
Router::Router(Redirect redirect, QString initial, QObject* parent)
    : QObject(parent), redirect_(std::move(redirect)), stack_{std::move(initial)} {}

const QStringList& Router::branches() {
    static const QStringList paths{QStringLiteral("/home"), QStringLiteral("/transactions"),
                                   QStringLiteral("/budgets"), QStringLiteral("/account")};
    return paths;
}

QString Router::pathOf(const QString& location) {
    const qsizetype q = location.indexOf(QLatin1Char('?'));
    return q < 0 ? location : location.left(q);
}

// Reads the bottom of the stack, so the branch holds while routes are pushed: "/budgets" with
// "/verify" above it still gives 2.
int Router::branch() const { return match(stack_.first()).branch; }

QString Router::redirected(QString location) const {
    for (int i = 0; i < redirectLimit && redirect_; ++i) {
        const std::optional<QString> next = redirect_(location);
        // No answer, or the same location again, means the chain has settled. If "/splash" leads
        // to "/login" and that leads nowhere, the result is "/login" after two calls. A chain that
        // never settles ends with the location reached after five steps.
        if (!next || *next == location) return location;
        location = *next;
    }
    return location;
}

void Router::go(const QString& location) { replaceAll(redirected(location)); }

void Router::replaceAll(const QString& target) {
    // Going to the location that is already alone on the stack emits nothing. With routes above it
    // the stack is still replaced, which drops them.
    if (stack_.size() == 1 && stack_.first() == target) return;
    stack_ = QStringList{target};
    emit replaced(target);
    emit changed();
}

void Router::push(const QString& location) {
    const QString target = redirected(location);
    // A redirected push does not stack: the target becomes the only location, and the listener
    // hears replaced instead of pushed.
    if (target != location) {
        replaceAll(target);
        return;
    }
    stack_.append(target);
    emit pushed(target);
    emit changed();
}

void Router::pop() {
    // Keeping the base location is what makes first() and last() valid everywhere else.
    if (!canPop()) return;
    stack_.removeLast();
    emit popped();
    emit changed();
}

void Router::refresh() {
    const QString current = location();
    const QString target = redirected(current);
    // Only the top location is checked, but a different target replaces the whole stack, pushed
    // routes included.
    if (target != current) replaceAll(target);
}

// Values are encoded before they are added so that a percent sign stays literal: "%41" travels as
// "%2541" and queryValue() reads it back as "%41", not "A".
QString Router::withQuery(const QString& path, const QList<std::pair<QString, QString>>& query) {
    QUrlQuery q;
    for (const auto& [key, value] : query)
        if (!value.isEmpty()) q.addQueryItem(key, QString::fromUtf8(QUrl::toPercentEncoding(value)));
    const QString text = q.query(QUrl::FullyEncoded);
    // When every value was empty the path comes back without a question mark.
    return text.isEmpty() ? path : path + QLatin1Char('?') + text;
}

RouteMatch Router::match(const QString& location) {
    const QString path = pathOf(location);
    const qsizetype q = location.indexOf(QLatin1Char('?'));
    const QUrlQuery query(q < 0 ? QString() : location.mid(q + 1));
    using T = RouteMatch::Transition;
    RouteMatch m;
    if (path == QLatin1String("/splash")) {
        m = {QStringLiteral("splash"), qml("SplashScreen.qml"), {}, T::none};
    } else if (path == QLatin1String("/login")) {
        m = {QStringLiteral("login"), qml("LoginScreen.qml"), {}, T::fade};
    } else if (path == QLatin1String("/welcome")) {
        m = {QStringLiteral("welcome"), qml("WelcomeScreen.qml"), {}, T::fade};
    } else if (path == QLatin1String("/verify")) {
        m = {QStringLiteral("verify"), qml("VerifyScreen.qml"),
             {{QStringLiteral("reset"), false},
              {QStringLiteral("email"), queryValue(query, QStringLiteral("email"))},
              {QStringLiteral("devCode"), queryValue(query, QStringLiteral("devCode"))}},
             T::modal};
    } else if (path == QLatin1String("/forgot")) {
        // Shares the page with "/verify" and differs by the reset flag. A devCode in the query is
        // ignored here.
        m = {QStringLiteral("forgot"), qml("VerifyScreen.qml"),
             {{QStringLiteral("reset"), true},
              {QStringLiteral("email"), queryValue(query, QStringLiteral("email"))},
              {QStringLiteral("devCode"), QVariant()}},
             T::modal};
    } else if (path == QLatin1String("/admin")) {
        m = {QStringLiteral("admin"), qml("AdminShell.qml"), {}, T::fade};
    } else if (path == QLatin1String("/change-password")) {
        m = {QStringLiteral("change-password"), qml("ChangePasswordScreen.qml"), {}, T::modal};
    } else if (const qsizetype b = branches().indexOf(path); b >= 0) {
        // The position in branches() is the branch number, so reordering that list renumbers the
        // tabs: "/budgets" is 2.
        m = {QStringLiteral("shell"), qml("AppShell.qml"), {}, T::shell, int(b)};
    }
    return m;
}

QVariantMap Router::route(const QString& location) const {
    const RouteMatch m = match(location);
    // As the root stack names its animations: the shell enters with the pages' own.
    static const char* const transitions[] = {"none", "fade", "modal", "page"};
    // The transition's enum value indexes the array, so both must keep the same order: shell is 3
    // and becomes "page".
    return {{QStringLiteral("name"), m.name},
            {QStringLiteral("page"), m.page},
            {QStringLiteral("properties"), m.properties},
            {QStringLiteral("transition"), QString::fromLatin1(transitions[int(m.transition)])},
            {QStringLiteral("branch"), m.branch}};
}

} // namespace elmaro
