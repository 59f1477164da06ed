#pragma once
// Fmt and the money rule for QML, as the singleton "Fmt". Money.qml adds the live display currency and
// hide-amounts switch on top, so the bindings that use it redraw when either changes.

#include <QDateTime>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace elmaro {

class FmtQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Fmt)
    QML_SINGLETON

public:
    explicit FmtQml(QObject* parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE QString money(double amount, const QString& currency = QStringLiteral("KES")) const;
    Q_INVOKABLE QString moneyText(const QString& currency, bool hidden, double amount, bool compact,
                                  bool signedForm) const;
    Q_INVOKABLE QString compact(double number) const;
    Q_INVOKABLE QString shortDate(const QDateTime& moment) const;
    Q_INVOKABLE QString date(const QDateTime& moment) const;
    Q_INVOKABLE QString dateTime(const QDateTime& moment) const;
    Q_INVOKABLE QString initials(const QString& name) const;
    Q_INVOKABLE QString firstGrapheme(const QString& text) const;
    Q_INVOKABLE QString title(const QString& text) const;
    Q_INVOKABLE QString phone(const QString& text) const;
    // The value, or undefined when the field does not read as an amount.
    Q_INVOKABLE QVariant evaluate(const QString& text) const;
};

} // namespace elmaro
