// The SMS ingest over the demo account's real file: the senders seeded once per device (and again after a
// failed save), duplicates within and across pastes, the two sides of a move merged in either order with
// the fee of the side whose money left, second sides that stay skipped, automatic posting with and without
// a fee, rules that ignore, and re-runs that write the same records.

#include "messages_fixture.h"

#include <QSet>
#include <QTest>
#include "wait_until.h"

using namespace elmaro;
using namespace elmaro::test;

namespace {

// A message's id is derived from the code in its text, so it can be worked out here without
// reading the record. The merge tests look up the joined record under this id whichever side was
// pasted first.
const QString mergedId = stableUuid(QStringLiteral("sms:QAB1CD2EG7"));

// Shorthand in the field order added, merged, posted. A text goes into one count: one that a rule
// posts at once is counts(0, 0, 1), not added as well, and a second side that joins a stored
// message raises merged only.
IngestResult counts(int added, int merged, int posted) { return IngestResult{added, merged, posted}; }

} // namespace

// QTest::addColumn and QFETCH carry values in a QVariant-like table, so the type must be known to
// the meta-type system. The macro has to stand outside any namespace, hence the qualified name.
Q_DECLARE_METATYPE(elmaro::IngestResult)

namespace QTest {
// QCOMPARE calls this to print both results when they differ. The specialization must live in
// namespace QTest, and the text must come from qstrdup because QtTest releases it with delete[].
template <> char* toString(const elmaro::IngestResult& r) {
    return qstrdup(QStringLiteral("added %1, merged %2, posted %3").arg(r.added).arg(r.merged).arg(r.posted).toUtf8());
}
} // namespace QTest

// Qt Test runs each private slot as a test, and a slot with the same name plus _data fills the
// rows for it. Every test builds its own MessagesFixture, once per row, so no stored record passes
// from one test to the next and they can be run singly.
class TestSmsIngest : public QObject {
    Q_OBJECT

private slots:
    // Seeding is checked in three steps: an empty paste leaves the account untouched, the first
    // ensureSources writes the ten defaults and the account's flag, and a later call after all ten
    // were deleted adds nothing.
    void seedsTheDefaultSendersOnce() {
        MessagesFixture f;
        QCOMPARE(f.paste({}), counts(0, 0, 0));
        QCOMPARE(f.set().messageSources().size(), 0); // an empty list does not even seed
        waitTask(f.sms().ensureSources());
        const QList<MessageSource> sources = f.set().messageSources();
        QCOMPARE(sources.size(), 10);
        QCOMPARE(f.seededFlag(), std::optional<QString>(QStringLiteral("true")));
        QVERIFY(!f.prefs.getBool(SmsScanner::seededKey)); // the account's own flag, not the device's
        QHash<QString, MessageSource> byMatch;
        // Indexed by the text a sender is matched on, so the checks below don't depend on the
        // order in which the sources are listed.
        for (const MessageSource& s : sources) byMatch.insert(s.senderMatch(), s);
        // A default sender is linked at seeding to the wallet the account already has for it. If
        // the sender were absent, the source built from an empty record would have no wallet and
        // the comparison would fail.
        QCOMPARE(byMatch.value(QStringLiteral("MPESA"), MessageSource(Record())).walletSyncId(),
                 std::optional<QString>(f.walletId(QStringLiteral("M-Pesa"))));
        QVERIFY(byMatch.value(QStringLiteral("EQUITY"), MessageSource(Record())).isEnabled());
        // The id comes from the match text and is not random, so seeding the same default twice
        // would address the same record and not make a second one.
        QCOMPARE(byMatch.value(QStringLiteral("EQUITY"), MessageSource(Record())).syncId(),
                 stableUuid(QStringLiteral("source:EQUITY")));
        // A default without a wallet to link to is still stored, but switched off, so that its
        // user can find it and turn it on.
        QVERIFY(!byMatch.value(QStringLiteral("KCB"), MessageSource(Record())).isEnabled());
        QVERIFY(!byMatch.value(QStringLiteral("KCB"), MessageSource(Record())).walletSyncId());
        // Gone again, they stay gone: the device has seeded.
        std::vector<RecordKey> keys;
        for (const MessageSource& s : sources) keys.push_back({Kind::messageSources, s.syncId()});
        // All ten go in one call, and the account is then left with a set flag and no senders, the
        // state in which a second seeding would show.
        waitTask(f.data().deleteAll(keys));
        waitTask(f.sms().ensureSources());
        QCOMPARE(f.set().messageSources().size(), 0);
    }

