#include "data/sms/sms_parser.h"

#include "data/sms/ecma_regex.h"

#include <QSet>
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

// Every pattern is compiled once, on first use, and kept for the process; most run only on a text that
// holds a word they need (`Lowered`). The patterns of the kind tests are the wordings of the services; the
// few additions of this file (the tidy-up of missing blanks, further failure and balance wordings) are
// marked where they stand.

namespace elmaro {

using namespace sms_internal;

namespace {

// A longer "message" is not an SMS; it is not read at all.
constexpr qsizetype kMaxTextLength = 2000;
// The patterns whose numbers are no amount (`Patterns::noise`).
constexpr std::size_t kNoise = 9;

const QString kAmount = QStringLiteral(R"((?:Kshs?|KES)\.?\s*([\d,]+(?:\.\d+)?))");
const QString kNumericDate = QStringLiteral(R"((\d{1,2})[/-](\d{1,2})[/-](\d{2,4}))");
const QString kWordedDate = QStringLiteral(
    R"((\d{1,2})(?:st|nd|rd|th)?[ -](Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)[a-z]*\.?,?[ -](\d{4}|\d{2})\b)");
// "on 5/3/24", or a labelled alert's "Date: …".
const QString kDateLead = QStringLiteral(R"((?:on |\bdate\s*:\s*))");
// A phone number: the international form with or without "+", ten digits from 0, either written in groups of
// three ("0711 222 333", "+254 722 111 000"), a masked number ("0712***678", "2547*****678"), 10 to 12
// digits, or nine without the leading 0.
const QString kPhone = QStringLiteral(
    R"((?:\+?254\d{9}|(?:\+?254 ?|0)\d{3} \d{3} \d{3}|0\d{9}|(?:\+?254|0)\d{1,3}\*+\d{2,4}|\d{10,12}|[1-9]\d{8}))");
const QString kTime = QStringLiteral(R"((?:,?\s*(?:at\s*)?(\d{1,2}):(\d{2})(?::(\d{2}))?\s*(AM|PM)?)?)");
const QString kNotATransaction = QStringLiteral(
    R"(wrong PIN|^failed|insufficient funds|is overdue|now fully paid|has been cancelled|could not be (?:processed|completed)|declined|reminder)");
const QString kRefused = QStringLiteral(
    R"(\bfail(?:ed|ure|s)?\b|\bunsuccessful\b|\bnot successful\b|\b(?:was|were|has|have) not been\b|\b(?:was|were) not (?:processed|completed|sent|successful|approved)\b|\b(?:cannot|can ?not|can't|could ?not|couldn't|unable to|not able to)\b|\b(?:refused|rejected|denied)\b|\binsufficient\b|\bnot (?:authori[sz]ed|approved|allowed)\b|\binvalid\b|\bincorrect\b|\b(?:is being|will be) processed\b|\bpending\b|\bexceed(?:s|ed)?\b|\bduplicate\b|\btimed out\b|^sorry\b)");
const QString kEnquiry = QStringLiteral(R"(\b(?:en|in)quiry\b|\bmini[- ]?statement\b)");
// A transaction code: ten capitals and digits (nine in older texts, eleven in Airtel Money's, twelve in some
// banks'), holding both. A phone number or an account number is digits only, and a word in capitals has no
// digit.
const QString kCode =
    QStringLiteral(R"((?=[A-Z0-9]{0,11}[A-Z])(?=[A-Z0-9]{0,11}\d)[A-Z0-9]{9,12}(?![A-Z0-9]))");
// Airtel Money's own id opening its text, followed by a full stop ("QX7ABCD12EF. Ksh 20 sent to …").
const QString kAirtelId =
    QStringLiteral(R"((?=[A-Z0-9]{0,10}[A-Z])(?=[A-Z0-9]{0,10}\d)[A-Z0-9]{11}(?=\.\s))");

QRegularExpression re(const QString& pattern) { return ecmaRegex(pattern); }
QRegularExpression cs(const QString& pattern) { return ecmaRegex(pattern, true); }

struct Patterns {
    // splitMessages
    QRegularExpression codeStart =
        cs(QStringLiteral(R"(^(?:)") + kCode + QStringLiteral(R"((?:\s|$)|)") + kAirtelId + u')');
    QRegularExpression wordStart =
        re(QStringLiteral(R"(^(Dear|Confirmed|Your transaction|Failed|You have)\b)"));
    // A buffer of a header alone: a code, a code and "Confirmed.", or "Dear …,".
    QRegularExpression headerOnly = cs(QStringLiteral(R"(^(?:)") + kCode +
                                       QStringLiteral(R"((?:\s+(?i:confirmed)\.?)?|(?i:dear)\s[^,]{1,60},)$)"));
    // "CODE Confirmed." inside a line, where a second message starts.
    QRegularExpression innerHeader =
        cs(QStringLiteral(R"((?<=[\s.,;:!?)])(?:)") + kCode +
           QStringLiteral(R"(\s+(?i:confirmed)\b|(?<=[.!?] ))") + kAirtelId + u')');

    // parseSms
    QRegularExpression notATransaction = re(kNotATransaction);
    // Further wordings of a refused or failed transaction, and of a balance enquiry.
    QRegularExpression refusedNotice = re(kRefused);
    QRegularExpression reversedMoney =
        re(QStringLiteral(R"(\b(?:has|have) been (?:successfully )?reversed\b|\b(?:was|is|were) (?:successfully )?reversed\b)"));
    QRegularExpression balanceEnquiry = re(kEnquiry);
    // All three at once: most texts have none of their words, and are read in one pass.
    QRegularExpression anyNotice = re(kNotATransaction + u'|' + kEnquiry + u'|' + kRefused);
    // A sentence of advice to the reader ("If this transaction was not authorised by you, call …", "Not
    // authorised? Call …", "Failure to report within 24 hours …"), or its clause after a dash or a comma
    // ("… on 5/12/26 - if not authorised by you call …").
    QRegularExpression advice = re(QStringLiteral(
        R"((?:(?:^|(?<=[.!?] ))(?:If\b|In case\b|Failure to (?:re)?pay\b|Failure to (?:report|notify|inform)\b|For (?:any |all |more )?(?:en|in)quir|For (?:help|assistance|queries|complaints)\b|(?:Please |Kindly )?(?:call|contact)\b|To report\b|Did ?n[o']t\b|Not you\b|Not (?:authori[sz]ed|done by you|initiated by you)\?)|(?<= - |, |; )if\b).*?(?:[.!?](?= |$)|$))"));

    // Missing blanks: after a full stop before a word, between a word and "Ksh", after an amount.
    // A full stop after a word of two or more (not the "J." of "J.K."), or after a number, then a letter.
    // Not inside an id such as "MP260709.1130.OYR89TVEBF", whose parts after a point hold digits.
    QRegularExpression tidyStop = cs(QStringLiteral(R"((?<=[A-Za-z0-9]{2}|\d)\.(?=[A-Za-z])(?![A-Za-z]+\d))"));
    QRegularExpression tidyBeforeCurrency = cs(QStringLiteral(R"((?<=[a-z])(?=(?:Kshs?|KSHS?|KES)\.?\s?\d))"));
    QRegularExpression tidyAfterAmount = cs(QStringLiteral(R"(((?:Kshs?|KSHS?|KES)\.?\s*[\d,]*\d(?:\.\d+)?)(?=[a-z]))"));
    // An amount written with its currency after the number ("50.00Ksh"), turned round.
    QRegularExpression currencyAfter = re(QStringLiteral(R"((?<![\w.,])(\d[\d,]*(?:\.\d+)?) ?(Kshs?|KES)\b)"));

