/*
 * Walks the snapshot's transactions once and files each under the hash of its event, recurring
 * item and person, so one transaction can count in up to three tables. of keeps the result with
 * the snapshot under the address of groupsTag, and find hashes an id's UTF-8 text to look it up.
 */
#include "data/finance/txn_groups.h"

namespace elmaro {

namespace {
const char groupsTag = 0;

void add(std::unordered_map<std::size_t, TxnGroup>& table, std::size_t hash, const TxnFacts& f,
         std::size_t at) {
    TxnGroup& g = table[hash];
    // The walk runs newest first, so the first transaction to reach a group is its newest.
    if (g.count++ == 0) g.newest = at;
    if (f.amount >= 0) return;
    for (auto& [wallet, spent] : g.spentByWallet)
        if (wallet.view() == f.walletId().view()) {
            // Subtracting a negative amount adds to the spending: -350 after 650 gives 1000.
            spent -= f.amount;
            return;
        }
    g.spentByWallet.emplace_back(f.walletId(), -f.amount);
}
} // namespace

TxnGroups TxnGroups::build(const DataSet& set) {
    TxnGroups out;
    using Tag = TxnFacts::Tag;
    std::size_t at = 0;
    const auto& list = set.transactions();
    for (auto it = list.begin(); it != list.end(); ++it, ++at) {
        const TxnFacts& f = it.item().facts;
        if (f.has(Tag::Event)) add(out.events_, f.hashOf(Tag::Event, it->data()), f, at);
        if (f.has(Tag::Recurring)) add(out.recurring_, f.hashOf(Tag::Recurring, it->data()), f, at);
        if (f.has(Tag::Person)) add(out.people_, f.hashOf(Tag::Person, it->data()), f, at);
    }
    return out;
}

TxnGroups::Ptr TxnGroups::of(const DataSet& set) {
    return std::static_pointer_cast<const TxnGroups>(
        set.fromTransactions(&groupsTag, [&set] { return std::make_shared<const TxnGroups>(build(set)); }));
}

TxnGroup TxnGroups::find(const Table& table, const QString& id) {
    if (id.isEmpty()) return {};
    const QByteArray utf8 = id.toUtf8();
    const auto it = table.find(TxnFacts::idHash(std::string_view(utf8.constData(), size_t(utf8.size()))));
    return it == table.end() ? TxnGroup{} : it->second;
}

} // namespace elmaro
