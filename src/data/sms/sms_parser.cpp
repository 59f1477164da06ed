#include "data/sms/sms_parser.h"

#include "data/sms/ecma_regex.h"

#include <QSet>

#include <cmath>

// Every pattern is compiled once, on first use, and kept for the process. The patterns of the kind tests
// are the wordings of the services; the few additions of this file (the tidy-up of missing blanks,
// further failure and balance wordings) are marked where they stand.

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
const QString kTime = QStringLiteral(R"((?:,?\s*(?:at\s*)?(\d{1,2}):(\d{2})(?::(\d{2}))?\s*(AM|PM)?)?)");
const QString kNotATransaction = QStringLiteral(
    R"(wrong PIN|^failed|insufficient funds|is overdue|now fully paid|has been cancelled|could not be (?:processed|completed)|declined|reminder)");
const QString kRefused = QStringLiteral(
    R"(\bfail(?:ed|ure|s)?\b|\bunsuccessful\b|\bnot successful\b|\b(?:was|were|has|have) not been\b|\b(?:was|were) not (?:processed|completed|sent|successful|approved)\b|\b(?:cannot|can ?not|can't|could ?not|couldn't|unable to|not able to)\b|\b(?:refused|rejected|denied)\b|\binsufficient\b|\bnot (?:authori[sz]ed|approved|allowed)\b|\binvalid\b|\bincorrect\b|\b(?:is being|will be) processed\b|\bpending\b|\bexceed(?:s|ed)?\b|\bduplicate\b|\btimed out\b|^sorry\b)");
const QString kEnquiry = QStringLiteral(R"(\b(?:en|in)quiry\b|\bmini[- ]?statement\b)");
// A transaction code: ten capitals and digits (nine in older texts), holding both. A phone number or an
// account number is digits only, and a word in capitals has no digit.
const QString kCode = QStringLiteral(R"((?=[A-Z0-9]{0,9}[A-Z])(?=[A-Z0-9]{0,9}\d)[A-Z0-9]{9,10}(?![A-Z0-9]))");

QRegularExpression re(const QString& pattern) { return ecmaRegex(pattern); }
QRegularExpression cs(const QString& pattern) { return ecmaRegex(pattern, true); }

struct Patterns {
    // splitMessages
    QRegularExpression codeStart = cs(QStringLiteral(R"(^()") + kCode + QStringLiteral(R"()(\s|$))"));
    QRegularExpression wordStart = re(QStringLiteral(R"(^(Dear|Confirmed|Your transaction|Failed|You have)\b)"));
    // A buffer of a header alone: a code, a code and "Confirmed.", or "Dear …,".
    QRegularExpression headerOnly = cs(QStringLiteral(R"(^(?:)") + kCode +
                                       QStringLiteral(R"((?:\s+(?i:confirmed)\.?)?|(?i:dear)\s[^,]{1,60},)$)"));
    // "CODE Confirmed." inside a line, where a second message starts.
    QRegularExpression innerHeader =
        cs(QStringLiteral(R"((?<=[\s.,;:!?)]))") + kCode + QStringLiteral(R"(\s+(?i:confirmed)\b)"));

    // parseSms
    QRegularExpression notATransaction = re(kNotATransaction);
    // Further wordings of a refused or failed transaction, and of a balance enquiry.
    QRegularExpression refusedNotice = re(kRefused);
    QRegularExpression reversedMoney =
        re(QStringLiteral(R"(\b(?:has|have) been (?:successfully )?reversed\b|\b(?:was|is|were) (?:successfully )?reversed\b)"));
    QRegularExpression balanceEnquiry = re(kEnquiry);
    // All three at once: most texts have none of their words, and are read in one pass.
    QRegularExpression anyNotice = re(kNotATransaction + u'|' + kEnquiry + u'|' + kRefused);
    // A sentence of advice to the reader ("If this transaction was not authorised by you, call …").
    QRegularExpression advice = re(QStringLiteral(
        R"((?:^|(?<=[.!?] ))(?:If\b|In case\b|Failure to (?:re)?pay\b|For (?:any |all |more )?(?:en|in)quir|For (?:help|assistance|queries|complaints)\b|(?:Please |Kindly )?(?:call|contact)\b|To report\b|Did ?n[o']t\b|Not you\b).*?(?:[.!?](?= |$)|$))"));