    // "balance is …", "Bal: …", "Balance Ksh …"; group 1 names the account when it is M-PESA itself (not
    // "KCB M-PESA" or "Fuliza M-PESA"), group 2 is the figure. A loan's balance is no wallet's.
    QRegularExpression balance = re(QStringLiteral(
        R"((?:(?<!kcb )(?<!fuliza )(m-?pesa )(?:account )?)?(?<!loan )(?<!debt )\b(?:balance|bal)\b\.?\s*(?:(?:(?:is|was)\b(?: now)?\s*:?|:)\s*(?:Kshs?|KES)?|(?:Kshs?|KES))\.?\s*([\d,]+(?:\.\d+)?))"));
    QRegularExpression transactionCost = re(QStringLiteral(R"(Transaction cost,?\s*)") + kAmount);
    QRegularExpression facilityFee = re(QStringLiteral(R"(facility fee of\s*)") + kAmount);
    QRegularExpression statedFee = re(QStringLiteral(R"(\b(?:fee|charges?)\b\s*:?\s*)") + kAmount);
    QRegularExpression noise[kNoise] = {
        re(QStringLiteral(
            R"((?:new |your )?(?:m-?pesa |account |fuliza m-?pesa )?balance (?:is|was)[:]?\s*(?:Kshs?|KES)?\.?\s*[\d,]+(?:\.\d+)?)")),
        re(QStringLiteral(R"(Transaction cost,?\s*)") + kAmount),
        re(QStringLiteral(R"(facility fee of\s*)") + kAmount),
        re(QStringLiteral(R"(Amount you can transact within the day is [\d,.]+)")),
        re(QStringLiteral(R"(Available Fuliza[^.]*?limit is\s*(?:Kshs?|KES)?\.?\s*[\d,.]+)")),
        re(QStringLiteral(R"(outstanding amount[^.]*? is [\d,.]+)")),
        re(QStringLiteral(R"(repayment of\s*)") + kAmount + QStringLiteral(" is due")),
        // A balance in any other wording ("Avail. Bal: KES …", "balance was: M-PESA Account : Ksh…").
        re(QStringLiteral(R"(\bbal(?:ance)?\b\.?[^.]{0,40}?)") + kAmount),
        re(QStringLiteral(R"(\b(?:fee|charges?)\b\s*:?\s*)") + kAmount),
    };
    QRegularExpression amount = re(kAmount);
    QRegularExpression amountOf = re(QStringLiteral(R"(amount of\s*([\d,]+(?:\.\d+)?))"));

