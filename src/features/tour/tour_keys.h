#pragma once
// The tour's targets: an item carries a key with the attached property `TourKeys.key`, and the app tour
// finds it by that key. A key counts as mounted while its item is visible, in the window and laid out.

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace elmaro {

class AppTour;

class TourKeys : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("TourKeys is an attached property")
    QML_ATTACHED(TourKeys)
    Q_PROPERTY(QString key READ key WRITE setKey NOTIFY keyChanged)

public:
    static inline const QString balance = QStringLiteral("tour-balance");
    static inline const QString sms = QStringLiteral("tour-sms");
    static inline const QString add = QStringLiteral("tour-add");
    static inline const QString transactions = QStringLiteral("tour-transactions");
    static inline const QString budgets = QStringLiteral("tour-budgets");

    explicit TourKeys(QObject* parent = nullptr);
    ~TourKeys() override;
    static TourKeys* qmlAttachedProperties(QObject* object) { return new TourKeys(object); }

    QString key() const { return key_; }
    void setKey(const QString& key);
    QQuickItem* item() const { return qobject_cast<QQuickItem*>(parent()); }
    bool mounted() const;

signals:
    void keyChanged();

private:
    QString key_;
    QPointer<AppTour> tour_;
};

} // namespace elmaro