    // Missing blanks: after a full stop before a word, between a word and "Ksh", after an amount.
    // A full stop after a word of two or more (not the "J." of "J.K."), or after a number, then a letter.
    // Not inside an id such as "MP260709.1130.OYR89TVEBF", whose parts after a point hold digits.
    QRegularExpression tidyStop = cs(QStringLiteral(R"((?<=[A-Za-z0-9]{2}|\d)\.(?=[A-Za-z])(?![A-Za-z]+\d))"));
    QRegularExpression tidyBeforeCurrency = cs(QStringLiteral(R"((?<=[a-z])(?=(?:Kshs?|KSHS?|KES)\.?\s?\d))"));
    QRegularExpression tidyAfterAmount = cs(QStringLiteral(R"(((?:Kshs?|KSHS?|KES)\.?\s*[\d,]*\d(?:\.\d+)?)(?=[a-z]))"));
    // An amount written with its currency after the number ("50.00Ksh"), turned round.
    QRegularExpression currencyAfter = re(QStringLiteral(R"((?<![\w.,])(\d[\d,]*(?:\.\d+)?) ?(Kshs?|KES)\b)"));

    // "balance is …", "Bal: …", "Balance Ksh …"; group 1 names the account when it is M-PESA itself (not
    // "KCB M-PESA" or "Fuliza M-PESA"), group 2 is the figure.
    QRegularExpression balance = re(QStringLiteral(
        R"((?:(?<!kcb )(?<!fuliza )(m-?pesa )(?:account )?)?\b(?:balance|bal)\b\.?\s*(?:(?:(?:is|was)\b(?: now)?\s*:?|:)\s*(?:Kshs?|KES)?|(?:Kshs?|KES))\.?\s*([\d,]+(?:\.\d+)?))"));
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
    QRegularExpression fuliza = re(QStringLiteral(R"(used to (?:fully |partially )?pay your outstanding Fuliza)"));
    QRegularExpression loan =
        re(QStringLiteral(R"(loan of .*?(?:has been )?(?:processed|disbursed|sent to|credited|approved|deposited))"));
    QRegularExpression loanToAccount = re(QStringLiteral(R"(sent to your (.+?) Account)"));
    QRegularExpression loanName = re(QStringLiteral(R"(your ((?:(?!your ).)+?) loan)"));
    QRegularExpression loanRepaid = re(QStringLiteral(
        R"((?:loan|loan file|file) has been (?:partially |fully )?repaid|repayment of .*?(?:received|successful))"));
    // A loan repaid in other words: "Ksh … from your M-PESA account has been used to repay your … loan".
    QRegularExpression repaidWord = re(QStringLiteral(R"(\brepa(?:id|y|ying|yment)\b)"));
    QRegularExpression loanWord = re(QStringLiteral(R"(\bloans?\b)"));
    QRegularExpression received = re(QStringLiteral(R"((?:You have )?received\s*)") + kAmount +
                                     QStringLiteral(R"( from (.+?)(?: on \d| New |\.\s|$))"));
    QRegularExpression paidTo = re(QStringLiteral(R"(\bpaid to (.+?)\.?\s+on \d)"));
    // "Paid Ksh … to …", as Airtel Money writes it.
    QRegularExpression paidAmountTo =
        re(QStringLiteral(R"(\bpaid\s*)") + kAmount + QStringLiteral(R"(\s*to (.+?)\.?(?: on \d|(?<!\bno)\.\s|$))"));
    // A payment to a business for an account is a paybill payment, whatever verb carries it.
    QRegularExpression forAccount = re(QStringLiteral(
        R"(^(.+?),?\s+(?:for\s+)?(?:account|acc|a/c)\b\.?(?:\s*(?:no\b\.?|number\b))?\s*[:#]?\s*([A-Z0-9][A-Z0-9-]*)\b)"));
    QRegularExpression paybillWord = re(QStringLiteral(R"(\bpay ?bill\b|\bbusiness (?:no|number)\b)"));
    QRegularExpression sentForAccount = re(QStringLiteral(R"(sent to (.+?) for account (.+?) on \d)"));
    QRegularExpression airtimeBusiness = re(QStringLiteral(R"(airtime|data bundle)"));
    QRegularExpression sentTo = re(QStringLiteral(R"(sent to (.+?) on \d)"));
    // "Sent Ksh … to …", as Airtel Money writes it.
    QRegularExpression sentAmountTo =
        re(QStringLiteral(R"(\bsent\s*)") + kAmount + QStringLiteral(R"(\s*to (.+?)\.?(?: on \d|(?<!\bno)\.\s|$))"));
    QRegularExpression withdraw =
        re(QStringLiteral(R"(Withdrawn?\s*)") + kAmount + QStringLiteral(R"( from (.+?)(?: on \d| New|\.\s|$))"));
    QRegularExpression agentNumber = cs(QStringLiteral(R"(^(?:[Aa]gent\s*(?:[Nn]o\.?|ID|[Nn]umber)?\s*:?\s*)?(?:\d+\s*-\s*)?)"));
    // Airtime or a data bundle bought, in any order of the words ("You bought Ksh… of airtime", "Airtime
    // purchase of Ksh…", "bought a 1GB bundle worth Ksh…").
    QRegularExpression boughtAirtime = re(QStringLiteral(
        R"(\b(?:bought|purchased?|recharged?|top(?:ped)?[- ]?up)\b(?:[^.]|\.(?=\d)){0,80}?\b(?:airtime|bundles?|data)\b|\b(?:airtime|bundles?|data bundle)\b(?:[^.]|\.(?=\d)){0,60}?\b(?:purchased?|bought|top(?:ped)?[- ]?up|recharged?)\b)"));
    // "You have transferred Ksh… from your KCB M-PESA account to your M-PESA account".
    QRegularExpression savingsTransfer = re(QStringLiteral(R"(transferr?ed\s*)") + kAmount +
                                            QStringLiteral(R"(\s*(to|from) (?:your )?((?!your )[A-Za-z&]+ M-?PESA|M-?Shwari|[A-Za-z -]*?(?:savings|lock)) account)"));
    // "transfered", a common misspelling, reads as "transferred".
    QRegularExpression savings =
        re(QStringLiteral(R"(transferr?ed (to|from) (M-?Shwari|[A-Za-z -]*?(?:savings|lock|account)))"));
    QRegularExpression giveCash = re(QStringLiteral(R"(Give\s*)") + kAmount + QStringLiteral(" cash to"));
    QRegularExpression cashTo = re(QStringLiteral(R"(cash to (.+?)(?: New|\.\s|$))"));
    QRegularExpression phoneDeposit = re(QStringLiteral(R"(from (.+?) Phone No\.?.*?received via M-?Pesa)"));
    QRegularExpression depositedTo = re(QStringLiteral(R"(deposited to (.+?)(?: in favou?r of (.+?))?\s+Ref)"));
    QRegularExpression creditedToPhone = re(QStringLiteral(R"(has been credited to (\+?[\d*]{9,13})\s+(.+?)\.?\s+Ref)"));
    // A bank's "your MPESA transfer of KES. … to … has been processed successfully".
    QRegularExpression transferDone = re(QStringLiteral(R"(\btransfer of\s*)") + kAmount +
                                         QStringLiteral(R"((?:\s*to (.+?))?\s+(?:has been |was |is )?(?:successfully )?(?:processed|completed|successful|sent)\b)"));
    QRegularExpression creditedDebited = re(QStringLiteral(R"(\b(credited|debited) (?:with|by)?)"));
    // "A debit of KES …", "Credit alert: KES …".
    QRegularExpression creditDebit = re(QStringLiteral(R"(\b(credit|debit)(?: alert| transaction)?\s*(?:of\b|:))"));
    // A name ends before " on", " Ref", a comma or a full stop that ends a sentence (not the point of
    // "2.0" or of a domain).
    QRegularExpression bankParty =
        cs(QStringLiteral(R"((?:from|to|by|at) ((?:\+?\d{9,12}\s*-?\s*)?[A-Z][A-Za-z0-9 .&'*()/-]{2,40}?)(?: on\b| Ref\b|\.(?=\s|$)|,|$))"));
    QRegularExpression revers = re(QStringLiteral("revers"));
    QRegularExpression fromParty = re(QStringLiteral(R"(from (.+?)(?: on\b|\.(?=\s|$)| (?:has|have|was|were|is|being)\b|$))"));
    QRegularExpression receivedWord = re(QStringLiteral(R"(\b(received|deposit(?:ed)?)\b)"));
    QRegularExpression sentWord = re(QStringLiteral(R"(\b(sent|paid|withdrawn|purchase|payment|transferred|bought|spent)\b)"));
    QRegularExpression toParty = re(QStringLiteral(R"(to (.+?)(?: on\b|\.(?=\s|$)| (?:has|have|was|were|is|being)\b|$))"));