    // Kind tests, in order.
    QRegularExpression fuliza =
        re(QStringLiteral(R"(used to (?:fully |partially )?(?:re)?pay (?:your )?(?:outstanding )?Fuliza)"));
    QRegularExpression loan = re(QStringLiteral(
        R"(loan of .*?(?:has been )?(?:processed|disbursed|sent to|credited|approved|deposited))"));
    QRegularExpression loanToAccount = re(QStringLiteral(R"(sent to your (.+?) Account)"));
    QRegularExpression loanName = re(QStringLiteral(R"(your ((?:(?!your ).)+?) loan)"));
    QRegularExpression loanRepaid = re(QStringLiteral(
        R"((?:loan|loan file|file) has been (?:partially |fully )?repaid|repayment of .*?(?:received|successful))"));
    // A loan repaid in other words: "Ksh … from your M-PESA account has been used to repay your … loan".
    QRegularExpression repaidWord = re(QStringLiteral(R"(\brepa(?:id|y|ying|yment)\b)"));
    QRegularExpression loanWord = re(QStringLiteral(R"(\bloans?\b)"));
    // Airtime received is no money of the wallet (lent, or given by someone), unless the user's own money
    // bought it ("received Airtime of Ksh10.00 from your OWN account").
    QRegularExpression airtimeReceived =
        re(QStringLiteral(R"(\breceived\s+(?:(?:Kshs?|KES)\.?\s*[\d,]+(?:\.\d+)?\s+)?airtime\b)"));
    QRegularExpression ownAccount = re(QStringLiteral(R"(\bfrom your own\b)"));
    // A bank's credit of money that came through M-PESA: "received … via MPESA into account …".
    QRegularExpression intoAccountViaMpesa = re(QStringLiteral(
        R"(\bvia m-?pesa\b.*?\binto (?:your )?(?:[A-Za-z-]+ )?(?:account|a/c)\b(?:\s*(?:no\b\.?|number\b))?\s*[:#]?\s*([\d*]*\d[\d*]*)?)"));
    QRegularExpression fromNamed = re(QStringLiteral(
        R"(\bfrom (.+?)(?: via\b| into\b| on\b|\.(?=\s|$)| (?:has|have|was|were|is|being)\b|$))"));
    QRegularExpression received = re(QStringLiteral(R"((?:You have )?received\s*)") + kAmount +
                                     QStringLiteral(R"( from (.+?)(?: on \d| New |\.\s|$))"));
    // A labelled alert: "Amount: Ksh60.00. Paid to: SHOP TILL: 5678900 From: NK_74 Date: …", telling the
    // owner of the till who paid.
    QRegularExpression labelledAlert = re(QStringLiteral(
        R"(\bPaid to\s*:\s*(.+?)\s+(?:till|pay ?bill|account|acc|a/c)(?:\s*(?:no\b\.?|number\b))?\s*[:#.]?\s*([A-Z0-9]+)\s+From\s*:\s*(.+?)(?:\s+Date\s*:|\.?$))"));
    QRegularExpression paidTo = re(QStringLiteral(R"(\bpaid to (.+?)\.?\s+on \d)"));
    // "Paid Ksh … to …", as Airtel Money writes it.
    QRegularExpression paidAmountTo = re(QStringLiteral(R"(\bpaid\s*)") + kAmount +
                                         QStringLiteral(R"(\s*to (.+?)\.?(?: on \d|(?<!\bno)\.\s|$))"));
    QRegularExpression paybillWord = re(QStringLiteral(R"(\bpay ?bill\b|\bbusiness (?:no|number)\b)"));
    QRegularExpression sentForAccount = re(QStringLiteral(R"(sent to (.+?) for account (.+?) on \d)"));
    QRegularExpression airtimeBusiness = re(QStringLiteral(R"(airtime|data bundle)"));
    QRegularExpression sentTo = re(QStringLiteral(R"(sent to (.+?) on \d)"));
    // "Sent Ksh … to …", as Airtel Money writes it.
    QRegularExpression sentAmountTo = re(QStringLiteral(R"(\bsent\s*)") + kAmount +
                                         QStringLiteral(R"(\s*to (.+?)\.?(?: on \d|(?<!\bno)\.\s|$))"));
    // "Withdraw Ksh … from …", and "Ksh … withdrawn from … ATM".
    QRegularExpression withdraw = re(
        QStringLiteral(R"((?:Withdrawn?\s*)") + kAmount +
        QStringLiteral(
            R"(|(?:Kshs?|KES)\.?\s*[\d,]+(?:\.\d+)?\s+(?:has been |was )?withdrawn) from (.+?)(?: on \d| on\b| New|\.\s|$))"));
    QRegularExpression agentNumber = cs(QStringLiteral(
        R"(^(?:[Aa]gent\s*(?:[Nn]o\.?|ID|[Nn]umber)?\s*:?\s*)?(?:\d+\s*-\s*|\d{4,8}\s+(?=[A-Za-z]))?)"));
    // Airtime or a data bundle bought, as a report of what was done: a verb in the past ("You bought Ksh…
    // of airtime", "bought a 1GB bundle worth Ksh…", "You have topped up"), a noun ("Airtime purchase of
    // Ksh…", "Top up of Ksh … was successful"), or "Ksh… of airtime". An offer asks in the imperative
    // ("Top up Ksh 50 airtime and enjoy …", "Recharge … today") and reports nothing.
    QRegularExpression boughtAirtime = re(QStringLiteral(
        R"(\b(?:bought|purchased|recharged|topped[- ]?up)\b(?:[^.]|\.(?=\d)){0,80}?\b(?:airtime|bundles?|data)\b|\b(?:airtime|bundles?|data bundle)\b(?:[^.]|\.(?=\d)){0,60}?\b(?:purchased|bought|topped[- ]?up|recharged)\b|\b(?:airtime|bundle) (?:top[- ]?up|purchase|recharge)\b|\b(?:top[- ]?up|recharge|airtime purchase) of\s*(?:Kshs?|KES)|(?:Kshs?|KES)\.?\s*[\d,]+(?:\.\d+)?\s+(?:worth )?of airtime\b)"));
    // Money moved between two savings places: "moved from your Lock Savings Account to your M-Shwari
    // account", "transferred … from your M-Shwari account to your M-PESA account".
    QRegularExpression savingsBetween = re(QStringLiteral(
        R"(\b(?:transferr?ed|moved)\s*(?:(?:Kshs?|KES)\.?\s*[\d,]+(?:\.\d+)?\s*)?from (?:your )?(M-?Shwari|(?:[A-Za-z&]+ )?M-?PESA|[A-Za-z -]*?(?:savings|lock)(?: savings)?) account to (?:your )?(M-?Shwari|(?:[A-Za-z&]+ )?M-?PESA|[A-Za-z -]*?(?:savings|lock)(?: savings)?) account\b)"));
    QRegularExpression plainMpesa = re(QStringLiteral(R"(^m-?pesa$)"));
    // "You have transferred Ksh… from your KCB M-PESA account to your M-PESA account".
    QRegularExpression savingsTransfer = re(
        QStringLiteral(R"((?:transferr?ed|moved)\s*)") + kAmount +
        QStringLiteral(
            R"(\s*(to|from) (?:your )?((?!your )[A-Za-z&]+ M-?PESA|M-?Shwari|[A-Za-z -]*?(?:savings|lock)) account)"));
    // "transfered", a common misspelling, reads as "transferred".
    QRegularExpression savings = re(QStringLiteral(
        R"((?:transferr?ed|moved) (to|from) (M-?Shwari|[A-Za-z -]*?(?:savings|lock|account)))"));
    QRegularExpression giveCash = re(QStringLiteral(R"(Give\s*)") + kAmount + QStringLiteral(" cash to"));
    QRegularExpression cashTo = re(QStringLiteral(R"(cash to (.+?)(?: New|\.\s|$))"));
    QRegularExpression phoneDeposit = re(QStringLiteral(R"(from (.+?) Phone No\.?.*?received via M-?Pesa)"));
    // "deposited to 0110… in favour of NAME Ref …", "deposited to your account 0110… by NAME on …".
    QRegularExpression depositedTo = re(QStringLiteral(
        R"(deposited (?:to|into) (.+?)(?: (?:in favou?r of|by) (.+?))?(?:\.?\s+Ref\b| on\b|\.(?=\s|$)|,|$))"));
    QRegularExpression yourAccount =
        re(QStringLiteral(R"(^your (?:[A-Za-z-]+ )?(?:account|a/c)(?:\s*(?:no\b\.?|number\b))?\s*[:#]?\s*)"));
    QRegularExpression creditedToPhone =
        re(QStringLiteral(R"(has been credited to (\+?[\d*]{9,13})\s+(.+?)\.?\s+Ref)"));
    // A bank's "your MPESA transfer of KES. … to … has been processed successfully".
    QRegularExpression transferDone = re(QStringLiteral(R"(\btransfer of\s*)") + kAmount +
                                         QStringLiteral(R"((?:\s*to (.+?))?\s+(?:has been |was |is )?(?:successfully )?(?:processed|completed|successful|sent)\b)"));
    QRegularExpression creditedDebited = re(QStringLiteral(R"(\b(credited|debited) (?:with|by)?)"));
    // "A debit of KES …", "Credit alert: KES …".
    QRegularExpression creditDebit = re(QStringLiteral(R"(\b(credit|debit)(?: alert| transaction)?\s*(?:of\b|:))"));
    // A name ends before " on", " Ref", a comma or a full stop that ends a sentence (not the point of
    // "2.0" or of a domain).
    QRegularExpression bankParty = cs(QStringLiteral(
        R"((?:from|to|by|at) ((?:\+?\d{9,12}\s*-?\s*)?[A-Z][A-Za-z0-9 .&'*()/-]{2,40}?)(?: on\b| Ref\b|\.(?=\s|$)|,|$))"));
    // Money given back: reversed or refunded.
    QRegularExpression revers = re(QStringLiteral(R"(revers|\brefund)"));
    QRegularExpression byParty =
        re(QStringLiteral(R"(\b(?:refunded|reversed) by (.+?)(?: on\b|\.(?=\s|$)|$))"));
    QRegularExpression favourParty = re(
        QStringLiteral(R"(\bin favou?r of (.+?)(?: on\b|\.(?=\s|$)| (?:has|have|was|were|is|being)\b|$))"));
    QRegularExpression fromParty =
        re(QStringLiteral(R"(from (.+?)(?: on\b|\.(?=\s|$)| (?:has|have|was|were|is|being)\b|$))"));
    QRegularExpression receivedWord = re(QStringLiteral(R"(\b(received|deposit(?:ed)?)\b)"));
    QRegularExpression sentWord =
        re(QStringLiteral(R"(\b(sent|paid|withdrawn|purchase|payment|transferred|bought|spent)\b)"));
    QRegularExpression toParty =
        re(QStringLiteral(R"(to (.+?)(?: on\b|\.(?=\s|$)| (?:has|have|was|were|is|being)\b|$))"));
    // The code a reversal names beside its own ("Transaction QAB1CD2EF1 has been reversed").
    QRegularExpression anyCode = cs(QStringLiteral(R"((?<![A-Za-z0-9]))") + kCode);

    // The tidy-up of a raw name, see partyName.
    QRegularExpression viaTail = re(QStringLiteral(R"(\s+via\s+.*$)"));
    // Where a name stops and the sentence goes on: the references after it, "of Ksh …", "to your …
    // account …", "to MPESA …", "in reference to …".
    QRegularExpression sentenceTail = re(QStringLiteral(
        R"(\s+(?:(?:bank|m-?pesa) ref\b|of (?:Kshs?|KES)(?![A-Za-z])|in reference to\b|(?:to|into) (?:your\b|m-?pesa\b|airtel\b|(?:[A-Za-z-]+ )?(?:account|a/c)\b)).*$)"));
    QRegularExpression referenceTo =
        re(QStringLiteral(R"(^\s+in reference to\s+([A-Za-z0-9][A-Za-z0-9/-]*))"));
    QRegularExpression numberAtEnd = cs(QStringLiteral(R"(\s([\d*]*\d[\d*]*)$)"));
    // An account named after the name: "for account 5440…", "A/C ****7877", "Account Number 4455",
    // "for 40025362"; a bare "Account 300600" is part of a bank's name for its own account.
    QRegularExpression accountAfter = re(QStringLiteral(
        R"(,?\s+(?:for\s+(?:account|acc|a/c)\b\.?(?:\s*(?:no\b\.?|number\b))?\s*[:#]?\s*([A-Z0-9*][A-Z0-9*-]*)\b.*|(?:(?:acc|a/c)\b\.?(?:\s*(?:no\b\.?|number\b))?|account\s*(?:no\b\.?|number\b))\s*[:#]?\s*((?=[A-Z0-9*-]*\d)[A-Z0-9*][A-Z0-9*-]*)\b.*|for\s+(\d[\d-]*))$)"));
    // A tail in brackets: a phone, an account, or other words with digits.
    QRegularExpression bracketTail = re(QStringLiteral(R"(\s*\(([^()]*\d[^()]*)\)\s*$)"));
    QRegularExpression bracketAccount = re(QStringLiteral(
        R"(^(?:acc(?:ount)?|a/c)\b\.?(?:\s*(?:no\b\.?|number\b))?\s*[:#]?\s*([A-Z0-9*][A-Z0-9*-]*)$)"));
    QRegularExpression servicePrefix = re(QStringLiteral(R"(^(?:m-?pesa|airtel money)\b\s*-?\s*(?=\S))"));
    // A business number before its name ("8812345 THE SHOP 1", "501901 - SOME BANK"), with the branch
    // number some banks write after the name.
    QRegularExpression businessFirst =
        cs(QStringLiteral(R"(^(\d{4,8})\s*(?:-\s*)?([A-Za-z].*?)(?:\s+\d{1,2})?$)"));
    QRegularExpression numberTail = re(QStringLiteral(
        R"(,?\s+(?:(?:till|pay ?bill|business)(?:\s*(?:no\b\.?|number\b))?|(?:acc(?:ount)?|a/c)\s*(?:no\b\.?|number\b)|a/c)\s*[:#.]?\s*\d+$)"));
    QRegularExpression maskedTail = cs(QStringLiteral(R"(\s+[\d*]*\*[\d*]*\d[\d*]*$)"));
    QRegularExpression phoneFirst = cs(QStringLiteral(R"(^()") + kPhone + QStringLiteral(R"()\s+(\S.*)$)"));

