#pragma once
// The users page of the console: the search text and the status filter, the list request started when the
// page is built, the four states of the list, the changes of the cards' menus and the create-user sheet.
// Suspending an account and removing admin rights ask first; the other two changes run at once. The
// sheet's fields live only while it is open: they are wiped when it closes, and the temporary password
// reaches no toast, log line or error report.

#include "features/admin/admin_users_model.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcoro/qcorotask.h>

namespace elmaro {

class AppServices;

class AdminUsersViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    // The status key of the filter; empty for all users.
    Q_PROPERTY(QString filter READ filter NOTIFY filterChanged)
    // The chips in order: maps of status (empty for "All") and label.
    Q_PROPERTY(QVariantList chips READ chips CONSTANT)
    // "loading", "failed", "empty" or "list".
    Q_PROPERTY(QString view READ view NOTIFY viewChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY viewChanged)
    Q_PROPERTY(elmaro::AdminUsersModel* users READ users CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool sheetOpen READ sheetOpen NOTIFY sheetChanged)
    Q_PROPERTY(QString newName READ newName WRITE setNewName NOTIFY sheetChanged)
    Q_PROPERTY(QString newEmail READ newEmail WRITE setNewEmail NOTIFY sheetChanged)
    Q_PROPERTY(QString newPassword READ newPassword WRITE setNewPassword NOTIFY sheetChanged)
    Q_PROPERTY(bool newAdmin READ newAdmin WRITE setNewAdmin NOTIFY sheetChanged)

public:
    static inline const QString failedTitle = QStringLiteral("Could not load users");
    static inline const QString savedMessage = QStringLiteral("Saved.");

    explicit AdminUsersViewModel(QObject* parent = nullptr);
    // For tests: the first request starts at once.
    explicit AdminUsersViewModel(AppServices& services, QObject* parent = nullptr);
    ~AdminUsersViewModel() override;

    QString searchText() const { return search_; }
    void setSearchText(const QString& text);
    QString filter() const { return filter_; }
    static QVariantList chips();
    QString view() const { return view_; }
    QString errorText() const { return errorText_; }
    AdminUsersModel* users() { return &users_; }
    bool busy() const { return busy_; }
    bool sheetOpen() const { return sheetOpen_; }
    QString newName() const { return newName_; }
    QString newEmail() const { return newEmail_; }
    QString newPassword() const { return newPassword_; }
    bool newAdmin() const { return newAdmin_; }
    void setNewName(const QString& v);
    void setNewEmail(const QString& v);
    void setNewPassword(const QString& v);
    void setNewAdmin(bool on);

    // The search arrow, the keyboard's search action and the pull-to-refresh.
    Q_INVOKABLE void load() { _load(); }
    // A chip, also the selected one: sets the filter and loads.
    Q_INVOKABLE void pickChip(const QString& status);
    // A card's menu entry: "status" (Suspend or Reactivate) or "admin" (Make admin or Remove admin).
    Q_INVOKABLE void choose(int row, const QString& entry);
    // The floating "Create user".
    Q_INVOKABLE void create();
    // The sheet closed: by its button (yes) or any other way.
    Q_INVOKABLE void finishCreateSheet(bool yes);

    // Starts the request for the current search and filter and makes it the page's own.
    void _load();
    [[nodiscard]] QCoro::Task<> _choose(admin::AdminUser user, QString entry);
    // Never sends without an id: the path would address the whole collection.
    [[nodiscard]] QCoro::Task<> _update(QString oid, std::optional<bool> isAdmin, std::optional<QString> status);
    [[nodiscard]] QCoro::Task<> _create();

    void classBegin() override;
    void componentComplete() override;

signals:
    void searchTextChanged();
    void filterChanged();
    void viewChanged();
    void busyChanged();
    void sheetChanged();
    void sheetClosed();

private:
    [[nodiscard]] QCoro::Task<> fetch(quint64 request, std::optional<QString> search, std::optional<QString> status);
    void setBusy(bool on);
    void wipeSheet();
    QString myOid() const;

    AppServices* services_ = nullptr;
    QString search_;
    QString filter_;
    QString view_ = QStringLiteral("loading");
    QString errorText_;
    AdminUsersModel users_;
    quint64 request_ = 0;
    bool busy_ = false;
    bool sheetOpen_ = false;
    bool sheetYes_ = false;
    QString newName_, newEmail_, newPassword_;
    bool newAdmin_ = false;
    // What a yes hands from the closing sheet to the waiting request.
    QString sentName_, sentEmail_, sentPassword_;
    bool sentAdmin_ = false;
};

} // namespace elmaro
