#pragma once
// What every editor page's view model shares: the application's services, found when QML makes it or
// handed over by a test; one start once the page's parameters are in (its fields take their start values
// then, and never again); and a redraw (`changed`) whenever a source the page shows changes.

#include <QObject>
#include <QQmlParserStatus>

namespace elmaro {

class AppServices;
class UiServices;

class EditorViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)

public:
    // The sources whose changes redraw the page.
    enum Redraw { onData = 1, onLookups = 2, onPrivacy = 4, onCurrency = 8 };

    void classBegin() override;
    void componentComplete() override;

signals:
    void startedChanged();
    void changed();

protected:
    EditorViewModel(int redraws, QObject* parent);
    // For tests; the subclass's constructor calls start() once its own members are set.
    EditorViewModel(AppServices& services, UiServices& ui, int redraws, QObject* parent);

    void start();
    // The fields' start values, taken once.
    virtual void begin() = 0;

    AppServices* services_ = nullptr;
    UiServices* ui_ = nullptr;
    bool started_ = false;

private:
    int redraws_;
};

} // namespace elmaro
