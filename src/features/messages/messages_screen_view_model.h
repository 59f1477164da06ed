#pragma once
// The SMS inbox: the tab, selection, search words and date filter, the cards the current snapshot gives
// for them, every label and toast of the page, and its actions (post, ignore and restore, one by one or
// as a batch, the pull-to-refresh scan and the custom date range). The message index is built once per
// snapshot and the cards are diffed into the list model, so a save redraws only what it changed.

#include "data/sms/message_index.h"
#include "data/store/data_set.h"
#include "features/messages/message_list_model.h"
#include "features/messages/messages_screen_state.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QObject>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace elmaro {

class AppServices;

class MessagesScreenViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString tab READ tab NOTIFY changed)
    Q_PROPERTY(QVariantList tabItems READ tabItems NOTIFY changed)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)
    Q_PROPERTY(QString dateKey READ dateKey NOTIFY changed)
    Q_PROPERTY(QVariantList dateChips READ dateChips NOTIFY changed)
    Q_PROPERTY(elmaro::MessageListModel* cards READ cards CONSTANT)
    Q_PROPERTY(int pendingCount READ pendingCount NOTIFY changed)
    Q_PROPERTY(int shownCount READ shownCount NOTIFY changed)
    Q_PROPERTY(bool selectable READ selectable NOTIFY changed)
    Q_PROPERTY(bool selectAllShown READ selectAllShown NOTIFY changed)
    Q_PROPERTY(bool allSelected READ allSelected NOTIFY changed)
    Q_PROPERTY(QString selectAllLabel READ selectAllLabel NOTIFY changed)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY changed)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY changed)
    Q_PROPERTY(bool barShown READ barShown NOTIFY changed)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY changed)
    Q_PROPERTY(QString selectedLabel READ selectedLabel NOTIFY changed)
    Q_PROPERTY(QString postLabel READ postLabel NOTIFY changed)
    Q_PROPERTY(QString restoreLabel READ restoreLabel NOTIFY changed)
    Q_PROPERTY(bool scanning READ scanning NOTIFY scanningChanged)

public:
    static inline const QString title = QStringLiteral("SMS inbox");
    static inline const QString searchHint = QStringLiteral("Search name, phone, ref, amount\u2026");
    static inline const QString notReadyText =
        QStringLiteral("Choose a wallet and a category (or a wallet to transfer to) first.");
    static inline const QString setupPage = QStringLiteral("qrc:/qt/qml/Elmaro/SmsSetupScreen.qml");

    explicit MessagesScreenViewModel(QObject* parent = nullptr);
    // For tests: starts at once.
    explicit MessagesScreenViewModel(AppServices& services, QObject* parent = nullptr);

    const MessagesScreenState& state() const { return state_; }
    QString tab() const { return state_._tab; }
    QVariantList tabItems() const;
    QString search() const { return state_._search; }
    void setSearch(const QString& text);
    QString dateKey() const { return state_._dateKey; }
    QVariantList dateChips() const;
    MessageListModel* cards() { return &cards_; }
    int pendingCount() const { return index_ ? index_->pendingCount() : 0; }
    int shownCount() const { return int(shown_.size()); }
    bool selectable() const { return state_.selectable(); }
    bool selectAllShown() const { return selectable() && !shown_.empty(); }
    bool allSelected() const;
    QString selectAllLabel() const;
    QString emptyTitle() const;
    QString emptyMessage() const;
    bool barShown() const { return selectable() && selectedCount() > 0; }
    int selectedCount() const { return int(selectedShown().size()); }
    QString selectedLabel() const { return QString::number(selectedCount()) + QStringLiteral(" selected"); }
    QString postLabel() const { return QStringLiteral("Post ") + QString::number(selectedCount()); }
    QString restoreLabel() const { return QStringLiteral("Restore ") + QString::number(selectedCount()); }
    bool scanning() const { return scanning_; }
    // The shown messages, newest first, and the selected ones among them.
    QList<PendingMessage> shownMessages() const;
    QList<PendingMessage> selectedShown() const;

    // Sets the tab and empties the selection.
    Q_INVOKABLE void chooseTab(const QString& tab);
    // A card's tap on the Pending and Ignored tabs.
    Q_INVOKABLE void toggle(const QString& syncId);
    // The select-all row.
    Q_INVOKABLE void toggleAll();
    Q_INVOKABLE void _pickRange(const QString& key);
    // The date-range picker confirmed a range.
    Q_INVOKABLE void pickCustomRange(const QDate& start, const QDate& end);
    Q_INVOKABLE void _scan();
    // A card's actions.
    Q_INVOKABLE void postOne(const QString& syncId);
    Q_INVOKABLE void ignoreOne(const QString& syncId);
    Q_INVOKABLE void restoreOne(const QString& syncId);
    // The bottom bar's actions over the selected shown messages.
    Q_INVOKABLE void postSelected();
    Q_INVOKABLE void ignoreSelected();
    Q_INVOKABLE void restoreSelected();
    Q_INVOKABLE void openSetup();

    [[nodiscard]] QCoro::Task<> _post(QList<PendingMessage> messages);
    [[nodiscard]] QCoro::Task<> _setStatus(PendingMessage message, QString status);
    [[nodiscard]] QCoro::Task<> _setStatusMany(QList<PendingMessage> messages, QString status);
    [[nodiscard]] QCoro::Task<> scanNow();

    void classBegin() override;
    void componentComplete() override;

signals:
    void changed();
    void searchChanged();
    void scanningChanged();
    // Ask for a custom range between `first` and `last`, starting from `start`..`end` (invalid dates the
    // first time); confirm with pickCustomRange, a dismissed picker calls nothing.
    void rangeRequested(const QDate& first, const QDate& last, const QDate& start, const QDate& end);

private:
    void start();
    void rebuild();
    std::optional<PendingMessage> find(const QString& syncId) const;

    AppServices* services_ = nullptr;
    bool started_ = false;
    MessagesScreenState state_;
    DataSet::Ptr indexed_;
    MessageIndex::Ptr index_;
    std::vector<int> shown_; // positions in index_
    MessageListModel cards_;
    bool scanning_ = false;
};

} // namespace elmaro
