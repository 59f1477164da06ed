#pragma once
// The application's one lifecycle source: a desktop window that loses the focus goes to the background
// ("paused"), and getting it back is a resume (only after a pause: the first activation is the start).
// The tab shell and the app lock both listen here; tests call pause and resume directly.

#include <QObject>

namespace elmaro {

class AppLifecycle : public QObject {
    Q_OBJECT
public:
    explicit AppLifecycle(QObject* parent = nullptr);

    bool isPaused() const { return paused_; }
    void pause();
    void resume();

signals:
    void paused();
    void resumed();

private:
    void follow(Qt::ApplicationState state);

    bool paused_ = false;
};

} // namespace elmaro