    // The seeded flag belongs to an account, so a second account on the same device must get its
    // own ten senders even though the first one has already been seeded.
    void seedsEveryAccountOfTheDevice() {
        MessagesFixture f;
        waitTask(f.sms().ensureSources());
        QCOMPARE(f.set().messageSources().size(), 10);
        // A second account on the same device: a server account, empty, opened after the demo.
        f.app->scope().setSyncNow([](bool) {});
        // The sync hook was replaced with one that does nothing, so that signing out and in does
        // not start a real sync through it.
        waitTask(f.app->scope().auth().signOut());
        OrderedJson session = OrderedJson::object();
        session["token"] = FakeServer::sampleToken().toStdString();
        session["me"] = FakeServer::sampleMe();
        // The reply has to be queued before signIn asks for it. Its envelope holds the token and
        // the account's own details.
        f.server.reply("POST", QStringLiteral("/v1/auth/login"), FakeReply::envelope(session));
        waitTask(f.app->scope().auth().signIn(QStringLiteral("amina"), QStringLiteral("pw")));
        // The demo account has wallets and this one has none, so loaded alone is not enough: it
        // could still be true of the earlier data. An empty wallet list shows that the new
        // account's set is in place.
        QVERIFY(elmaro::test::waitUntil([&f] { return f.set().loaded() && f.set().wallets().isEmpty(); }));
        // Pasting seeds by itself: ensureSources is not called for this account, yet its ten
        // senders are there afterwards.
        QCOMPARE(f.paste({received()}), counts(1, 0, 0));
        QCOMPARE(f.set().messageSources().size(), 10);
        const auto m = f.message(stableUuid(QStringLiteral("sms:QAB1CD2EF4")));
        QVERIFY(m);
        // The sender is told from the wording even though this account has no wallet to link it
        // to.
        QCOMPARE(m->sender(), std::optional<QString>(QStringLiteral("M-PESA")));
    }

    // One sender of the user's own is enough to keep the defaults out. The flag is still written,
    // so removing that sender later does not bring the defaults in.
    void neverSeedsAnAccountWithSenders() {
        MessagesFixture f;
        f.save(Kind::messageSources, jsonOf("{'name':'My bank','senderMatch':'MYBANK'}"));
        waitTask(f.sms().ensureSources());
        QCOMPARE(f.set().messageSources().size(), 1);
        QCOMPARE(f.seededFlag(), std::optional<QString>(QStringLiteral("true")));
    }

    // An empty list of senders with no flag can mean a new account or one whose user removed them
    // all. The tombstones of deleted senders tell the two apart, and only the new one may be
    // seeded.
    void neverSeedsAnAccountWhoseSendersWereRemoved() {
        MessagesFixture f;
        // A server account as the version before left it: seeded under the device's flag, with no flag of
        // its own, and every sender removed by its user since (which leaves their tombstones).
        f.prefs.setBool(SmsScanner::seededKey, true);
        f.app->scope().setSyncNow([](bool) {});
        waitTask(f.app->scope().auth().signOut());
        OrderedJson session = OrderedJson::object();
        session["token"] = FakeServer::sampleToken().toStdString();
        session["me"] = FakeServer::sampleMe();
        f.server.reply("POST", QStringLiteral("/v1/auth/login"), FakeReply::envelope(session));
        waitTask(f.app->scope().auth().signIn(QStringLiteral("amina"), QStringLiteral("pw")));
        QVERIFY(elmaro::test::waitUntil([&f] { return f.set().loaded() && f.set().wallets().isEmpty(); }));
        // Saving and then deleting a sender leaves no live source but does leave its tombstone,
        // which is what ensureSources has to notice.
        const QString id = f.save(Kind::messageSources, jsonOf("{'name':'M-PESA','senderMatch':'MPESA'}"));
        waitTask(f.data().deleteRecord(Kind::messageSources, id));
        // Saving a sender by hand does not set the flag; only ensureSources does, as the check
        // after the next call shows.
        QVERIFY(!f.seededFlag());
        waitTask(f.sms().ensureSources());
        QCOMPARE(f.set().messageSources().size(), 0);
        QCOMPARE(f.seededFlag(), std::optional<QString>(QStringLiteral("true")));
        // A text is stored even when the account has no senders at all, and the paste, which also
        // runs the seeding step, must not bring them back.
        QCOMPARE(f.paste({received()}), counts(1, 0, 0));
        QCOMPARE(f.set().messageSources().size(), 0);
    }

