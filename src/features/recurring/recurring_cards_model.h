#pragma once
// The cards of the bills page's selected tab as QML reads them, one row per item.

#include "features/recurring/recurring_lists.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace elmaro {

class RecurringCardsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        SyncIdRole = Qt::UserRole + 1,
        EmojiRole,
        ColorHexRole,
        NameRole,
        SubtitleRole,
        AmountRole,
        ChipTextRole,
        ChipToneRole, // "muted", "soon" or "overdue"
        ActiveRole,
        PostLabelRole,
        PostIconRole,
    };

    using QAbstractListModel::QAbstractListModel;

    void reset(std::vector<RecurringCardText> cards);
    const std::vector<RecurringCardText>& cards() const { return cards_; }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(cards_.size()); }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    std::vector<RecurringCardText> cards_;
};

} // namespace elmaro
