#pragma once
// The bell's look from the unread notices: its tooltip, its icon (ringing, plain or outlined) and its
// badge ("9+" from ten on, none at zero).

#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace elmaro {

class AppServices;
struct NoticesCentre;

class NotificationBellModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(int unread READ unread NOTIFY changed)
    Q_PROPERTY(QString tooltip READ tooltip NOTIFY changed)
    Q_PROPERTY(QString iconName READ iconName NOTIFY changed)
    Q_PROPERTY(bool iconFilled READ iconFilled NOTIFY changed)
    Q_PROPERTY(QString badgeText READ badgeText NOTIFY changed)

public:
    explicit NotificationBellModel(QObject* parent = nullptr);
    // For tests.
    explicit NotificationBellModel(NoticesCentre& centre, QObject* parent = nullptr);

    int unread() const;
    QString tooltip() const;
    QString iconName() const;
    bool iconFilled() const;
    // Empty when there is nothing unread.
    QString badgeText() const;

    void classBegin() override;
    void componentComplete() override {}

signals:
    void changed();

private:
    void attach(NoticesCentre* centre);

    NoticesCentre* centre_ = nullptr;
};

} // namespace elmaro