    // A promotion: an offer, not a report of money that moved; it often opens with what it asks for ("Top up
    // Ksh 50 airtime and enjoy …").
    QRegularExpression promotion = re(QStringLiteral(
        R"(^(?:top[- ]?up|recharge|buy|purchase|borrow|get)\s+(?:Kshs?\b|KES\b|airtime\b|data\b|bundles?\b|an? |up to\b|\d)|\benjoy\b|\bbonus\b|\bup to\b|\bqualif(?:y|ies|ied)\b|\beligible\b|\boffers?\b|\bwin(?:ners?)?\b|\bstand a chance\b|\bpromo(?:tion)?\b|\bT ?& ?Cs?\b|\bterms (?:and|&) conditions\b|\bdial \*|\bopt[- ]?out\b|\bdiscount\b|\bcash ?back\b|\bfree\b|\bapply now\b|\bhttps?://|\bwww\.)"));
    // A payment that falls due, told before any money moved (a text without a code).
    QRegularExpression dueNotice = re(QStringLiteral(R"(\b(?:is|are|falls?|fall) due\b)"));
    // An offer of a limit ("You have received a Fuliza M-PESA limit of Ksh …") moves no money either.
    QRegularExpression limit = re(QStringLiteral(R"(\blimits?\b)"));
    QRegularExpression movedMoney = re(QStringLiteral(
        R"(\b(?:has|have) been (?:approved and )?(?:credited|debited|sent|paid|received|deposited|transferred|disbursed)\b|\byou have (?:received|sent|paid|bought|withdrawn|transferred)\b|\b(?:was|were) (?:credited|debited|paid|sent|received)\b)"));

    // _reference
    QRegularExpression mpesaRef = re(QStringLiteral(R"(M-?PESA Ref\.?\s*([A-Z0-9]{9,10})\b)"));
    // "CODE confirmed." in any letter case of the word; the code itself is in capitals.
    // Also after a greeting ("Congratulations! CODE confirmed."), and Airtel Money's id with its full stop.
    QRegularExpression confirmedRef =
        cs(QStringLiteral(R"(^(?:[^.!?]{0,40}[!?.] )?(?:()") + kCode +
           QStringLiteral(R"()\s+(?i:Confirmed)|()") + kAirtelId + QStringLiteral("))"));
    // Airtel Money's and the banks' names of a transaction id: "TID: …", "Txn ID …", "Trans. ID: …".
    QRegularExpression transactionId = re(QStringLiteral(
        R"(\b(?:TID|Txn\.?\s?ID|Trans(?:action)?\.?\s?(?:ID|No\.?|Number|Code))\b\.?\s*[:#]?\s*([A-Z0-9]+(?:[.\-/][A-Z0-9]+)*))"));
    QRegularExpression refWord =
        re(QStringLiteral(R"(Ref(?:erence)?\.?(?:\s*(?:Number|No\b\.?))?[:.]?\s*([A-Z0-9]{8,}))"));

    // _parseDate
    QRegularExpression dueDate =
        re(QStringLiteral(R"((?:due|overdue since|within|by|before)\s+(?:on\s+)?(?:)") + kNumericDate + u'|' +
           kWordedDate + u')');
    // The time may follow with or without "at" ("on 09/07/26 10:15"); a labelled alert writes "Date:".
    QRegularExpression date = re(kDateLead + kNumericDate + kTime);
    // "on 9th Jul 2026", "on 9 July, 2026 at 10:15 AM".
    QRegularExpression wordedDate = re(kDateLead + kWordedDate + kTime);
    // "Date: 2026-11-19 at 18:27:37", year first.
    QRegularExpression isoDate = re(kDateLead + QStringLiteral(R"((\d{4})-(\d{1,2})-(\d{1,2}))") + kTime);

    // _splitPhone
    // Nine digits too: a number written without its leading 0.
    QRegularExpression phoneAtEnd = cs(QStringLiteral(R"(\s()") + kPhone + QStringLiteral(")$"));
    QRegularExpression phoneOnly = cs(QStringLiteral("^(") + kPhone + QStringLiteral(")$"));

