#pragma once
// The hide-amounts switch: device-local (preference "hide_amounts"), never synchronised, false when missing.

#include "core/config/preferences.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace elmaro {

class PrivacyController : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool hidden READ hidden NOTIFY hiddenChanged)

public:
    static inline const QString key = QStringLiteral("hide_amounts");

    // Reads the stored switch once; it then lives for the application's run.
    explicit PrivacyController(Preferences& preferences, QObject* parent = nullptr);
    bool hidden() const { return hidden_; }

    // Flips the switch and tells every watcher before the store is written.
    Q_INVOKABLE void toggle();

signals:
    void hiddenChanged();

private:
    Preferences& preferences_;
    bool hidden_ = false;
};

} // namespace elmaro
