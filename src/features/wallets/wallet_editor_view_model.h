#pragma once
// The wallet editor: the start values taken once from the wallet (or the defaults of a new one), the
// type and currency choices of the lookups, the checks and the record written on save (a copy of the
// wallet's map with the editor's keys set, so keys it does not know survive), and the delete with the
// wallet's transactions and transfers.

#include "core/json/record.h"
#include "features/navigation/editor_view_model.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace elmaro {

class AppServices;
class UiServices;
class DataSet;
class Lookups;

class WalletEditorViewModel : public elmaro::EditorViewModel {
    Q_OBJECT
    QML_ELEMENT
    // The wallet's record (see wallet_pages.h), or nothing for a new wallet; read once, when the page opens.
    Q_PROPERTY(QVariant wallet READ wallet WRITE setWallet NOTIFY walletChanged)
    Q_PROPERTY(bool isNew READ isNew NOTIFY walletChanged)
    Q_PROPERTY(QString title READ title NOTIFY walletChanged)
    Q_PROPERTY(QString balanceLabel READ balanceLabel NOTIFY walletChanged)
    Q_PROPERTY(QString balanceLine READ balanceLine NOTIFY walletChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY fieldsChanged)
    Q_PROPERTY(QString initial READ initial WRITE setInitial NOTIFY fieldsChanged)
    Q_PROPERTY(QString limit READ limit WRITE setLimit NOTIFY fieldsChanged)
    Q_PROPERTY(QString account READ account WRITE setAccount NOTIFY fieldsChanged)
    Q_PROPERTY(QString type READ type WRITE setType NOTIFY fieldsChanged)
    Q_PROPERTY(QString currency READ currency WRITE setCurrency NOTIFY fieldsChanged)
    Q_PROPERTY(QString icon READ icon WRITE setIcon NOTIFY fieldsChanged)
    Q_PROPERTY(QString shownIcon READ shownIcon NOTIFY fieldsChanged)
    Q_PROPERTY(QString color READ color WRITE setColor NOTIFY fieldsChanged)
    Q_PROPERTY(bool include READ include WRITE setInclude NOTIFY fieldsChanged)
    Q_PROPERTY(bool archived READ archived WRITE setArchived NOTIFY fieldsChanged)
    Q_PROPERTY(bool creditShown READ creditShown NOTIFY fieldsChanged)
    Q_PROPERTY(QVariantList typeOptions READ typeOptions NOTIFY walletChanged)
    Q_PROPERTY(int typeIndex READ typeIndex NOTIFY fieldsChanged)
    Q_PROPERTY(QVariantList currencyOptions READ currencyOptions NOTIFY walletChanged)
    Q_PROPERTY(int currencyIndex READ currencyIndex NOTIFY fieldsChanged)

public:
    explicit WalletEditorViewModel(QObject* parent = nullptr);
    // For tests: `wallet` is the record of the wallet to edit, none for a new one.
    WalletEditorViewModel(AppServices& services, UiServices& ui, std::optional<Record> wallet,
                          QObject* parent = nullptr);

    QVariant wallet() const { return walletValue_; }
    void setWallet(const QVariant& wallet);
    bool isNew() const { return !record_.has_value(); }
    QString title() const;
    QString balanceLabel() const;
    QString balanceLine() const;

    QString name() const { return name_; }
    QString initial() const { return initial_; }
    QString limit() const { return limit_; }
    QString account() const { return account_; }
    QString type() const { return type_; }
    QString currency() const { return currency_; }
    QString icon() const { return icon_.value_or(QString()); }
    QString shownIcon() const;
    QString color() const { return color_; }
    bool include() const { return include_; }
    bool archived() const { return archived_; }
    bool creditShown() const { return type_ == QLatin1String("Credit Card"); }
    QVariantList typeOptions() const { return typeOptions_; }
    int typeIndex() const;
    QVariantList currencyOptions() const { return currencyOptions_; }
    int currencyIndex() const;

    void setName(const QString& v);
    void setInitial(const QString& v);
    void setLimit(const QString& v);
    void setAccount(const QString& v);
    void setType(const QString& v);
    void setCurrency(const QString& v);
    void setIcon(const QString& v);
    void setColor(const QString& v);
    void setInclude(bool v);
    void setArchived(bool v);

    Q_INVOKABLE void remove() { startDelete(); }
    [[nodiscard]] QCoro::Task<> _save() override;
    [[nodiscard]] QCoro::Task<> _delete() override;

    // The map the save writes from the current fields (the balance and credit limit already read); for tests.
    Record savedRecord(double balance, double limit) const;
    // The balance field's start text for an opening balance.
    static QString initialText(double balance);
    // The question of the delete: its message, empty without transactions and transfers.
    static QString deleteMessage(int transactions, int transfers);
    // The emoji of a type in the wallet-type table, none for a type it does not hold.
    static std::optional<QString> tableIcon(const QString& type);
    // The transfers of the wallet whose other wallet is not in `currency`: those a change of the wallet's
    // currency to it leaves joining two currencies.
    static int transfersJoiningCurrencies(const DataSet& set, const QString& walletId,
                                          const QString& currency);

signals:
    void walletChanged();
    void fieldsChanged();

private:
    void begin() override;
    // The wallet's record as the save writes it, or the check's message.
    std::variant<QString, Record> checked() const;

    QVariant walletValue_;
    std::optional<Record> record_;
    QString name_, initial_, limit_, account_, type_, currency_, color_;
    std::optional<QString> icon_;
    bool include_ = true, archived_ = false;
    QVariantList typeOptions_, currencyOptions_;
};

} // namespace elmaro
