#pragma once
// The guided walk over the main screen, once per user on this device: the steps whose target is mounted
// when it starts, one at a time, with the card's texts, the target's place and the card's place; "Next"
// (or a tap outside the card) goes on, "Skip tour" and "Done" end it and record it for the user who was
// signed in when it started. One tour at a time in the process. QML reaches it as the singleton "AppTour".

#include "features/navigation/app_services.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QtQml/qqmlregistration.h>
#include <vector>

class QQuickItem;

namespace elmaro {

class TourKeys;

struct TourStep {
    QString key;
    QString title;
    QString body;
    QString icon;
};

class AppTour : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    Q_PROPERTY(int index READ index NOTIFY stepChanged)
    Q_PROPERTY(int count READ count NOTIFY runningChanged)
    Q_PROPERTY(QString title READ title NOTIFY stepChanged)
    Q_PROPERTY(QString body READ body NOTIFY stepChanged)
    Q_PROPERTY(QString icon READ icon NOTIFY stepChanged)
    Q_PROPERTY(QString counter READ counter NOTIFY stepChanged)
    Q_PROPERTY(bool last READ last NOTIFY stepChanged)
    Q_PROPERTY(bool hasTarget READ hasTarget NOTIFY targetChanged)
    Q_PROPERTY(QRectF target READ target NOTIFY targetChanged)

public:
    static inline const QString legacyKey = QStringLiteral("tour_done");
    static constexpr qreal targetMargin = 8;
    static constexpr qreal cardGap = 14;
    static constexpr std::chrono::milliseconds scrollTime{250};
    static constexpr std::chrono::milliseconds settleTime{280};

    explicit AppTour(AppServices& services, QObject* parent = nullptr);
    ~AppTour() override;

    static const std::vector<TourStep>& steps();

    QString key() const;
    bool done() const;
    [[nodiscard]] QCoro::Task<> reset();
    void maybeShow(bool force = false);
    // A tour is on screen in this process.
    static bool onScreen() { return onScreen_; }

    bool running() const { return running_; }
    int index() const { return index_; }
    int count() const { return static_cast<int>(run_.size()); }
    QString title() const;
    QString body() const;
    QString icon() const;
    QString counter() const;
    bool last() const { return index_ + 1 >= count(); }
    bool hasTarget() const { return target_.has_value(); }
    QRectF target() const { return target_.value_or(QRectF()); }

    // The card's top in a window of that height: below an upper target (or 30% down without one), else
    // above the target.
    Q_INVOKABLE qreal cardY(qreal windowHeight, qreal cardHeight) const;
    Q_INVOKABLE void next();
    Q_INVOKABLE void skip() { finish(); }
    // Measures the current target anew (the window was resized, or something moved).
    Q_INVOKABLE void measure();

    void fillHooks(ShellHooks& shell, AccountHooks& account);
    void attachTo(QQmlEngine& engine);
    static AppTour* of(const QQmlEngine& engine);

    void remember(TourKeys* key);
    void forget(TourKeys* key);
    // The item that carries the key and is mounted now, or null.
    QQuickItem* mounted(const QString& key) const;

signals:
    void runningChanged();
    void stepChanged();
    void targetChanged();

private:
    void finish();
    void scrollIntoView(QQuickItem* item);

    AppServices& services_;
    std::vector<TourKeys*> keys_;
    std::vector<TourStep> run_;
    int index_ = 0;
    bool running_ = false;
    QString doneKey_;
    std::optional<QRectF> target_;
    static inline bool onScreen_ = false;
};

} // namespace elmaro