    // addressedNames
    QRegularExpression dear = cs(QStringLiteral(R"(Dear ([A-Za-z][A-Za-z .'-]{2,60}?),)"));
    QRegularExpression genericAddress = re(QStringLiteral(R"(^(customer|client|member|valued))"));
};

const Patterns& patterns() {
    static const Patterns p;
    return p;
}

const QSet<QString>& keptAbbreviations() {
    static const QSet<QString> words = {
        QStringLiteral("ATM"),  QStringLiteral("DTB"),   QStringLiteral("KRA"),  QStringLiteral("SHA"),
        QStringLiteral("NSSF"), QStringLiteral("NHIF"),  QStringLiteral("KPLC"), QStringLiteral("NCBA"),
        QStringLiteral("ABSA"), QStringLiteral("SBM"),   QStringLiteral("HF"),   QStringLiteral("IM"),
        QStringLiteral("UBA"),  QStringLiteral("BOA"),   QStringLiteral("GTB"),  QStringLiteral("KWFT"),
        QStringLiteral("SACCO"), QStringLiteral("LTD"),  QStringLiteral("PLC"),  QStringLiteral("CO"),
        QStringLiteral("MMF"),  QStringLiteral("TV"),    QStringLiteral("DSTV"), QStringLiteral("GOTV"),
    };
    return words;
}

bool hasDigit(QStringView text) {
    for (const QChar c : text)
        if (c >= u'0' && c <= u'9') return true;
    return false;
}

// A text lower-cased in ASCII, a byte a character (any other as 0x7F) at the same places, so that the
// words a pattern cannot match without are looked for cheaply before the pattern runs.
class Lowered {
public:
    explicit Lowered(QStringView text) : bytes_(std::size_t(text.size()), '\x7f') {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            if (c < 0x80) bytes_[std::size_t(i)] = char(c >= u'A' && c <= u'Z' ? c + 32 : c);
        }
    }
    bool has(std::string_view word) const { return bytes_.find(word) != std::string::npos; }
    template <class... W> bool any(W... words) const { return (has(words) || ...); }
    std::size_t find(std::string_view word, std::size_t from) const { return bytes_.find(word, from); }
    char at(std::size_t i) const { return i < bytes_.size() ? bytes_[i] : '\0'; }

private:
    std::string bytes_;
};

bool isLower(QChar c) {
    return c >= u'a' && c <= u'z';
}
bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool isCleanEdge(QChar c) {
    return isEcmaSpace(c) || c == u'.' || c == u',' || c == u'-';
}

// The lower-cased words of two letters or more of a name, for _isOwnName.
QStringList words(const QString& text) {
    QString letters = text.toLower();
    for (QChar& c : letters)
        if (!((c >= u'a' && c <= u'z') || isEcmaSpace(c))) c = u' ';
    QStringList out;
    for (const QString& w : foldSpaces(letters).split(u' ', Qt::SkipEmptyParts))
        if (w.size() >= 2) out.append(w);
    return out;
}

// Whether some "Ksh" or "KES" follows a digit (with or without a blank): only then is there an amount
// to turn round.
bool currencyAfterNumber(const QString& t, const Lowered& w) {
    for (const std::string_view word : {std::string_view("ksh"), std::string_view("kes")})
        for (std::size_t at = w.find(word, 1); at != std::string::npos; at = w.find(word, at + 1)) {
            const qsizetype before = t.at(qsizetype(at) - 1) == u' ' ? qsizetype(at) - 2 : qsizetype(at) - 1;
            if (before >= 0 && t.at(before).isDigit()) return true;
        }
    return false;
}

// Whether some full stop after a letter or digit runs on into a letter: only then can a blank be missing.
bool stopRunsOn(const QString& t) {
    for (qsizetype i = 1; i + 1 < t.size(); ++i)
        if (t.at(i) == u'.' && t.at(i - 1).isLetterOrNumber() && t.at(i + 1).isLetter()) return true;
    return false;
}

// Whether a currency word touches a lower-case letter before it or, after its figure, behind it.
bool currencyTouches(const QString& t, const Lowered& w) {
    for (const std::string_view word : {std::string_view("ksh"), std::string_view("kes")})
        for (std::size_t at = w.find(word, 0); at != std::string::npos; at = w.find(word, at + 1)) {
            qsizetype i = qsizetype(at);
            if (i > 0 && isLower(t.at(i - 1))) return true;
            i += 3;
            while (i < t.size() && (t.at(i) == u's' || t.at(i) == u'S' || t.at(i) == u'.' || t.at(i) == u' '))
                ++i;
            const qsizetype figure = i;
            while (i < t.size() && (isAsciiDigit(t.at(i)) || t.at(i) == u',' || t.at(i) == u'.'))
                ++i;
            if (i > figure && i < t.size() && isLower(t.at(i))) return true;
        }
    return false;
}

QString tidy(const Patterns& p, const QString& folded) {
    QString t = stopRunsOn(folded) ? replaceAll(p.tidyStop, folded, QStringLiteral(". ")) : folded;
    const Lowered w(t);
    if (const QList<QRegularExpressionMatch> after =
            currencyAfterNumber(t, w) ? allMatches(p.currencyAfter, t, 0) : QList<QRegularExpressionMatch>();
        !after.isEmpty()) {
        QString turned;
        qsizetype copied = 0;
        for (const QRegularExpressionMatch& m : after) {
            turned += QStringView(t).mid(copied, m.capturedStart() - copied);
            turned += m.captured(2) + m.captured(1);
            copied = m.capturedEnd();
        }
        turned += QStringView(t).mid(copied);
        t = std::move(turned);
    }
    if (!currencyTouches(t, Lowered(t))) return t;
    t = replaceAll(p.tidyBeforeCurrency, t, QStringLiteral(" "));
    QString out;
    qsizetype copied = 0;
    for (const QRegularExpressionMatch& m : allMatches(p.tidyAfterAmount, t, 0)) {
        out += QStringView(t).mid(copied, m.capturedEnd() - copied);
        out += u' ';
        copied = m.capturedEnd();
    }
    if (copied == 0) return t;
    out += QStringView(t).mid(copied);
    return out;
}

// A raw name read apart: the name with any phone (for _splitPhone), the account it names, and a business
// number written before it. What follows " via ", the sentence after the name, a tail in brackets (a phone
// is kept, an account taken), a leading "Mpesa - " or "AIRTEL MONEY - ", a till or paybill number after
// the name, a masked account number, and a phone number written before the name.
struct Party {
    std::optional<QString> name;
    std::optional<QString> account;
    std::optional<QString> number;
};

Party partyOf(const Patterns& p, const std::optional<QString>& raw) {
    if (!raw) return {};
    Party out;
    const Lowered w(*raw);
    const auto startsWithDigit = [](const QString& s) {
        return !s.isEmpty() && (isAsciiDigit(s.at(0)) || s.at(0) == u'+');
    };
    const auto endsWithDigit = [](const QString& s) { return !s.isEmpty() && isAsciiDigit(s.back()); };
    QString name = w.has("via") ? replaceAll(p.viaTail, *raw, QString()) : *raw;
    if (const auto m = w.any("ref", " of ", "to ") ? firstMatch(p.sentenceTail, name) : std::nullopt) {
        const QString tail = trimSpaces(name.mid(m->capturedStart()));
        if (const auto ref = firstMatch(p.referenceTo, u' ' + tail))
            out.account = ref->captured(1);
        else if (tail.startsWith(QLatin1String("to "), Qt::CaseInsensitive) ||
                 tail.startsWith(QLatin1String("into "), Qt::CaseInsensitive))
            if (const auto n = firstMatch(p.numberAtEnd, tail)) out.account = n->captured(1);
        name.truncate(m->capturedStart());
    }
    name = trimSpaces(name);
    if (const auto m = name.endsWith(u')') ? firstMatch(p.bracketTail, name) : std::nullopt) {
        const QString inside = trimSpaces(m->captured(1));
        const bool phone = matches(p.phoneOnly, inside);
        if (const auto account = phone ? std::nullopt : firstMatch(p.bracketAccount, inside);
            account && !out.account)
            out.account = account->captured(1);
        name = name.left(m->capturedStart()) + (phone ? u' ' + inside : QString());
    }
    if (const auto m = w.any("acc", "a/c", "for ") ? firstMatch(p.accountAfter, name) : std::nullopt) {
        if (!out.account) out.account = m->captured(m->hasCaptured(1) ? 1 : m->hasCaptured(2) ? 2 : 3);
        name.truncate(m->capturedStart());
    }
    name = trimSpaces(name);
    if (w.any("pesa", "airtel")) name = replaceAll(p.servicePrefix, name, QString());
    if (const auto m = startsWithDigit(name) ? firstMatch(p.businessFirst, name) : std::nullopt) {
        out.number = m->captured(1);
        name = m->captured(2);
    }
    name = trimSpaces(name);
    if (endsWithDigit(name)) {
        if (w.any("till", "bill", "business", "acc", "a/c")) name = replaceAll(p.numberTail, name, QString());
        if (name.contains(u'*') && !matches(p.phoneAtEnd, name))
            name = replaceAll(p.maskedTail, name, QString());
    }
    name = trimSpaces(name);
    if (const auto m = startsWithDigit(name) ? firstMatch(p.phoneFirst, name) : std::nullopt)
        name = m->captured(2) + u' ' + m->captured(1);
    out.name = name;
    return out;
}

bool isNotice(const Patterns& p, const QString& t, const Lowered& w) {
    // The words the notice patterns need, then one pass over the text for the usual case of none at all.
    if (!w.any("wrong pin", "fail", "insufficient", "overdue", "fully paid", "cancelled", "could", "declined",
               "reminder", "quiry", "statement", "unsuccessful", "not ", "cannot", "can not", "can't", "unable",
               "refused", "rejected", "denied", "invalid", "incorrect", "processed", "pending", "exceed",
               "duplicate", "timed out", "sorry"))
        return false;
    if (!matches(p.anyNotice, t)) return false;
    if (matches(p.notATransaction, t) || matches(p.balanceEnquiry, t)) return true;
    // Money given back after a failed payment is a reversal, not a failure notice.
    return matches(p.refusedNotice, t) && !matches(p.reversedMoney, t);
}

std::optional<ParsedSms> parse(const QString& text, const std::optional<QString>& displayName,
                               const QStringList& ownNames, const AmountOfCode& amountOfCode) {
    const Patterns& p = patterns();
    const QString folded = foldSpaces(text);
    if (folded.isEmpty() || folded.size() > kMaxTextLength) return std::nullopt;
    // Sentences of advice tell nothing of what happened: neither their words of failure nor their
    // numbers and names are read.
    const QString tidied = tidy(p, folded);
    const QString stripped =
        Lowered(tidied).any("if", "case", "failure", "for", "call", "contact", "report", "did", "not ")
            ? replaceAll(p.advice, tidied, QStringLiteral(" "))
            : tidied;
    const QString t = stripped.size() == tidied.size() ? tidied : foldSpaces(stripped);
    // Every test below first looks for a word its pattern needs.
    const Lowered w(t);
    if (isNotice(p, t, w)) return std::nullopt;

    QList<std::optional<QString>> names{displayName};
    for (const QString& n : ownNames) names.append(n);
    for (const QString& n : addressedNames(t)) names.append(n);

    // Of two stated balances (M-PESA and M-Shwari, say) the M-PESA one is the wallet's.
    std::optional<double> balance;
    if (w.has("bal"))
        for (const QRegularExpressionMatch& m : allMatches(p.balance, t, 0)) {
            if (!balance || m.hasCaptured(1)) balance = _num(group(m, 2));
            if (m.hasCaptured(1)) break;
        }
    const bool mentionsFee = w.any("fee", "charge");
    double fee = w.has("cost") ? _num(firstGroup(p.transactionCost, t)).value_or(0) : 0;
    if (w.has("facility")) fee += _num(firstGroup(p.facilityFee, t)).value_or(0);
    if (mentionsFee) fee += _num(firstGroup(p.statedFee, t)).value_or(0);

    QString s = t;
    // A pattern whose word the text lacks cannot match: skipped without a pass over the text.
    static const std::string_view noiseWord[kNoise] = {
        "balance", "cost", "facility", "transact", "fuliza", "outstanding", "repayment", "bal", ""};
    for (std::size_t i = 0; i < kNoise; ++i)
        if (i == kNoise - 1 ? mentionsFee : w.has(noiseWord[i]))
            s = replaceAll(p.noise[i], s, QStringLiteral(" "));
    std::optional<double> amount = _num(firstGroup(p.amount, s));
    if (!amount && w.has("amount of")) amount = _num(firstGroup(p.amountOf, s));
    const std::optional<QString> reference = _reference(t);
    const bool givenBack = w.any("revers", "refund");
    // A reversal that names the reversed code but no amount gives back what that code's message moved.
    if (!amount && amountOfCode && givenBack)
        for (const QRegularExpressionMatch& m : allMatches(p.anyCode, t, 0))
            if (m.captured(0) != reference) {
                if (const std::optional<double> size = amountOfCode(m.captured(0))) amount = std::abs(*size);
                break;
            }
    if (!amount || !(*amount > 0) || !std::isfinite(*amount)) return std::nullopt;
    const double a = *amount;

    const std::optional<DateRead> date = _parseDate(t);
    if (!reference && w.has("due") && matches(p.dueNotice, t) && !matches(p.movedMoney, t))
        return std::nullopt;
    // An offer with no code, no date and no word of money that moved (or of airtime bought) is no
    // transaction.
    const bool bought = w.any("airtime", "bundle", "data", "top", "recharge") && matches(p.boughtAirtime, t);
    if (!reference && !date &&
        ((matches(p.promotion, t) && !matches(p.movedMoney, t) && !bought) || matches(p.limit, t)))
        return std::nullopt;

    struct Made {
        std::optional<QString> counterparty;
        bool keepCounterparty = false;
        std::optional<QString> account;
    };
    const auto makeParty = [&](const QString& kind, double signedAmount, const Party& party,
                               const Made& named = {}) {
        const PhoneSplit split = _splitPhone(party.name);
        ParsedSms out;
        out.reference = reference;
        out.kind = kind;
        out.amount = signedAmount;
        out.fee = fee;
        out.balance = balance;
        out.counterparty = named.keepCounterparty ? named.counterparty : titleName(split.name);
        out.phone = split.phone;
        out.account = named.account ? named.account : _clean(party.account);
        if (date) {
            out.date = date->date;
            out.statesTime = date->statesTime;
        }
        for (const auto& name : names)
            if (_isOwnName(out.counterparty, name)) out.isSelf = true;
        return out;
    };
    const auto make = [&](const QString& kind, double signedAmount, const std::optional<QString>& raw,
                          const Made& named = {}) {
        return makeParty(kind, signedAmount, partyOf(p, raw), named);
    };
    const auto kept = [](const std::optional<QString>& counterparty) { return Made{counterparty, true, {}}; };

    const auto lender = [&] {
        std::optional<QString> name = _clean(firstGroup(p.loanToAccount, t));
        if (!name) name = _clean(firstGroup(p.loanName, t));
        if (!name) name = _clean(QStringLiteral("Loan"));
        return name;
    };
    // A payment to `raw` that names an account is a paybill payment (airtime when the business says so).
    const auto payment = [&](const QString& raw, const QString& otherwise) {
        const Party party = partyOf(p, raw);
        if (party.account) {
            const bool airtime = matches(p.airtimeBusiness, party.name.value_or(QString()));
            return makeParty(airtime ? SmsKind::airtime : SmsKind::paybill, -a, party);
        }
        const bool paybill = w.any("pay bill", "paybill", "business") && matches(p.paybillWord, t);
        return makeParty(paybill ? SmsKind::paybill : otherwise, -a, party);
    };

    if (w.has("fuliza") && matches(p.fuliza, t))
        return make(SmsKind::fuliza, -a, {}, kept(QStringLiteral("Fuliza M-PESA")));
    if (w.has("loan of") && matches(p.loan, t)) return make(SmsKind::loan, a, {}, kept(lender()));
    if ((w.any("repaid", "repayment of") && matches(p.loanRepaid, t)) ||
        (w.has("repa") && w.has("loan") && matches(p.repaidWord, t) && matches(p.loanWord, t) &&
         !(w.has("for account") && matches(p.sentForAccount, t))))
        return make(SmsKind::loanRepayment, -a, {}, kept(QStringLiteral("Loan repayment")));
    if (w.has("airtime") && w.has("received") && matches(p.airtimeReceived, t)) {
        if (!(w.has("from your own") && matches(p.ownAccount, t))) return std::nullopt;
        return make(SmsKind::airtime, -a, {}, kept(QStringLiteral("Airtime")));
    }
    if (const auto m = w.has("into") && w.has("pesa") ? firstMatch(p.intoAccountViaMpesa, t) : std::nullopt;
        m && matches(p.receivedWord, t))
        return make(SmsKind::bankIn, a, firstGroup(p.fromNamed, t), Made{{}, false, group(*m, 1)});
    if (const auto m = w.has("received") ? firstMatch(p.received, t) : std::nullopt)
        return make(SmsKind::received, a, group(*m, 2));
    if (const auto m = w.has("paid to") && w.has("from") ? firstMatch(p.labelledAlert, t) : std::nullopt)
        return make(SmsKind::received, a, group(*m, 3), Made{{}, false, group(*m, 2)});
    if (const auto m = w.has("paid to") ? firstMatch(p.paidTo, t) : std::nullopt)
        return payment(m->captured(1), SmsKind::till);
    if (const auto m = w.has("paid") ? firstMatch(p.paidAmountTo, t) : std::nullopt)
        return payment(m->captured(2), SmsKind::till);
    if (const auto m = w.has("for account") ? firstMatch(p.sentForAccount, t) : std::nullopt) {
        const std::optional<QString> business = _clean(group(*m, 1));
        const bool airtime = matches(p.airtimeBusiness, business.value_or(QString()));
        return make(airtime ? SmsKind::airtime : SmsKind::paybill, -a, business,
                    Made{{}, false, _clean(group(*m, 2))});
    }
    if (const auto m = w.has("sent to") ? firstMatch(p.sentTo, t) : std::nullopt)
        return make(SmsKind::sent, -a, group(*m, 1));
    if (const auto m = w.has("sent") ? firstMatch(p.sentAmountTo, t) : std::nullopt)
        return payment(m->captured(2), SmsKind::sent);
    if (const auto m = w.has("withdraw") ? firstMatch(p.withdraw, t) : std::nullopt) {
        const QString from = m->captured(2);
        const auto agent = firstMatch(p.agentNumber, from);
        return make(SmsKind::withdraw, -a, _clean(agent ? from.mid(agent->capturedEnd()) : from));
    }
    if (bought) return make(SmsKind::airtime, -a, {}, kept(QStringLiteral("Airtime")));
    const bool moved = w.any("transfer", "moved");
    if (const auto m = moved ? firstMatch(p.savingsTransfer, t) : std::nullopt) {
        const bool toSavings = m->captured(2).compare(QLatin1String("to"), Qt::CaseInsensitive) == 0;
        return make(SmsKind::savings, toSavings ? -a : a, {}, kept(titleName(_clean(group(*m, 3)))));
    }
    // Between two savings places the money leaves the wallet's side unless it comes back to M-PESA itself.
    if (const auto m = moved ? firstMatch(p.savingsBetween, t) : std::nullopt) {
        const bool toWallet = matches(p.plainMpesa, m->captured(2));
        return make(SmsKind::savings, toWallet ? a : -a, {},
                    kept(titleName(_clean(group(*m, toWallet ? 1 : 2)))));
    }
    if (const auto m = moved ? firstMatch(p.savings, t) : std::nullopt) {
        const bool toSavings = m->captured(1).compare(QLatin1String("to"), Qt::CaseInsensitive) == 0;
        return make(SmsKind::savings, toSavings ? -a : a, {}, kept(titleName(_clean(group(*m, 2)))));
    }
    if (w.has("give") && matches(p.giveCash, t)) return make(SmsKind::deposit, a, firstGroup(p.cashTo, t));
    if (const auto m = w.has("phone no") ? firstMatch(p.phoneDeposit, t) : std::nullopt)
        return make(SmsKind::deposit, a, group(*m, 1));
    if (const auto m = w.has("deposited") ? firstMatch(p.depositedTo, t) : std::nullopt) {
        const std::optional<QString> account = _clean(replaceAll(p.yourAccount, m->captured(1), QString()));
        const std::optional<QString> favour = group(*m, 2);
        return make(SmsKind::deposit, a, favour, Made{favour ? titleName(_clean(favour)) : account, true, account});
    }
    if (const auto m = w.has("credited to") ? firstMatch(p.creditedToPhone, t) : std::nullopt)
        return make(SmsKind::bankOut, -a, m->captured(2) + u' ' + m->captured(1));
    // A bank's transfer to a till or paybill writes the business number before the name.
    if (const auto m = w.has("transfer of") ? firstMatch(p.transferDone, t) : std::nullopt) {
        Party party = partyOf(p, group(*m, 2));
        if (!party.account) party.account = party.number;
        return makeParty(SmsKind::bankOut, -a, party);
    }
    std::optional<QRegularExpressionMatch> bankMove;
    if (w.any("credit", "debit")) {
        bankMove = firstMatch(p.creditedDebited, t);
        if (!bankMove) bankMove = firstMatch(p.creditDebit, t);
    }
    if (const auto& m = bankMove) {
        const std::optional<QString> raw = firstGroup(p.bankParty, t);
        if (!m->captured(1).startsWith(QLatin1String("credit"), Qt::CaseInsensitive)) return make(SmsKind::bankOut, -a, raw);
        // Money credited back, or lent, has a kind of its own.
        if (givenBack && matches(p.revers, t)) return make(SmsKind::reversal, a, raw);
        if (w.has("loan") && matches(p.loanWord, t) && !matches(p.repaidWord, t))
            return make(SmsKind::loan, a, {}, kept(lender()));
        return make(SmsKind::bankIn, a, raw);
    }
    if (givenBack && matches(p.revers, t)) {
        // Who gave it back, else whom the money had gone to.
        for (const QRegularExpression* party : {&p.byParty, &p.fromParty, &p.favourParty, &p.toParty})
            if (const auto raw = firstGroup(*party, t);
                raw && !raw->startsWith(QLatin1String("your "), Qt::CaseInsensitive))
                return make(SmsKind::reversal, a, raw);
        return make(SmsKind::reversal, a, {});
    }
    if (w.any("receiv", "deposit") && matches(p.receivedWord, t)) {
        if (w.has("loan") && matches(p.loanWord, t) && !matches(p.repaidWord, t))
            return make(SmsKind::loan, a, {}, kept(lender()));
        return make(SmsKind::bankIn, a, firstGroup(p.fromParty, t));
    }
    if (matches(p.sentWord, t)) return make(SmsKind::bankOut, -a, firstGroup(p.toParty, t));
    return std::nullopt;
}

} // namespace

