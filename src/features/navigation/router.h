#pragma once
// The application's router: a stack of locations (the base location at the bottom, routes pushed above
// it), the route table that says which page each location shows and how it enters, and the redirect
// that runs before every navigation and whenever refresh() is called (on every change of the sign-in).
// The QML host (AppRoot.qml) follows its signals with the root page stack.

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>
#include <utility>

namespace elmaro {

struct RouteMatch {
    enum class Transition { none, fade, modal, shell };
    QString name;        // "splash", "login", "welcome", "verify", "forgot", "admin", "change-password", "shell"
    QUrl page;           // the QML file of the page
    QVariantMap properties; // the page's fields from the path and the query
    Transition transition = Transition::none;
    int branch = -1;     // the shell's branch for "/home", "/transactions", "/budgets", "/account"
    bool known() const { return !name.isEmpty(); }
};

class Router : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString location READ location NOTIFY changed)
    Q_PROPERTY(QStringList locations READ locations NOTIFY changed)
    Q_PROPERTY(int branch READ branch NOTIFY changed)

public:
    // The path to go to instead of a location, or none to stay.
    using Redirect = std::function<std::optional<QString>(const QString& location)>;

    explicit Router(Redirect redirect, QString initial = QStringLiteral("/splash"), QObject* parent = nullptr);

    // The top location, with its query.
    QString location() const { return stack_.last(); }
    QStringList locations() const { return stack_; }
    // The shell branch of the base location, or -1 when the base is not the shell.
    int branch() const;

    // Replaces the whole stack with the location (after the redirect).
    Q_INVOKABLE void go(const QString& location);
    // Shows the location above the current one (after the redirect, which may turn it into a go).
    Q_INVOKABLE void push(const QString& location);
    Q_INVOKABLE bool canPop() const { return stack_.size() > 1; }
    // Removes the top pushed location; nothing when only the base is left.
    Q_INVOKABLE void pop();
    // Re-runs the redirect for the current location.
    Q_INVOKABLE void refresh();

    // The page of a location; an unknown path gives a match without a name.
    static RouteMatch match(const QString& location);
    // For QML: the match as a map {name, page, properties, transition, branch}, the transition named as
    // the root stack's animations ("none", "fade", "modal", "page").
    Q_INVOKABLE QVariantMap route(const QString& location) const;
    // "/path?key=value&..." with the values percent-encoded; pairs whose value is empty are left out.
    static QString withQuery(const QString& path, const QList<std::pair<QString, QString>>& query);
    // The path of a location without its query.
    static QString pathOf(const QString& location);
    // The shell's branch locations in tab order.
    static const QStringList& branches();

signals:
    // The base location changed: everything above it (pushed routes, pages) goes.
    void replaced(const QString& location);
    void pushed(const QString& location);
    void popped();
    void changed();

private:
    QString redirected(QString location) const;
    // Makes an already redirected location the whole stack.
    void replaceAll(const QString& target);

    Redirect redirect_;
    QStringList stack_;
};

} // namespace elmaro
