#include "features/reports/reports_screen_state.h"

#include <QLocale>

namespace elmaro {

namespace {
QDate firstOfMonth(const QDate& day) { return QDate(day.year(), day.month(), 1); }
} // namespace

ReportsScreenState ReportsScreenState::start(const QDate& today) {
    ReportsScreenState s;
    s.anchor = firstOfMonth(today);
    return s;
}

Range ReportsScreenState::range() const { return span == ReportSpan::month ? Range::month(anchor) : Range::year(anchor); }

QString ReportsScreenState::label() const {
    if (span == ReportSpan::year) return QString::number(anchor.year());
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(anchor, QStringLiteral("MMMM yyyy"));
}

bool ReportsScreenState::atPresent(const QDate& today) const {
    if (anchor.year() != today.year()) return false;
    return span == ReportSpan::year || anchor.month() == today.month();
}

void ReportsScreenState::step(int delta) {
    touched = -1;
    anchor = span == ReportSpan::month ? firstOfMonth(anchor).addMonths(delta) : QDate(anchor.year() + delta, 1, 1);
}

void ReportsScreenState::chooseSpan(ReportSpan to, const QDate& today) {
    span = to;
    anchor = to == ReportSpan::month ? firstOfMonth(today) : QDate(anchor.year(), 1, 1);
}

void ReportsScreenState::flipCategories() {
    showIncome = !showIncome;
    touched = -1;
}

} // namespace elmaro
