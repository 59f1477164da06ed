/*
 * Runs the user list and the changes made from it. _load turns the search text and the chip into a
 * numbered request, and fetch puts the answer into the model unless a newer request has begun.
 * Menu choices pass through _choose to _update, and new accounts through _create, which waits for
 * the sheet to close; both reload the list after a success. The busy flag spans the sending of a
 * change, and choose and create refuse to start while it is set.
 */
#include "features/admin/admin_users_view_model.h"

#include "core/errors/api_exception.h"
#include "features/admin/admin_api.h"
#include "features/admin/admin_statuses.h"
#include "features/navigation/app_services.h"
#include "features/profile/secret_free.h"

#include <QCoroSignal>
#include <QPointer>
#include <QVariantMap>
#include <utility>

namespace elmaro {

namespace {
// Overwrites the characters before dropping them; clear alone would only let go of the buffer.
void wipe(QString& text) {
    text.fill(QChar(0));
    text.clear();
}
} // namespace

AdminUsersViewModel::AdminUsersViewModel(QObject* parent) : QObject(parent) {}

AdminUsersViewModel::AdminUsersViewModel(AppServices& services, QObject* parent)
    : QObject(parent), services_(&services) {
    _load();
}

AdminUsersViewModel::~AdminUsersViewModel() {
    wipeSheet();
    // A password handed over by the sheet may still be here if _create has not yet taken it.
    wipe(sentPassword_);
}

void AdminUsersViewModel::classBegin() { services_ = AppServices::of(this); }

void AdminUsersViewModel::componentComplete() { _load(); }

// Only stores the text; the list keeps its rows until _load next runs.
void AdminUsersViewModel::setSearchText(const QString& text) {
    if (text == search_) return;
    search_ = text;
    emit searchTextChanged();
}

QVariantList AdminUsersViewModel::chips() {
    // The "All" chip carries an empty status, which _load turns into no filter.
    QVariantList out{QVariantMap{{QStringLiteral("status"), QString()}, {QStringLiteral("label"), QStringLiteral("All")}}};
    for (const admin::AccountStatus& s : admin::accountStatuses())
        out << QVariantMap{{QStringLiteral("status"), s.key}, {QStringLiteral("label"), s.listLabel}};
    return out;
}

void AdminUsersViewModel::setNewName(const QString& v) {
    if (v == newName_) return;
    newName_ = v;
    emit sheetChanged();
}

void AdminUsersViewModel::setNewEmail(const QString& v) {
    if (v == newEmail_) return;
    newEmail_ = v;
    emit sheetChanged();
}

void AdminUsersViewModel::setNewPassword(const QString& v) {
    if (v == newPassword_) return;
    newPassword_ = v;
    emit sheetChanged();
}

void AdminUsersViewModel::setNewAdmin(bool on) {
    if (on == newAdmin_) return;
    newAdmin_ = on;
    emit sheetChanged();
}

void AdminUsersViewModel::setBusy(bool on) {
    if (on == busy_) return;
    busy_ = on;
    emit busyChanged();
}

// Sends no signal itself, so callers emit sheetChanged once their other sheet state is set as
// well.
void AdminUsersViewModel::wipeSheet() {
    wipe(newName_);
    wipe(newEmail_);
    wipe(newPassword_);
    newAdmin_ = false;
}

// Empty while there are no services or the profile is not there yet.
QString AdminUsersViewModel::myOid() const {
    if (!services_) return {};
    const std::optional<Me>& me = services_->me().me();
    return me ? me->userOid : QString();
}

void AdminUsersViewModel::pickChip(const QString& status) {
    if (status != filter_) {
        filter_ = status;
        emit filterChanged();
    }
    // Picking the chip already chosen loads again too, so it works as a refresh.
    _load();
}

void AdminUsersViewModel::_load() {
    if (!services_) return;
    const QString trimmed = search_.trimmed();
    // Text of nothing but spaces counts as no search.
    const std::optional<QString> search = trimmed.isEmpty() ? std::nullopt : std::optional(trimmed);
    const std::optional<QString> status = filter_.isEmpty() ? std::nullopt : std::optional(filter_);
    // Raising the number makes an earlier fetch still under way drop its result.
    const quint64 mine = ++request_;
    view_ = QStringLiteral("loading");
    errorText_.clear();
    emit viewChanged();
    services_->detach(fetch(mine, search, status));
}

// The parameters are taken by value, so the coroutine keeps its own copies while it waits,
// whatever is typed or picked meanwhile.
QCoro::Task<> AdminUsersViewModel::fetch(quint64 request, std::optional<QString> search,
                                         std::optional<QString> status) {
    QPointer<AdminUsersViewModel> self(this);
    KivoraApi api = admin::_api(services_->auth());
    QList<admin::AdminUser> read;
    std::optional<QString> failure;
    // Every failure is the page's error view; none escapes.
    try {
        auto asking = api.adminUsers(search, status);
        const OrderedJson answer = co_await asking;
        read = admin::AdminUser::readList(answer);
    } catch (const ApiException& e) {
        failure = e.message();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        // An empty text still marks a failure, because the check below asks whether failure is
        // set, not what it says.
        failure = QString();
    }
    // self must be tested before request_, which is gone with the object.
    if (!self || request != request_) co_return;
    if (failure) {
        view_ = QStringLiteral("failed");
        errorText_ = *failure;
    } else {
        // The own id is read when the answer arrives, not when the request started. A failed
        // request skips this and leaves the old rows in the model under the failed view.
        users_.reset(std::move(read), myOid());
        view_ = users_.rowCount() == 0 ? QStringLiteral("empty") : QStringLiteral("list");
    }
    emit viewChanged();
}

void AdminUsersViewModel::choose(int row, const QString& entry) {
    if (!services_ || busy_ || row < 0 || row >= users_.rowCount()) return;
    // The user is copied into the coroutine, so a list reset during the confirmation cannot change
    // whom the choice applies to.
    services_->detach(_choose(users_.users().at(row), entry));
}

QCoro::Task<> AdminUsersViewModel::_choose(admin::AdminUser user, QString entry) {
    // The menu rule is checked again here, since _choose can also be reached without the card's
    // menu.
    if (!services_ || !user.hasMenu(myOid())) co_return;
    QPointer<AdminUsersViewModel> self(this);
    AppServices& services = *services_;
    ConfirmOptions ask;
    if (entry == QLatin1String("status")) {
        const QString target = user.statusTarget();
        // Suspending asks first; reactivating goes straight to the update.
        if (target == QLatin1String("suspended")) {
            ask.message = user.email + QStringLiteral(" can no longer sign in until you reactivate it.");
            ask.action = QStringLiteral("Suspend");
            auto asking = services.pages().confirm(QStringLiteral("Suspend this account?"), ask);
            const bool yes = co_await asking;
            // The page may close while the dialog is open, and _update below needs the object.
            if (!yes || !self) co_return;
        }
        auto updating = _update(user.oid, std::nullopt, target);
        co_await updating;
    } else if (entry == QLatin1String("admin")) {
        // The entry flips the present right, and only taking it away asks first.
        const bool target = !user.isAdmin;
        if (!target) {
            ask.message = user.email + QStringLiteral(" can no longer open this console.");
            ask.action = QStringLiteral("Remove admin");
            auto asking = services.pages().confirm(QStringLiteral("Remove admin rights?"), ask);
            const bool yes = co_await asking;
            if (!yes || !self) co_return;
        }
        auto updating = _update(user.oid, target, std::nullopt);
        co_await updating;
    }
}

// Sends one change; _choose sets either the rights or the status and passes the other as nullopt.
// API errors end in a toast, other exceptions go on to the awaiting caller.
QCoro::Task<> AdminUsersViewModel::_update(QString oid, std::optional<bool> isAdmin,
                                           std::optional<QString> status) {
    if (!services_ || oid.isEmpty()) co_return;
    QPointer<AdminUsersViewModel> self(this);
    // Taken before the wait, so later steps need not read services_ through an object that may be
    // gone.
    AppServices& services = *services_;
    setBusy(true);
    std::exception_ptr other;
    try {
        KivoraApi api = admin::_api(services.auth());
        auto sending = api.adminUpdateUser(oid, isAdmin, status);
        co_await sending;
    } catch (const ApiException& e) {
        if (self) {
            setBusy(false);
            services.pages().toast(e.message());
        }
        co_return;
    } catch (...) {
        other = std::current_exception();
    }
    if (self) setBusy(false);
    // Rethrown only after busy has been lowered; otherwise the page would go on refusing choices.
    if (other) std::rethrow_exception(other);
    if (!self) co_return;
    _load();
    services.pages().toast(savedMessage);
}

void AdminUsersViewModel::create() {
    if (!services_ || busy_ || sheetOpen_) return;
    services_->detach(_create());
}

// Ends the sheet that _create waits on. A second call finds it closed and does nothing, so the
// first answer stands.
void AdminUsersViewModel::finishCreateSheet(bool yes) {
    if (!sheetOpen_) return;
    sheetYes_ = yes;
    sheetOpen_ = false;
    // The fields go as the sheet closes; only a yes hands their values on to the request.
    if (yes) {
        // Name and email lose outer spaces, but the password is kept exactly as typed, since
        // spaces may belong to it.
        sentName_ = newName_.trimmed();
        sentEmail_ = newEmail_.trimmed();
        sentPassword_ = newPassword_;
        sentAdmin_ = newAdmin_;
    }
    wipeSheet();
    emit sheetChanged();
    // Comes last because it wakes _create, which reads sheetYes_ and the sent values. sheetOpen_
    // must already be false, or its loop would wait again.
    emit sheetClosed();
}

QCoro::Task<> AdminUsersViewModel::_create() {
    if (!services_ || sheetOpen_) co_return;
    QPointer<AdminUsersViewModel> self(this);
    AppServices& services = *services_;
    // Clears leftovers so that each sheet opens empty, and resets the answer to no.
    wipeSheet();
    sheetYes_ = false;
    sheetOpen_ = true;
    emit sheetChanged();
    while (self && sheetOpen_) co_await qCoro(this, &AdminUsersViewModel::sheetClosed);
    // The wait also ends if the object is destroyed, so this test comes before any member is read.
    if (!self) co_return;
    if (!sheetYes_) co_return;
    // The values move into locals, leaving the members empty for the next sheet.
    const QString name = std::exchange(sentName_, QString());
    const QString email = std::exchange(sentEmail_, QString());
    QString password = sentPassword_;
    wipe(sentPassword_);
    const bool isAdmin = sentAdmin_;
    const QStringList secrets{password, services.auth().token().value_or(QString())};
    setBusy(true);
    std::exception_ptr other;
    try {
        KivoraApi api = admin::_api(services.auth());
        auto sending = api.adminCreateUser(email, isAdmin, name, password);
        co_await sending;
    } catch (const ApiException& e) {
        if (self) {
            setBusy(false);
            QString message = e.message();
            // The server's message may quote the password, so it is masked before the toast. The
            // empty check matters because replacing an empty text inserts the dots around each
            // character: "ab" would become "•••a•••b•••".
            if (!password.isEmpty()) message.replace(password, QStringLiteral("\u2022\u2022\u2022"));
            services.pages().toast(message);
        }
        wipe(password);
        co_return;
    } catch (...) {
        // Other exceptions leave this method, so they first go through withoutSecrets with the
        // password and the session token.
        other = withoutSecrets(std::current_exception(), secrets);
    }
    wipe(password);
    if (self) setBusy(false);
    if (other) std::rethrow_exception(other);
    if (!self) co_return;
    // The reload uses the current search and chip, so the new account may not appear in the list;
    // the toast names it by email.
    _load();
    services.pages().toast(QStringLiteral("Account created for ") + email + QStringLiteral("."));
}

} // namespace elmaro
