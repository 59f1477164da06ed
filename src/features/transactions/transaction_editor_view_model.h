#pragma once
// The transaction editor: its state (start values taken once when the page opens), what the page shows
// of it (rebuilt on every new snapshot and display currency), the amount keys, the category suggested
// from the note, the checks and the record written on save, and the duplicate and delete of an existing
// transaction. The page closes through `closed` with true after a save, a duplicate or a delete.

#include "core/json/record.h"
#include "data/models/category.h"
#include "data/models/wallet.h"
#include "features/navigation/page_view_model.h"
#include "features/transactions/entry_kind.h"
#include "features/transactions/transaction_editor_state.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace elmaro {

class AppServices;
class UiServices;
class Timer;
struct CategoryChip;

class TransactionEditorViewModel : public elmaro::PageViewModel {
    Q_OBJECT
    QML_ELEMENT
    // The page's fields, read once when the page opens: the transaction's record (or nothing for a new
    // entry), the kind of a new entry by name, and the wallet and category preselected for it.
    Q_PROPERTY(QVariant txn READ txn WRITE setTxn NOTIFY openedChanged)
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY openedChanged)
    Q_PROPERTY(QString walletId READ walletId WRITE setWalletId NOTIFY openedChanged)
    Q_PROPERTY(QString categoryId READ categoryId WRITE setCategoryId NOTIFY openedChanged)

    Q_PROPERTY(bool isNew READ isNew NOTIFY openedChanged)
    Q_PROPERTY(QString title READ title NOTIFY openedChanged)
    Q_PROPERTY(QString entryKind READ entryKind NOTIFY changed)
    Q_PROPERTY(QString amount READ amount WRITE setAmount NOTIFY changed)
    Q_PROPERTY(QString amountText READ amountText NOTIFY changed)
    // "muted" while the amount is empty, else the kind's name (expense, income, transfer).
    Q_PROPERTY(QString amountTone READ amountTone NOTIFY changed)
    Q_PROPERTY(QString preview READ preview NOTIFY changed)
    Q_PROPERTY(QString currencyCode READ currencyCode NOTIFY changed)
    Q_PROPERTY(QString note READ note WRITE _onNote NOTIFY changed)
    Q_PROPERTY(QString noteHint READ noteHint NOTIFY changed)
    Q_PROPERTY(QString location READ location WRITE setLocation NOTIFY changed)
    Q_PROPERTY(QString fee READ fee WRITE setFee NOTIFY changed)
    Q_PROPERTY(QString selectedCategoryId READ selectedCategoryId NOTIFY changed)
    Q_PROPERTY(bool categoryFound READ categoryFound NOTIFY changed)
    Q_PROPERTY(QString categoryTitle READ categoryTitle NOTIFY changed)
    Q_PROPERTY(QString categoryEmoji READ categoryEmoji NOTIFY changed)
    Q_PROPERTY(QString categoryColor READ categoryColor NOTIFY changed)
    Q_PROPERTY(bool suggested READ suggested NOTIFY changed)
    Q_PROPERTY(QString selectedWalletId READ selectedWalletId WRITE setSelectedWalletId NOTIFY changed)
    Q_PROPERTY(QString toWalletId READ toWalletId WRITE setToWalletId NOTIFY changed)
    // Wallet records (QVariant) for the wallet dropdowns: the listed wallets, and those without "From".
    Q_PROPERTY(QVariantList wallets READ wallets NOTIFY changed)
    Q_PROPERTY(QVariantList toWallets READ toWallets NOTIFY changed)
    Q_PROPERTY(QDateTime date READ date NOTIFY changed)
    Q_PROPERTY(QString dateText READ dateText NOTIFY changed)
    Q_PROPERTY(bool today READ today NOTIFY changed)
    Q_PROPERTY(bool yesterday READ yesterday NOTIFY changed)
    Q_PROPERTY(QDate todayDate READ todayDate NOTIFY changed)
    Q_PROPERTY(QString personId READ personId WRITE setPersonId NOTIFY changed)
    // {value: syncId or "", text}: "None", then the open events and the held one.
    Q_PROPERTY(QVariantList eventItems READ eventItems NOTIFY changed)
    Q_PROPERTY(int eventIndex READ eventIndex NOTIFY changed)
    Q_PROPERTY(bool exclude READ exclude WRITE setExclude NOTIFY changed)
    Q_PROPERTY(bool more READ more WRITE setMore NOTIFY changed)
    Q_PROPERTY(bool pad READ pad NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
    // A save, the duplicate or the delete is running: the title bar's actions wait.
    Q_PROPERTY(bool busy READ busy NOTIFY changed)

public:
    struct Opening {
        std::optional<Record> txn;
        EntryKind kind = EntryKind::expense;
        std::optional<QString> walletId, categoryId;
    };

    explicit TransactionEditorViewModel(QObject* parent = nullptr);
    // For tests: the page opened with these fields.
    TransactionEditorViewModel(AppServices& services, UiServices& ui, Opening opening, QObject* parent = nullptr);
    ~TransactionEditorViewModel() override;

    QVariant txn() const { return txnValue_; }
    void setTxn(const QVariant& txn);
    QString kind() const { return entryKindName(opening_.kind); }
    void setKind(const QString& kind);
    QString walletId() const { return opening_.walletId.value_or(QString()); }
    void setWalletId(const QString& id);
    QString categoryId() const { return opening_.categoryId.value_or(QString()); }
    void setCategoryId(const QString& id);

    bool isNew() const { return !opening_.txn.has_value(); }
    QString title() const;
    QString entryKind() const { return entryKindName(state_._kind); }
    QString amount() const { return state_._amount; }
    void setAmount(const QString& text);
    QString amountText() const;
    QString amountTone() const;
    QString preview() const;
    QString currencyCode() const { return currency_; }
    QString note() const { return state_._note; }
    QString noteHint() const;
    QString location() const { return state_._location; }
    void setLocation(const QString& v);
    QString fee() const { return state_._fee; }
    void setFee(const QString& v);
    QString selectedCategoryId() const { return state_._categoryId.value_or(QString()); }
    bool categoryFound() const { return category_.has_value(); }
    QString categoryTitle() const;
    QString categoryEmoji() const;
    QString categoryColor() const;
    bool suggested() const { return state_._suggested; }
    QString selectedWalletId() const { return state_._walletId.value_or(QString()); }
    void setSelectedWalletId(const QString& id);
    QString toWalletId() const { return state_._toWalletId.value_or(QString()); }
    void setToWalletId(const QString& id);
    QVariantList wallets() const { return wallets_; }
    QVariantList toWallets() const;
    QDateTime date() const { return state_._date; }
    QString dateText() const;
    bool today() const;
    bool yesterday() const;
    QDate todayDate() const;
    QString personId() const { return state_._personId.value_or(QString()); }
    void setPersonId(const QString& id);
    QVariantList eventItems() const { return eventItems_; }
    int eventIndex() const;
    Q_INVOKABLE void setEventId(const QString& id);
    bool exclude() const { return state_._exclude; }
    void setExclude(bool v);
    bool more() const { return state_._more; }
    void setMore(bool v);
    bool pad() const { return state_._pad; }
    bool saving() const { return state_._saving; }
    bool busy() const { return state_._saving || duplicating_ || deleting_; }

    // The kind switch of a new entry (by name): a category of the other type is cleared, a transfer keeps it.
    Q_INVOKABLE void chooseKind(const QString& kind);
    // A keypad key ("0".."9", ".", "+", "-", "*", "/", "back", "clear") applied to the amount.
    Q_INVOKABLE void keypad(const QString& key);
    // A hardware key on the amount display (key-down or repeat); true when it was handled.
    Q_INVOKABLE bool _onAmountKey(int key, const QString& text);
    // The note field's listener: the category suggestion, 400 ms after the last change.
    Q_INVOKABLE void _onNote(const QString& text);
    Q_INVOKABLE void _pickCategory();
    // Asks the page for the date dialog (dateRequested); a chosen day comes back through pickDay.
    Q_INVOKABLE void _pickDate();
    Q_INVOKABLE void pickDay(const QDate& day);
    Q_INVOKABLE void pickToday();
    Q_INVOKABLE void pickYesterday();
    Q_INVOKABLE void _showPad();
    Q_INVOKABLE void _hidePad();
    Q_INVOKABLE void _save(bool again = false);
    Q_INVOKABLE void _duplicate();
    Q_INVOKABLE void _delete();

    const TransactionEditorState& state() const { return state_; }
    // The maps the saves write, from the current state and the evaluated amount and fee; for tests.
    Record transferRecord(double amount, double fee) const;
    Record transactionRecord(double amount) const;
    Record duplicateRecord() const;

    static inline const QDate firstDate{2000, 1, 1};
    static inline const QDate lastDate{2100, 1, 1};

signals:
    void openedChanged();
    void changed();
    // The amount display takes the keyboard focus (from whatever field has it).
    void amountFocusRequested();
    void dateRequested(const QDateTime& initial, const QDate& first, const QDate& last);
    void closed(const QVariant& result);

private:
    void begin() override;
    void rebuild() override;
    void takeWalletDefault();
    void suggest();
    void setSaving(bool saving);
    void setBusy(bool& flag, bool on);
    CategoryChip chip() const;
    [[nodiscard]] QCoro::Task<> saveTask(bool again, QString kind, Record record);
    [[nodiscard]] QCoro::Task<> pickCategoryTask();
    [[nodiscard]] QCoro::Task<> duplicateTask(Record record);
    [[nodiscard]] QCoro::Task<> deleteTask();

    Opening opening_;
    QVariant txnValue_;
    TransactionEditorState state_;
    QString currency_;
    std::optional<Category> category_;
    QList<Wallet> listed_;
    QVariantList wallets_, eventItems_;
    Timer* noteTimer_ = nullptr;
    bool duplicating_ = false, deleting_ = false, picking_ = false;
};

} // namespace elmaro
