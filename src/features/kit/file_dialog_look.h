#pragma once
// Qt's own file dialog where the platform has none of its own: the toolkit's QML draws it in the window at
// 600 by 400 whatever the window's size, so in a smaller window it would stand past the edges. While it
// shows, this fits it inside the window.

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace elmaro {

class FileDialogLook : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* dialog READ dialog WRITE setDialog NOTIFY dialogChanged)

public:
    explicit FileDialogLook(QObject* parent = nullptr);

    QObject* dialog() const { return dialog_; }
    void setDialog(QObject* dialog);
    // The dialog's drawn part while it shows, or null.
    QObject* shownPanel() const;

signals:
    void dialogChanged();

private slots:
    void apply();

private:
    QPointer<QObject> dialog_;
};

} // namespace elmaro
