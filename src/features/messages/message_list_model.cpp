#include "features/messages/message_list_model.h"

#include <QHash>

namespace elmaro {

namespace {
bool sameRecord(const Record& a, const Record& b) { return a == b; }
} // namespace

void MessageListModel::update(std::vector<Row> rows, const QSet<QString>& selection) {
    const int before = count();
    const QSet<QString> oldSelection = std::exchange(selection_, selection);
    if (rows_.empty() || rows.empty()) {
        // All new or all gone: one insertion or one removal.
        if (!rows_.empty()) {
            beginRemoveRows({}, 0, count() - 1);
            rows_.clear();
            endRemoveRows();
        } else if (!rows.empty()) {
            beginInsertRows({}, 0, int(rows.size()) - 1);
            rows_ = std::move(rows);
            endInsertRows();
        }
        if (count() != before) emit countChanged();
        return;
    }

    QHash<QString, int> wanted; // syncId -> position in `rows`
    wanted.reserve(qsizetype(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) wanted.insert(rows[size_t(i)].syncId, i);

    // Rows that go, in runs from the end so the positions before them hold.
    for (int i = int(rows_.size()) - 1; i >= 0;) {
        if (wanted.contains(rows_[size_t(i)].syncId)) {
            --i;
            continue;
        }
        int first = i;
        while (first > 0 && !wanted.contains(rows_[size_t(first - 1)].syncId)) --first;
        beginRemoveRows({}, first, i);
        rows_.erase(rows_.begin() + first, rows_.begin() + i + 1);
        endRemoveRows();
        i = first - 1;
    }

    // Every row left is wanted. Walk both lists: equal ids stay (and redraw when changed), new ones are
    // inserted in runs, and a kept row met out of its new order leaves to come back at its place.
    QSet<QString> kept;
    kept.reserve(qsizetype(rows_.size()));
    for (const Row& r : rows_) kept.insert(r.syncId);
    size_t at = 0;
    for (size_t j = 0; j < rows.size();) {
        if (at < rows_.size() && rows_[at].syncId == rows[j].syncId) {
            const bool changed = !sameRecord(rows_[at].record, rows[j].record);
            const bool selectedChanged =
                oldSelection.contains(rows[j].syncId) != selection_.contains(rows[j].syncId);
            rows_[at].record = rows[j].record;
            if (changed || selectedChanged) {
                const QModelIndex ix = index(int(at));
                emit dataChanged(ix, ix, changed ? QList<int>{} : QList<int>{SelectedRole});
            }
            ++at;
            ++j;
            continue;
        }
        if (!kept.contains(rows[j].syncId)) {
            size_t end = j;
            while (end < rows.size() && !kept.contains(rows[end].syncId)) ++end;
            beginInsertRows({}, int(at), int(at + (end - j) - 1));
            rows_.insert(rows_.begin() + qsizetype(at), rows.begin() + qsizetype(j), rows.begin() + qsizetype(end));
            endInsertRows();
            at += end - j;
            j = end;
            continue;
        }
        // rows_[at] was kept but belongs later: it leaves here and is inserted again when reached.
        kept.remove(rows_[at].syncId);
        beginRemoveRows({}, int(at), int(at));
        rows_.erase(rows_.begin() + qsizetype(at));
        endRemoveRows();
    }
    if (count() != before) emit countChanged();
}

void MessageListModel::select(const QSet<QString>& selection) {
    const QSet<QString> old = std::exchange(selection_, selection);
    for (int i = 0; i < count(); ++i) {
        const QString& id = rows_[size_t(i)].syncId;
        if (old.contains(id) != selection_.contains(id)) {
            const QModelIndex ix = index(i);
            emit dataChanged(ix, ix, {SelectedRole});
        }
    }
}

int MessageListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant MessageListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= count()) return {};
    const Row& r = rows_[size_t(index.row())];
    switch (role) {
    case SyncIdRole: return r.syncId;
    case SelectedRole: return selection_.contains(r.syncId);
    default: return {};
    }
}

QHash<int, QByteArray> MessageListModel::roleNames() const {
    return {{SyncIdRole, "syncId"}, {SelectedRole, "selected"}};
}

} // namespace elmaro
