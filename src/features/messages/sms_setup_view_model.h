#pragma once
// The senders and rules page: the sender rows with their switches (a sender switched on catches up), the
// contact-rule rows with their summaries, and the sender sheet (`_editSender`): its fields, taken once
// when it opens, the line choice with its permission question, the two checks whose errors stay under
// the sender field, the save and the catch-up it decides on, and the delete. This desktop has no phone
// SMS inbox: the catch-up reads nothing and the phone check only says so.

#include "data/models/message_source.h"
#include "data/models/wallet.h"
#include "textwell/textwell.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcoro/qcorotask.h>

namespace elmaro {

class AppServices;

class SmsSetupViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // {syncId, title, subtitle, enabled}
    Q_PROPERTY(QVariantList senders READ senders NOTIFY changed)
    // {syncId, title, subtitle, emoji, label}
    Q_PROPERTY(QVariantList rules READ rules NOTIFY changed)

    // The sender sheet, while it is open.
    Q_PROPERTY(bool senderIsNew READ senderIsNew NOTIFY sheetChanged)
    Q_PROPERTY(QString senderTitle READ senderTitle NOTIFY sheetChanged)
    Q_PROPERTY(QString senderName READ senderName WRITE setSenderName NOTIFY sheetChanged)
    Q_PROPERTY(QString senderMatch READ senderMatch WRITE setSenderMatch NOTIFY sheetChanged)
    Q_PROPERTY(QString senderNumber READ senderNumber WRITE setSenderNumber NOTIFY sheetChanged)
    Q_PROPERTY(QVariantList senderWalletItems READ senderWalletItems NOTIFY sheetChanged)
    Q_PROPERTY(int senderWalletIndex READ senderWalletIndex NOTIFY sheetChanged)
    Q_PROPERTY(QVariantList slotItems READ slotItems CONSTANT)
    Q_PROPERTY(int slotIndex READ slotIndex NOTIFY sheetChanged)
    Q_PROPERTY(bool senderEnabled READ senderEnabled WRITE setSenderEnabled NOTIFY sheetChanged)
    Q_PROPERTY(QString senderSwitchSubtitle READ senderSwitchSubtitle NOTIFY sheetChanged)
    // Empty while there is none: the field's explanation shows instead.
    Q_PROPERTY(QString senderError READ senderError NOTIFY sheetChanged)

public:
    static inline const QString ruleEditorPage = QStringLiteral("qrc:/qt/qml/Elmaro/ContactRuleEditor.qml");
    static inline const QString phoneText = QStringLiteral("Reading SMS works on Android phones.");
    static inline const QString shortError = QStringLiteral("Give at least 2 letters or digits of the sender.");
    static inline const QString permissionText =
        QStringLiteral("Without the phone permission the app cannot tell the SIMs apart; this sender then reads both lines.");

    explicit SmsSetupViewModel(QObject* parent = nullptr);
    // For tests: starts at once.
    explicit SmsSetupViewModel(AppServices& services, QObject* parent = nullptr);

    // The sender text as it is compared: lower case, a to z and 0 to 9 only.
    static QString reduced(const QString& text);

    QVariantList senders() const;
    QVariantList rules() const;

    bool senderIsNew() const { return !source_.has_value(); }
    QString senderTitle() const { return senderIsNew() ? QStringLiteral("Add a sender") : QStringLiteral("Sender"); }
    QString senderName() const { return name_; }
    void setSenderName(const QString& text);
    QString senderMatch() const { return match_; }
    void setSenderMatch(const QString& text);
    QString senderNumber() const { return number_; }
    void setSenderNumber(const QString& text);
    QVariantList senderWalletItems() const;
    int senderWalletIndex() const;
    QVariantList slotItems() const;
    int slotIndex() const { return slot_ ? *slot_ + 1 : 0; }
    bool senderEnabled() const { return enabled_; }
    void setSenderEnabled(bool on);
    QString senderSwitchSubtitle() const;
    QString senderError() const { return error_; }
    // The names given to the catch-up so far, an empty text for all senders (for tests: it reads nothing here).
    const QStringList& catchUps() const { return catchUps_; }
    bool sheetOpen() const { return sheetOpen_; }

    // The sender row's switch: saved at once; switched on, the sender catches up.
    Q_INVOKABLE void setSenderOn(const QString& syncId, bool on);
    // A syncId, or empty for "Add a sender".
    Q_INVOKABLE void editSender(const QString& syncId);
    Q_INVOKABLE void pickSenderWallet(const QString& syncId);
    // The line drop-down's entry: 0 "Any line", 1 and 2 the SIMs.
    Q_INVOKABLE void pickSlot(int index);
    // "Save": the checks, then the sheet closes and the sender is stored.
    Q_INVOKABLE void saveSender();
    // The two checks of "Save"; a failure leaves its text under the sender field.
    bool checkSender();
    Q_INVOKABLE void deleteSender();
    // The sheet went (saved, deleted or dismissed).
    Q_INVOKABLE void senderSheetClosed();
    Q_INVOKABLE void openRule(const QString& syncId);
    Q_INVOKABLE void newRule();
    Q_INVOKABLE void checkPhone() { _checkPhone(); }
    Q_INVOKABLE void catchUpAll() { _catchUp(std::nullopt); }

    [[nodiscard]] QCoro::Task<> _editSender(QString syncId);
    [[nodiscard]] QCoro::Task<> storeSender();
    [[nodiscard]] QCoro::Task<> removeSender();
    [[nodiscard]] QCoro::Task<> switchSender(QString syncId, bool on);
    [[nodiscard]] QCoro::Task<> askPermission();
    void _catchUp(const std::optional<QString>& name);
    void _checkPhone();

    void classBegin() override;
    void componentComplete() override;

signals:
    void changed();
    void sheetChanged();
    void senderSheetRequested();
    void senderSheetCloseRequested();

private:
    void start();

    AppServices* services_ = nullptr;
    bool started_ = false;
    textwell::Textwell phone_;
    QStringList catchUps_;

    // The sheet's values, from the snapshot it opened on.
    bool sheetOpen_ = false;
    std::optional<MessageSource> source_;
    QList<MessageSource> others_;
    QList<Wallet> offered_;
    QString name_, match_, number_, error_;
    std::optional<QString> wallet_;
    std::optional<int> slot_;
    bool enabled_ = true;
    QList<textwell::SimCard> sims_;
};

} // namespace elmaro
