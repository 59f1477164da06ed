#pragma once
// The notices sheet's rows, live while it is open: the unread notices under "New", then the seen ones
// under "Earlier" (or "Still to look at" when nothing is unread), each in the notices' order. Tapping a
// row marks it seen, asks the sheet to close and opens the notice's page.

#include <QAbstractListModel>
#include <QColor>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include "features/notices/notice.h"

namespace elmaro {

class AppServices;
struct NoticesCentre;

class NoticesSheetModel : public QAbstractListModel, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(bool hasUnread READ hasUnread NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString markAllText READ markAllText CONSTANT)
    Q_PROPERTY(QString emptyTitle READ emptyTitle CONSTANT)
    Q_PROPERTY(QString emptyText READ emptyText CONSTANT)

public:
    enum Role { idRole = Qt::UserRole + 1, titleRole, bodyRole, iconRole, colorRole, unreadRole, sectionRole };
    Q_ENUM(Role)

    static inline const QString titleString = QStringLiteral("Notifications");
    static inline const QString markAllString = QStringLiteral("Mark all as read");
    static inline const QString emptyTitleString = QStringLiteral("You're all caught up");
    static inline const QString emptyTextString =
        QStringLiteral("Bills due, budgets nearly spent and SMS to review show up here.");

    explicit NoticesSheetModel(QObject* parent = nullptr);
    // For tests: over the centre, opening pages through the services when they are given.
    NoticesSheetModel(NoticesCentre& centre, AppServices* services, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool empty() const { return rows_.isEmpty(); }
    bool hasUnread() const;
    QString title() const { return titleString; }
    QString markAllText() const { return markAllString; }
    QString emptyTitle() const { return emptyTitleString; }
    QString emptyText() const { return emptyTextString; }

    Q_INVOKABLE void markAllRead();
    Q_INVOKABLE void open(int row);

    void classBegin() override;
    void componentComplete() override {}

signals:
    void changed();
    void closeRequested();

private:
    struct Row {
        Notice notice;
        bool unread = false;
        QString section;
    };
    void attach(NoticesCentre* centre);
    void refresh();

    NoticesCentre* centre_ = nullptr;
    AppServices* services_ = nullptr;
    QList<Row> rows_;
};

} // namespace elmaro
