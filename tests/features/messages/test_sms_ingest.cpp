// The SMS ingest over the demo account's real file: the senders seeded once per device (and again after a
// failed save), duplicates within and across pastes, the two sides of a move merged in either order with
// the fee of the side whose money left, second sides that stay skipped, automatic posting with and without
// a fee, rules that ignore, and re-runs that write the same records.

#include "messages_fixture.h"

#include <QTest>
#include "wait_until.h"

using namespace elmaro;
using namespace elmaro::test;

namespace {

const QString mergedId = stableUuid(QStringLiteral("sms:QAB1CD2EG7"));

IngestResult counts(int added, int merged, int posted) { return IngestResult{added, merged, posted}; }

} // namespace

Q_DECLARE_METATYPE(elmaro::IngestResult)

namespace QTest {
template <> char* toString(const elmaro::IngestResult& r) {
    return qstrdup(QStringLiteral("added %1, merged %2, posted %3").arg(r.added).arg(r.merged).arg(r.posted).toUtf8());
}
} // namespace QTest

class TestSmsIngest : public QObject {
    Q_OBJECT

private slots:
    void seedsTheDefaultSendersOnce() {
        MessagesFixture f;
        QCOMPARE(f.paste({}), counts(0, 0, 0));
        QCOMPARE(f.set().messageSources().size(), 0); // an empty list does not even seed
        waitTask(f.sms().ensureSources());
        const QList<MessageSource> sources = f.set().messageSources();
        QCOMPARE(sources.size(), 10);
        QCOMPARE(f.prefs.getBool(SmsScanner::seededKey), std::optional<bool>(true));
        QHash<QString, MessageSource> byMatch;
        for (const MessageSource& s : sources) byMatch.insert(s.senderMatch(), s);
        QCOMPARE(byMatch.value(QStringLiteral("MPESA"), MessageSource(Record())).walletSyncId(),
                 std::optional<QString>(f.walletId(QStringLiteral("M-Pesa"))));
        QVERIFY(byMatch.value(QStringLiteral("EQUITY"), MessageSource(Record())).isEnabled());
        QCOMPARE(byMatch.value(QStringLiteral("EQUITY"), MessageSource(Record())).syncId(),
                 stableUuid(QStringLiteral("source:EQUITY")));
        QVERIFY(!byMatch.value(QStringLiteral("KCB"), MessageSource(Record())).isEnabled());
        QVERIFY(!byMatch.value(QStringLiteral("KCB"), MessageSource(Record())).walletSyncId());
        // Gone again, they stay gone: the device has seeded.
        std::vector<RecordKey> keys;
        for (const MessageSource& s : sources) keys.push_back({Kind::messageSources, s.syncId()});
        waitTask(f.data().deleteAll(keys));
        waitTask(f.sms().ensureSources());
        QCOMPARE(f.set().messageSources().size(), 0);
    }

    void neverSeedsAnAccountWithSenders() {
        MessagesFixture f;
        f.save(Kind::messageSources, jsonOf("{'name':'My bank','senderMatch':'MYBANK'}"));
        waitTask(f.sms().ensureSources());
        QCOMPARE(f.set().messageSources().size(), 1);
        QCOMPARE(f.prefs.getBool(SmsScanner::seededKey), std::optional<bool>(true));
    }

    void aFailedSeedingSeedsAgain() {
        MessagesFixture f(false); // signed out: the data set is loaded and empty, and every save fails
        QVERIFY(f.set().loaded());
        QVERIFY_THROWS_EXCEPTION(std::exception, waitTask(f.sms().ensureSources()));
        QVERIFY(!f.prefs.getBool(SmsScanner::seededKey));
        waitTask(f.app->scope().auth().signInLocal());
        QVERIFY(elmaro::test::waitUntil([&f] { return f.set().loaded() && f.set().wallets().size() > 0; }));
        waitTask(f.sms().ensureSources());
        QCOMPARE(f.set().messageSources().size(), 10);
    }

    void storesEachTextOnce() {
        MessagesFixture f;
        QCOMPARE(f.paste({received(), received(), failureNotice()}), counts(1, 0, 0));
        QCOMPARE(f.count(Kind::pendingMessages), 1);
        QCOMPARE(f.paste({received()}), counts(0, 0, 0));
        // Undated pasted texts are known by their body, whenever they are pasted again.
        QCOMPARE(f.paste({undatedCredit()}), counts(1, 0, 0));
        QCOMPARE(f.paste({QStringLiteral("  ") + undatedCredit()}, QDateTime(QDate(2026, 12, 16), QTime(8, 1))),
                 counts(0, 0, 0));
        QCOMPARE(f.count(Kind::pendingMessages), 2);
    }

