#pragma once
// The wallets list ("My wallets"): the converted total, the three groups of rows and the pages it opens.
// Rebuilt from the data set, the lookups, the display currency and the hide-amounts switch on every change.

#include "features/navigation/page_view_model.h"
#include "features/wallets/wallet_figures.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace elmaro {

class AppServices;
class UiServices;

class WalletsViewModel : public elmaro::PageViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString totalText READ totalText NOTIFY changed)
    Q_PROPERTY(QString noRate READ noRate NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(QVariantList groups READ groups NOTIFY changed)

public:
    explicit WalletsViewModel(QObject* parent = nullptr);

    const WalletListFigures& figures() const { return figures_; }
    QString totalText() const { return figures_.totalText; }
    QString noRate() const { return figures_.noRate; }
    bool empty() const { return figures_.empty; }
    // Each group: title and rows (syncId, name, subtitle, emoji, color, balanceText, negative).
    QVariantList groups() const { return groups_; }

    Q_INVOKABLE void openWallet(const QString& syncId);
    Q_INVOKABLE void addWallet();
    Q_INVOKABLE void transfer();

signals:
    void changed();

private:
    void rebuild() override;

    WalletListFigures figures_;
    QVariantList groups_;
};

} // namespace elmaro
