#pragma once
// The contact-rule editor: one rule's name, mention, amount range, time window, the two categories, the
// person, the wallet and the two switches, set once from the rule the page opened on (later snapshots
// only refresh the lists), the save with its three checks, writing every key (null for none), and the
// delete behind its question. The page closes through `done`.

#include "data/models/contact_rule.h"
#include "features/navigation/editor_view_model.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcoro/qcorotask.h>

namespace elmaro {

class AppServices;
class Category;

struct ContactRuleEditorState {
    QString _name, _match, _min, _max;
    std::optional<QString> _from, _to;
    std::optional<QString> _expense, _income, _person, _wallet;
    bool _ignored = false, _auto = false;

    static ContactRuleEditorState start(const std::optional<ContactRule>& rule);
    // Hours and minutes with at least two digits each: 6:05 gives "06:05".
    static QString _hhmm(int hour, int minute);
};

class ContactRuleEditorViewModel : public elmaro::EditorViewModel {
    Q_OBJECT
    QML_ELEMENT
    // The page's parameter: the syncId of the rule to edit, empty for a new rule; read once.
    Q_PROPERTY(QString rule READ ruleId WRITE setRuleId NOTIFY startedChanged)
    Q_PROPERTY(bool isNew READ isNew NOTIFY startedChanged)
    Q_PROPERTY(QString title READ title NOTIFY startedChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString match READ match WRITE setMatch NOTIFY changed)
    Q_PROPERTY(QString minText READ minText WRITE setMinText NOTIFY changed)
    Q_PROPERTY(QString maxText READ maxText WRITE setMaxText NOTIFY changed)
    Q_PROPERTY(QString fromLabel READ fromLabel NOTIFY changed)
    Q_PROPERTY(QString toLabel READ toLabel NOTIFY changed)
    Q_PROPERTY(bool timeSet READ timeSet NOTIFY changed)
    Q_PROPERTY(QVariantMap expenseTile READ expenseTile NOTIFY changed)
    Q_PROPERTY(QVariantMap incomeTile READ incomeTile NOTIFY changed)
    Q_PROPERTY(QVariantList personItems READ personItems NOTIFY changed)
    Q_PROPERTY(int personIndex READ personIndex NOTIFY changed)
    Q_PROPERTY(QVariantList walletItems READ walletItems NOTIFY changed)
    Q_PROPERTY(int walletIndex READ walletIndex NOTIFY changed)
    Q_PROPERTY(bool autoShown READ autoShown NOTIFY changed)
    Q_PROPERTY(bool autoEnabled READ autoEnabled NOTIFY changed)
    Q_PROPERTY(bool ignored READ ignored WRITE setIgnored NOTIFY changed)

public:
    static inline const QString nameError = QStringLiteral("Give the rule a name.");
    static inline const QString emptyError =
        QStringLiteral("Say what the message mentions, or give an amount range or a time of day.");
    static inline const QString rangeError = QStringLiteral("The lowest amount is above the highest.");
    static inline const QString lowestNotNumber = QStringLiteral("The lowest amount is not a number.");
    static inline const QString highestNotNumber = QStringLiteral("The highest amount is not a number.");

    explicit ContactRuleEditorViewModel(QObject* parent = nullptr);
    // For tests: the page opened on the rule with this syncId (empty: a new rule).
    ContactRuleEditorViewModel(AppServices& services, const QString& ruleId, QObject* parent = nullptr);

    QString ruleId() const { return ruleId_; }
    void setRuleId(const QString& id);
    const ContactRuleEditorState& state() const { return state_; }
    bool isNew() const { return !rule_.has_value(); }
    QString title() const { return isNew() ? QStringLiteral("New contact rule") : QStringLiteral("Edit rule"); }
    QString name() const { return state_._name; }
    void setName(const QString& text);
    QString match() const { return state_._match; }
    void setMatch(const QString& text);
    QString minText() const { return state_._min; }
    void setMinText(const QString& text);
    QString maxText() const { return state_._max; }
    void setMaxText(const QString& text);
    QString fromLabel() const;
    QString toLabel() const;
    bool timeSet() const { return state_._from || state_._to; }
    // {found, emoji, color, label, title, subtitle} of the category row.
    QVariantMap expenseTile() const;
    QVariantMap incomeTile() const;
    QVariantList personItems() const;
    int personIndex() const;
    QVariantList walletItems() const;
    int walletIndex() const;
    bool autoShown() const { return state_._auto && !state_._ignored; }
    bool autoEnabled() const { return !state_._ignored; }
    bool ignored() const { return state_._ignored; }
    void setIgnored(bool on);

    Q_INVOKABLE void setAuto(bool on);
    // Asks the page for the time dialog (timeRequested) at the set time, 06:00 or 09:00 while unset.
    Q_INVOKABLE void _pickTime(bool from);
    Q_INVOKABLE void pickTime(bool from, int hour, int minute);
    // "Any time": both ends cleared.
    Q_INVOKABLE void clearTimes();
    Q_INVOKABLE void pickCategory(bool income);
    Q_INVOKABLE void clearCategory(bool income);
    // What the category picker returned for one of the two rows.
    void chooseCategory(bool income, const QString& syncId);
    Q_INVOKABLE void pickPerson(const QString& syncId);
    Q_INVOKABLE void pickWallet(const QString& syncId);
    Q_INVOKABLE void deleteRule() { startDelete(); }

    [[nodiscard]] QCoro::Task<> _save() override;
    [[nodiscard]] QCoro::Task<> _delete() override;
    [[nodiscard]] QCoro::Task<> pickCategoryTask(bool income);

signals:
    void timeRequested(bool from, const QString& time);

private:
    void begin() override;
    // The rule's record as the save writes it, or the check's message.
    std::variant<QString, Record> checked() const;
    QVariantMap tile(const std::optional<QString>& id, const QString& label) const;

    QString ruleId_;
    std::optional<ContactRule> rule_;
    ContactRuleEditorState state_;
    bool picking_ = false;
};

} // namespace elmaro
