#pragma once
// The rows of the list page as delegates read them: each from the snapshot by its position when it comes
// into view, so a list of every transaction of a large account builds no object per row.

#include "features/transactions/transactions_list_rows.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace elmaro {

class TransactionsListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role {
        SyncIdRole = Qt::UserRole + 1,
        TitleRole,
        SubtitleRole,
        AmountRole,
        AmountTextRole,
        EmojiRole,
        ColorRole,
        AvatarLabelRole,
        RecurringRole,
        ExcludedRole,
        NotSyncedRole,
        DayRole,       // the section key: the day's number
        DayIndexRole,  // the day's position among the days, from 0
        LastInDayRole, // the last row of its day
        CurrencyRole,  // of the row's own amount: its wallet's
    };

    using QAbstractListModel::QAbstractListModel;

    // Takes the new listing whole (one reset); `hidden` and `currency` write the amounts, `today` names
    // the days.
    void reset(TransactionsListing listing, bool hidden, const QString& currency, const QDate& today);
    const TransactionsListing& listing() const { return listing_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The header of a day section: "day" (two digits), "name", "month" (MMMM yyyy), "total", "totalText",
    // "currency" (of the total), "noRate" (what the total left out), "index".
    Q_INVOKABLE QVariantMap dayHeader(const QString& section) const;

private:
    TransactionsListing listing_;
    bool hidden_ = false;
    QString currency_;
    QDate today_;
};

} // namespace elmaro
