#pragma once
// The budget editor: its fields (start values taken once when the page opens), what the page shows of
// them (redrawn on every new snapshot, the lookups and the display currency), the category picker, the
// start and end pickers, the save with its checks and the delete, after which every page above the tab
// shell closes. The page closes through `done` after a save.

#include "data/models/category.h"
#include "features/budgets/budget_editor_state.h"
#include "features/categories/category_chip_editor.h"

#include <QDate>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcoro/qcorotask.h>

namespace elmaro {

class AppServices;
class UiServices;

class BudgetEditorViewModel : public elmaro::CategoryChipEditor {
    Q_OBJECT
    QML_ELEMENT
    // The page's parameter, read once when it is complete: the budget to edit, or nothing for a new one.
    Q_PROPERTY(QVariant budget READ budgetValue WRITE setBudgetValue)

    Q_PROPERTY(bool isNew READ isNew NOTIFY startedChanged)
    Q_PROPERTY(QString title READ title NOTIFY startedChanged)
    Q_PROPERTY(QString amount READ amount WRITE setAmount NOTIFY changed)
    Q_PROPERTY(QString amountPrefix READ amountPrefix NOTIFY changed)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString categorySubtitle READ categorySubtitle NOTIFY changed)
    Q_PROPERTY(QVariantList periodItems READ periodItems NOTIFY changed)
    Q_PROPERTY(int periodIndex READ periodIndex NOTIFY changed)
    Q_PROPERTY(QString startText READ startText NOTIFY changed)
    Q_PROPERTY(bool endShown READ endShown NOTIFY changed)
    Q_PROPERTY(QString endText READ endText NOTIFY changed)
    Q_PROPERTY(QVariantList walletItems READ walletItems NOTIFY changed)
    Q_PROPERTY(int walletIndex READ walletIndex NOTIFY changed)
    Q_PROPERTY(bool repeatShown READ repeatShown NOTIFY changed)
    Q_PROPERTY(bool repeat READ repeat WRITE setRepeat NOTIFY changed)
    Q_PROPERTY(bool rollover READ rollover WRITE setRollover NOTIFY changed)
    // Empty while the typed limit is not above 0: the line is hidden.
    Q_PROPERTY(QString previewText READ previewText NOTIFY changed)
    Q_PROPERTY(QDate todayDate READ todayDate NOTIFY changed)

public:
    explicit BudgetEditorViewModel(QObject* parent = nullptr);
    // For tests: the page opened on this budget (none: a new one).
    BudgetEditorViewModel(AppServices& services, UiServices& ui, std::optional<Budget> budget,
                          QObject* parent = nullptr);
    // The tasks behind the save and the delete, for tests that await them.
    [[nodiscard]] QCoro::Task<> _save() override;
    [[nodiscard]] QCoro::Task<> _delete() override;

    QVariant budgetValue() const;
    void setBudgetValue(const QVariant& value);

    const BudgetEditorState& state() const { return state_; }
    bool isNew() const { return !budget_.has_value(); }
    QString title() const { return isNew() ? QStringLiteral("Create budget") : QStringLiteral("Edit budget"); }
    QString amount() const { return state_._amount; }
    void setAmount(const QString& text);
    QString amountPrefix() const;
    QString name() const { return state_._name; }
    void setName(const QString& text);
    QString categorySubtitle() const;
    // {value, text} of each period of the lookups.
    QVariantList periodItems() const;
    int periodIndex() const;
    QString startText() const;
    bool endShown() const { return state_.isCustom(); }
    QString endText() const;
    // {value, text}: "All wallets" (an empty value), then the wallets that are not archived.
    QVariantList walletItems() const;
    // The entry of the chosen wallet; 0 when it names no wallet, -1 when it names an archived one.
    int walletIndex() const;
    bool repeatShown() const { return !state_.isCustom(); }
    bool repeat() const { return state_._repeat; }
    void setRepeat(bool on);
    bool rollover() const { return state_._rollover; }
    void setRollover(bool on);
    QString previewText() const;
    QDate todayDate() const;

    Q_INVOKABLE void clearCategory();
    Q_INVOKABLE void _setPeriod(const QString& period);
    // Ask the page for the date dialog (dateRequested); a chosen day comes back through pickDay.
    Q_INVOKABLE void _pickStart();
    Q_INVOKABLE void pickEnd();
    // `which` is "start" or "end", as dateRequested named it.
    Q_INVOKABLE void pickDay(const QString& which, const QDate& day);
    // A wallet's syncId, or empty for "All wallets".
    Q_INVOKABLE void pickWallet(const QString& syncId);
    Q_INVOKABLE void deleteBudget() { startDelete(); }

signals:
    void dateRequested(const QString& which, const QDate& initial, const QDate& first, const QDate& last);

private:
    // The fields with the currency the amount is entered in.
    BudgetEditorState entered() const;
    void begin() override;
    std::optional<QString> chosenCategory() const override { return state_._category; }
    // Expense categories only, without the type switch.
    Picker picker() const override { return {}; }
    void chooseCategory(const QString& syncId) override;

    std::optional<Budget> budget_;
    BudgetEditorState state_;
};

} // namespace elmaro
