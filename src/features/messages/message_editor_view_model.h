#pragma once
// The message editor: the corrections of one pending message before it is posted (type, amount and fee,
// date and time, wallets, category, person, note) and the "Remember" switch that files the contact's next
// messages the same way. Its fields start from the message as it was opened; the save lays them over the
// record as it is stored at that moment, so a status or a posting that reached it meanwhile survives, and
// a message posted meanwhile is not saved at all. It writes the message and the rule in one batch.

#include "data/models/category.h"
#include "data/models/pending_message.h"
#include "features/categories/category_chip_editor.h"

#include <QDateTime>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcoro/qcorotask.h>

namespace elmaro {

class AppServices;
class DataSet;

struct MessageEditorState {
    QString _type; // "expense", "income", "transfer"
    QString _amount, _fee, _note;
    QDateTime _date;
    std::optional<QString> _wallet, _toWallet, _category, _person;
    bool _incoming = false;
    bool _remember = false;

    static MessageEditorState start(const PendingMessage& message, const QDateTime& now);
    // The fee as the field shows it: empty for 0, else the shortest text that reads back, ".0" on whole fees.
    static QString feeText(double fee);
    // The rule's mention for the message: a phone without "*" holding four digits in a row, else the
    // counterparty; none when neither.
    static std::optional<QString> matchText(const PendingMessage& message);
};

class MessageEditorViewModel : public elmaro::CategoryChipEditor {
    Q_OBJECT
    QML_ELEMENT
    // The page's parameter: the message's syncId, read once when the page is complete.
    Q_PROPERTY(QString syncId READ syncId WRITE setSyncId NOTIFY startedChanged)
    Q_PROPERTY(bool found READ found NOTIFY startedChanged)
    Q_PROPERTY(QString body READ body NOTIFY startedChanged)
    Q_PROPERTY(QVariantList typeItems READ typeItems CONSTANT)
    Q_PROPERTY(QString type READ type WRITE setType NOTIFY changed)
    Q_PROPERTY(bool isTransfer READ isTransfer NOTIFY changed)
    Q_PROPERTY(QString amount READ amount WRITE setAmount NOTIFY changed)
    Q_PROPERTY(QString fee READ fee WRITE setFee NOTIFY changed)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY changed)
    Q_PROPERTY(QString noteHint READ noteHint NOTIFY startedChanged)
    Q_PROPERTY(QString dateText READ dateText NOTIFY changed)
    Q_PROPERTY(QString walletLabel READ walletLabel NOTIFY changed)
    Q_PROPERTY(QVariantList walletItems READ walletItems NOTIFY changed)
    Q_PROPERTY(int walletIndex READ walletIndex NOTIFY changed)
    Q_PROPERTY(bool incoming READ incoming WRITE setIncoming NOTIFY changed)
    Q_PROPERTY(QString otherWalletLabel READ otherWalletLabel NOTIFY changed)
    Q_PROPERTY(QVariantList otherWalletItems READ otherWalletItems NOTIFY changed)
    Q_PROPERTY(int otherWalletIndex READ otherWalletIndex NOTIFY changed)
    Q_PROPERTY(QVariantList personItems READ personItems NOTIFY changed)
    Q_PROPERTY(int personIndex READ personIndex NOTIFY changed)
    Q_PROPERTY(bool rememberShown READ rememberShown NOTIFY changed)
    Q_PROPERTY(QString rememberTitle READ rememberTitle NOTIFY startedChanged)
    Q_PROPERTY(bool remember READ remember WRITE setRemember NOTIFY changed)

public:
    static inline const QString amountError = QStringLiteral("Enter the amount.");
    static inline const QString feeError = QStringLiteral("Enter a valid fee.");
    static inline const QString postedError = QStringLiteral("This message is already posted.");

    explicit MessageEditorViewModel(QObject* parent = nullptr);
    // For tests: the page opened on the message with this syncId.
    MessageEditorViewModel(AppServices& services, const QString& syncId, QObject* parent = nullptr);

    QString syncId() const { return syncId_; }
    void setSyncId(const QString& id);
    const MessageEditorState& state() const { return state_; }

    bool found() const { return message_.has_value(); }
    QString body() const;
    QVariantList typeItems() const;
    QString type() const { return state_._type; }
    void setType(const QString& type);
    bool isTransfer() const { return state_._type == QLatin1String("transfer"); }
    QString amount() const { return state_._amount; }
    void setAmount(const QString& text);
    QString fee() const { return state_._fee; }
    void setFee(const QString& text);
    QString note() const { return state_._note; }
    void setNote(const QString& text);
    QString noteHint() const;
    QString dateText() const;
    QString walletLabel() const;
    // {value, text}: the live wallets that are not archived, in list order, as icon, two blanks and name.
    QVariantList walletItems() const;
    int walletIndex() const;
    bool incoming() const { return state_._incoming; }
    void setIncoming(bool on);
    QString otherWalletLabel() const;
    // The same items without the wallet chosen as this wallet.
    QVariantList otherWalletItems() const;
    int otherWalletIndex() const;
    // {value, text}: "—" (an empty value), then the people by name.
    QVariantList personItems() const;
    int personIndex() const;
    bool rememberShown() const;
    QString rememberTitle() const;
    bool remember() const { return state_._remember; }
    void setRemember(bool on);

    Q_INVOKABLE void pickWallet(const QString& syncId);
    Q_INVOKABLE void pickOtherWallet(const QString& syncId);
    // An empty syncId is no person.
    Q_INVOKABLE void pickPerson(const QString& syncId);
    // What the category picker returned.
    void chooseCategory(const QString& syncId) override;
    // The date button: asks the page for the date dialog (dateRequested).
    Q_INVOKABLE void _pickDate();
    // A day was chosen: asks for the time dialog (timeRequested) at the date's hour and minute.
    Q_INVOKABLE void pickDay(const QDate& day);
    // The time dialog's answer; a negative hour is a dismissed dialog: the old hour and minute stay.
    Q_INVOKABLE void pickTime(int hour, int minute);

    [[nodiscard]] QCoro::Task<> _save() override;
    // A pending message has no delete on this page.
    [[nodiscard]] QCoro::Task<> _delete() override { co_return; }

signals:
    void dateRequested(const QDate& initial, const QDate& first, const QDate& last);
    void timeRequested(const QString& time);

private:
    void begin() override;
    // The message and the rule as the save writes them, or the check's message; no changes at all when the
    // message has gone since the page opened.
    std::variant<QString, std::vector<RecordChange>> checked() const;
    std::optional<QString> chosenCategory() const override { return state_._category; }
    // The categories of the message's type, without the type switch; none for a message not found.
    Picker picker() const override;
    bool picks() const override { return message_.has_value(); }
    QVariantList walletsBut(const std::optional<QString>& left) const;
    int indexIn(const QVariantList& items, const std::optional<QString>& id) const;

    QString syncId_;
    std::optional<PendingMessage> message_;
    MessageEditorState state_;
    std::optional<QDate> pendingDay_;
};

} // namespace elmaro
