#pragma once
// Qt's own file dialog where the platform has none of its own: the toolkit's QML draws it in the window at
// 600 by 400 whatever the window's size, so in a smaller window it would stand past the edges. While it
// shows, this fits it inside the window and dresses it in the theme's colours (it stands in the window's
// overlay, outside the pages' style settings), with each file's size and date spread over the whole row.
// A save dialog gets the proposed name in its name field, keeps the name typed there when the user goes
// to another folder, and saves on Return in that field.

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

namespace elmaro {

class FileDialogLook : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* dialog READ dialog WRITE setDialog NOTIFY dialogChanged)
    // The name a save dialog offers when it opens; empty for none.
    Q_PROPERTY(QString proposedName READ proposedName WRITE setProposedName NOTIFY proposedNameChanged)
    // The theme it is drawn in: dark or light, its text, accent and panel colours.
    Q_PROPERTY(bool dark MEMBER dark_ NOTIFY lookChanged)
    Q_PROPERTY(QColor ink MEMBER ink_ NOTIFY lookChanged)
    Q_PROPERTY(QColor accent MEMBER accent_ NOTIFY lookChanged)
    Q_PROPERTY(QColor panel MEMBER panelColor_ NOTIFY lookChanged)

public:
    explicit FileDialogLook(QObject* parent = nullptr);

    QObject* dialog() const { return dialog_; }
    void setDialog(QObject* dialog);
    QString proposedName() const { return proposedName_; }
    void setProposedName(const QString& name);
    // The dialog's drawn part while it shows, or null.
    QObject* shownPanel() const;
    // The drawn part's name field, or null.
    static QQuickItem* nameField(QObject* panel);

signals:
    void dialogChanged();
    void proposedNameChanged();
    void lookChanged();

private slots:
    void apply();
    void folderChanged();
    void selectionChanged();
    void nameEdited();
    void nameAccepted();
    void dress();
    void spreadRows();

private:
    bool saving() const;
    void restoreName();

    QPointer<QObject> dialog_;
    QPointer<QObject> panel_; // the drawn part this is connected to
    QString proposedName_;
    QString name_;           // the name the field holds for the user, kept across folders
    bool restoring_ = false; // a folder change is to be followed by the kept name
    bool dark_ = false;
    QColor ink_, accent_, panelColor_;
};

} // namespace elmaro
