#pragma once
// The category editor: start values taken once from the category (or the new one's type and parent),
// the parent choices of the type, the checks and the saved map (a copy of the record with the editor's
// keys set), and the delete with its move sheet, which the page shows and answers through finishMoveSheet.

#include "data/models/category.h"
#include "features/navigation/editor_view_model.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcoro/qcorotask.h>

namespace elmaro {

class AppServices;

class CategoryEditorViewModel : public elmaro::EditorViewModel {
    Q_OBJECT
    QML_ELEMENT
    // The page's parameters, read once when it is complete.
    Q_PROPERTY(bool startIncome READ startIncome WRITE setStartIncome)
    Q_PROPERTY(QVariant category READ categoryValue WRITE setCategoryValue)
    Q_PROPERTY(QVariant parentId READ parentIdValue WRITE setParentIdValue)

    Q_PROPERTY(bool isNew READ isNew NOTIFY startedChanged)
    Q_PROPERTY(QString title READ title NOTIFY startedChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString keywords READ keywords WRITE setKeywords NOTIFY changed)
    Q_PROPERTY(bool income READ income WRITE setIncome NOTIFY changed)
    Q_PROPERTY(QString shownIcon READ shownIcon NOTIFY changed)
    Q_PROPERTY(QString color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(bool archived READ archived WRITE setArchived NOTIFY changed)
    Q_PROPERTY(bool typeSwitchShown READ typeSwitchShown NOTIFY startedChanged)
    Q_PROPERTY(bool parentFieldShown READ parentFieldShown NOTIFY startedChanged)
    Q_PROPERTY(QVariantList parentChoices READ parentChoices NOTIFY changed)
    Q_PROPERTY(int parentIndex READ parentIndex NOTIFY changed)
    Q_PROPERTY(bool moveSheetOpen READ moveSheetOpen NOTIFY moveSheetChanged)
    Q_PROPERTY(QString moveSheetLine READ moveSheetLine NOTIFY moveSheetChanged)
    Q_PROPERTY(QVariantList moveTargets READ moveTargets NOTIFY moveSheetChanged)

public:
    explicit CategoryEditorViewModel(QObject* parent = nullptr);
    // For tests: starts at once.
    CategoryEditorViewModel(AppServices& services, bool income, std::optional<Category> category,
                            std::optional<QString> parentId, QObject* parent = nullptr);

    bool startIncome() const { return startIncome_; }
    void setStartIncome(bool income) { startIncome_ = income; }
    QVariant categoryValue() const;
    void setCategoryValue(const QVariant& value);
    QVariant parentIdValue() const { return parentId_ ? QVariant(*parentId_) : QVariant(); }
    void setParentIdValue(const QVariant& value);

    bool isNew() const { return !category_.has_value(); }
    QString title() const { return isNew() ? QStringLiteral("New category") : QStringLiteral("Edit category"); }
    QString name() const { return name_; }
    QString keywords() const { return keywords_; }
    bool income() const { return income_; }
    std::optional<QString> parent() const { return parent_; }
    std::optional<QString> icon() const { return icon_; }
    QString shownIcon() const;
    QString color() const { return color_; }
    bool archived() const { return archived_; }
    bool typeSwitchShown() const { return isNew() || !category_->isSystem(); }
    bool parentFieldShown() const { return !hasChildren_; }
    // {value, label}: "None (top level)" with an empty value, then each candidate.
    QVariantList parentChoices() const;
    // The entry the field shows: the parent when it is a candidate, else "None (top level)".
    int parentIndex() const;
    bool moveSheetOpen() const { return sheetOpen_; }
    QString moveSheetLine() const { return sheetLine_; }
    // {syncId, name, emoji, colorHex} of each target.
    QVariantList moveTargets() const { return sheetTargets_; }

    void setName(const QString& text);
    void setKeywords(const QString& text);
    // Also clears the parent.
    void setIncome(bool income);
    Q_INVOKABLE void pickIcon(const QString& emoji);
    void setColor(const QString& hex);
    void setArchived(bool on);
    Q_INVOKABLE void pickParent(int index);

    Q_INVOKABLE void deleteCategory() { startDelete(); }
    // The move sheet closed: with a target's syncId, or empty when it was closed any other way.
    Q_INVOKABLE void finishMoveSheet(const QString& targetSyncId);

    [[nodiscard]] QCoro::Task<> _save() override;
    [[nodiscard]] QCoro::Task<> _delete() override;

    static inline const QString nameMissing = QStringLiteral("Name the category.");
    static QString duplicateMessage(const QString& name) {
        return QStringLiteral("There is already a category called ") + name + QLatin1Char('.');
    }

signals:
    void moveSheetChanged();
    void moveSheetClosed();

private:
    void begin() override;
    QList<Category> candidates() const;
    // The category's record as the save writes it, or the check's message.
    std::variant<QString, Record> checked() const;
    // The target chosen in the move sheet, or none when it was closed another way.
    [[nodiscard]] QCoro::Task<std::optional<QString>> askTarget(QString line, QList<Category> targets);

    bool startIncome_ = false;
    std::optional<Category> category_;
    std::optional<QString> parentId_;

    QString name_, keywords_, color_;
    bool income_ = false;
    std::optional<QString> parent_, icon_;
    bool archived_ = false;
    bool hasChildren_ = false;

    bool sheetOpen_ = false;
    QString sheetLine_;
    QVariantList sheetTargets_;
    std::optional<QString> sheetAnswer_;
};

} // namespace elmaro