    // The flag may be written only after the senders are saved. Written before, a failed save
    // would leave the account marked as seeded with no senders, and later calls would skip it.
    void aFailedSeedingSeedsAgain() {
        MessagesFixture f(false); // signed out: the data set is loaded and empty, and every save fails
        QVERIFY(f.set().loaded());
        // The failure must reach the caller through the task and not be swallowed, so waitTask
        // throws it again here.
        QVERIFY_THROWS_EXCEPTION(std::exception, waitTask(f.sms().ensureSources()));
        waitTask(f.app->scope().auth().signInLocal());
        // The data set was already loaded while signed out, so the wait also needs the demo
        // account's wallets to appear before its flag is read.
        QVERIFY(elmaro::test::waitUntil([&f] { return f.set().loaded() && f.set().wallets().size() > 0; }));
        QVERIFY(!f.seededFlag());
        waitTask(f.sms().ensureSources());
        QCOMPARE(f.set().messageSources().size(), 10);
    }

    void storesEachTextOnce() {
        MessagesFixture f;
        // Three texts give one message: the repeat is dropped within the paste itself, before
        // anything is in the inbox, and the failure notice is not stored because no money moved.
        QCOMPARE(f.paste({received(), received(), failureNotice()}), counts(1, 0, 0));
        QCOMPARE(f.count(Kind::pendingMessages), 1);
        QCOMPARE(f.paste({received()}), counts(0, 0, 0));
        // Undated pasted texts are known by their body, whenever they are pasted again.
        QCOMPARE(f.paste({undatedCredit()}), counts(1, 0, 0));
        // Blanks at the front and another time of pasting must both leave the text known.
        QCOMPARE(f.paste({QStringLiteral("  ") + undatedCredit()}, QDateTime(QDate(2026, 12, 16), QTime(8, 1))),
                 counts(0, 0, 0));
        QCOMPARE(f.count(Kind::pendingMessages), 2);
    }

