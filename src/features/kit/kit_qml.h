#pragma once
// The interface kit's rules for QML, as the singleton "Kit": the keypad's expression rule, the swipe
// control's measures, the avatar's colour and text, the big figure's runs and the pickers' sets.

#include <QColor>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace elmaro {

class KitQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Kit)
    QML_SINGLETON
    Q_PROPERTY(QStringList emojis READ emojis CONSTANT)
    Q_PROPERTY(QStringList colors READ colors CONSTANT)

public:
    explicit KitQml(QObject* parent = nullptr) : QObject(parent) {}

    QStringList emojis() const;
    QStringList colors() const;
    Q_INVOKABLE int colorIndex(const QString& selected) const;

    Q_INVOKABLE QString applyKey(const QString& text, const QString& key) const;

    Q_INVOKABLE double swipeThumbWidth(double trackWidth) const;
    Q_INVOKABLE double swipeTravel(double trackWidth) const;
    Q_INVOKABLE double swipeDragged(double trackWidth, double offset, double delta) const;
    Q_INVOKABLE bool swipeFires(double trackWidth, double offset) const;
    Q_INVOKABLE double chevronOpacity(int index, double pulse) const;

    // colorFromHex with the brand-green fallback.
    Q_INVOKABLE QColor colorFromHex(const QString& text) const;
    Q_INVOKABLE QColor avatarColor(const QString& colorHex, const QString& label) const;
    Q_INVOKABLE QString avatarText(const QString& emoji, const QString& label) const;

    // {code, main, decimals} of a plain money text.
    Q_INVOKABLE QVariantMap amountRuns(const QString& moneyText) const;
};

} // namespace elmaro
