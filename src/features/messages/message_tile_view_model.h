#pragma once
// One card of the SMS inbox: what it says of its message in the current snapshot (title, subtitle,
// direction, amount and fee, the wallet, other-wallet and category chips with their amber marks, the
// action row of its tab and the post button's label) and the fixes made on it, saved at once: the
// wallet sheet, the category picker and the editor.

#include "data/models/pending_message.h"
#include "features/navigation/page_view_model.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace elmaro {

class AppServices;
class DataSet;
class UiServices;

class MessageTileViewModel : public elmaro::PageViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString syncId READ syncId WRITE setSyncId NOTIFY syncIdChanged)
    Q_PROPERTY(QString tab READ tab WRITE setTab NOTIFY tabChanged)
    Q_PROPERTY(bool found READ found NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(bool isTransfer READ isTransfer NOTIFY changed)
    Q_PROPERTY(QColor directionColor READ directionColor NOTIFY changed)
    Q_PROPERTY(QString directionIcon READ directionIcon NOTIFY changed)
    Q_PROPERTY(QString amountText READ amountText NOTIFY changed)
    Q_PROPERTY(int amountSign READ amountSign NOTIFY changed)
    Q_PROPERTY(QString feeText READ feeText NOTIFY changed)
    Q_PROPERTY(QString walletLabel READ walletLabel NOTIFY changed)
    Q_PROPERTY(bool walletAmber READ walletAmber NOTIFY changed)
    Q_PROPERTY(QString otherWalletLabel READ otherWalletLabel NOTIFY changed)
    Q_PROPERTY(QString categoryLabel READ categoryLabel NOTIFY changed)
    Q_PROPERTY(bool categoryAmber READ categoryAmber NOTIFY changed)
    Q_PROPERTY(bool posted READ posted NOTIFY changed)
    Q_PROPERTY(bool selectable READ selectable NOTIFY changed)
    Q_PROPERTY(bool showIgnore READ showIgnore NOTIFY changed)
    Q_PROPERTY(bool showRestore READ showRestore NOTIFY changed)
    Q_PROPERTY(bool showPost READ showPost NOTIFY changed)
    Q_PROPERTY(bool canPost READ canPost NOTIFY changed)
    Q_PROPERTY(QString postLabel READ postLabel NOTIFY changed)
    Q_PROPERTY(QString problemText READ problemText NOTIFY changed)
    Q_PROPERTY(QString body READ body NOTIFY changed)

public:
    static inline const QString editorPage = QStringLiteral("qrc:/qt/qml/Elmaro/MessageEditor.qml");
    static inline const QString pickerPage = QStringLiteral("qrc:/qt/qml/Elmaro/CategoryPickerScreen.qml");

    // The label of a kind, none for a kind the table does not know.
    static std::optional<QString> kindLabel(const QString& kind);

    explicit MessageTileViewModel(QObject* parent = nullptr);

    QString syncId() const { return syncId_; }
    void setSyncId(const QString& id);
    QString tab() const { return tab_; }
    void setTab(const QString& tab);

    bool found() const { return message_.has_value(); }
    QString title() const { return view_.title; }
    QString subtitle() const { return view_.subtitle; }
    bool isTransfer() const { return view_.transfer; }
    QColor directionColor() const { return view_.color; }
    QString directionIcon() const { return view_.icon; }
    QString amountText() const { return view_.amount; }
    // 1 money in, -1 money out, 0 for a zero amount and for a transfer (no sign, the normal ink).
    int amountSign() const { return view_.sign; }
    QString feeText() const { return view_.fee; }
    QString walletLabel() const { return view_.wallet; }
    bool walletAmber() const { return view_.walletAmber; }
    // Empty unless a transfer.
    QString otherWalletLabel() const { return view_.otherWallet; }
    // Empty for a transfer.
    QString categoryLabel() const { return view_.category; }
    bool categoryAmber() const { return view_.categoryAmber; }
    bool posted() const { return view_.posted; }
    bool selectable() const;
    bool showIgnore() const { return tab_ == QLatin1String("Pending"); }
    bool showRestore() const { return tab_ == QLatin1String("Ignored"); }
    bool showPost() const { return tab_ == QLatin1String("Pending"); }
    bool canPost() const { return view_.ready; }
    QString postLabel() const { return view_.postLabel; }
    // Why the message cannot be posted as it stands, beyond a missing choice; empty when nothing is wrong.
    QString problemText() const { return view_.problem; }
    QString body() const { return view_.body; }
    const std::optional<PendingMessage>& message() const { return message_; }

    // The rows of the wallet sheet: for the other side first "Not a transfer" (an empty syncId), then the
    // live unarchived wallets in list order but the message's own; each {syncId, name, icon, colorHex,
    // checked}.
    Q_INVOKABLE QVariantList walletOptions(bool otherSide) const;
    // Asks for the wallet sheet (walletSheetRequested) while the card is selectable.
    Q_INVOKABLE void _pickWallet(bool otherSide);
    // The sheet closed with a row: an empty syncId on the other side ends the transfer.
    Q_INVOKABLE void chooseWallet(bool otherSide, const QString& syncId);
    Q_INVOKABLE void _pickCategory();
    // Saves the message with the keys of `changes` laid over its record (a null value writes null).
    Q_INVOKABLE void _update(const QVariantMap& changes);
    // Long press and "Edit": the message editor, while the card is selectable.
    Q_INVOKABLE void edit();

    [[nodiscard]] QCoro::Task<> pickCategory();
    [[nodiscard]] QCoro::Task<> update(QVariantMap changes);

signals:
    void syncIdChanged();
    void tabChanged();
    void changed();
    void walletSheetRequested(bool otherSide);

private:
    struct View {
        QString title, subtitle, icon, amount, fee, wallet, otherWallet, category, postLabel, body, problem;
        QColor color;
        int sign = 0;
        bool transfer = false, walletAmber = false, categoryAmber = false, posted = false, ready = false;
    };
    void rebuild() override;
    View viewOf(const PendingMessage& m, const DataSet& set) const;

    QString syncId_;
    QString tab_;
    std::optional<PendingMessage> message_;
    View view_;
};

} // namespace elmaro
