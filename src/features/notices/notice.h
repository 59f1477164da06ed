#pragma once
// One notice of the notices centre: what needs the user's attention, the version of it the user may have
// seen (its stamp), how it is drawn and which page acts on it.

#include <QList>
#include <QString>
#include <QtGlobal>

namespace elmaro {

enum class NoticeIcon { sms, receipt, pieChart };

struct Notice {
    QString id;    // "sms", "bill:<syncId>" or "budget:<syncId>"
    QString stamp; // a new stamp makes the notice unread again
    NoticeIcon icon = NoticeIcon::sms;
    quint32 color = 0; // ARGB
    QString title;
    QString body;
    QString page; // the parameterless page's file: MessagesScreen.qml, RecurringScreen.qml or BudgetsScreen.qml

    bool operator==(const Notice&) const = default;
};

using NoticeList = QList<Notice>;

} // namespace elmaro