    // The tidy-up of a raw name: what follows " via ", a tail in brackets holding digits, a leading
    // "Mpesa - ", a trailing till, paybill or account number, and a phone number written before the name.
    QRegularExpression viaTail = re(QStringLiteral(R"(\s+via\s+.*$)"));
    QRegularExpression bracketTail = re(QStringLiteral(R"(\s*\([^()]*\d[^()]*\)\s*$)"));
    QRegularExpression mpesaPrefix = re(QStringLiteral(R"(^m-?pesa\s*-\s*)"));
    QRegularExpression numberTail = re(QStringLiteral(
        R"(,?\s+(?:(?:till|pay ?bill|business)(?:\s*(?:no\b\.?|number\b))?|(?:acc(?:ount)?|a/c)\s*(?:no\b\.?|number\b)|a/c)\s*[:#.]?\s*\d+$)"));
    QRegularExpression phoneFirst =
        cs(QStringLiteral(R"(^(\+?254\d{9}|0\d{9}|0\d{2,3}\*+\d{2,4}|\d{10,12}|[1-9]\d{8})\s+(\S.*)$)"));

    // A promotion: an offer, not a report of money that moved.
    QRegularExpression promotion = re(QStringLiteral(
        R"(\bup to\b|\bqualif(?:y|ies|ied)\b|\beligible\b|\boffers?\b|\bwin(?:ners?)?\b|\bstand a chance\b|\bpromo(?:tion)?\b|\bT ?& ?Cs?\b|\bterms (?:and|&) conditions\b|\bdial \*|\bopt[- ]?out\b|\bdiscount\b|\bcash ?back\b|\bfree\b|\bapply now\b|\bhttps?://|\bwww\.)"));
    // A payment that falls due, told before any money moved (a text without a code).
    QRegularExpression dueNotice = re(QStringLiteral(R"(\b(?:is|are|falls?|fall) due\b)"));
    // An offer of a limit ("You have received a Fuliza M-PESA limit of Ksh …") moves no money either.
    QRegularExpression limit = re(QStringLiteral(R"(\blimits?\b)"));
    QRegularExpression movedMoney = re(QStringLiteral(
        R"(\b(?:has|have) been (?:approved and )?(?:credited|debited|sent|paid|received|deposited|transferred|disbursed)\b|\byou have (?:received|sent|paid|bought|withdrawn|transferred)\b|\b(?:was|were) (?:credited|debited|paid|sent|received)\b)"));