    void recordOfANewMessage() {
        MessagesFixture f;
        f.paste({received()});
        const auto m = f.message(stableUuid(QStringLiteral("sms:QAB1CD2EF4")));
        QVERIFY(m);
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
        QVERIFY(!m->data().has("autoPost"));
    }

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
        QCOMPARE(m->amount(), -3000.0);
        QCOMPARE(m->walletSyncId(), std::optional<QString>(f.walletId(QStringLiteral("M-Pesa"))));
        QCOMPARE(m->toWalletSyncId(), std::optional<QString>(f.walletId(QStringLiteral("Equity Bank"))));
        QCOMPARE(m->fee(), 13.0); // the M-Pesa side's cost, whichever side came first
        QVERIFY(!m->categorySyncId());
        QVERIFY(m->body()->contains(QStringLiteral("\n\n")));
        QVERIFY(m->body()->contains(QStringLiteral("Dear IOTA KAPPA")));
        QVERIFY(m->body()->contains(QStringLiteral("Transaction cost")));
        QCOMPARE(f.count(Kind::pendingMessages), 1);
        // A third paste of either side changes nothing.
        QCOMPARE(f.paste({bankCredit(), mpesaToBank()}), counts(0, 0, 0));
    }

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
        OrderedJson m = jsonOf("{'sender':'M-PESA','amount':-3000.0,'fee':13.0,'kind':'paybill'}");
        m["syncId"] = mergedId.toStdString();
        m["status"] = status.toStdString();
        if (!wallet.isEmpty())
            m["walletSyncId"] =
                f.walletId(wallet == QLatin1String("bank") ? QStringLiteral("Equity Bank") : QStringLiteral("M-Pesa"))
                    .toStdString();
        f.save(Kind::pendingMessages, m);
        const Record before = f.message(mergedId)->data();
        QCOMPARE(f.paste({bankCredit()}), counts(0, 0, 0));
        QCOMPARE(f.message(mergedId)->data(), before);
    }

    void postsWhatARuleApproves_data() {
        QTest::addColumn<QString>("cost");
        QTest::addColumn<int>("transactions"); // new ones
        QTest::newRow("fee 0") << "0.00" << 1;
        QTest::newRow("fee 13") << "13.00" << 2;
    }
    void postsWhatARuleApproves() {
        QFETCH(QString, cost);
        QFETCH(int, transactions);
        MessagesFixture f;
        OrderedJson rule = jsonOf("{'name':'Shop','match':'corner shop','autoApprove':true}");
        rule["expenseCategorySyncId"] = f.categoryId(QStringLiteral("Groceries")).toStdString();
        f.save(Kind::contactRules, rule);
        const int before = f.count(Kind::transactions);
        QCOMPARE(f.paste({shopPayment(QStringLiteral("QAB1CD2EF6"), cost)}), counts(0, 0, 1));
        QCOMPARE(f.count(Kind::transactions), before + transactions);
        const QString id = stableUuid(QStringLiteral("sms:QAB1CD2EF6"));
        const auto m = f.message(id);
        QVERIFY(m);
        QCOMPARE(m->status(), QStringLiteral("Posted"));
        QVERIFY(!m->data().has("autoPost"));
        const auto t = f.set().record(Kind::transactions, stableUuid(QStringLiteral("post:") + id));
        QVERIFY(t);
        QCOMPARE(Txn(t->data).amount(), -350.0);
        QCOMPARE(Txn(t->data).s("categorySyncId"), std::optional<QString>(f.categoryId(QStringLiteral("Groceries"))));
        const auto fee = f.set().record(Kind::transactions, stableUuid(QStringLiteral("fee:") + id));
        QCOMPARE(fee.has_value(), transactions == 2);
        if (fee) {
            QCOMPARE(Txn(fee->data).amount(), -13.0);
            QCOMPARE(Txn(fee->data).s("categorySyncId"), std::optional<QString>(f.categoryId(QStringLiteral("Fees & Charges"))));
        }
        // Known now: a second paste posts nothing more.
        QCOMPARE(f.paste({shopPayment(QStringLiteral("QAB1CD2EF6"), cost)}), counts(0, 0, 0));
        QCOMPARE(f.count(Kind::transactions), before + transactions);
    }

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
        QCOMPARE(f.paste({mpesaToBank(), bankCredit()}), counts(1, 1, 0));
        QCOMPARE(f.message(mergedId)->status(), QStringLiteral("Pending"));
        QVERIFY(!f.message(mergedId)->data().has("autoPost"));
        QCOMPARE(f.count(Kind::transfers), before);
    }

    void reRunsWriteTheSameRecords() {
        MessagesFixture f;
        const QStringList texts{received(), mpesaToBank(), bankCredit(), undatedCredit(),
                                shopPayment(QStringLiteral("QAB1CD2EF6"), QStringLiteral("13.00"))};
        const auto stored = [&f] {
            QMap<QString, QString> out;
            for (const PendingMessage& m : f.set().messages()) {
                OrderedJson j = m.data().toJson();
                j.erase("updatedAt");
                out.insert(m.syncId(), QString::fromStdString(j.dump()));
            }
            return out;
        };
        QCOMPARE(f.paste(texts), counts(4, 1, 0));
        const auto first = stored();
        QCOMPARE(first.size(), 4);
        // Deleted and pasted again: the same ids and the same maps.
        std::vector<RecordKey> keys;
        for (const QString& id : first.keys()) keys.push_back({Kind::pendingMessages, id});
        waitTask(f.data().deleteAll(keys));
        QCOMPARE(f.set().messages().size(), std::size_t(0));
        QCOMPARE(f.paste(texts), counts(4, 1, 0));
        const auto again = stored();
        QCOMPARE(again.keys(), first.keys());
        for (const QString& id : first.keys()) QCOMPARE(again.value(id), first.value(id));
    }
};

QTEST_MAIN(TestSmsIngest)
#include "test_sms_ingest.moc"
