#pragma once
// An editor with one category field: the chip's figures (found, emoji, colour, label, title) for the
// category the page has chosen, each editor giving the chosen id and what the chip shows without one.

#include "features/navigation/editor_choices.h"
#include "features/navigation/editor_view_model.h"

#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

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

protected:
    CategoryChipEditor(ChipFallback fallback, int redraws, QObject* parent);
    CategoryChipEditor(ChipFallback fallback, AppServices& services, UiServices* ui, int redraws,
                       QObject* parent);

    // The id of the category chosen on the page, if any.
    virtual std::optional<QString> chosenCategory() const = 0;
    // The chosen category in the newest snapshot; none when it has gone.
    std::optional<Category> category() const { return categoryOf(services_, chosenCategory()); }
    CategoryChip chip() const { return {category(), fallback_}; }

private:
    ChipFallback fallback_;
};

} // namespace elmaro