    // _reference
    QRegularExpression mpesaRef = re(QStringLiteral(R"(M-?PESA Ref\.?\s*([A-Z0-9]{9,10})\b)"));
    // "CODE confirmed." in any letter case of the word; the code itself is in capitals.
    QRegularExpression confirmedRef = cs(QStringLiteral(R"(^()") + kCode + QStringLiteral(R"()\s+(?i:Confirmed))"));
    // Airtel Money's and the banks' names of a transaction id: "TID: …", "Txn ID …", "Trans. ID: …".
    QRegularExpression transactionId = re(QStringLiteral(
        R"(\b(?:TID|Txn\.?\s?ID|Trans(?:action)?\.?\s?(?:ID|No\.?|Number|Code))\b\.?\s*[:#]?\s*([A-Z0-9]+(?:[.\-/][A-Z0-9]+)*))"));
    QRegularExpression refWord =
        re(QStringLiteral(R"(Ref(?:erence)?\.?(?:\s*(?:Number|No\b\.?))?[:.]?\s*([A-Z0-9]{8,}))"));
    QRegularExpression digit = cs(QStringLiteral(R"(\d)"));

    // _parseDate
    QRegularExpression dueDate = re(QStringLiteral(R"((?:due|overdue since|within|by|before)\s+(?:on\s+)?(?:)") +
                                    kNumericDate + u'|' + kWordedDate + u')');
    // The time may follow with or without "at" ("on 09/07/26 10:15").
    QRegularExpression date = re(QStringLiteral("on ") + kNumericDate + kTime);
    // "on 9th Jul 2026", "on 9 July, 2026 at 10:15 AM".
    QRegularExpression wordedDate = re(QStringLiteral("on ") + kWordedDate + kTime);

