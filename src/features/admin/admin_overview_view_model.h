#pragma once
// The overview page of the console: the statistics request started when the page is built, the
// progress, error and success views, and the tiles, sign-up bars and count rows of the answer. Each
// reload makes a new request the page's own; an older one that settles later is dropped.

#include "features/admin/admin_stats.h"
#include "features/admin/signup_bars.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

namespace elmaro {

class AppServices;

class AdminOverviewViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // "loading", "failed" or "ready".
    Q_PROPERTY(QString view READ view NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY changed)
    Q_PROPERTY(QVariantList statusRows READ statusRows NOTIFY changed)
    Q_PROPERTY(QVariantList dataRows READ dataRows NOTIFY changed)
    // The inner width of the bars' card, set by the page; the bars follow it.
    Q_PROPERTY(double chartWidth READ chartWidth WRITE setChartWidth NOTIFY chartWidthChanged)
    Q_PROPERTY(QVariantList bars READ bars NOTIFY barsChanged)
    Q_PROPERTY(double chartHeight READ chartHeight CONSTANT)
    Q_PROPERTY(double barRadius READ barRadius CONSTANT)

public:
    static inline const QString failedTitle = QStringLiteral("Could not load statistics");

    explicit AdminOverviewViewModel(QObject* parent = nullptr);
    // For tests: the first request starts at once.
    explicit AdminOverviewViewModel(AppServices& services, QObject* parent = nullptr);

    QString view() const { return view_; }
    QString errorText() const { return errorText_; }
    bool refreshing() const { return refreshing_; }
    QVariantList tiles() const;
    QVariantList statusRows() const;
    QVariantList dataRows() const;
    double chartWidth() const { return chartWidth_; }
    void setChartWidth(double width);
    QVariantList bars() const;
    double chartHeight() const { return admin::SignupBars::areaHeight; }
    double barRadius() const { return admin::SignupBars::radius; }
    const admin::AdminStats& stats() const { return stats_; }

    // The pull-to-refresh.
    Q_INVOKABLE void reload();
    // Ends once its request has settled, a failure included.
    [[nodiscard]] QCoro::Task<> _reload();

    void classBegin() override;
    void componentComplete() override;

signals:
    void changed();
    void chartWidthChanged();
    void barsChanged();

private:
    AppServices* services_ = nullptr;
    QString view_ = QStringLiteral("loading");
    QString errorText_;
    bool refreshing_ = false;
    quint64 request_ = 0;
    admin::AdminStats stats_;
    double chartWidth_ = 0;
};

} // namespace elmaro
