#pragma once
// The welcome slides' view model: the three slides, the page the pager settled on, the steps of the
// main button and the arrow keys, and the finish that marks the slides as seen on this device and opens
// the sign-in page.

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace elmaro {

class AppServices;

class WelcomeViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // Each slide: {icon, color, title, text, chips: [{icon, label}]}.
    Q_PROPERTY(QVariantList slides READ slides CONSTANT)
    Q_PROPERTY(int count READ count CONSTANT)
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(bool isLast READ isLast NOTIFY currentIndexChanged)

public:
    // The preference that keeps signed-out users from being sent to the slides again.
    static inline const QString seenKey = QStringLiteral("onboarding_seen");

    // For QML: the services come from the engine in classBegin().
    explicit WelcomeViewModel(QObject* parent = nullptr);
    explicit WelcomeViewModel(AppServices& services, QObject* parent = nullptr);

    void classBegin() override;
    void componentComplete() override {}

    static const QVariantList& slides();
    int count() const { return int(slides().size()); }
    int currentIndex() const { return currentIndex_; }
    // Out-of-range pages are clamped to the slides.
    void setCurrentIndex(int index);
    bool isLast() const { return currentIndex_ == count() - 1; }

    // Stores "onboarding_seen" and replaces the location with the sign-in page.
    Q_INVOKABLE void finish();
    // "Next" (and Enter): the next slide, or the finish on the last one.
    Q_INVOKABLE void advance();
    // The arrow keys: the slide `delta` away from the current one; nothing past either end.
    Q_INVOKABLE void step(int delta);

signals:
    void currentIndexChanged();
    // The pager is to move to that slide; currentIndex follows once it settles there.
    void pageRequested(int index);

private:
    QPointer<AppServices> services_;
    int currentIndex_ = 0;
};

} // namespace elmaro
