/*
 * Drives the overview page from one statistics request at a time. QML construction takes the
 * services in classBegin and starts loading in componentComplete, while the other constructor does
 * both at once. Each _reload takes a new request number, shows the loading view, waits for the
 * answer, and then replaces the statistics and the view together. The getters build their lists
 * from those statistics on each read.
 */
#include "features/admin/admin_overview_view_model.h"

#include "core/errors/api_exception.h"
#include "features/admin/admin_api.h"
#include "features/navigation/app_services.h"

#include <QPointer>
#include <QVariantMap>

namespace elmaro {

namespace {
// Counts go out as decimal text, which keeps digits a JavaScript number would lose beyond 2^53. An
// invalid colour becomes an empty QVariant.
QVariantList rowsOf(const QList<admin::CountRow>& rows) {
    QVariantList out;
    for (const admin::CountRow& r : rows)
        out << QVariantMap{{QStringLiteral("label"), r.label},
                           {QStringLiteral("count"), QString::number(r.count)},
                           {QStringLiteral("dot"), r.dot.isValid() ? QVariant(r.dot) : QVariant()}};
    return out;
}
} // namespace

AdminOverviewViewModel::AdminOverviewViewModel(QObject* parent) : QObject(parent) {}

AdminOverviewViewModel::AdminOverviewViewModel(AppServices& services, QObject* parent)
    : QObject(parent), services_(&services) {
    reload();
}

void AdminOverviewViewModel::classBegin() { services_ = AppServices::of(this); }

void AdminOverviewViewModel::componentComplete() { reload(); }

QVariantList AdminOverviewViewModel::tiles() const {
    QVariantList out;
    for (const admin::StatTile& t : stats_.tiles())
        out << QVariantMap{{QStringLiteral("label"), t.label}, {QStringLiteral("value"), t.value},
                           {QStringLiteral("note"), t.note},   {QStringLiteral("icon"), t.icon},
                           {QStringLiteral("color"), t.color}};
    return out;
}

QVariantList AdminOverviewViewModel::statusRows() const { return rowsOf(stats_.byStatus); }

QVariantList AdminOverviewViewModel::dataRows() const { return rowsOf(stats_.data); }

void AdminOverviewViewModel::setChartWidth(double width) {
    // qFuzzyCompare is unreliable against 0, where the width starts, so both sides are shifted by
    // 1.
    if (qFuzzyCompare(width + 1, chartWidth_ + 1)) return;
    chartWidth_ = width;
    emit chartWidthChanged();
    emit barsChanged();
}

QVariantList AdminOverviewViewModel::bars() const {
    return admin::SignupBars::toVariant(admin::SignupBars::layout(stats_.signups, chartWidth_));
}

void AdminOverviewViewModel::reload() {
    // Without services there is nothing to ask, so the call does nothing.
    if (!services_) return;
    services_->detach(_reload());
}

QCoro::Task<> AdminOverviewViewModel::_reload() {
    // The page may be destroyed while the request is awaited; this pointer then turns null.
    QPointer<AdminOverviewViewModel> self(this);
    const quint64 mine = ++request_;
    view_ = QStringLiteral("loading");
    errorText_.clear();
    refreshing_ = true;
    emit changed();
    KivoraApi api = admin::_api(services_->auth());
    admin::AdminStats read;
    QString failure;
    bool failed = false;
    // Every failure is shown by the page; none escapes, so the pull-to-refresh always ends.
    try {
        auto asking = api.adminStats();
        const OrderedJson answer = co_await asking;
        read = admin::AdminStats::read(answer);
    } catch (const ApiException& e) {
        failed = true;
        failure = e.message();
    } catch (const std::exception& e) {
        failed = true;
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failed = true;
    }
    // self is tested first because request_ belongs to the object. If a second reload raises
    // request_ from 1 to 2, the answer to request 1 stops here and leaves the newer loading state
    // alone.
    if (!self || mine != request_) co_return;
    // Reading an empty object still yields the labelled status and data rows, all with count 0, so
    // a failure also removes the earlier figures.
    stats_ = failed ? admin::AdminStats::read(OrderedJson::object()) : std::move(read);
    view_ = failed ? QStringLiteral("failed") : QStringLiteral("ready");
    errorText_ = failure;
    refreshing_ = false;
    emit changed();
    // The bars have a notify signal of their own, so changed alone would leave the old ones on
    // screen.
    emit barsChanged();
}

} // namespace elmaro
