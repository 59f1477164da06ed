#pragma once
// An editor with one category field: the chip's figures (found, emoji, colour, label, title) for the
// category the page has chosen, each editor giving the chosen id and what the chip shows without one; and
// the field's picker, opened on the chosen category, whose pick becomes the page's choice.

#include "features/navigation/editor_choices.h"
#include "features/navigation/editor_view_model.h"

#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcoro/qcorotask.h>

namespace elmaro {

class CategoryChipEditor : public elmaro::EditorViewModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool categoryFound READ categoryFound NOTIFY changed)
    Q_PROPERTY(QString categoryEmoji READ categoryEmoji NOTIFY changed)
    Q_PROPERTY(QString categoryColor READ categoryColor NOTIFY changed)
    Q_PROPERTY(QString categoryLabel READ categoryLabel NOTIFY changed)
    Q_PROPERTY(QString categoryTitle READ categoryTitle NOTIFY changed)

public:
    bool categoryFound() const { return chip().found(); }
    QString categoryEmoji() const { return chip().emoji(); }
    QString categoryColor() const { return chip().color(); }
    QString categoryLabel() const { return chip().label(); }
    QString categoryTitle() const { return chip().title(); }

    // Opens the category picker, once at a time.
    Q_INVOKABLE void pickCategory();
    [[nodiscard]] QCoro::Task<> pickCategoryTask();

protected:
    // How the picker opens: on the income or the expense categories, with or without its type switch.
    struct Picker {
        bool income = false;
        bool typeToggle = false;
    };

    CategoryChipEditor(ChipFallback fallback, int redraws, QObject* parent);
    CategoryChipEditor(ChipFallback fallback, AppServices& services, UiServices* ui, int redraws,
                       QObject* parent);

    // The id of the category chosen on the page, if any.
    virtual std::optional<QString> chosenCategory() const = 0;
    virtual Picker picker() const = 0;
    // Whether the field takes a pick now.
    virtual bool picks() const { return true; }
    // The category picked in the picker.
    virtual void chooseCategory(const QString& syncId) = 0;
    // The chosen category in the newest snapshot; none when it has gone.
    std::optional<Category> category() const { return categoryOf(services_, chosenCategory()); }
    CategoryChip chip() const { return {category(), fallback_}; }

private:
    ChipFallback fallback_;
    bool picking_ = false;
};

} // namespace elmaro
