// The message rules the ingest and the inbox share: stable ids (references, the minute and amount, the
// folded body of an undated paste), the merge of two transfer sides in either order, what a message lacks
// before posting (also a deleted wallet or category), the posting records with and without a fee, the fee
// category, and the desktop's phone reader package.

#include "data/sms/sms_posting.h"

#include "core/utils/ids.h"
#include "data/models/kind.h"
#include "data/store/data_set.h"
#include "fixed_clock.h"
#include "json_text.h"
#include "textwell/textwell.h"
#include "wait_task.h"

#include <QTest>

using namespace elmaro;
using namespace elmaro::test;

namespace {

// Takes JSON written in single quotes, so names and strings need no escapes inside a C++ literal.
PendingMessage message(const char* json) { return PendingMessage(Record::fromJson(jsonOf(json))); }

// Prints an absent value as "-", so optional results can be compared with a table's plain text
// column. A real value of "-" would look the same, so no fixture should use one.
QString show(const std::optional<QString>& t) { return t.value_or(QStringLiteral("-")); }

// An empty date stands for a text that states none, and an empty reference for a text without a
// code. Those two decide which seed the id is built from; the kind is fixed.
ParsedSms parsed(std::optional<QString> reference, double amount, std::optional<QDateTime> date) {
    ParsedSms p;
    p.reference = std::move(reference);
    p.kind = SmsKind::sent;
    p.amount = amount;
    p.date = std::move(date);
    return p;
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first to fill its rows. The class has no fields, so every test builds its own input and none
// depends on another's order.
class TestSmsPosting : public QObject {
    Q_OBJECT

private slots:
    // The slot hides the function of the same name, so calls inside the class must be written with
    // elmaro:: or they would find the slot itself. The same holds for the other slots named after
    // what they check.
    void messageSyncId() {
        // The 40 seconds are there to be dropped: the expected seed below ends at 14:15. Local
        // time keeps that text the same in whatever time zone the test runs.
        const QDateTime at(QDate(2024, 3, 5), QTime(14, 15, 40), Qt::LocalTime);
        // The reference in capitals, whatever the rest.
        QCOMPARE(elmaro::messageSyncId(parsed(QStringLiteral("qab1cd2ef3"), -5, at), QStringLiteral("x"), at),
                 stableUuid(QStringLiteral("sms:QAB1CD2EF3")));
        // The Part's example seed, also under a locale that writes a decimal comma and groups thousands.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // The seed has the sender in lower case and the amount without its sign, with two decimals
        // and a point: -1000 becomes 1000.00. Formatting by the default locale would give 1.000,00
        // here, and so another id.
        QCOMPARE(elmaro::messageSyncId(parsed(std::nullopt, -1000, at), QStringLiteral("M-PESA"), at),
                 stableUuid(QStringLiteral("sms:m-pesa|2024-03-05T14:15|1000.00")));
        // The default locale belongs to the whole process, so it is put back before the remaining
        // checks.
        QLocale::setDefault(QLocale::c());
        // A text with its own date keeps that seed even when pasted.
        QCOMPARE(elmaro::messageSyncId(parsed(std::nullopt, -1000, at), QStringLiteral("M-PESA"), at,
                                       QStringLiteral("body")),
                 stableUuid(QStringLiteral("sms:m-pesa|2024-03-05T14:15|1000.00")));
        // Undated and pasted: the folded body, so a second paste at another minute finds it.
        const QString first = elmaro::messageSyncId(parsed(std::nullopt, -7.5, std::nullopt), QStringLiteral("Equity Bank"),
                                                    at, QStringLiteral(" Paid  KES 7.50\nto X "));
        // Folding turns each run of spaces or line breaks into one space and trims the ends, while
        // the body keeps its capitals. Only the sender's name is lowered.
        QCOMPARE(first, stableUuid(QStringLiteral("sms:body:equity bank|Paid KES 7.50 to X")));
        // Pasted a day later and with tidy spacing, the text must still give the first id. Were
        // the time of pasting part of the seed, the same payment would show up twice.
        QCOMPARE(elmaro::messageSyncId(parsed(std::nullopt, -7.5, std::nullopt), QStringLiteral("Equity Bank"),
                                       at.addDays(1), QStringLiteral("Paid KES 7.50 to X")),
                 first);
    }

    void mergeSameReference_data() {
        QTest::addColumn<QByteArray>("existing");
        QTest::addColumn<QString>("wallet");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("fee");
        // amount | from wallet | to wallet | fee, or "none"
        QTest::addColumn<QString>("expected");
        // The stored side lost 1000 from w-mpesa and the new one gained 1000 in w-bank. The merged
        // message keeps the negative amount, so its wallet is the one that paid, and the fee of 13
        // survives although the second side has none.
        QTest::newRow("money left first")
            << jsonText("{'amount':-1000.0,'fee':13.0,'walletSyncId':'w-mpesa','categorySyncId':'c'}") << "w-bank"
            << 1000.0 << 0.0 << "-1000|w-mpesa|w-bank|13";
        // The same two sides in the other order. The expected text equals the row above, so the
        // result cannot depend on which message was read first.
        QTest::newRow("money arrived first")
            << jsonText("{'amount':1000.0,'fee':0.0,'walletSyncId':'w-bank'}") << "w-mpesa" << -1000.0 << 13.0
            << "-1000|w-mpesa|w-bank|13";
        // Two amounts that both leave are two payments, not the two ends of one transfer.
        QTest::newRow("same sign") << jsonText("{'amount':-1000.0,'walletSyncId':'w-mpesa'}") << "w-bank" << -1000.0
                                   << 0.0 << "none";
        QTest::newRow("same wallet") << jsonText("{'amount':-1000.0,'walletSyncId':'w-mpesa'}") << "w-mpesa" << 1000.0
                                     << 0.0 << "none";
        // Amounts and wallets would fit here, but toWalletSyncId is already filled, so a further
        // text with the same reference must not be merged in again.
        QTest::newRow("merged already")
            << jsonText("{'amount':-1000.0,'walletSyncId':'w-mpesa','toWalletSyncId':'w-bank','kind':'transfer'}")
            << "w-bank" << 1000.0 << 0.0 << "none";
        // Without a wallet on one side there is nothing to tell where the money left or arrived,
        // so the merge is refused. The next row covers the same gap on the new side.
        QTest::newRow("first side walletless") << jsonText("{'amount':-1000.0}") << "w-bank" << 1000.0 << 0.0 << "none";
        QTest::newRow("second side walletless")
            << jsonText("{'amount':-1000.0,'walletSyncId':'w-mpesa'}") << "" << 1000.0 << 0.0 << "none";
    }
    void mergeSameReference() {
        QFETCH(QByteArray, existing);
        QFETCH(QString, wallet);
        QFETCH(double, amount);
        QFETCH(double, fee);
        QFETCH(QString, expected);
        const PendingMessage m(Record::parse(existing.toStdString()).value());
        // The column holds plain text, so an empty string stands for a side without a wallet.
        const auto keys = elmaro::mergeSameReference(m, wallet.isEmpty() ? std::nullopt : std::optional(wallet), amount, fee);
        // A refused merge passes only in rows that expect "none"; there are no keys to look at
        // after that.
        if (!keys) {
            QCOMPARE(QStringLiteral("none"), expected);
            return;
        }
        QCOMPARE(QString::fromStdString((*keys)["kind"].get<std::string>()), SmsKind::transfer);
        // The first row brings category 'c'. The merged keys must hold a null there, as a transfer
        // is posted without a category.
        QVERIFY((*keys)["categorySyncId"].is_null());
        // The message is rebuilt from the returned keys alone, so amount, fee and both wallets
        // must all be among them; nothing is filled in from the stored side.
        const PendingMessage merged(Record::fromJson(*keys));
        QCOMPARE(QStringList({QString::number(merged.amount()), show(merged.walletSyncId()),
                              show(merged.toWalletSyncId()), QString::number(merged.fee())})
                     .join(u'|'),
                 expected);
    }

    void missingForPost_data() {
        QTest::addColumn<QByteArray>("map");
        QTest::addColumn<QString>("expected");
        // The "-" is what show() prints when nothing is missing.
        QTest::newRow("ready") << jsonText("{'amount':-5,'walletSyncId':'w1','categorySyncId':'c1'}") << "-";
        QTest::newRow("amount edited to 0") << jsonText("{'amount':0,'walletSyncId':'w1','categorySyncId':'c1'}")
                                            << "Amount";
        QTest::newRow("no wallet") << jsonText("{'amount':-5,'categorySyncId':'c1'}") << "Wallet";
        // The id is present but its record is deleted, which must count the same as having no
        // wallet at all.
        QTest::newRow("deleted wallet") << jsonText("{'amount':-5,'walletSyncId':'w-gone','categorySyncId':'c1'}")
                                        << "Wallet";
        QTest::newRow("no category") << jsonText("{'amount':-5,'walletSyncId':'w1'}") << "Category";
        QTest::newRow("deleted category") << jsonText("{'amount':-5,'walletSyncId':'w1','categorySyncId':'c-gone'}")
                                          << "Category";
        // No category is given and none is asked for: a second wallet makes the message a
        // transfer.
        QTest::newRow("transfer ready") << jsonText("{'amount':-5,'walletSyncId':'w1','toWalletSyncId':'w2'}") << "-";
        // The first wallet and the category are both good, so the answer can only come from the
        // second wallet.
        QTest::newRow("transfer to a deleted wallet")
            << jsonText("{'amount':-5,'walletSyncId':'w1','toWalletSyncId':'w-gone','categorySyncId':'c1'}") << "Wallet";
        QTest::newRow("same wallets") << jsonText("{'amount':-5,'walletSyncId':'w1','toWalletSyncId':'w1'}")
                                      << "Different wallets";
    }
    void missingForPost() {
        QFETCH(QByteArray, map);
        QFETCH(QString, expected);
        auto clock = std::make_shared<FixedClock>(2024, 3, 5);
        std::vector<StoredRecord> rows;
        const auto row = [&rows](const QString& kind, const char* json, bool deleted = false) {
            rows.push_back({kind, Record::fromJson(jsonOf(json)), QStringLiteral("2024-03-05T12:00:00"), deleted, false});
        };
        row(Kind::wallets, "{'syncId':'w1','name':'A'}");
        // The "transfer ready" row points at this wallet, so an archived wallet still counts as
        // present; only a deleted one is missing.
        row(Kind::wallets, "{'syncId':'w2','name':'B','isArchived':true}");
        // The record exists and is marked deleted, so the rows that use it check the mark and not
        // merely an unknown id.
        row(Kind::wallets, "{'syncId':'w-gone','name':'C'}", true);
        row(Kind::categories, "{'syncId':'c1','name':'Food'}");
        row(Kind::categories, "{'syncId':'c-gone','name':'Old'}", true);
        // The rows are moved out here, and the helper above holds a reference to them, so add
        // records before this line.
        const DataSet::Ptr set = DataSet::fromRecords(std::move(rows), clock);
        const PendingMessage m(Record::parse(map.toStdString()).value());
        QCOMPARE(show(elmaro::missingForPost(m, *set)), expected);
    }

    void postingWithFee_data() {
        QTest::addColumn<double>("fee");
        QTest::addColumn<int>("records");
        // Two records are the transaction and the updated message; a fee of 13 puts its own
        // transaction between them.
        QTest::newRow("fee 0: no fee transaction") << 0.0 << 2;
        QTest::newRow("fee 13: a fee transaction") << 13.0 << 3;
    }
    void postingWithFee() {
        QFETCH(double, fee);
        QFETCH(int, records);
        // The note is only spaces and receivedAt lies two years before now, so the checks below
        // show which value wins in each case.
        OrderedJson m = jsonOf("{'syncId':'m1','receivedAt':'2024-03-05T14:15:00','reference':'QAB1CD2EF3',"
                               "'amount':-1000.0,'counterparty':'GAMMA DELTA','walletSyncId':'w1',"
                               "'toWalletSyncId':null,'categorySyncId':'c1','personSyncId':'p1','note':'  ',"
                               "'status':'Pending'}");
        m["fee"] = fee;
        const QDateTime now(QDate(2026, 1, 1), QTime(9, 0), Qt::LocalTime);
        const auto out = postingRecords(PendingMessage(Record::fromJson(m)), QStringLiteral("c-fee"), now);
        QCOMPARE(int(out.size()), records);
        const Txn t(out[0].data);
        QCOMPARE(out[0].kind, Kind::transactions);
        // The id comes from the message's id alone, which is what lets a second posting hit the
        // same record.
        QCOMPARE(t.syncId(), stableUuid(QStringLiteral("post:m1")));
        QCOMPARE(t.amount(), -1000.0);
        QCOMPARE(t.s("date"), std::optional<QString>(QStringLiteral("2024-03-05T14:15:00")));
        // A blank note counts as none, so the counterparty and the reference are joined in its
        // place.
        QCOMPARE(t.s("note"), std::optional<QString>(QStringLiteral("GAMMA DELTA \u00B7 QAB1CD2EF3")));
        QCOMPARE(t.s("personSyncId"), std::optional<QString>(QStringLiteral("p1")));
        // The fee is stored as money going out, so 13 becomes -13, under the category passed in
        // and with an id seeded by "fee:" to keep it apart from the payment's.
        if (fee > 0) {
            const Txn f(out[1].data);
            QCOMPARE(f.syncId(), stableUuid(QStringLiteral("fee:m1")));
            QCOMPARE(f.amount(), -13.0);
            QCOMPARE(f.s("categorySyncId"), std::optional<QString>(QStringLiteral("c-fee")));
            QCOMPARE(f.s("note"), std::optional<QString>(QStringLiteral("Transaction cost \u00B7 QAB1CD2EF3")));
        }
        // The message comes last whether or not there is a fee, hence back() rather than a fixed
        // index.
        const PendingMessage posted(out.back().data);
        QCOMPARE(out.back().kind, Kind::pendingMessages);
        QCOMPARE(posted.status(), QStringLiteral("Posted"));
        QCOMPARE(posted.s("transactionSyncId"), std::optional<QString>(t.syncId()));
        QVERIFY(posted.data().field("transferSyncId").type == JsonField::Type::Null);
        // Posting again rewrites the same records.
        const auto again = postingRecords(PendingMessage(Record::fromJson(m)), QStringLiteral("c-fee"), now);
        // Both calls get the same now, so whole records can be compared and not just their ids.
        for (std::size_t i = 0; i < out.size(); ++i) QCOMPARE(again[i].data, out[i].data);
    }

    void postingTransfer() {
        // Money arrived in w2 from w1 (amount positive), with a fee and no date of its own.
        const auto m = message("{'syncId':'m2','amount':1500.0,'fee':-30.0,'walletSyncId':'w2','toWalletSyncId':'w1',"
                               "'note':' rent '}");
        const QDateTime now(QDate(2026, 1, 1), QTime(9, 0), Qt::LocalTime);
        const auto out = postingRecords(m, QStringLiteral("c-fee"), now);
        // The fee is kept inside the transfer, so there is no third record for it.
        QCOMPARE(int(out.size()), 2);
        QCOMPARE(out[0].kind, Kind::transfers);
        const Transfer t(out[0].data);
        // A positive amount means the message's own wallet received the money, so the two wallets
        // change places: w2 is the target and toWalletSyncId, w1, is the source.
        QCOMPARE(t.s("fromWalletSyncId"), std::optional<QString>(QStringLiteral("w1")));
        QCOMPARE(t.s("toWalletSyncId"), std::optional<QString>(QStringLiteral("w2")));
        QCOMPARE(t.d("amount"), 1500.0);
        // The sign of the fee is dropped: -30 in the message is 30 in the transfer.
        QCOMPARE(t.d("fee"), 30.0);
        // With no receivedAt on the message, now supplies the date.
        QCOMPARE(t.s("date"), std::optional<QString>(QStringLiteral("2026-01-01T09:00:00")));
        QCOMPARE(t.s("note"), std::optional<QString>(QStringLiteral("rent")));
        const PendingMessage posted(out[1].data);
        // A transfer uses the same "post:" seed as a transaction, but its id is linked through
        // transferSyncId.
        QCOMPARE(posted.s("transferSyncId"), std::optional<QString>(stableUuid(QStringLiteral("post:m2"))));
    }

    void feeCategory() {
        QList<Category> cats;
        for (const OrderedJson& c : jsonOf("[{'syncId':'a','name':'Fees income','type':'Income'},"
                                           "{'syncId':'b','name':'Food'},{'syncId':'c','name':'Bank CHARGES'},"
                                           "{'syncId':'d','name':'Fees'}]"))
            cats << Category(Record::fromJson(c));
        // The answer is 'c' in spite of its capitals, past an Income category with fees in its
        // name and ahead of the plain 'Fees' further down. An empty list gives no category.
        QCOMPARE(show(feeCategorySyncId(cats)), QStringLiteral("c"));
        QCOMPARE(show(feeCategorySyncId({})), QStringLiteral("-"));
    }

    // On the desktop there are no SIMs to list and no permission to read a phone. Both answers
    // come as tasks, so waitTask is needed to get at the values.
    void textwellHasNothing() {
        const textwell::Textwell phone;
        QVERIFY(waitTask(phone.sims()).isEmpty());
        QVERIFY(!waitTask(phone.hasPhonePermission()));
    }
};

// Runs without a GUI application, so no display is needed. The .moc include must stay below the
// class, as Q_OBJECT is used in a source file and not in a header.
QTEST_GUILESS_MAIN(TestSmsPosting)
#include "test_sms_posting.moc"
