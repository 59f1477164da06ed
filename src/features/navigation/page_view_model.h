#pragma once
// What every page's view model shares: the application's services, found when QML makes it or handed over
// by a test; one start, at once for a page without parameters or once a page's parameters are in; and a
// rebuild whenever a source the page shows changes.

#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace elmaro {

class AppServices;
class UiServices;

class PageViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    // Known to QML as a base, so the pages' own types carry what it declares into compiled bindings.
    QML_ANONYMOUS

public:
    // The sources whose changes rebuild the page.
    enum Redraw { onData = 1, onLookups = 2, onPrivacy = 4, onCurrency = 8 };
    // When a page that QML makes starts: as it is made, or once its properties (its parameters) are set.
    enum class StartAt { begin, complete };

    void classBegin() override;
    void componentComplete() override;

signals:
    void startedChanged();

protected:
    PageViewModel(int redraws, StartAt at, QObject* parent);
    // For the editors' tests; the subclass's constructor calls start() once its own members are set. A page
    // that shows no money may go without the interface services.
    PageViewModel(AppServices& services, UiServices* ui, int redraws, QObject* parent);

    // For a page's test constructor, which delegates to the page's own one and sets the parameters first:
    // the page over these services, started at once.
    void startWith(AppServices& services, UiServices* ui);
    void start();
    // The page's own set-up, before the sources are watched and the page is first built.
    virtual void begin() {}
    virtual void rebuild() = 0;

    AppServices* services_ = nullptr;
    UiServices* ui_ = nullptr;
    bool started_ = false;

private:
    int redraws_;
    StartAt at_ = StartAt::complete;
};

} // namespace elmaro
