#pragma once
// The transactions list page: the unfiltered "Transactions" tab, or a page for one category, event,
// person or wallet. It holds the page's state, lists the snapshot's transactions for it (rebuilt on every
// change of the data, the rates, the display currency and the hide-amounts switch), and opens the editor
// and the lists by category. A typed query applies on each change; a search over many rows runs on a worker
// thread, given up when the next change comes, so typing never waits for it. The month tabs follow the date.

#include "features/navigation/page_view_model.h"
#include "features/transactions/by_category_model.h"
#include "features/transactions/transactions_list_model.h"
#include "features/transactions/transactions_screen_state.h"
#include "features/transactions/transactions_screen_summary.h"

#include <QCoro/QCoroTask>
#include <QFutureWatcher>
#include <QObject>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <atomic>
#include <chrono>
#include <memory>

namespace elmaro {

class AppServices;
class UiServices;
class Timer;

struct TransactionsScreenArgs {
    // Empty: not given.
    QString categoryId = {}, eventId = {}, personId = {}, walletId = {}, title = {};
};

class TransactionsScreenViewModel : public elmaro::PageViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString categoryId READ categoryId WRITE setCategoryId NOTIFY argsChanged)
    Q_PROPERTY(QString eventId READ eventId WRITE setEventId NOTIFY argsChanged)
    Q_PROPERTY(QString personId READ personId WRITE setPersonId NOTIFY argsChanged)
    Q_PROPERTY(QString walletId READ walletId WRITE setWalletId NOTIFY argsChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY argsChanged)

    Q_PROPERTY(elmaro::TransactionsListModel* rows READ rows CONSTANT)
    Q_PROPERTY(elmaro::ByCategoryModel* groups READ groups CONSTANT)
    Q_PROPERTY(QVariantList summaryLines READ summaryLines NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY changed)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY changed)
    Q_PROPERTY(QStringList tabLabels READ tabLabels NOTIFY changed)
    Q_PROPERTY(int index READ index NOTIFY changed)
    Q_PROPERTY(bool future READ future NOTIFY changed)
    Q_PROPERTY(bool allTime READ allTime NOTIFY changed)
    Q_PROPERTY(bool byCategory READ byCategory NOTIFY changed)
    Q_PROPERTY(bool searching READ searching NOTIFY changed)
    Q_PROPERTY(bool tabsShown READ tabsShown NOTIFY changed)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(QString switchLabel READ switchLabel NOTIFY changed)
    // Notifies only when the wallets listed change, so a choice keeps the menu's items.
    Q_PROPERTY(QVariantList walletMenu READ walletMenu NOTIFY walletMenuChanged)
    Q_PROPERTY(QString viewMenuText READ viewMenuText NOTIFY changed)
    Q_PROPERTY(QString timeMenuText READ timeMenuText NOTIFY changed)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)

public:
    static inline const QUrl listPage{QStringLiteral("qrc:/qt/qml/Elmaro/TransactionsScreen.qml")};
    static inline const QUrl editorPage{QStringLiteral("qrc:/qt/qml/Elmaro/TransactionEditor.qml")};
    // A search over at least this many rows of its range runs on a worker: below it, listing costs less than
    // handing it over.
    static constexpr size_t searchOffThreadRows = 20000;

    explicit TransactionsScreenViewModel(QObject* parent = nullptr);
    TransactionsScreenViewModel(AppServices& services, UiServices& ui, TransactionsScreenArgs args,
                                QObject* parent = nullptr);
    ~TransactionsScreenViewModel() override;

    QString categoryId() const { return args_.categoryId; }
    QString eventId() const { return args_.eventId; }
    QString personId() const { return args_.personId; }
    QString walletId() const { return args_.walletId; }
    QString title() const { return args_.title; }
    void setCategoryId(const QString& id);
    void setEventId(const QString& id);
    void setPersonId(const QString& id);
    void setWalletId(const QString& id);
    void setTitle(const QString& title);

    TransactionsListModel* rows() { return &rows_; }
    ByCategoryModel* groups() { return &groups_; }
    const TransactionsScreenState& state() const { return state_; }
    const TransactionsSummary& summary() const { return summary_; }
    QVariantList summaryLines() const;
    bool empty() const { return rows_.rowCount() == 0; }
    QString emptyTitle() const;
    QString emptyMessage() const;
    QStringList tabLabels() const;
    int index() const { return state_.index; }
    bool future() const { return state_.future; }
    bool allTime() const { return state_.allTime; }
    bool byCategory() const { return state_.byCategory; }
    bool searching() const { return state_.searching; }
    bool tabsShown() const { return !state_.allTime && !state_.searching; }
    QString query() const { return typed_; }
    void setQuery(const QString& text);
    QString switchLabel() const;
    QVariantList walletMenu() const;
    QString viewMenuText() const;
    QString timeMenuText() const;
    bool refreshing() const { return refreshing_; }

    Q_INVOKABLE void selectMonth(int index);
    Q_INVOKABLE void selectFuture();
    Q_INVOKABLE void toggleSearch();
    Q_INVOKABLE void toggleByCategory();
    Q_INVOKABLE void toggleAllTime();
    // An empty id is "All wallets".
    Q_INVOKABLE void chooseWallet(const QString& walletId);
    Q_INVOKABLE void openRow(int row);
    Q_INVOKABLE void openGroup(int row);
    Q_INVOKABLE void refresh();

    // Checks the date now, as the timer at each local midnight does.
    void followDate();
    // Whether a search is being listed on the worker (the rows shown are the last listing's until it ends).
    bool searchRunning() const { return searchWatcher_.isRunning(); }

signals:
    void argsChanged();
    void changed();
    void walletMenuChanged();
    void queryChanged();
    void refreshingChanged();

private:
    void begin() override;
    void startState();
    void argsSet();
    void rebuild() override;
    // Shows a listing made for the page's state.
    void show(TransactionsListing listing);
    void startSearch();
    void searched();
    void armMidnight();
    TransactionsFilter filter() const;
    [[nodiscard]] QCoro::Task<> _refresh();

    TransactionsScreenArgs args_;
    TransactionsScreenState state_;
    QString typed_;
    TransactionsListModel rows_;
    SearchListings
        searches_;        // the last queries' listings while a search is typed; the worker's while it runs
    QString listedQuery_; // of the listing shown
    ByCategoryModel groups_;
    TransactionsSummary summary_;
    QVariantList shownWalletMenu_;
    // The search on the worker: its result, the flag that gives it up, and the count of the page's changes,
    // so a result made for an older one is not shown.
    struct Searched {
        std::uint64_t change = 0;
        std::optional<TransactionsListing> listing; // none when given up
        SearchListings searches;
    };
    QFutureWatcher<std::shared_ptr<Searched>> searchWatcher_;
    std::shared_ptr<std::atomic<bool>> stopSearch_;
    std::uint64_t changes_ = 0;
    bool searchWanted_ = false; // the latest change is listed by the worker
    Timer* midnightTimer_ = nullptr;
    bool refreshing_ = false;
};

} // namespace elmaro