std::optional<ParsedSms> parseSms(const QString& text, const std::optional<QString>& displayName,
                                  const QStringList& ownNames, const AmountOfCode& amountOfCode) {
    try {
        return parse(text, displayName, ownNames, amountOfCode);
    } catch (const RegexFailed&) {
        // A pattern that could not finish on this text: it is read as no money message at all.
        return std::nullopt;
    }
}

QStringList splitMessages(const QString& text) {
    const Patterns& p = patterns();
    QStringList out;
    QString buffer;
    const auto headerOnly = [&](const QString& trimmed) {
        try {
            return matches(p.headerOnly, trimmed);
        } catch (const RegexFailed&) {
            return false;
        }
    };
    const auto flush = [&] {
        const QString trimmed = trimSpaces(buffer);
        if (!trimmed.isEmpty()) out.append(trimmed);
        buffer.clear();
    };
    const auto startsMessage = [&](const QString& line) {
        try {
            return matches(p.codeStart, line) || matches(p.wordStart, line);
        } catch (const RegexFailed&) {
            return false;
        }
    };
    // A line cut before every "CODE Confirmed." that does not open it.
    const auto pieces = [&](const QString& line) {
        QStringList parts;
        qsizetype start = 0;
        try {
            for (const QRegularExpressionMatch& m : allMatches(p.innerHeader, line, 1)) {
                // Words without a figure before the header ("Congratulations!") are no message of their own.
                if (!hasDigit(QStringView(line).mid(start, m.capturedStart() - start))) continue;
                parts.append(trimSpaces(line.mid(start, m.capturedStart() - start)));
                start = m.capturedStart();
            }
        } catch (const RegexFailed&) {
        }
        parts.append(trimSpaces(line.mid(start)));
        return parts;
    };

    QString whole = text;
    whole.remove(u'\r');
    for (const QString& raw : whole.split(u'\n')) {
        const QString line = trimSpaces(raw);
        if (line.isEmpty()) {
            // A header alone waits for its text across a blank line.
            if (!headerOnly(trimSpaces(buffer))) flush();
            continue;
        }
        for (const QString& piece : pieces(line)) {
            if (piece.isEmpty()) continue;
            if (startsMessage(piece) && hasDigit(buffer) && !headerOnly(trimSpaces(buffer))) flush();
            if (buffer.isEmpty())
                buffer = piece;
            else
                buffer += u' ' + piece;
        }
    }
    flush();
    return out;
}

