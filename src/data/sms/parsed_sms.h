#pragma once
// One money message read from an SMS text, and the kind texts the parser gives.

#include <QDateTime>
#include <QString>

#include <optional>

namespace elmaro {

class SmsKind {
public:
    static inline const QString fuliza = QStringLiteral("fuliza");
    static inline const QString loan = QStringLiteral("loan");
    static inline const QString loanRepayment = QStringLiteral("loan-repayment");
    static inline const QString received = QStringLiteral("received");
    static inline const QString till = QStringLiteral("till");
    static inline const QString paybill = QStringLiteral("paybill");
    static inline const QString airtime = QStringLiteral("airtime");
    static inline const QString sent = QStringLiteral("sent");
    static inline const QString withdraw = QStringLiteral("withdraw");
    static inline const QString savings = QStringLiteral("savings");
    static inline const QString deposit = QStringLiteral("deposit");
    static inline const QString bankOut = QStringLiteral("bank-out");
    static inline const QString bankIn = QStringLiteral("bank-in");
    static inline const QString reversal = QStringLiteral("reversal");
    // Only the merging of two messages gives it; the parser never does.
    static inline const QString transfer = QStringLiteral("transfer");

    SmsKind() = delete;
};

struct ParsedSms {
    std::optional<QString> reference;
    QString kind;
    double amount = 0; // signed: positive into the user's account, negative out of it; never 0
    double fee = 0;
    std::optional<double> balance;
    std::optional<QString> counterparty;
    std::optional<QString> phone;
    std::optional<QString> account;
    std::optional<QDateTime> date; // local time
    bool isSelf = false;
    // Whether the text states a time of day (a date alone gets 12:00). Written into no record: the
    // contact rules test their time windows only against a stated time.
    bool statesTime = false;

    bool operator==(const ParsedSms&) const = default;
};

} // namespace elmaro
