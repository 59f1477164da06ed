/*
 * Turns one parsed message into suggested wallets, category and person, and works out which
 * configured sender a text belongs to. The lists of an account are digested once into a
 * `SuggestIndex`, with names lower-cased, phone keys cut and category patterns resolved, so a
 * batch of messages can share that work. `suggest` first asks `ruleFor` for the best contact rule;
 * what the rule leaves open is filled from the sender's wallet, the message kind, wallet names,
 * keywords and people. `sourceFor` and `guessSource` run before it, as their result supplies the
 * sender's wallet. List order matters throughout, since the first fitting entry usually wins.
 */
#include "data/sms/sms_suggest.h"

#include "data/sms/ecma_regex.h"

#include <cmath>

namespace elmaro {

using namespace suggest_internal;

namespace {

// Keeps just a to z and 0 to 9 after lower-casing, so punctuation and blanks in a sender name do
// not matter: "M-PESA" and "MPESA" both become "mpesa". Text without such characters gives an
// empty string, which callers must not use as a search text, because every string contains it.
QString normalised(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const QChar l = c.toLower();
        if ((l >= u'a' && l <= u'z') || (l >= u'0' && l <= u'9')) out += l;
    }
    return out;
}

// Lower-cased, every character but a to z, 0 to 9 and the blank made a blank, split at blanks.
QStringList wordsOf(const QString& text) {
    QString blanked = text.toLower();
    for (QChar& c : blanked)
        if (!((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u' ')) c = u' ';
    return blanked.split(u' ', Qt::SkipEmptyParts);
}

bool containsCi(const QString& text, QLatin1String what) { return text.contains(what, Qt::CaseInsensitive); }

// Kinds that a rule without match text leaves alone; a rule that names its counterparty can still
// apply to them.
const QStringList& genericSkippedKinds() {
    static const QStringList kinds{SmsKind::loan,    SmsKind::loanRepayment, SmsKind::fuliza,  SmsKind::withdraw,
                                   SmsKind::deposit, SmsKind::savings,       SmsKind::reversal};
    return kinds;
}

// Kinds whose counterparty or account may name another of the user's own wallets, which makes the
// message a transfer.
const QStringList& transferKinds() {
    static const QStringList kinds{SmsKind::savings, SmsKind::sent, SmsKind::paybill, SmsKind::bankOut,
                                   SmsKind::deposit};
    return kinds;
}

struct KindPattern {
    QString kind;
    QRegularExpression pattern;
};

// The category-name pattern of the kinds that have one.
const std::vector<KindPattern>& kindCategory() {
    // These patterns run against category names, not message texts, and are compiled once for the
    // run.
    static const std::vector<KindPattern> table{
        {SmsKind::airtime, ecmaRegex(QStringLiteral("airtime|data|phone|internet|bundles"))},
        {SmsKind::fuliza, ecmaRegex(QStringLiteral("fuliza|fees?|charges|interest"))},
        {SmsKind::loan, ecmaRegex(QStringLiteral("loan|borrow"))},
        {SmsKind::loanRepayment, ecmaRegex(QStringLiteral("loan|debt|repay"))},
        {SmsKind::reversal, ecmaRegex(QStringLiteral("refund|reversal|other income"))},
    };
    return table;
}

// A pattern the engine gives up on counts as no match, so one awkward text does not abort the
// suggestion for the whole batch.
bool safeMatch(const QRegularExpression& re, const QString& text) {
    try {
        return matches(re, text);
    } catch (const RegexFailed&) {
        return false;
    }
}


std::optional<Category> firstNamed(const std::vector<SuggestIndex::Candidate>& candidates,
                                   const QRegularExpression& pattern) {
    for (const auto& c : candidates)
        if (safeMatch(pattern, c.name)) return c.category;
    return std::nullopt;
}

// Prefers a sender bound to no SIM. When all are bound, the first is returned even though its SIM
// may differ from the message's.
std::optional<MessageSource> firstWithoutSlot(const QList<MessageSource>& candidates) {
    if (candidates.isEmpty()) return std::nullopt;
    for (const MessageSource& s : candidates)
        if (!s.simSlot()) return s;
    return candidates.first();
}

} // namespace

namespace suggest_internal {

// Reads "7:05" or "07:05" as 425 (7 * 60 + 5); the second character decides whether the hour has
// one digit or two. Missing text, or text that does not open with this form, gives none, which
// callers treat as an open end. Anything after the minutes is ignored.
std::optional<int> _minutesOf(const std::optional<QString>& text) {
    const QString t = text.value_or(QString()).trimmed();
    const auto digit = [&t](qsizetype at) { return at < t.size() && t.at(at) >= u'0' && t.at(at) <= u'9'; };
    if (!digit(0)) return std::nullopt;
    const qsizetype colon = digit(1) ? 2 : 1;
    if (colon >= t.size() || t.at(colon) != u':' || !digit(colon + 1) || !digit(colon + 2)) return std::nullopt;
    return t.left(colon).toInt() * 60 + t.mid(colon + 1, 2).toInt();
}

QString _digits(const std::optional<QString>& text) {
    QString out;
    for (const QChar c : text.value_or(QString()))
        if (c >= u'0' && c <= u'9') out += c;
    return out;
}

// Cuts a number to its last nine digits so that local and international forms compare equal:
// "0712345678" and "+254712345678" both give "712345678". Shorter numbers come back whole, so
// callers check for a length of nine before trusting a match.
QString _last9(const std::optional<QString>& text) {
    const QString d = _digits(text);
    return d.size() > 9 ? d.right(9) : d;
}

// Finds the first active wallet sharing a whole word with the text. Words under four letters are
// dropped as too common, so "KCB" alone finds nothing. `exceptSyncId` keeps a transfer from
// pointing back at the wallet it already uses.
std::optional<Wallet> _walletNamed(const std::optional<QString>& text, const SuggestIndex& index,
                                   const std::optional<QString>& exceptSyncId) {
    if (!text) return std::nullopt;
    QStringList words = wordsOf(*text);
    words.removeIf([](const QString& w) { return w.size() < 4; });
    if (words.isEmpty()) return std::nullopt;
    for (const SuggestIndex::Named& n : index.named) {
        if (exceptSyncId && n.wallet.syncId() == *exceptSyncId) continue;
        for (const QString& w : words)
            if (n.words.contains(w)) return n.wallet;
    }
    return std::nullopt;
}

} // namespace suggest_internal

SuggestIndex::SuggestIndex(const QList<Category>& categories, const QList<Person>& peopleList,
                           const QList<ContactRule>& ruleList, const QList<Wallet>& wallets) {
    rules.reserve(std::size_t(ruleList.size()));
    for (const ContactRule& r : ruleList) {
        Rule p{r, r.match().value_or(QString()).toLower().trimmed(), {}, false, false, r.minAmount(), r.maxAmount(),
               r.fromTime(), r.toTime()};
        const QString digits = _digits(p.match);
        // With fewer than nine digits the field stays empty, and the rule can match by text alone.
        if (digits.size() >= 9) p.matchDigits = digits.right(9);
        p.amountWindow = p.minAmount > 0 || p.maxAmount > 0;
        p.timeWindow = _minutesOf(p.fromTime).has_value() || _minutesOf(p.toTime).has_value();
        rules.push_back(std::move(p));
    }
    for (const Category& c : categories) {
        // Archived categories are kept out of the guesses here; a category a rule names is passed
        // on by id without this check.
        if (c.isArchived() || !(c.isIncome() || c.isExpense())) continue;
        Candidate k{c, c.name(), c.name().toLower(), {}};
        for (const QString& part : c.keywords().value_or(QString()).split(u',')) {
            const QString w = part.trimmed().toLower();
            // Keywords are later searched as substrings, so very short ones would hit inside
            // unrelated words.
            if (w.size() >= 3) k.keywords << w;
        }
        (c.isIncome() ? income : expense).push_back(std::move(k));
    }
    // Must follow the loop above, because it searches the income and expense lists filled there. A
    // kind may end up with a category for one direction and none for the other.
    for (const KindPattern& k : kindCategory())
        byKind.push_back({k.kind, firstNamed(income, k.pattern), firstNamed(expense, k.pattern)});
    otherIncome = firstNamed(income, ecmaRegex(QStringLiteral("other income|^other|^income")));
    otherExpense = firstNamed(expense, ecmaRegex(QStringLiteral("^others?$|uncategori|miscellaneous|^other expense")));
    for (const Person& p : peopleList) people.push_back({p, _last9(p.phone()), p.name()});
    for (const Wallet& w : wallets) {
        if (w.isArchived()) continue;
        activeWallets << w;
        named.push_back({w, wordsOf(w.name())});
    }
}

std::optional<MessageSource> sourceFor(const QList<MessageSource>& sources, const QString& sender,
                                       std::optional<int> simSlot) {
    const QString name = normalised(sender);
    QList<MessageSource> candidates;
    for (const MessageSource& s : sources) {
        if (!s.isEnabled()) continue;
        // An empty match would be contained in every sender name, so it is skipped.
        const QString match = normalised(s.senderMatch());
        if (!match.isEmpty() && name.contains(match)) candidates << s;
    }
    if (simSlot) {
        // A message that names its SIM goes to the sender kept for that SIM first.
        for (const MessageSource& s : candidates)
            if (s.simSlot() == simSlot) return s;
    }
    return firstWithoutSlot(candidates);
}

std::optional<MessageSource> guessSource(const QString& body, const QList<MessageSource>& sources) {
    // Accepts an id of nine or ten capitals and digits, with at least one of each, then
    // "confirmed", as in "AB12CD34EF Confirmed". Whitespace must follow the id, so an
    // eleven-character Airtel Money id does not fit.
    static const QRegularExpression confirmation =
        ecmaRegex(QStringLiteral(R"(^(?=[A-Z0-9]{0,9}[A-Z])(?=[A-Z0-9]{0,9}\d)[A-Z0-9]{9,10}\s+(?i:confirmed))"), true);
    static const QRegularExpression viaMpesa = ecmaRegex(QStringLiteral("via m-?pesa|m-?pesa ref"));
    static const QRegularExpression airtel = ecmaRegex(QStringLiteral(R"(\bairtel\b)"));
    // Airtel Money's own id opening its text: eleven letters and digits, then a full stop or "Confirmed".
    static const QRegularExpression airtelId = ecmaRegex(
        QStringLiteral(R"(^(?=[A-Z0-9]{0,10}[A-Z])(?=[A-Z0-9]{0,10}\d)[A-Z0-9]{11}(?:\.\s|\s+(?i:confirmed)))"),
        true);
    // Wordings only Airtel Money's own texts use: its name heading the text, its balance.
    static const QRegularExpression airtelWording =
        ecmaRegex(QStringLiteral(R"(^airtel money\b|\bairtel money bal(?:ance)?\b)"));
    static const QRegularExpression namesMpesa = ecmaRegex(QStringLiteral("m-?pesa"));
    // Wordings only the mobile-money service's own texts use.
    static const QRegularExpression mpesaWording =
        ecmaRegex(QStringLiteral(R"(^confirmed\b|\bm-?pesa balance\b|\bfuliza m-?pesa\b|\bm-?shwari\b)"));
    // Disabled senders are dropped up front, so no later step can return one. The steps below run
    // from the most specific evidence to the weakest, and reordering them changes which sender
    // gets a text that names several services.
    QList<MessageSource> enabled;
    for (const MessageSource& s : sources)
        if (s.isEnabled()) enabled << s;
    const auto isMobileMoney = [](const MessageSource& s) { return normalised(s.senderMatch()).contains(u"mpesa"); };
    std::optional<MessageSource> mobile;
    for (const MessageSource& s : enabled)
        if (isMobileMoney(s)) {
            mobile = s;
            break;
        }
    const auto isAirtel = [](const MessageSource& s) {
        return normalised(s.senderMatch()).contains(u"airtel");
    };
    const auto airtelSource = [&]() -> std::optional<MessageSource> {
        for (const MessageSource& s : enabled)
            if (isAirtel(s)) return s;
        return std::nullopt;
    };
    const QString folded = foldSpaces(body);
    const bool namesAirtel = safeMatch(airtel, folded);
    // An M-Pesa text that pays an Airtel Money account names M-Pesa too; an Airtel Money text does not.
    if (mobile && safeMatch(confirmation, folded) && !(namesAirtel && !safeMatch(namesMpesa, folded)))
        return mobile;
    // Airtel Money's own text is its sender's (or nobody's with that sender off), whatever bank it names.
    if (safeMatch(airtelId, folded) || (namesAirtel && safeMatch(airtelWording, folded))) return airtelSource();
    // A text that merely mentions Airtel ("for Airtel airtime top up") belongs to the bank it names.
    const QString lower = body.toLower();
    // Plain substring search in the lower-cased body. The empty checks matter, since an empty
    // match or name would otherwise claim every text.
    const auto named = [&](const MessageSource& s) {
        const QString match = s.senderMatch().toLower();
        const QString name = s.name().toLower();
        return (!match.isEmpty() && lower.contains(match)) || (!name.isEmpty() && lower.contains(name));
    };
    for (const MessageSource& s : enabled)
        if (!isMobileMoney(s) && !isAirtel(s) && named(s)) return s;
    // Ends the search even when no Airtel sender is enabled, so the text is not handed to another
    // sender by the weaker tests below.
    if (namesAirtel) return airtelSource();
    // No sender was found by name at this point, so the first one outside mobile money that has a
    // wallet is taken; one without a wallet would add nothing to the suggestion.
    if (safeMatch(viaMpesa, body)) {
        for (const MessageSource& s : enabled)
            if (!isMobileMoney(s) && s.walletSyncId()) return s;
    }
    // A text that cannot be told for any sender's gets none, and so no wallet until the user picks one.
    if (mobile && safeMatch(mpesaWording, folded)) return mobile;
    return std::nullopt;
}

// Both ends are inclusive to the minute, and a missing end means 00:00 or 23:59. A start later
// than the end wraps past midnight: for 22:00 to 06:00 (1320 and 360), 23:30 is 1410 and fits,
// 05:00 is 300 and fits, 12:00 is 720 and does not.
bool inTimeWindow(const std::optional<QString>& from, const std::optional<QString>& to, const QDateTime& time) {
    const auto start = _minutesOf(from), end = _minutesOf(to);
    if (!start && !end) return true;
    const int s = start.value_or(0), e = end.value_or(1439);
    const int now = time.time().hour() * 60 + time.time().minute();
    if (s <= e) return s <= now && now <= e;
    return now >= s || now <= e;
}

// Scores the rules that fit and returns a copy of the best one. Match text is worth 4, an amount
// window 2 and a time window 1, so a rule with match text always beats one without, which reaches
// 3 at most.
std::optional<ContactRule> ruleFor(const ParsedSms& parsed, const QString& body, const SuggestIndex& index,
                                   const std::optional<QDateTime>& receivedAt) {
    const QString hay = (parsed.counterparty.value_or(QString()) + u' ' + parsed.phone.value_or(QString()) + u' ' +
                         parsed.account.value_or(QString()) + u' ' + body)
                            .toLower();
    const QString phoneKey = _last9(parsed.phone);
    const double size = std::abs(parsed.amount);
    // Noon of a bare date is no time of day: only a stated time, or the phone's arrival time, counts.
    std::optional<QDateTime> when = receivedAt;
    if (parsed.date && parsed.statesTime) when = parsed.date;
    const bool income = parsed.amount > 0;
    const SuggestIndex::Rule* best = nullptr;
    int bestScore = 0;
    for (const SuggestIndex::Rule& r : index.rules) {
        const bool generic = r.match.isEmpty();
        if (generic) {
            if (!r.amountWindow && !r.timeWindow) continue;
            if (parsed.isSelf || genericSkippedKinds().contains(parsed.kind)) continue;
            // A rule without match text counts only if it ignores the message or has a category
            // for this direction, so one with just an expense category leaves income alone.
            const auto category = income ? r.rule.incomeCategorySyncId() : r.rule.expenseCategorySyncId();
            if (!r.rule.isIgnored() && !category) continue;
        } else {
            // Comparing nine-digit keys lets a rule written with a country code match a local
            // number. Otherwise the match text must occur in the counterparty, phone, account or
            // body.
            const bool byDigits = !r.matchDigits.isEmpty() && phoneKey.size() == 9 && r.matchDigits == phoneKey;
            if (!byDigits && !hay.contains(r.match)) continue;
        }
        // A limit of zero or less means that side is open; the limits themselves are included.
        if (r.minAmount > 0 && size < r.minAmount) continue;
        if (r.maxAmount > 0 && size > r.maxAmount) continue;
        // With no known time a timed rule cannot apply. That is the case for a pasted text that
        // states none, as the scanner passes no arrival time for it.
        if (r.timeWindow && (!when || !inTimeWindow(r.fromTime, r.toTime, *when))) continue;
        const int score = (generic ? 0 : 4) + (r.amountWindow ? 2 : 0) + (r.timeWindow ? 1 : 0);
        // The strict comparison keeps the earlier rule on a tie, so rule order is significant.
        if (score > bestScore) {
            best = &r;
            bestScore = score;
        }
    }
    if (!best) return std::nullopt;
    return best->rule;
}

// Builds a throwaway index on each call; the result is a copy, so it outlives that index. For many
// messages, build one index and use the other overload.
std::optional<ContactRule> ruleFor(const ParsedSms& parsed, const QString& body, const QList<ContactRule>& rules,
                                   const std::optional<QDateTime>& receivedAt) {
    return ruleFor(parsed, body, SuggestIndex({}, {}, rules, {}), receivedAt);
}

Suggestion suggest(const ParsedSms& parsed, const QString& body, const SuggestIndex& index,
                   const std::optional<QDateTime>& receivedAt, const std::optional<QString>& sourceWalletSyncId) {
    const std::optional<ContactRule> rule = ruleFor(parsed, body, index, receivedAt);
    const bool income = parsed.amount > 0;
    Suggestion out;
    out.walletSyncId = rule ? rule->walletSyncId() : std::nullopt;
    // The rule's wallet goes before the sender's. It must be settled here, since the transfer
    // search below excludes it.
    if (!out.walletSyncId) out.walletSyncId = sourceWalletSyncId;

    std::optional<Wallet> transfer;
    // Withdrawn cash moves to the first active wallet whose type or name holds "cash". A deposit
    // does so only if its body mentions cash and it is not a move between the user's own accounts.
    if (parsed.kind == SmsKind::withdraw ||
        (parsed.kind == SmsKind::deposit && containsCi(body, QLatin1String("cash")) && !parsed.isSelf)) {
        for (const Wallet& w : index.activeWallets)
            if (containsCi(w.type(), QLatin1String("cash")) || containsCi(w.name(), QLatin1String("cash"))) {
                transfer = w;
                break;
            }
    }
    if (!transfer && (transferKinds().contains(parsed.kind) || parsed.isSelf)) {
        transfer = _walletNamed(parsed.counterparty, index, out.walletSyncId);
        if (!transfer) transfer = _walletNamed(parsed.account, index, out.walletSyncId);
    }
    // A move to oneself that names no known wallet falls back to the first mobile wallet other
    // than the message's own.
    if (!transfer && parsed.isSelf) {
        for (const Wallet& w : index.activeWallets)
            if (w.syncId() != out.walletSyncId && containsCi(w.type(), QLatin1String("mobile"))) {
                transfer = w;
                break;
            }
    }
    if (transfer) out.toWalletSyncId = transfer->syncId();

    if (rule) out.categorySyncId = income ? rule->incomeCategorySyncId() : rule->expenseCategorySyncId();
    // A transfer gets no guessed category, though one from a rule stays.
    if (!out.categorySyncId && !transfer) {
        const std::vector<SuggestIndex::Candidate>& candidates = income ? index.income : index.expense;
        // The body is left out here, unlike in `ruleFor`, so ordinary wording in the message
        // cannot trigger a keyword.
        const QString hay = parsed.counterparty.value_or(QString()).toLower() + u' ' +
                            parsed.account.value_or(QString()).toLower();
        std::optional<Category> found;
        // The first source to give a category wins: the kind, then keywords, then a category name
        // of four letters or more, then the "other" category. A kind with no category for this
        // direction falls through to the next step.
        for (const SuggestIndex::ByKind& k : index.byKind)
            if (k.kind == parsed.kind) found = income ? k.income : k.expense;
        for (auto it = candidates.begin(); !found && it != candidates.end(); ++it)
            for (const QString& k : it->keywords)
                if (hay.contains(k)) {
                    found = it->category;
                    break;
                }
        for (auto it = candidates.begin(); !found && it != candidates.end(); ++it)
            if (it->lowerName.size() >= 4 && hay.contains(it->lowerName)) found = it->category;
        if (!found) found = income ? index.otherIncome : index.otherExpense;
        if (found) out.categorySyncId = found->syncId();
    }

    out.personSyncId = rule ? rule->personSyncId() : std::nullopt;
    if (!out.personSyncId) {
        const QString phoneKey = _last9(parsed.phone);
        for (const SuggestIndex::PersonKey& p : index.people) {
            // The length check stops two people without phone numbers from matching on empty keys.
            // Phone and name are tested person by person, so an earlier name match beats a later
            // phone match.
            const bool byPhone = phoneKey.size() == 9 && phoneKey == p.phoneKey;
            const bool byName = parsed.counterparty && parsed.counterparty->compare(p.name, Qt::CaseInsensitive) == 0;
            if (byPhone || byName) {
                out.personSyncId = p.person.syncId();
                break;
            }
        }
    }
    // Automatic posting also needs a category or a transfer wallet here, and the scanner still
    // checks `missingForPost` before it posts.
    out.ignored = rule && rule->isIgnored();
    // A rule that ignores what it matches never posts it.
    out.autoPost = rule && rule->autoApprove() && !rule->isIgnored() && (out.categorySyncId || transfer);
    return out;
}

// Convenience form that indexes the lists anew on each call; the scanner keeps one index per
// snapshot instead.
Suggestion suggest(const ParsedSms& parsed, const QString& body, const QList<Category>& categories,
                   const QList<Person>& people, const std::optional<QDateTime>& receivedAt,
                   const QList<ContactRule>& rules, const std::optional<QString>& sourceWalletSyncId,
                   const QList<Wallet>& wallets) {
    return suggest(parsed, body, SuggestIndex(categories, people, rules, wallets), receivedAt, sourceWalletSyncId);
}

} // namespace elmaro
