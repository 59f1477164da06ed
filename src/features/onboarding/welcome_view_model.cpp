#include "features/onboarding/welcome_view_model.h"

#include "features/theme/app_colors.h"
#include "features/navigation/app_services.h"

#include <QColor>
#include <QDebug>
#include <algorithm>

namespace elmaro {

namespace {

QVariantMap chip(const QString& icon, const QString& label) {
    return {{QStringLiteral("icon"), icon}, {QStringLiteral("label"), label}};
}

QVariantMap slide(const QString& icon, QRgb color, const QString& title, const QString& text, QVariantList chips) {
    return {{QStringLiteral("icon"), icon},
            {QStringLiteral("color"), QColor::fromRgba(color)},
            {QStringLiteral("title"), title},
            {QStringLiteral("text"), text},
            {QStringLiteral("chips"), chips}};
}

} // namespace

WelcomeViewModel::WelcomeViewModel(QObject* parent) : QObject(parent) {}

WelcomeViewModel::WelcomeViewModel(AppServices& services, QObject* parent) : QObject(parent), services_(&services) {}

void WelcomeViewModel::classBegin() {
    if (!services_) services_ = AppServices::of(this);
}

// Icons are names of the interface's icon set (KitIcon).
const QVariantList& WelcomeViewModel::slides() {
    static const QVariantList all{
        slide(QStringLiteral("account_balance_wallet"), AppColors::brand, QStringLiteral("Every shilling,\nin one place"),
              QStringLiteral("Cash, M-Pesa, bank and savings wallets with live balances. "
                             "Record income and spending in two taps."),
              {chip(QStringLiteral("payments"), QStringLiteral("Cash")),
               chip(QStringLiteral("smartphone"), QStringLiteral("M-Pesa")),
               chip(QStringLiteral("account_balance"), QStringLiteral("Bank"))}),
        slide(QStringLiteral("sms"), AppColors::blue, QStringLiteral("Your SMS do\nthe bookkeeping"),
              QStringLiteral("Elmaro reads your M-Pesa and bank messages and turns them into transactions. "
                             "You just tick and post."),
              {chip(QStringLiteral("south_west"), QStringLiteral("Received")),
               chip(QStringLiteral("north_east"), QStringLiteral("Sent")),
               chip(QStringLiteral("receipt_long"), QStringLiteral("Paybill"))}),
        slide(QStringLiteral("insights"), AppColors::orange, QStringLiteral("Budgets, goals\nand reports"),
              QStringLiteral("Set limits per category, save towards goals, track debts and bills, "
                             "and see where your money goes."),
              {chip(QStringLiteral("pie_chart"), QStringLiteral("Budgets")),
               chip(QStringLiteral("savings"), QStringLiteral("Goals")),
               chip(QStringLiteral("bar_chart"), QStringLiteral("Reports"))}),
    };
    return all;
}

void WelcomeViewModel::setCurrentIndex(int index) {
    index = std::clamp(index, 0, count() - 1);
    if (index == currentIndex_) return;
    currentIndex_ = index;
    emit currentIndexChanged();
}

void WelcomeViewModel::advance() {
    if (isLast()) finish();
    else step(1);
}

void WelcomeViewModel::step(int delta) {
    const int target = std::clamp(currentIndex_ + delta, 0, count() - 1);
    if (target != currentIndex_) emit pageRequested(target);
}

void WelcomeViewModel::finish() {
    if (!services_) return;
    // The preferences store writes at once, so the page is still shown when the router replaces it.
    services_->preferences().setBool(seenKey, true);
    services_->router().go(QStringLiteral("/login"));
}

} // namespace elmaro