    // _splitPhone
    // Nine digits too: a number written without its leading 0.
    QRegularExpression phoneAtEnd =
        cs(QStringLiteral(R"(\s(\+?254\d{9}|0\d{9}|0\d{2,3}\*+\d{2,4}|\d{10,12}|[1-9]\d{8})$)"));

    // addressedNames
    QRegularExpression dear = cs(QStringLiteral(R"(Dear ([A-Za-z][A-Za-z .'-]{2,60}?),)"));
    QRegularExpression genericAddress = re(QStringLiteral(R"(^(customer|client|member|valued))"));

    // titleName, _keepCaps
    QRegularExpression lowerLetter = cs(QStringLiteral("[a-z]"));
    QRegularExpression capsWord = cs(QStringLiteral(R"(^[A-Z0-9&-]+$)"));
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

bool isCleanEdge(QChar c) { return isEcmaSpace(c) || c == u'.' || c == u',' || c == u'-'; }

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
bool currencyAfterNumber(const QString& t) {
    for (const QLatin1String word : {QLatin1String("ksh"), QLatin1String("kes")})
        for (qsizetype at = t.indexOf(word, 0, Qt::CaseInsensitive); at > 0;
             at = t.indexOf(word, at + 1, Qt::CaseInsensitive)) {
            const qsizetype before = t.at(at - 1) == u' ' ? at - 2 : at - 1;
            if (before >= 0 && t.at(before).isDigit()) return true;
        }
    return false;
}

QString tidy(const Patterns& p, const QString& folded) {
    QString t = replaceAll(p.tidyStop, folded, QStringLiteral(". "));
    if (const QList<QRegularExpressionMatch> after = currencyAfterNumber(t) ? allMatches(p.currencyAfter, t, 0)
                                                                           : QList<QRegularExpressionMatch>();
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

bool mentionsFee(const QString& t) {
    return t.contains(QLatin1String("fee"), Qt::CaseInsensitive) || t.contains(QLatin1String("charge"), Qt::CaseInsensitive);
}

std::optional<QString> partyName(const Patterns& p, const std::optional<QString>& raw) {
    if (!raw) return raw;
    QString name = replaceAll(p.viaTail, *raw, QString());
    name = replaceAll(p.bracketTail, name, QString());
    name = replaceAll(p.mpesaPrefix, trimSpaces(name), QString());
    name = replaceAll(p.numberTail, trimSpaces(name), QString());
    if (const auto m = firstMatch(p.phoneFirst, trimSpaces(name))) return m->captured(2) + u' ' + m->captured(1);
    return name;
}

bool isNotice(const Patterns& p, const QString& t) {
    // One pass over the text for the usual case of no notice word at all.
    if (!matches(p.anyNotice, t)) return false;
    if (matches(p.notATransaction, t) || matches(p.balanceEnquiry, t)) return true;
    // Money given back after a failed payment is a reversal, not a failure notice.
    return matches(p.refusedNotice, t) && !matches(p.reversedMoney, t);
}

std::optional<ParsedSms> parse(const QString& text, const std::optional<QString>& displayName,
                               const QStringList& ownNames) {
    const Patterns& p = patterns();
    const QString folded = foldSpaces(text);
    if (folded.isEmpty() || folded.size() > kMaxTextLength) return std::nullopt;
    // Sentences of advice tell nothing of what happened: neither their words of failure nor their
    // numbers and names are read.
    const QString tidied = tidy(p, folded);
    const QString stripped = replaceAll(p.advice, tidied, QStringLiteral(" "));
    const QString t = stripped.size() == tidied.size() ? tidied : foldSpaces(stripped);
    if (isNotice(p, t)) return std::nullopt;

    QList<std::optional<QString>> names{displayName};
    for (const QString& n : ownNames) names.append(n);
    for (const QString& n : addressedNames(t)) names.append(n);

    // Of two stated balances (M-PESA and M-Shwari, say) the M-PESA one is the wallet's.
    std::optional<double> balance;
    if (t.contains(QLatin1String("bal"), Qt::CaseInsensitive))
        for (const QRegularExpressionMatch& m : allMatches(p.balance, t, 0)) {
            if (!balance || m.hasCaptured(1)) balance = _num(group(m, 2));
            if (m.hasCaptured(1)) break;
        }
    double fee = _num(firstGroup(p.transactionCost, t)).value_or(0);
    if (t.contains(QLatin1String("facility"), Qt::CaseInsensitive)) fee += _num(firstGroup(p.facilityFee, t)).value_or(0);
    if (mentionsFee(t)) fee += _num(firstGroup(p.statedFee, t)).value_or(0);

    QString s = t;
    // A pattern whose word the text lacks cannot match: skipped without a pass over the text.
    static const QLatin1String noiseWord[kNoise] = {
        QLatin1String("balance"),     QLatin1String("cost"),      QLatin1String("facility"),
        QLatin1String("transact"),    QLatin1String("fuliza"),    QLatin1String("outstanding"),
        QLatin1String("repayment"),   QLatin1String("bal"),       QLatin1String(""),
    };
    for (std::size_t i = 0; i < kNoise; ++i)
        if (i == kNoise - 1 ? mentionsFee(s) : s.contains(noiseWord[i], Qt::CaseInsensitive))
            s = replaceAll(p.noise[i], s, QStringLiteral(" "));
    std::optional<double> amount = _num(firstGroup(p.amount, s));
    if (!amount) amount = _num(firstGroup(p.amountOf, s));
    if (!amount || !(*amount > 0) || !std::isfinite(*amount)) return std::nullopt;
    const double a = *amount;

    const std::optional<QString> reference = _reference(t);
    const std::optional<DateRead> date = _parseDate(t);
    if (!reference && matches(p.dueNotice, t) && !matches(p.movedMoney, t)) return std::nullopt;
    // An offer with no code, no date and no word of money that moved is no transaction.
    if (!reference && !date &&
        ((matches(p.promotion, t) && !matches(p.movedMoney, t)) || matches(p.limit, t)))
        return std::nullopt;

    struct Made {
        std::optional<QString> counterparty;
        bool keepCounterparty = false;
        std::optional<QString> account;
    };
    const auto make = [&](const QString& kind, double signedAmount, const std::optional<QString>& raw,
                          const Made& named = {}) {
        const PhoneSplit split = _splitPhone(partyName(p, raw));
        ParsedSms out;
        out.reference = reference;
        out.kind = kind;
        out.amount = signedAmount;
        out.fee = fee;
        out.balance = balance;
        out.counterparty = named.keepCounterparty ? named.counterparty : titleName(split.name);
        out.phone = split.phone;
        out.account = named.account;
        if (date) {
            out.date = date->date;
            out.statesTime = date->statesTime;
        }
        for (const auto& name : names)
            if (_isOwnName(out.counterparty, name)) out.isSelf = true;
        return out;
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
        if (const auto m = firstMatch(p.forAccount, raw)) {
            const std::optional<QString> business = _clean(group(*m, 1));
            const bool airtime = matches(p.airtimeBusiness, business.value_or(QString()));
            return make(airtime ? SmsKind::airtime : SmsKind::paybill, -a, business, Made{{}, false, _clean(group(*m, 2))});
        }
        return make(matches(p.paybillWord, t) ? SmsKind::paybill : otherwise, -a, raw);
    };

    if (matches(p.fuliza, t)) return make(SmsKind::fuliza, -a, {}, kept(QStringLiteral("Fuliza M-PESA")));
    if (matches(p.loan, t)) return make(SmsKind::loan, a, {}, kept(lender()));
    if (matches(p.loanRepaid, t) ||
        (matches(p.repaidWord, t) && matches(p.loanWord, t) && !matches(p.sentForAccount, t)))
        return make(SmsKind::loanRepayment, -a, {}, kept(QStringLiteral("Loan repayment")));
    if (const auto m = firstMatch(p.received, t)) return make(SmsKind::received, a, group(*m, 2));
    if (const auto m = firstMatch(p.paidTo, t)) return payment(m->captured(1), SmsKind::till);
    if (const auto m = firstMatch(p.paidAmountTo, t)) return payment(m->captured(2), SmsKind::till);
    if (const auto m = firstMatch(p.sentForAccount, t)) {
        const std::optional<QString> business = _clean(group(*m, 1));
        const bool airtime = matches(p.airtimeBusiness, business.value_or(QString()));
        return make(airtime ? SmsKind::airtime : SmsKind::paybill, -a, business,
                    Made{{}, false, _clean(group(*m, 2))});
    }
    if (const auto m = firstMatch(p.sentTo, t)) return make(SmsKind::sent, -a, group(*m, 1));
    if (const auto m = firstMatch(p.sentAmountTo, t)) return payment(m->captured(2), SmsKind::sent);
    if (const auto m = firstMatch(p.withdraw, t)) {
        const QString from = m->captured(2);
        const auto agent = firstMatch(p.agentNumber, from);
        return make(SmsKind::withdraw, -a, _clean(agent ? from.mid(agent->capturedEnd()) : from));
    }
    if (matches(p.boughtAirtime, t)) return make(SmsKind::airtime, -a, {}, kept(QStringLiteral("Airtime")));
    if (const auto m = firstMatch(p.savingsTransfer, t)) {
        const bool toSavings = m->captured(2).compare(QLatin1String("to"), Qt::CaseInsensitive) == 0;
        return make(SmsKind::savings, toSavings ? -a : a, {}, kept(titleName(_clean(group(*m, 3)))));
    }
    if (const auto m = firstMatch(p.savings, t)) {
        const bool toSavings = m->captured(1).compare(QLatin1String("to"), Qt::CaseInsensitive) == 0;
        return make(SmsKind::savings, toSavings ? -a : a, {}, kept(titleName(_clean(group(*m, 2)))));
    }
    if (matches(p.giveCash, t)) return make(SmsKind::deposit, a, firstGroup(p.cashTo, t));
    if (const auto m = firstMatch(p.phoneDeposit, t)) return make(SmsKind::deposit, a, group(*m, 1));
    if (const auto m = firstMatch(p.depositedTo, t)) {
        const std::optional<QString> account = _clean(group(*m, 1));
        const std::optional<QString> favour = group(*m, 2);
        return make(SmsKind::deposit, a, favour, Made{favour ? titleName(_clean(favour)) : account, true, account});
    }
    if (const auto m = firstMatch(p.creditedToPhone, t))
        return make(SmsKind::bankOut, -a, m->captured(2) + u' ' + m->captured(1));
    if (const auto m = firstMatch(p.transferDone, t)) return make(SmsKind::bankOut, -a, group(*m, 2));
    std::optional<QRegularExpressionMatch> bankMove = firstMatch(p.creditedDebited, t);
    if (!bankMove) bankMove = firstMatch(p.creditDebit, t);
    if (const auto& m = bankMove) {
        const std::optional<QString> raw = firstGroup(p.bankParty, t);
        if (!m->captured(1).startsWith(QLatin1String("credit"), Qt::CaseInsensitive)) return make(SmsKind::bankOut, -a, raw);
        // Money credited back, or lent, has a kind of its own.
        if (matches(p.revers, t)) return make(SmsKind::reversal, a, raw);
        if (matches(p.loanWord, t) && !matches(p.repaidWord, t)) return make(SmsKind::loan, a, {}, kept(lender()));
        return make(SmsKind::bankIn, a, raw);
    }
    if (matches(p.revers, t)) return make(SmsKind::reversal, a, firstGroup(p.fromParty, t));
    if (matches(p.receivedWord, t)) {
        if (matches(p.loanWord, t) && !matches(p.repaidWord, t)) return make(SmsKind::loan, a, {}, kept(lender()));
        return make(SmsKind::bankIn, a, firstGroup(p.fromParty, t));
    }
    if (matches(p.sentWord, t)) return make(SmsKind::bankOut, -a, firstGroup(p.toParty, t));
    return std::nullopt;
}

} // namespace

std::optional<ParsedSms> parseSms(const QString& text, const std::optional<QString>& displayName,
                                  const QStringList& ownNames) {
    try {
        return parse(text, displayName, ownNames);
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
            if (startsMessage(piece) && !buffer.isEmpty() && !headerOnly(trimSpaces(buffer))) flush();
            if (buffer.isEmpty()) buffer = piece;
            else buffer += u' ' + piece;
        }
    }
    flush();
    return out;
}

QStringList addressedNames(const QString& text) {
    const Patterns& p = patterns();
    QStringList out;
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
        if (matches(patterns().lowerLetter, *text)) return text;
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
    if (const auto code = firstGroup(p.mpesaRef, text)) return code->toUpper();
    if (const auto code = firstGroup(p.confirmedRef, text)) return code;
    for (const QRegularExpressionMatch& m : allMatches(p.transactionId, text, 0)) {
        const QString code = m.captured(1);
        if (code.size() >= 6 && matches(p.digit, code)) return code.toUpper();
    }
    // A word after "Ref" is a code only with a digit or written in capitals ("Ref: transfer" is none).
    for (const QRegularExpressionMatch& m : allMatches(p.refWord, text, 0)) {
        const QString code = m.captured(1);
        if (matches(p.digit, code) || code == code.toUpper()) return code.toUpper();
    }
    return std::nullopt;
}

std::optional<DateRead> _parseDate(const QString& text) {
    const Patterns& p = patterns();
    const QString undated = replaceAll(p.dueDate, text, QStringLiteral(" "));
    auto m = firstMatch(p.date, undated);
    const auto worded = firstMatch(p.wordedDate, undated);
    const bool byName = worded && (!m || worded->capturedStart() < m->capturedStart());
    if (byName) m = worded;
    if (!m) return std::nullopt;
    static const QString months = QStringLiteral("janfebmaraprmayjunjulaugsepoctnovdec");
    const int day = m->captured(1).toInt();
    const int month = byName ? int(months.indexOf(m->captured(2).toLower())) / 3 + 1 : m->captured(2).toInt();
    int year = m->captured(3).toInt();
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
    if (const auto m = firstMatch(patterns().phoneAtEnd, *raw))
        return {_clean(raw->left(m->capturedStart())), m->captured(1)};
    return {_clean(raw), std::nullopt};
}

bool _keepCaps(const QString& word) {
    const Patterns& p = patterns();
    if (!matches(p.capsWord, word)) return false;
    if (keptAbbreviations().contains(word) || matches(p.digit, word)) return true;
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
