#pragma once
// Who sent a money message and what it is filed under: the sender by the name the phone shows or guessed
// from the text, the one contact rule that applies, and the suggested wallets, category and person. Pure
// functions over the records of a snapshot; they write nothing.
//
// `SuggestIndex` holds what these decisions read of the records, prepared once (lower-cased names,
// keywords, the rules' match texts and windows), so a batch of thousands of texts does not redo it per
// text; the list-taking functions build one on the spot.

#include "data/models/views.h"
#include "data/sms/parsed_sms.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace elmaro {

struct Suggestion {
    std::optional<QString> walletSyncId;
    std::optional<QString> toWalletSyncId;
    std::optional<QString> categorySyncId;
    std::optional<QString> personSyncId;
    bool ignored = false;
    bool autoPost = false;

    bool operator==(const Suggestion&) const = default;
};

class SuggestIndex {
public:
    SuggestIndex(const QList<Category>& categories, const QList<Person>& people, const QList<ContactRule>& rules,
                 const QList<Wallet>& wallets);

    struct Rule {
        ContactRule rule;
        QString match;          // lower-cased, trimmed
        QString matchDigits;    // the last 9 digits when the match text holds 9 or more, else empty
        bool amountWindow = false;
        bool timeWindow = false;
        double minAmount = 0, maxAmount = 0;
        std::optional<QString> fromTime, toTime;
    };
    struct Candidate {
        Category category;
        QString name;           // as read (default "Category")
        QString lowerName;
        QStringList keywords;   // trimmed, lower-cased, 3 characters or more
    };
    struct Named {
        Wallet wallet;
        QStringList words; // of the name: lower-cased, marks blanked, split at blanks
    };
    struct PersonKey {
        Person person;
        QString phoneKey; // _last9 of the phone
        QString name;
    };

    std::vector<Rule> rules;
    std::vector<Candidate> income, expense; // live, not archived, of each direction, in order
    // What depends on the direction (and kind) alone: the first candidate of the kind's name pattern, and
    // the "other" fallback; none where no candidate matches.
    struct ByKind {
        QString kind;
        std::optional<Category> income, expense;
    };
    std::vector<ByKind> byKind;
    std::optional<Category> otherIncome, otherExpense;
    std::vector<PersonKey> people;
    QList<Wallet> activeWallets;            // not archived, in order
    std::vector<Named> named;               // the active wallets with their name's words
};

// The enabled sender whose normalised sender match (a to z and 0 to 9 only, lower-cased) is contained in
// the normalised `sender`; one without a SIM slot first. A match that normalises to nothing never counts.
std::optional<MessageSource> sourceFor(const QList<MessageSource>& sources, const QString& sender,
                                       std::optional<int> simSlot);
// The sender guessed from the text: an M-Pesa confirmation goes to the mobile-money sender, Airtel Money's
// own text to the Airtel sender, else the first bank sender the text names, else the Airtel sender when the
// text names Airtel, else one linked to a wallet when the text says it went through M-Pesa, else the
// mobile-money sender when the text is worded as its own; else none: a text whose sender cannot be told is
// filed under no sender's wallet.
std::optional<MessageSource> guessSource(const QString& body, const QList<MessageSource>& sources);

// `receivedAt`: when the phone says the message arrived; none for pasted text, whose paste time says
// nothing of when the money moved. A time window holds only for a time the text states or that arrival.
std::optional<ContactRule> ruleFor(const ParsedSms& parsed, const QString& body, const QList<ContactRule>& rules,
                                   const std::optional<QDateTime>& receivedAt);
std::optional<ContactRule> ruleFor(const ParsedSms& parsed, const QString& body, const SuggestIndex& index,
                                   const std::optional<QDateTime>& receivedAt);
bool inTimeWindow(const std::optional<QString>& from, const std::optional<QString>& to, const QDateTime& time);

Suggestion suggest(const ParsedSms& parsed, const QString& body, const QList<Category>& categories,
                   const QList<Person>& people, const std::optional<QDateTime>& receivedAt,
                   const QList<ContactRule>& rules, const std::optional<QString>& sourceWalletSyncId,
                   const QList<Wallet>& wallets);
Suggestion suggest(const ParsedSms& parsed, const QString& body, const SuggestIndex& index,
                   const std::optional<QDateTime>& receivedAt, const std::optional<QString>& sourceWalletSyncId);

// Reachable by the tests; nothing else calls them.
namespace suggest_internal {
std::optional<int> _minutesOf(const std::optional<QString>& text);
std::optional<Wallet> _walletNamed(const std::optional<QString>& text, const SuggestIndex& index,
                                   const std::optional<QString>& exceptSyncId);
QString _digits(const std::optional<QString>& text);
QString _last9(const std::optional<QString>& text);
} // namespace suggest_internal

} // namespace elmaro
