#pragma once
// What the editor pages offer in their pickers, each choice a map of the value it stands for and the text
// it shows (the lookups' texts, the open wallets), the category a page's chosen id names and what its
// category field shows of it.

#include "data/models/category.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

namespace elmaro {

class AppServices;
class DataSet;

// One choice: the value it stands for and the text it shows.
QVariantMap choiceItem(const QString& value, const QString& text);
// The texts as choices, each standing for itself.
QVariantList textChoices(const QStringList& texts);
// Adds the open wallets to `items`, in the set's order, each shown as its icon and name: an archived wallet
// is not offered.
void appendOpenWallets(QVariantList& items, const DataSet& set);
// Where the wallet stands among the open wallets, from 0; -1 when it is not one of them.
int openWalletPlace(const DataSet& set, const QString& id);
// The category `id` names in the newest snapshot; none without services or an id, or when no category has it.
std::optional<Category> categoryOf(const AppServices* services, const std::optional<QString>& id);

// What a category field shows while it holds no category (none chosen, or the chosen one has gone).
struct ChipFallback {
    QString emoji, label, title;
};

// What a category field shows: the category's emoji, colour and name, else the field's fallback (its emoji
// also for a category without one).
struct CategoryChip {
    std::optional<Category> category;
    ChipFallback fallback;

    bool found() const { return category.has_value(); }
    QString emoji() const { return category && category->icon() ? *category->icon() : fallback.emoji; }
    QString color() const { return category ? category->color().value_or(QString()) : QString(); }
    QString label() const { return category ? category->name() : fallback.label; }
    QString title() const { return category ? category->name() : fallback.title; }
};

} // namespace elmaro
