#pragma once
// The desktop's notifications as a test sees them: what is planned under each id (a new plan replaces the
// id's earlier one), every cancel, and a set-up that can fail with a given text.

#include "core/notifications/notification_service.h"

#include <QList>
#include <QMap>

namespace elmaro::test {

class FakeNotifications final : public NotificationService {
public:
    struct Planned {
        QString title, body;
        QDateTime at;
    };

    void init() override {
        ++initCalls;
        if (!failure.isEmpty()) throw NotificationError(failure);
    }
    void schedule(int id, const QString& title, const QString& body, const QDateTime& at) override {
        if (!scheduleFailure.isEmpty()) throw NotificationError(scheduleFailure);
        planned.insert(id, {title, body, at});
    }
    void cancel(int id) override {
        cancelled.append(id);
        planned.remove(id);
    }
    void cancelAll() override {
        ++cancelAllCalls;
        planned.clear();
    }

    QString failure;         // set-up fails with this text unless empty
    QString scheduleFailure; // planning fails with this text unless empty
    int initCalls = 0;
    int cancelAllCalls = 0;
    QList<int> cancelled;
    QMap<int, Planned> planned;
};

} // namespace elmaro::test