QStringList addressedNames(const QString& text) {
    const Patterns& p = patterns();
    QStringList out;
    if (!text.contains(QLatin1String("Dear "))) return out;
    try {
        for (const QRegularExpressionMatch& m : allMatches(p.dear, text, 0)) {
            const QString name = trimSpaces(m.captured(1));
            if (!matches(p.genericAddress, name)) out.append(name);
        }
    } catch (const RegexFailed&) {
        // A text that defeats the pattern addresses nobody.
        out.clear();
    }
    return out;
}

std::optional<QString> titleName(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    try {
        if (std::any_of(text->begin(), text->end(), isLower)) return text;
        QString blanked = *text;
        for (QChar& c : blanked)
            if (isEcmaSpace(c)) c = u' ';
        QStringList parts = blanked.split(u' ');
        for (QString& w : parts)
            if (!w.isEmpty() && !_keepCaps(w)) w = w.left(1).toUpper() + w.mid(1).toLower();
        return parts.join(u' ');
    } catch (const RegexFailed&) {
        return text;
    }
}

namespace sms_internal {

std::optional<QString> _clean(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    const QString folded = foldSpaces(*text);
    qsizetype start = 0;
    qsizetype end = folded.size();
    while (start < end && isCleanEdge(folded.at(start))) ++start;
    while (end > start && isCleanEdge(folded.at(end - 1))) --end;
    if (start == end) return std::nullopt;
    return folded.mid(start, end - start);
}

std::optional<double> _num(const std::optional<QString>& text) {
    if (!text || text->isEmpty()) return std::nullopt;
    QString digits = *text;
    digits.remove(u',');
    if (digits.endsWith(u'.')) digits.chop(1);
    // Only digits with at most one decimal point are a number here.
    int points = 0;
    for (const QChar c : digits) {
        if (c == u'.') ++points;
        else if (c < u'0' || c > u'9') return std::nullopt;
    }
    if (points > 1 || digits.isEmpty() || digits == QLatin1String(".")) return std::nullopt;
    bool ok = false;
    const double value = digits.toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<QString> _reference(const QString& text) {
    const Patterns& p = patterns();
    const Lowered w(text);
    if (w.has("pesa ref"))
        if (const auto code = firstGroup(p.mpesaRef, text)) return code->toUpper();
    if (const auto m = firstMatch(p.confirmedRef, text)) return m->captured(m->hasCaptured(1) ? 1 : 2);
    if (w.any("tid", "txn", "trans"))
        for (const QRegularExpressionMatch& m : allMatches(p.transactionId, text, 0)) {
            const QString code = m.captured(1);
            if (code.size() >= 6 && hasDigit(code)) return code.toUpper();
        }
    // A word after "Ref" is a code only with a digit or written in capitals ("Ref: transfer" is none).
    if (w.has("ref"))
        for (const QRegularExpressionMatch& m : allMatches(p.refWord, text, 0)) {
            const QString code = m.captured(1);
            if (hasDigit(code) || code == code.toUpper()) return code.toUpper();
        }
    return std::nullopt;
}

std::optional<DateRead> _parseDate(const QString& text) {
    const Patterns& p = patterns();
    const Lowered w(text);
    if (!w.any("on ", "date")) return std::nullopt;
    const QString undated =
        w.any("due", "within", "by", "before") ? replaceAll(p.dueDate, text, QStringLiteral(" ")) : text;
    // The first date written, in any of the three forms.
    auto m = firstMatch(p.date, undated);
    const auto earlier = [&m](const std::optional<QRegularExpressionMatch>& other) {
        return other && (!m || other->capturedStart() < m->capturedStart());
    };
    const auto worded =
        w.any("jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec")
            ? firstMatch(p.wordedDate, undated)
            : std::nullopt;
    const bool byName = earlier(worded);
    if (byName) m = worded;
    const auto iso = undated.contains(u'-') ? firstMatch(p.isoDate, undated) : std::nullopt;
    const bool yearFirst = earlier(iso);
    if (yearFirst) m = iso;
    if (!m) return std::nullopt;
    static const QString months = QStringLiteral("janfebmaraprmayjunjulaugsepoctnovdec");
    const int day = m->captured(yearFirst ? 3 : 1).toInt();
    const int month = byName ? int(months.indexOf(m->captured(2).toLower())) / 3 + 1 : m->captured(2).toInt();
    int year = m->captured(yearFirst ? 1 : 3).toInt();
    if (year < 100) year += 2000;
    const bool statesTime = m->hasCaptured(4);
    int hour = statesTime ? m->captured(4).toInt() : 12;
    const int minute = m->hasCaptured(5) ? m->captured(5).toInt() : 0;
    const int second = m->hasCaptured(6) ? m->captured(6).toInt() : 0;
    if (m->hasCaptured(7)) {
        const QString half = m->captured(7).toUpper();
        if (half == QLatin1String("PM") && hour < 12) hour += 12;
        else if (half == QLatin1String("AM") && hour == 12) hour = 0;
    }
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 1800) return std::nullopt;
    // Values past the end of a unit carry into the next: 31/2 is early March, 25:00 the next day.
    const int seconds = hour * 3600 + minute * 60 + second;
    const QDate dayDate = QDate(year, month, 1).addDays(day - 1 + seconds / 86400);
    const QTime time = QTime(0, 0).addSecs(seconds % 86400);
    QDateTime at(dayDate, time, Qt::LocalTime);
    // A wall time that a daylight-saving change skips is read as the same span after midnight.
    if (!at.isValid()) at = QDateTime(dayDate, QTime(0, 0), Qt::LocalTime).addSecs(seconds % 86400);
    return DateRead{at, statesTime};
}

PhoneSplit _splitPhone(const std::optional<QString>& raw) {
    if (!raw) return {};
    // Every phone ends with a digit; a number alone is the phone, with no name.
    const std::optional<QString> whole = _clean(raw);
    if (!whole || !isAsciiDigit(whole->back())) return {whole, std::nullopt};
    if (matches(patterns().phoneOnly, *whole)) return {std::nullopt, whole};
    if (!isAsciiDigit(raw->back())) return {whole, std::nullopt};
    if (const auto m = firstMatch(patterns().phoneAtEnd, *raw))
        return {_clean(raw->left(m->capturedStart())), m->captured(1)};
    return {_clean(raw), std::nullopt};
}

bool _keepCaps(const QString& word) {
    const auto capsWordChar = [](QChar c) {
        return (c >= u'A' && c <= u'Z') || isAsciiDigit(c) || c == u'&' || c == u'_' || c == u'-';
    };
    if (word.isEmpty() || !std::all_of(word.begin(), word.end(), capsWordChar)) return false;
    if (keptAbbreviations().contains(word) || hasDigit(word)) return true;
    if (word.size() > 4) return false;
    for (const QChar c : word)
        if (QStringLiteral("AEIOUY").contains(c)) return false;
    return true;
}

bool _isOwnName(const std::optional<QString>& counterparty, const std::optional<QString>& name) {
    if (!counterparty || !name) return false;
    const QStringList party = words(*counterparty);
    const QStringList own = words(*name);
    if (party.isEmpty() || own.isEmpty()) return false;
    const QSet<QString> ownSet(own.begin(), own.end());
    qsizetype found = 0;
    for (const QString& w : party)
        if (ownSet.contains(w)) ++found;
    return found == party.size() || found >= 2;
}

} // namespace sms_internal

} // namespace elmaro