    // Each row gives the texts of one paste and how many messages must remain. The rows guard both
    // sides of the duplicate check: too strict and a repeat is stored twice, too loose and a real
    // movement is lost.
    void keepsEveryDistinctText_data() {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("stored");
        // Only the balance, filled in for %1, differs between two such debits, so the body is all
        // that can tell them apart.
        const QString debit = QStringLiteral(
            "Your account has been debited with KES 1,000.00 to ZETA STORES on 5/3/24. Avail. Bal: KES %1.00");
        const QString credit = QStringLiteral(
            "QAB1CD2EK5 Confirmed. You have received Ksh1,000.00 from GAMMA DELTA 0712345678 on 6/3/24 at 9:05 AM "
            "New M-PESA balance is Ksh800.00.");
        const QString fuliza = QStringLiteral(
            "QAB1CD2EK5 Confirmed. Ksh 200.00 from your M-PESA has been used to fully pay your outstanding Fuliza "
            "M-PESA. Available Fuliza M-PESA limit is Ksh 1,000.00. M-PESA balance is Ksh 800.00.");
        // No reference, no time, one amount and one day: one id for both, and both are real debits.
        QTest::newRow("two equal debits of one day") << QStringList{debit.arg(9000), debit.arg(8000)} << 2;
        QTest::newRow("the same debit twice") << QStringList{debit.arg(9000), debit.arg(9000)} << 1;
        // Every space becomes a line break and two blanks go in front, as a copied text may be
        // wrapped. Blanks are not part of what makes a text distinct.
        QTest::newRow("the same debit with other blanks")
            << QStringList{debit.arg(9000), QStringLiteral("  ") + debit.arg(9000).replace(u' ', QStringLiteral("\n"))}
            << 1;
        // Both texts carry QAB1CD2EK5, but one is money received and the other a repayment, so
        // sharing a code does not make them repeats.
        QTest::newRow("a Fuliza repayment beside the credit of its code") << QStringList{credit, fuliza} << 2;
        // One code and sender telling the same movement again is a repeat, however it is worded.
        QTest::newRow("the credit of a code told again")
            << QStringList{credit, credit + QStringLiteral(" Transaction cost, Ksh0.00.")} << 1;
        // A bank's charge under the reference of its debit is a movement of its own: a repeat needs the
        // same amount too.
        const QString bankDebit = QStringLiteral(
            "Your account has been debited with KES 1,000.00 to ZETA STORES on 5/3/24. Ref FT24199ABCD");
        const QString bankCharge = QStringLiteral(
            "Your account has been debited with KES 33.00 for transfer charges on 5/3/24. Ref FT24199ABCD");
        // The reference FT24199ABCD is the same, the amounts are 1,000.00 and 33.00, so two
        // messages are stored.
        QTest::newRow("a bank's charge under its debit's reference")
            << QStringList{bankDebit, bankCharge} << 2;
        // The replacement works on a copy, as replace changes the string in place. It matches
        // "from" too, so only the amount received turns into 100.00 and the balance stays as it
        // was.
        QTest::newRow("an M-Pesa code told with another amount")
            << QStringList{credit, QString(credit).replace(QStringLiteral("Ksh1,000.00 from"),
                                                           QStringLiteral("Ksh100.00 from"))}
            << 2;
    }
    void keepsEveryDistinctText() {
        QFETCH(QStringList, texts);
        QFETCH(int, stored);
        MessagesFixture f;
        QCOMPARE(f.paste(texts), counts(stored, 0, 0));
        QCOMPARE(f.count(Kind::pendingMessages), stored);
        // Counting distinct bodies shows that the messages kept are the different texts, not one
        // text stored under two ids.
        QSet<QString> bodies;
        for (const PendingMessage& m : f.set().messages()) bodies.insert(m.body().value_or(QString()));
        QCOMPARE(bodies.size(), stored);
        // Pasted again, in either order, nothing is new.
        QCOMPARE(f.paste(texts), counts(0, 0, 0));
        // Order matters for texts that would share an id: the one stored second now comes first,
        // and must still be found as known and not be stored anew.
        QStringList reversed(texts.rbegin(), texts.rend());
        QCOMPARE(f.paste(reversed), counts(0, 0, 0));
        QCOMPARE(f.count(Kind::pendingMessages), stored);
    }

    // A reversal text names the code of the payment it undoes but not the amount, so the amount
    // has to be looked up from that payment. The rows place the payment in the inbox, before the
    // reversal, after it, or nowhere.
    void aReversalTakesTheAmountOfItsCode_data() {
        QTest::addColumn<QStringList>("first");  // pasted before
        QTest::addColumn<QStringList>("second"); // then
        QTest::addColumn<double>("amount");      // of the reversal; 0: not stored
        const QString sent =
            QStringLiteral("QAB1CD2EF9 Confirmed. Ksh1,250.00 sent to GAMMA DELTA 0712345678 on 5/3/24 "
                           "at 2:15 PM New M-PESA balance is Ksh2,345.50.");
        const QString reversal =
            QStringLiteral("QAB1CD2EH5 Confirmed. Transaction QAB1CD2EF9 has been reversed. Your "
                           "M-PESA balance is Ksh3,595.50.");
        QTest::newRow("its code in the inbox") << QStringList{sent} << QStringList{reversal} << 1250.0;
        QTest::newRow("its code earlier in the paste")
            << QStringList{} << QStringList{sent, reversal} << 1250.0;
        // Here the reversal is read before its payment, so the lookup must cover the whole paste
        // and not just the texts already handled.
        QTest::newRow("its code later in the paste")
            << QStringList{} << QStringList{reversal, sent} << 1250.0;
        // Without the payment there is no amount to give the reversal, and it is left out rather
        // than stored with 0.
        QTest::newRow("its code nowhere") << QStringList{} << QStringList{reversal} << 0.0;
    }
    void aReversalTakesTheAmountOfItsCode() {
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        QFETCH(double, amount);
        MessagesFixture f;
        if (!first.isEmpty()) QCOMPARE(f.paste(first), counts(int(first.size()), 0, 0));
        const int reversals = amount > 0 ? 1 : 0;
        // Every text but the reversal counts as added, and the reversal only when its amount is
        // found. With the payment in the same paste that is 2 - 1 + 1 = 2; with the reversal alone
        // and no payment it is 1 - 1 + 0 = 0.
        QCOMPARE(f.paste(second), counts(int(second.size()) - 1 + reversals, 0, 0));
        // The reversal is stored under its own code, QAB1CD2EH5, not under the code of the payment
        // it names, so both can stand in the inbox.
        const auto m = f.message(stableUuid(QStringLiteral("sms:QAB1CD2EH5")));
        QCOMPARE(m.has_value(), amount > 0);
        if (!m) return;
        QCOMPARE(m->kind(), std::optional<QString>(SmsKind::reversal));
        // The amount is positive, since the money comes back to the wallet: 1,250.00 on top of the
        // 2,345.50 left after sending gives the 3,595.50 checked below.
        QCOMPARE(m->amount(), amount);
        QCOMPARE(m->data().toJson()["balance"].get<double>(), 3595.5);
    }

