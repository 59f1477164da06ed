#pragma once
// The display currency: the settings record's "baseCurrency" when it is non-empty text, else "KES".
// Figures over several wallets are converted into it (Conversion); a wallet's own figures keep the
// wallet's currency. The owner of the data set calls refresh() whenever the data set is replaced;
// watchers hear of it only when the code itself changes.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace elmaro {

class CurrencyProvider : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString code READ code NOTIFY codeChanged)

public:
    // Reads the settings record's "baseCurrency" as stored (empty when missing or not text).
    using BaseCurrencySource = std::function<QString()>;

    explicit CurrencyProvider(BaseCurrencySource source, QObject* parent = nullptr);
    QString code() const { return code_; }

    void refresh();

signals:
    void codeChanged();

private:
    QString computed() const;

    BaseCurrencySource source_;
    QString code_;
};

} // namespace elmaro
