/*
 * Loads the app information in a detached task and answers the page from the stored result. Until
 * it arrives the map is empty, so the built-in message shows and the PayPal and support actions do
 * nothing.
 */
#include "features/profile/coffee_view_model.h"

#include "features/navigation/app_services.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QUrlQuery>

namespace elmaro {

CoffeeViewModel::CoffeeViewModel(QObject* parent) : QObject(parent) {}

CoffeeViewModel::CoffeeViewModel(AppServices& services, QObject* parent) : QObject(parent), services_(&services) {
    start();
}

void CoffeeViewModel::classBegin() {
    services_ = AppServices::of(this);
    if (services_) start();
}

void CoffeeViewModel::start() {
    // The guard and the task are parameters, not captures: a coroutine keeps its parameters in its
    // own frame, while captures would die with the lambda when start returns.
    auto loading = [](QPointer<CoffeeViewModel> self, QCoro::Task<AppInfo> task) -> QCoro::Task<> {
        AppInfo info = co_await task;
        if (!self) co_return;
        self->info_ = std::move(info);
        // Also set after a failed load, which arrives as an empty map.
        self->loaded_ = true;
        emit self->changed();
    };
    services_->detach(loading(QPointer<CoffeeViewModel>(this), AppInfo::load(*services_)));
}

QString CoffeeViewModel::message() const {
    return info_.text(QStringLiteral("coffeeMessage")).value_or(builtInMessage);
}

QUrl CoffeeViewModel::supportMail() const {
    QUrl mail;
    mail.setScheme(QStringLiteral("mailto"));
    mail.setPath(supportEmail());
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), QStringLiteral("Elmaro: Vendimo"));
    mail.setQuery(query);
    return mail;
}

void CoffeeViewModel::openPaypal() {
    // Goes through the scheme check, as the address comes from the server.
    if (const auto url = info_.text(QStringLiteral("paypalUrl"))) services_->detach(openServerAddress(QUrl(*url)));
}

void CoffeeViewModel::copyPaypalEmail() {
    const auto email = info_.text(QStringLiteral("paypalEmail"));
    if (!email) return;
    QGuiApplication::clipboard()->setText(*email);
    services_->pages().toast(QStringLiteral("PayPal email copied"));
}

void CoffeeViewModel::rate() { services_->detach(rateApp(*services_)); }

void CoffeeViewModel::contactSupport() {
    // Uses the unchecked opening because openServerAddress would ignore a mailto address.
    if (!supportEmail().isEmpty()) services_->detach(openOutsideTask(supportMail()));
}

} // namespace elmaro