    // A pasted text arrives without a sender, so the sender and its wallet have to be found from
    // the wording. A text that names none falls back to "Pasted" with no wallet.
    void pastedTextsGoToTheSenderTheyTell_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("wallet"); // its name, or "" for none
        QTest::newRow("an M-Pesa confirmation") << received() << "M-PESA" << "M-Pesa";
        QTest::newRow("a bank alert naming no sender")
            << "Your account has been debited with KES 1,000.00 to ZETA STORES on 5/3/24."
            << "Pasted"
            << "";
        QTest::newRow("an Airtel Money text") << "AB12CD34EF Confirmed. You have received Ksh 1,500.00 from "
                                                 "CHI PSI 0733123456 on 24/03/2024 at 10:20 "
                                                 "AM. New Airtel Money balance is Ksh 3,000.00."
                                              << "Airtel Money"
                                              << "Airtel";
        // The text names Airtel only as what was bought. The account debited decides, so it
        // belongs to the bank.
        QTest::newRow("a bank's debit that mentions Airtel")
            << "Your Equity account has been debited with KES 100.00 for Airtel airtime top up on 5/3/24."
            << "Equity Bank"
            << "Equity Bank";
    }
    void pastedTextsGoToTheSenderTheyTell() {
        QFETCH(QString, text);
        QFETCH(QString, sender);
        QFETCH(QString, wallet);
        MessagesFixture f;
        // Seeded after the wallet exists, the Airtel Money sender is enabled and linked to it.
        f.save(Kind::wallets, jsonOf("{'name':'Airtel','type':'Mobile Money'}"));
        QCOMPARE(f.paste({text}), counts(1, 0, 0));
        QCOMPARE(f.set().messages().size(), std::size_t(1));
        const PendingMessage m = *f.set().messages().begin();
        QCOMPARE(m.sender(), std::optional<QString>(sender));
        // No wallet is an absent value, not an empty string, so the row's "" is turned into an
        // empty optional before comparing.
        QCOMPARE(m.walletSyncId(), wallet.isEmpty() ? std::optional<QString>() : std::optional<QString>(f.walletId(wallet)));
    }

    void recordOfANewMessage() {
        MessagesFixture f;
        f.paste({received()});
        const auto m = f.message(stableUuid(QStringLiteral("sms:QAB1CD2EF4")));
        QVERIFY(m);
        // The keys are gathered in stored order and compared as a list, so a missing key, an extra
        // one or a changed order fails. Fields without a value must be present too, such as
        // toWalletSyncId here.
        QStringList keys;
        m->data().forEachField([&keys](std::string_view key, const JsonField&) { keys << QString::fromUtf8(key); });
        keys.removeAll(QStringLiteral("updatedAt"));
        QCOMPARE(keys, QStringList({"syncId", "sender", "receivedAt", "body", "reference", "kind", "amount", "fee",
                                    "balance", "counterparty", "phone", "walletSyncId", "toWalletSyncId",
                                    "categorySyncId", "personSyncId", "note", "status"}));
        // A pasted M-Pesa text is attributed from its wording, not by the name "Pasted".
        QCOMPARE(m->sender(), std::optional<QString>(QStringLiteral("M-PESA")));
        QCOMPARE(m->walletSyncId(), std::optional<QString>(f.walletId(QStringLiteral("M-Pesa"))));
        QCOMPARE(m->s("receivedAt"), std::optional<QString>(QStringLiteral("2024-03-06T09:05:00")));
        QCOMPARE(m->status(), QStringLiteral("Pending"));
        // The mark for automatic posting is for the ingest's own use and must not end up in a
        // saved record.
        QVERIFY(!m->data().has("autoPost"));
    }

    // Each row pastes the sides of one move of 3,000 in one or two steps. Whatever the order, the
    // two pastes together add one message and merge one.
    void mergesTheTwoSidesOfAMove_data() {
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("second");
        QTest::addColumn<IngestResult>("firstCounts");
        QTest::addColumn<IngestResult>("secondCounts");
        QTest::newRow("M-Pesa then bank") << QStringList{mpesaToBank()} << QStringList{bankCredit()} << counts(1, 0, 0)
                                          << counts(0, 1, 0);
        QTest::newRow("bank then M-Pesa") << QStringList{bankCredit()} << QStringList{mpesaToBank()} << counts(1, 0, 0)
                                          << counts(0, 1, 0);
        // In one paste the bank's bare date (noon) sorts before the M-Pesa side at 1 PM.
        QTest::newRow("one paste, bank first")
            << QStringList{mpesaToBank(QStringLiteral("1:00 PM")), bankCredit()} << QStringList{} << counts(1, 1, 0)
            << counts(0, 0, 0);
    }
    // The M-Pesa side reports money leaving and the bank side money arriving. They must end as one
    // transfer, with the same wallets, sign and fee in every row, so the result can't depend on
    // which side was stored first.
    void mergesTheTwoSidesOfAMove() {
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        QFETCH(IngestResult, firstCounts);
        QFETCH(IngestResult, secondCounts);
        MessagesFixture f;
        QCOMPARE(f.paste(first), firstCounts);
        QCOMPARE(f.paste(second), secondCounts);
        const auto m = f.message(mergedId);
        QVERIFY(m);
        QCOMPARE(m->kind(), std::optional<QString>(SmsKind::transfer));
        // Negative because it is seen from walletSyncId, the wallet the money left; toWalletSyncId
        // is where it arrived.
        QCOMPARE(m->amount(), -3000.0);
        QCOMPARE(m->walletSyncId(), std::optional<QString>(f.walletId(QStringLiteral("M-Pesa"))));
        QCOMPARE(m->toWalletSyncId(), std::optional<QString>(f.walletId(QStringLiteral("Equity Bank"))));
        QCOMPARE(m->fee(), 13.0); // the M-Pesa side's cost, whichever side came first
        QVERIFY(!m->categorySyncId());
        // The merged body keeps both texts with a blank line between them, and the next two checks
        // look for a phrase from each.
        QVERIFY(m->body()->contains(QStringLiteral("\n\n")));
        QVERIFY(m->body()->contains(QStringLiteral("Dear IOTA KAPPA")));
        QVERIFY(m->body()->contains(QStringLiteral("Transaction cost")));
        // A single message remains, so the side that was merged in has no record of its own. It
        // must still be recognised when pasted again, as checked next.
        QCOMPARE(f.count(Kind::pendingMessages), 1);
        // A third paste of either side changes nothing.
        QCOMPARE(f.paste({bankCredit(), mpesaToBank()}), counts(0, 0, 0));
    }

    // A bank credit whose other side is already stored is the same money. These rows are the cases
    // where it can't be merged: the stored side is already dealt with, has no wallet, or has the
    // very wallet the credit went to.
    void secondSidesThatStaySkipped_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("wallet"); // of the stored M-Pesa side: "mpesa", "bank" or "" for none
        QTest::newRow("first side posted") << "Posted" << "mpesa";
        QTest::newRow("first side ignored") << "Ignored" << "mpesa";
        QTest::newRow("first side walletless") << "Pending" << "";
        QTest::newRow("same wallet") << "Pending" << "bank";
    }
    void secondSidesThatStaySkipped() {
        QFETCH(QString, status);
        QFETCH(QString, wallet);
        MessagesFixture f;
        waitTask(f.sms().ensureSources());
        // The stored side is built by hand, since the rows need states that pasting the text would
        // not give, such as Posted without a rule.
        OrderedJson m = jsonOf("{'sender':'M-PESA','amount':-3000.0,'fee':13.0,'kind':'paybill'}");
        m["syncId"] = mergedId.toStdString();
        m["status"] = status.toStdString();
        // For a side without a wallet the key is left out altogether, not saved as an empty
        // string.
        if (!wallet.isEmpty())
            m["walletSyncId"] =
                f.walletId(wallet == QLatin1String("bank") ? QStringLiteral("Equity Bank") : QStringLiteral("M-Pesa"))
                    .toStdString();
        f.save(Kind::pendingMessages, m);
        const Record before = f.message(mergedId)->data();
        // All counts are zero: the second side is neither merged nor added as a message of its
        // own, which would offer the same money twice. The stored record must also come through
        // unchanged.
        QCOMPARE(f.paste({bankCredit()}), counts(0, 0, 0));
        QCOMPARE(f.message(mergedId)->data(), before);
    }

    void postsWhatARuleApproves_data() {
        QTest::addColumn<QString>("cost");
        QTest::addColumn<int>("transactions"); // new ones
        QTest::newRow("fee 0") << "0.00" << 1;
        QTest::newRow("fee 13") << "13.00" << 2;
    }
    // A rule with autoApprove posts a matching message during the ingest. The message stays,
    // marked Posted, and the payment becomes one transaction, with a second one for the fee if
    // there is one.
    void postsWhatARuleApproves() {
        QFETCH(QString, cost);
        QFETCH(int, transactions);
        MessagesFixture f;
        OrderedJson rule = jsonOf("{'name':'Shop','match':'corner shop','autoApprove':true}");
        rule["expenseCategorySyncId"] = f.categoryId(QStringLiteral("Groceries")).toStdString();
        f.save(Kind::contactRules, rule);
        // The count is taken first and only the growth is compared, so the test does not depend on
        // how many transactions the account starts with.
        const int before = f.count(Kind::transactions);
        QCOMPARE(f.paste({shopPayment(QStringLiteral("QAB1CD2EF6"), cost)}), counts(0, 0, 1));
        QCOMPARE(f.count(Kind::transactions), before + transactions);
        const QString id = stableUuid(QStringLiteral("sms:QAB1CD2EF6"));
        const auto m = f.message(id);
        QVERIFY(m);
        QCOMPARE(m->status(), QStringLiteral("Posted"));
        QVERIFY(!m->data().has("autoPost"));
        // The ids of both transactions are derived from the message's id with the prefixes "post:"
        // and "fee:", so each can be found from the message and posting it again would address the
        // same records.
        const auto t = f.set().record(Kind::transactions, stableUuid(QStringLiteral("post:") + id));
        QVERIFY(t);
        QCOMPARE(Txn(t->data).amount(), -350.0);
        QCOMPARE(Txn(t->data).s("categorySyncId"), std::optional<QString>(f.categoryId(QStringLiteral("Groceries"))));
        const auto fee = f.set().record(Kind::transactions, stableUuid(QStringLiteral("fee:") + id));
        // With a cost of 0.00 there must be no fee record at all, not one with an amount of 0.
        QCOMPARE(fee.has_value(), transactions == 2);
        if (fee) {
            QCOMPARE(Txn(fee->data).amount(), -13.0);
            // The fee does not follow the rule's category: the 350 goes to Groceries and the 13 to
            // Fees & Charges.
            QCOMPARE(Txn(fee->data).s("categorySyncId"), std::optional<QString>(f.categoryId(QStringLiteral("Fees & Charges"))));
        }
        // Known now: a second paste posts nothing more.
        QCOMPARE(f.paste({shopPayment(QStringLiteral("QAB1CD2EF6"), cost)}), counts(0, 0, 0));
        QCOMPARE(f.count(Kind::transactions), before + transactions);
    }

    // A rule that approves at once still leaves a message of an amount no record may hold in the inbox.
    void aRuleDoesNotPostAnAmountBeyondTheLargest() {
        MessagesFixture f;
        OrderedJson rule = jsonOf("{'name':'Shop','match':'corner shop','autoApprove':true}");
        rule["expenseCategorySyncId"] = f.categoryId(QStringLiteral("Groceries")).toStdString();
        f.save(Kind::contactRules, rule);
        const int before = f.count(Kind::transactions);
        QString text = shopPayment(QStringLiteral("QAB1CD2EF7"), QStringLiteral("0.00"));
        // Only the payment's amount is changed, so the text still matches the rule and the size of
        // the amount is the one thing that can stop the posting.
        text.replace(QStringLiteral("Ksh350.00"), QStringLiteral("Ksh100,000,000,000,000,000.00"));
        QCOMPARE(f.paste({text}), counts(1, 0, 0));
        const auto m = f.message(stableUuid(QStringLiteral("sms:QAB1CD2EF7")));
        QVERIFY(m);
        QCOMPARE(m->status(), QStringLiteral("Pending"));
        // The message keeps the amount as read, neither cut down nor dropped. 1e17 has an exact
        // double value, so the comparison is exact.
        QCOMPARE(m->amount(), -1e17);
        QCOMPARE(f.count(Kind::transactions), before);
    }

    // The rule both approves and ignores, and ignoring wins. The message is still stored, so it
    // counts as added and is known when pasted again, but with status Ignored and no transaction.
    void aRuleThatIgnoresNeverPosts() {
        MessagesFixture f;
        OrderedJson rule = jsonOf("{'name':'Shop','match':'corner shop','autoApprove':true,'isIgnored':true}");
        rule["expenseCategorySyncId"] = f.categoryId(QStringLiteral("Groceries")).toStdString();
        f.save(Kind::contactRules, rule);
        const int before = f.count(Kind::transactions);
        QCOMPARE(f.paste({shopPayment(QStringLiteral("QAB1CD2EF6"), QStringLiteral("0.00"))}), counts(1, 0, 0));
        QCOMPARE(f.message(stableUuid(QStringLiteral("sms:QAB1CD2EF6")))->status(), QStringLiteral("Ignored"));
        QCOMPARE(f.count(Kind::transactions), before);
    }

    void aMergedTransferWaitsInTheInbox() {
        MessagesFixture f;
        // The M-Pesa side alone is a transfer to the bank that the rule would post at once.
        f.save(Kind::contactRules, jsonOf("{'name':'Bank','match':'equity bank','autoApprove':true}"));
        const int before = f.count(Kind::transfers);
        // Whether to post can't be settled on the M-Pesa side alone, as the bank side in the same
        // paste turns it into a merged transfer. Had it been posted first, the result would be a
        // posted count and no merge.
        QCOMPARE(f.paste({mpesaToBank(), bankCredit()}), counts(1, 1, 0));
        QCOMPARE(f.message(mergedId)->status(), QStringLiteral("Pending"));
        QVERIFY(!f.message(mergedId)->data().has("autoPost"));
        QCOMPARE(f.count(Kind::transfers), before);
    }

    // Ids and contents must depend on the texts alone, so that deleting the messages and pasting
    // them again restores the same records.
    void reRunsWriteTheSameRecords() {
        MessagesFixture f;
        const QStringList texts{received(), mpesaToBank(), bankCredit(), undatedCredit(),
                                shopPayment(QStringLiteral("QAB1CD2EF6"), QStringLiteral("13.00"))};
        // Takes a snapshot of every message as text, keyed by id. updatedAt is dropped because it
        // changes with each save, and QMap keeps the ids sorted, so two snapshots can be compared
        // key by key.
        const auto stored = [&f] {
            QMap<QString, QString> out;
            for (const PendingMessage& m : f.set().messages()) {
                OrderedJson j = m.data().toJson();
                j.erase("updatedAt");
                out.insert(m.syncId(), QString::fromStdString(j.dump()));
            }
            return out;
        };
        // Five texts make four messages, because the move's two sides become one: 4 added, 1
        // merged. No rule is saved here, so nothing is posted.
        QCOMPARE(f.paste(texts), counts(4, 1, 0));
        const auto first = stored();
        QCOMPARE(first.size(), 4);
        // Deleted and pasted again: the same ids and the same maps.
        std::vector<RecordKey> keys;
        for (const QString& id : first.keys()) keys.push_back({Kind::pendingMessages, id});
        waitTask(f.data().deleteAll(keys));
        QCOMPARE(f.set().messages().size(), std::size_t(0));
        // The counts are those of a first paste, so a deleted message no longer counts as known
        // and its text is taken in again under the same id.
        QCOMPARE(f.paste(texts), counts(4, 1, 0));
        const auto again = stored();
        QCOMPARE(again.keys(), first.keys());
        for (const QString& id : first.keys()) QCOMPARE(again.value(id), first.value(id));
    }
};

// Generates main and runs the slots above. The .moc include after it is needed because the
// Q_OBJECT class is declared in a source file, so its meta-object code has to be compiled in here.
QTEST_MAIN(TestSmsIngest)
#include "test_sms_ingest.moc"
