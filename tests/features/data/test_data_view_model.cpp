// The data page's view model on the demo account, with its file dialogs and questions answered by the
// test: the chips and ticks, the exports, the imports with their confirmation, the size cap, cancelling,
// progress, and a restore whose deletions and saves land in one snapshot.

#include "core/utils/dates.h"
#include "data/models/kind.h"
#include "data/models/txn.h"
#include "data_fixture.h"
#include "file_size_limit.h"
#include "json_text.h"
#include "wait_until.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QThreadPool>

using namespace elmaro;
using namespace elmaro::test;

namespace {
// A kind without a chip gives an empty string, so the comparison in the test fails instead of
// reading past the list.
QString chipLabel(const DataViewModel& vm, const QString& kind) {
    for (const QVariant& c : vm.chips())
        if (c.toMap().value(QStringLiteral("kind")).toString() == kind) return c.toMap().value(QStringLiteral("label")).toString();
    return {};
}

// A file that cannot be opened reads as empty, the same as an empty file, so callers compare the
// content with something that is not empty.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// Each test builds its own DataFixture, so no records, dialogs or questions carry over from one to
// the next. Qt Test calls a slot ending in _data first and then runs the test of that name once
// for each row it added.
class TestDataViewModel : public QObject {
    Q_OBJECT
private slots:
    void chipsAndTicks();
    void exports_data();
    void exports();
    void dialogAnswers_data();
    void dialogAnswers();
    void fullDiskKeepsTheEarlierFile();
    void replacingAsksFirst_data();
    void replacingAsksFirst();
    void cancelledDialogLeavesNoMessage_data();
    void cancelledDialogLeavesNoMessage();
    void csvImportAndRepeat();
    void csvDatesMonthFirstOnRequest();
    void ownCsvExportRoundTrip();
    void anotherAccountsBackupIsNamed();
    void dialogClosedAfterItsAnswer();
    void importNothing_data();
    void importNothing();
    void declinedImportChangesNothing();
    void tooLarge();
    void cancelBeforeWriting();
    void cancelWhileStamping();
    void backupWithABadByte();
    void progressRises();
    void restoreDeletesAndSavesInOneSnapshot();
    void restoreWithABadIdChangesNothing();
};

void TestDataViewModel::chipsAndTicks() {
    DataFixture f;
    DataViewModel& vm = *f.vm;
    QCOMPARE(vm.chips().size(), 16);
    QCOMPARE(chipLabel(vm, Kind::wallets), QStringLiteral("Wallets · %1").arg(f.live(Kind::wallets)));
    QCOMPARE(chipLabel(vm, Kind::recurring), QStringLiteral("Bills & recurring · %1").arg(f.live(Kind::recurring)));
    QVERIFY(vm.allSelected());
    QCOMPARE(vm.selectLabel(), QStringLiteral("Select none"));
    // toggleAll() clears the ticks only when all kinds are ticked. From a partial choice, as with
    // settings alone further down, it ticks everything, and the label follows the same rule.
    vm.toggleAll();
    QVERIFY(!vm.anySelected());
    QCOMPARE(vm.selectLabel(), QStringLiteral("Select all"));
    vm.exportJson(); // disabled: asks for nothing
    QVERIFY(f.files.isEmpty());
    vm.toggle(Kind::settings);
    QCOMPARE(vm.selected(), QSet<QString>{Kind::settings});
    vm.toggleAll();
    QVERIFY(vm.allSelected());
    QCOMPARE(vm.selectLabel(), QStringLiteral("Select none"));
    // The demo keeps no changes waiting and has never synced.
    QVERIFY(vm.synced());
    QCOMPARE(vm.statusText(), QStringLiteral("Not synced yet"));
}

void TestDataViewModel::exports_data() {
    QTest::addColumn<bool>("csv");
    QTest::newRow("backup") << false;
    QTest::newRow("transactions") << true;
}

void TestDataViewModel::exports() {
    QFETCH(bool, csv);
    DataFixture f;
    if (csv) {
        f.vm->exportCsv();
    } else {
        f.vm->exportJson();
    }
    // Accepted as proposed: the name in the documents folder.
    QVERIFY(elmaro::test::waitUntil([&] { return !f.files.isEmpty(); }));
    // The request is copied out of the list, as its number and proposed file are still needed
    // after the answer is given.
    const AskedFile asked = f.files.last();
    QCOMPARE(asked.save, true);
    QCOMPARE(asked.folder, QUrl::fromLocalFile(f.documents()));
    // The name holds a date and time to the minute, so the comparison depends on the application's
    // clock standing at 12:00 on 15 December 2026.
    const QString name = csv ? QStringLiteral("elmaro-vendimo_transactions_2026-12-15_1200.csv")
                             : QStringLiteral("elmaro-vendimo_2026-12-15_1200.json");
    QCOMPARE(asked.proposedFile, QUrl::fromLocalFile(QDir(f.documents()).filePath(name)));
    f.vm->finishFileDialog(asked.request, asked.proposedFile);
    QVERIFY(f.idle());
    const QString path = asked.proposedFile.toLocalFile();
    const QByteArray bytes = readAll(path);
    if (csv) {
        const int n = f.live(Kind::transactions);
        QCOMPARE(f.vm->message(), QStringLiteral("Exported %1 transactions.").arg(n));
        // Line breaks stand between lines and none follows the last one: a header and 3
        // transactions make 4 lines with 3 breaks. The count would also go up if a cell held a
        // line break.
        QCOMPARE(bytes.count('\n'), n);
    } else {
        int n = 0;
        // Settings are a single record and not a list, so they count as 1 once they have a syncId
        // and as 0 before that. Every other kind adds its live records, and the sum must match the
        // number in the message.
        for (const QString& k : Kind::all())
            n += k == Kind::settings ? (f.set().prefs().syncId().isEmpty() ? 0 : 1) : f.live(k);
        QCOMPARE(f.vm->message(), QStringLiteral("Exported %1 records.").arg(n));
        QVERIFY(OrderedJson::parse(bytes.toStdString()).is_object());
    }
    QVERIFY(!f.vm->messageFailed());
    // A whole account's data, like the account's own file, is for its owner alone.
    QCOMPARE(QFile::permissions(path) & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                          QFileDevice::WriteUser),
             QFileDevice::Permissions());
}

// The forms a dialog answers in: a file: URL, and the plain paths some give for a name typed in.
void TestDataViewModel::dialogAnswers_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("written"); // under the test's folder
    QTest::newRow("a file in a sub-folder") << "file:docs/sub/mine.json" << "docs/sub/mine.json";
    QTest::newRow("an absolute path without a scheme") << "/elsewhere.json" << "elsewhere.json";
    QTest::newRow("a name alone") << "typed.json" << "docs/typed.json";
    QTest::newRow("a name in a sub-folder") << "sub/typed.json" << "docs/sub/typed.json";
}

// Answers one export with each form of path and checks where the file lands. A relative answer
// counts from the documents folder, not from the process's working folder, so "typed.json" ends up
// as docs/typed.json.
void TestDataViewModel::dialogAnswers() {
    QFETCH(QString, answer);
    QFETCH(QString, written);
    DataFixture f;
    QVERIFY(QDir().mkpath(f.path(QStringLiteral("docs/sub"))));
    // The temporary folder is known only at run time, so the rows hold paths relative to it.
    // "file:docs/sub/mine.json" loses its 5-character prefix and becomes a full file URL;
    // "/elsewhere.json" loses its slash and becomes an absolute path without a scheme. The other
    // answers go in unchanged.
    if (answer.startsWith(QLatin1String("file:"))) {
        answer = QUrl::fromLocalFile(f.path(answer.mid(5))).toString();
    } else if (answer.startsWith(u'/')) {
        answer = f.path(answer.mid(1));
    }
    f.vm->exportJson();
    QVERIFY(f.answerUrl(QUrl(answer)));
    QVERIFY(f.idle());
    QVERIFY2(f.vm->message().startsWith(QLatin1String("Exported ")), qPrintable(f.vm->message()));
    QVERIFY(OrderedJson::parse(readAll(f.path(written)).toStdString()).is_object());
}

// An export that fails halfway must leave the file it was to replace as it was. The demo's backup
// does not fit in 4096 bytes, so the write fails after the user has already agreed to replace the
// file.
void TestDataViewModel::fullDiskKeepsTheEarlierFile() {
    DataFixture f;
    const QString path = f.write(QStringLiteral("backup.json"), "the earlier backup");
    f.vm->exportJson();
    {
        // The block keeps the limit around the export alone. The earlier file is written before
        // it, and idle() is awaited inside it so that the whole write runs under the limit.
        FileSizeLimit full(4096);
        QVERIFY(full.active());
        QVERIFY(f.answerFile(path));
        QVERIFY(f.answerConfirm(true)); // replace the earlier file
        QVERIFY(f.idle());
    }
    QCOMPARE(f.vm->message(), QStringLiteral("Failed: File too large"));
    QCOMPARE(readAll(path), QByteArray("the earlier backup"));
}

void TestDataViewModel::replacingAsksFirst_data() {
    QTest::addColumn<bool>("replace");
    QTest::newRow("replaced") << true;
    QTest::newRow("kept, the dialog again") << false;
}
// An export onto a file that is there asks first, naming it; "Replace" writes over it, "Cancel" opens the
// dialog again in that file's folder with its name, and the file stays as it was.
void TestDataViewModel::replacingAsksFirst() {
    QFETCH(bool, replace);
    DataFixture f;
    QVERIFY(QDir().mkpath(f.path(QStringLiteral("elsewhere"))));
    const QString path = f.path(QStringLiteral("elsewhere/mine.json"));
    QFile earlier(path);
    // The write returns the number of bytes taken, and "earlier" has 7. The file is closed right
    // after, so its content is on disk before the export looks at it.
    QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write("earlier") == 7);
    earlier.close();
    f.vm->exportJson();
    QVERIFY(f.answerFile(path));
    QTRY_COMPARE(f.questions.size(), 1);
    QVERIFY(f.questions.first().title.contains(QStringLiteral("mine.json")));
    QCOMPARE(f.questions.first().action, QStringLiteral("Replace"));
    QVERIFY(f.answerConfirm(replace));
    if (replace) {
        QVERIFY(f.idle());
        QVERIFY(f.vm->message().startsWith(QLatin1String("Exported ")));
        QVERIFY(OrderedJson::parse(readAll(path).toStdString()).is_object());
        return;
    }
    // Saying no does not end the export: it asks for a file a second time and stays busy until
    // that dialog is answered too.
    QTRY_COMPARE(f.files.size(), 2);
    QCOMPARE(f.files.last().folder, QUrl::fromLocalFile(f.path(QStringLiteral("elsewhere"))));
    QCOMPARE(f.files.last().proposedFile, QUrl::fromLocalFile(path));
    QCOMPARE(readAll(path), QByteArray("earlier"));
    // The 2 makes this reply go to the reopened dialog. Closing it without a file ends the export,
    // with no message and the earlier file untouched.
    QVERIFY(f.answerFile(QString(), 2));
    QVERIFY(f.idle());
    QCOMPARE(f.vm->message(), QString());
    QCOMPARE(readAll(path), QByteArray("earlier"));
}

void TestDataViewModel::cancelledDialogLeavesNoMessage_data() {
    QTest::addColumn<int>("action");
    QTest::newRow("backup") << 0;
    QTest::newRow("csv") << 1;
    QTest::newRow("import") << 2;
}

void TestDataViewModel::cancelledDialogLeavesNoMessage() {
    QFETCH(int, action);
    DataFixture f;
    if (action == 0) f.vm->exportJson();
    if (action == 1) f.vm->exportCsv();
    if (action == 2) f.vm->importFile();
    // The view model is busy as soon as the action is called, before any dialog is answered.
    // Without this check, idle() below could pass for an action that never started.
    QVERIFY(f.vm->busy());
    QVERIFY(f.answerFile(QString()));
    QVERIFY(f.idle());
    QCOMPARE(f.vm->message(), QString());
}

// Imports the same file twice. The first round adds a wallet, a category and two transactions; the
// second must find the transactions by their Id and update them, so the live counts after both
// rounds are the same.
void TestDataViewModel::csvImportAndRepeat() {
    DataFixture f;
    const int txns = f.live(Kind::transactions), wallets = f.live(Kind::wallets);
    const QString file = f.write(QStringLiteral("DATA.CSV"),
                                 "Id,Amount,Date,Account,Category\n1,-250,05/01/2024,New bank,Food\n"
                                 "2,-100,06/01/2024,New bank,Food\n3,abc,06/01/2024,,\n");
    const QString skipped =
        QStringLiteral("1 row(s) skipped: 1 with no amount that reads as a number (line 4).");
    // Each round opens one file dialog and asks two questions, the date order and then the import.
    // The counts run over the whole test: round 1 waits for questions 1 and 2, round 2 for 3 and
    // 4.
    for (int round = 1; round <= 2; ++round) {
        f.vm->importFile();
        QVERIFY(f.answerFile(file, round));
        // No day is above 12: the order is asked first, with both readings.
        QVERIFY(f.answerConfirm(true, 2 * round - 1));
        // This refers into the list of questions, which may move its entries when the next one is
        // appended. It must not be used after the answer below, which waits for that next
        // question.
        const AskedConfirm& order = f.questions.last();
        QCOMPARE(order.title, QStringLiteral("How are the dates in DATA.CSV?"));
        QCOMPARE(order.message,
                 QStringLiteral("No day in the file is above 12, so its dates read either way:\n"
                                "Day first (DD/MM): from 5 Jan 2024 to 6 Jan 2024.\n"
                                "Month first (MM/DD): from 1 May 2024 to 1 Jun 2024."));
        QCOMPARE(order.action, QStringLiteral("Day first"));
        QVERIFY(f.answerConfirm(true, 2 * round));
        const AskedConfirm& q = f.questions.last();
        QCOMPARE(q.title, QStringLiteral("Import DATA.CSV?"));
        QCOMPARE(q.action, QStringLiteral("Import"));
        QVERIFY(!q.destructive);
        const QString rest =
            QStringLiteral("Dates read day first (DD/MM), from 5 Jan 2024 to 6 Jan 2024.\n") + skipped;
        // In round 2 the wallet and the category exist already, so only the transactions are
        // listed. The final message follows: 1 + 1 + 2 = 4 records in round 1, and 2 in round 2.
        QCOMPARE(q.message,
                 (round == 1 ? QStringLiteral("1 wallets, 1 categories, 2 transactions.\n"
                                              "All of them are added: none is on this device yet.\n")
                             : QStringLiteral("2 transactions.\nAll of them are on this device already and "
                                              "are updated, not duplicated.\n")) +
                     rest);
        QVERIFY(f.idle());
        QCOMPARE(f.vm->message(),
                 QStringLiteral("Imported %1 records. They sync with your account automatically. ")
                         .arg(round == 1 ? 4 : 2) +
                     skipped);
        QCOMPARE(f.live(Kind::transactions), txns + 2);
        QCOMPARE(f.live(Kind::wallets), wallets + 1);
    }
}

// Days that read either way, read as the user says: month first here.
void TestDataViewModel::csvDatesMonthFirstOnRequest() {
    DataFixture f;
    // Both dates read either way. Month first, 07/01 is 1 July and 03/12 is 12 March, so the
    // second row gives the start of the range and the first row its end.
    const QString file =
        f.write(QStringLiteral("d.csv"), "Amount,Date,Note\n-5,07/01/2024,first\n-6,03/12/2024,second\n");
    f.vm->importFile();
    QVERIFY(f.answerFile(file));
    // Here "no" does not cancel the import; it picks the other reading, month first. The import's
    // own question still follows as number 2.
    QVERIFY(f.answerConfirm(false, 1));
    QVERIFY(f.questions.first().message.contains(
        QStringLiteral("Month first (MM/DD): from 12 Mar 2024 to 1 Jul 2024.")));
    QVERIFY(f.answerConfirm(true, 2));
    QVERIFY(f.questions.last().message.contains(
        QStringLiteral("Dates read month first (MM/DD), from 12 Mar 2024 to 1 Jul 2024.")));
    QVERIFY(f.idle());
    QStringList days;
    for (const Txn& t : f.set().transactions())
        if (t.note() == QStringLiteral("first") || t.note() == QStringLiteral("second"))
            days << *t.note() + u' ' + dayString(t.date(f.set().clock()));
    // Sorted by note, so the test does not depend on the order in which the data set lists its
    // transactions.
    days.sort();
    QCOMPARE(days, QStringList({"first 2024-07-01", "second 2024-03-12"}));
}

// The transactions CSV exported here, imported into the same account: nothing added, exclusions kept; with
// the transactions gone, every row comes back once and a second import adds nothing.
void TestDataViewModel::ownCsvExportRoundTrip() {
    DataFixture f;
    // Taken as a value, since the save below changes the data set it came from. The copy keeps its
    // syncId, so saving it updates this transaction instead of adding one, and at least one
    // exclusion is there to be lost.
    const Txn excluded = f.set().transactions().first();
    OrderedJson copy = excluded.data().toJson();
    copy["excludeFromReport"] = true;
    waitTask(f.data().save(Kind::transactions, Record::fromJson(copy)));
    // Reads the data set anew at each call, so the same helper gives the count before the export,
    // after the first import and after the rows come back.
    const auto exclusions = [&f] {
        int n = 0;
        for (const Txn& t : f.set().transactions())
            n += t.excludeFromReport() ? 1 : 0;
        return n;
    };
    const int txns = f.live(Kind::transactions), before = exclusions();
    QVERIFY(before >= 1);
    const QString file = f.path(QStringLiteral("mine.csv"));
    f.vm->exportCsv();
    QVERIFY(f.answerFile(file, 1));
    QVERIFY(f.idle());

    f.vm->importFile();
    QVERIFY(f.answerFile(file, 2));
    QVERIFY(f.idle());
    // With every row already on the device there is nothing to confirm, so the import ends without
    // a question.
    QVERIFY(f.questions.isEmpty());
    QCOMPARE(f.vm->message(),
             QStringLiteral("Nothing to import in mine.csv. %1 row(s) are transactions already on this "
                            "device and are not added again.")
                 .arg(txns));
    QCOMPARE(f.live(Kind::transactions), txns);
    QCOMPARE(exclusions(), before);

    // The keys are gathered before anything is deleted, so the loop does not walk a list that the
    // deletion is changing.
    std::vector<RecordKey> keys;
    for (const Txn& t : f.set().transactions())
        keys.push_back({Kind::transactions, t.syncId()});
    waitTask(f.data().deleteAll(keys));
    QCOMPARE(f.live(Kind::transactions), 0);
    f.vm->importFile();
    QVERIFY(f.answerFile(file, 3));
    // This is the first question of the whole test, as the import before it asked none. It is
    // already about the import itself: the exported dates leave no doubt about their order.
    QVERIFY(f.answerConfirm(true, 1));
    QVERIFY2(
        f.questions.last().message.startsWith(
            QStringLiteral("%1 transactions.\nAll of them are added: none is on this device yet.").arg(txns)),
        qPrintable(f.questions.last().message));
    QVERIFY(f.idle());
    QCOMPARE(f.live(Kind::transactions), txns);
    QCOMPARE(exclusions(), before);
    f.vm->importFile();
    QVERIFY(f.answerFile(file, 4));
    QVERIFY(f.idle());
    QCOMPARE(f.questions.size(), 1);
    QCOMPARE(f.live(Kind::transactions), txns);
}

// Another account's backup: the question says so, and whose it is, before anything is written.
void TestDataViewModel::anotherAccountsBackupIsNamed() {
    DataFixture f;
    // The backup counts as foreign because its settings have another syncId than this account's.
    // If the account has no saved settings yet, there is no id to compare with, so one is saved
    // first.
    if (f.set().prefs().syncId().isEmpty())
        waitTask(f.data().save(Kind::settings,
                               Record::fromJson(jsonOf("{'syncId':'mine','baseCurrency':'KES'}"))));
    const QString own = f.set().prefs().baseCurrency();
    const QString file = f.write(QStringLiteral("theirs.json"),
                                 jsonText("{'format':'kivora-exchange','baseCurrency':'USD',"
                                          "'user':{'oid':'u-2','name':'bob@x.org'},"
                                          "'wallets':[{'syncId':'their-wallet','name':'Chase'}],"
                                          "'settings':{'syncId':'their-settings','baseCurrency':'USD'}}"));
    const auto revision = f.set().revision();
    f.vm->importFile();
    QVERIFY(f.answerFile(file));
    QVERIFY(f.answerConfirm(false));
    // The wallet is the one record added. The settings count as the one updated although their
    // syncId differs, because an account has a single settings record.
    QCOMPARE(f.questions.last().message,
             QStringLiteral(
                 "1 wallets, 1 settings.\nThis backup is not from this account: its settings are another "
                 "account's; its base currency is USD, this account's is %1. Its records are added to this "
                 "account and sync with it.\n1 are added; 1 are on this device already and are updated, "
                 "not duplicated.")
                 .arg(own));
    QVERIFY(f.idle());
    // An equal revision shows that the declined import wrote nothing, not even a change later
    // undone.
    QCOMPARE(f.set().revision(), revision);
    QVERIFY(!f.set().record(Kind::wallets, QStringLiteral("their-wallet")));
}

// The page's dialog reports "rejected" when it closes after "accepted": the first answer stands and the
// waiting import wakes once (a second wake-up resumed a finished wait and crashed).
void TestDataViewModel::dialogClosedAfterItsAnswer() {
    DataFixture f;
    const int txns = f.live(Kind::transactions);
    const QString file = f.write(QStringLiteral("few.csv"), "Amount,Date,Account\n-5,2024-01-05,Cash\n");
    f.vm->importFile();
    QVERIFY(f.answerFile(file));
    // The second answer carries the same request number and no file. If it replaced the first, the
    // import would end without a question and the wait below would fail.
    f.vm->finishFileDialog(f.files.last().request, QUrl());
    QVERIFY(f.answerConfirm(true));
    QVERIFY(f.idle());
    QCOMPARE(f.live(Kind::transactions), txns + 1);
}

// Each row gives a file's name, its bytes and the start of the message expected. The name's ending
// chooses the reader: the same kind of text is a CSV in "x.csv" and a broken backup in "x.txt".
void TestDataViewModel::importNothing_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::newRow("an empty backup") << "backup.json" << jsonText("{'format':'kivora-exchange','wallets':[]}")
                                     << "Nothing to import in backup.json.";
    QTest::newRow("rows all skipped")
        << "x.csv" << QByteArray("Amount,Date\n0,2024-01-01\nabc,2024-01-01\n")
        << "Nothing to import in x.csv. 2 row(s) skipped: 1 with no amount that reads "
           "as a number (line 3); 1 with an amount of 0 (line 2).";
    QTest::newRow("a CSV read as a backup") << "x.txt" << QByteArray("Amount,Date\n")
                                            << "Failed: Not valid JSON";
    QTest::newRow("another tag") << "b.json" << jsonText("{'format':'x'}")
                                 << "Failed: This is not an Elmaro Vendimo export (kivora-exchange JSON).";
    QTest::newRow("no Date column") << "y.csv" << QByteArray("Amount\n5\n")
                                    << "Failed: Expected a CSV with Amount and Date columns.";
    QTest::newRow("an open quote") << "z.csv" << QByteArray("Amount,Date\n\"5,2024-01-01\n")
                                   << "Failed: A quoted cell that opens on line 2 is never closed.";
    QTest::newRow("rows dated outside the lists")
        << "old.csv" << QByteArray("Amount,Date\n-5,1901-01-01\n-5,2199-01-01\nx,1\n")
        << "Nothing to import in old.csv. 3 row(s) skipped: 1 with no amount "
           "that reads as a number (line 4); 2 dated outside the years 2000 "
           "to 2100, which no list shows (lines 2, 3).";
    // 1e15 is read as a number and is then refused as too large, as 1,000,000,000,000,000 is above
    // the limit of 999,999,999,999.99. The same amount in a backup fails the whole file, where a
    // CSV only skips the row.
    QTest::newRow("amounts no record may hold")
        << "big.csv"
        << QByteArray("Amount,Date\n123456789012345678901234567890,2024-01-01\n1e15,2024-01-02\n")
        << "Nothing to import in big.csv. 2 row(s) skipped: 2 with an amount above 999,999,999,999.99 (lines "
           "2, 3).";
    QTest::newRow("a backup amount above the largest")
        << "big.json"
        << jsonText("{'format':'kivora-exchange','transactions':[{'syncId':'t','amount':1e15}]}")
        << "Failed: Record 1 of transactions (syncId \"t\"): the amount in \"amount\" is above "
           "999,999,999,999.99.";
    QTest::newRow("a backup amount as the text NaN")
        << "nan.json"
        << jsonText("{'format':'kivora-exchange','goals':[{'syncId':'g','targetAmount':'NaN'}]}")
        << "Failed: Record 1 of goals (syncId \"g\"): the amount in \"targetAmount\" is not a number.";
    // 1e999 is valid JSON but beyond what a 64-bit floating-point number can hold, which ends near
    // 1.8e308. It gets a message of its own, naming the record and the field.
    QTest::newRow("a number beyond 64 bits")
        << "big.json" << jsonText("{'format':'kivora-exchange','debts':[{'syncId':'d1','amount':1e999}]}")
        << "Failed: Record 1 of debts (syncId \"d1\"): the number in \"amount\" is too large to be read.";
}

// No row may lead to a question or a write, whether the file is refused or simply holds nothing to
// add. Only messages that start with "Failed" may set the failed flag; "Nothing to import" is a
// normal end.
void TestDataViewModel::importNothing() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    DataFixture f;
    const auto revision = f.set().revision();
    f.vm->importFile();
    QVERIFY(f.answerFile(f.write(name, bytes)));
    QVERIFY(f.idle());
    QVERIFY2(f.vm->message().startsWith(message), qPrintable(f.vm->message()));
    QCOMPARE(f.vm->messageFailed(), message.startsWith(QLatin1String("Failed")));
    QVERIFY(f.questions.isEmpty());
    QCOMPARE(f.set().revision(), revision);
}

// A declined import ends like a closed dialog: no message, and the revision is the one from
// before.
void TestDataViewModel::declinedImportChangesNothing() {
    DataFixture f;
    const auto revision = f.set().revision();
    f.vm->importFile();
    QVERIFY(f.answerFile(f.write(QStringLiteral("a.csv"), "Amount,Date\n-5,2024-01-05\n")));
    QVERIFY(f.answerConfirm(false));
    QVERIFY(f.idle());
    QCOMPARE(f.vm->message(), QString());
    QCOMPARE(f.set().revision(), revision);
}

void TestDataViewModel::tooLarge() {
    DataFixture f;
    // A sparse file: its size is over the cap without 200 MB written to the disk.
    QFile big(f.path(QStringLiteral("big.csv")));
    QVERIFY(big.open(QIODevice::WriteOnly));
    // One byte over the cap is enough to be refused. The message comes without a question, so the
    // import stops before it has anything to confirm.
    QVERIFY(big.resize(DataViewModel::maxImportBytes + 1));
    big.close();
    f.vm->importFile();
    QVERIFY(f.answerFile(big.fileName()));
    QVERIFY(f.idle());
    QCOMPARE(f.vm->message(), QStringLiteral("Failed: The file is too large to import (over 200 MB)."));
    QVERIFY(f.questions.isEmpty());
}

void TestDataViewModel::cancelBeforeWriting() {
    DataFixture f;
    const auto revision = f.set().revision();
    f.vm->importFile();
    QVERIFY(f.answerFile(f.write(QStringLiteral("a.csv"), "Amount,Date\n-5,2024-01-05\n")));
    QVERIFY(elmaro::test::waitUntil([&] { return !f.questions.isEmpty(); }));
    QVERIFY(f.vm->cancellable());
    f.vm->cancel();
    // The question stays open after the cancel, so it is still answered, and with "yes": a late
    // agreement must not bring the cancelled import back to life.
    QVERIFY(f.answerConfirm(true));
    QVERIFY(f.idle());
    QCOMPARE(f.vm->message(), QString());
    QCOMPARE(f.set().revision(), revision);
}

// The cancel comes once the records are stamped and before the page has taken them up to write.
void TestDataViewModel::cancelWhileStamping() {
    DataFixture f;
    const auto revision = f.set().revision();
    QByteArray csv = "Id,Amount,Date\n";
    for (int i = 0; i < 2000; ++i)
        csv += QByteArray::number(i) + ",-5,2024-01-05\n";
    f.vm->importFile();
    QVERIFY(f.answerFile(f.write(QStringLiteral("many.csv"), csv)));
    QVERIFY(elmaro::test::waitUntil([&] { return !f.questions.isEmpty(); }));
    f.app->pages().finishConfirm(f.questions.last().request, true);
    // The answer reaches the import as a queued call, which starts the stamping on a worker: the events
    // posted so far are delivered, not the one the worker posts when done, which waits until the cancel.
    QCoreApplication::sendPostedEvents();
    // This blocks the test's thread without running its event loop, so the worker finishes while
    // its result still waits in the queue. That holds the import between stamping and writing. It
    // returns false if the work takes over 120 seconds.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(120'000));
    QVERIFY(f.vm->cancellable());
    f.vm->cancel();
    QVERIFY(f.idle());
    QCOMPARE(f.vm->message(), QString());
    QCOMPARE(f.set().revision(), revision);
}

// One byte that is not UTF-8 costs that byte only: the rest of the backup reads as written.
void TestDataViewModel::backupWithABadByte() {
    DataFixture f;
    // The file is put together as bytes, because a lone 0xFF could not pass through a text string.
    // The accented letter and the emoji take 2 and 4 bytes in UTF-8 and must survive beside the
    // bad byte, which becomes U+FFFD.
    const QByteArray file = jsonText("{'format':'kivora-exchange','goals':[{'syncId':'g-cafe','name':'") +
                            QStringLiteral("Caf\u00e9 \U0001F354").toUtf8() + jsonText("'},{'syncId':'g-bad','name':'x") +
                            "\xFF" + jsonText("'}]}");
    f.vm->importFile();
    QVERIFY(f.answerFile(f.write(QStringLiteral("backup.json"), file)));
    QVERIFY(f.answerConfirm(true));
    QVERIFY(f.questions.last().message.contains(DataViewModel::malformedNote));
    QVERIFY(f.idle());
    QCOMPARE(f.vm->message(), QStringLiteral("Imported 2 records. They sync with your account automatically."));
    const auto name = [&](const char* id) {
        const auto r = f.set().record(Kind::goals, QString::fromLatin1(id));
        return r ? QString::fromStdString(r->data.field("name").text) : QString();
    };
    QCOMPARE(name("g-cafe"), QStringLiteral("Caf\u00e9 \U0001F354"));
    QCOMPARE(name("g-bad"), QStringLiteral("x") + QChar(0xFFFD));
}

// Records each progress value of a large import and checks that they never fall and never pass 1.
void TestDataViewModel::progressRises() {
    DataFixture f;
    QByteArray csv = "Id,Amount,Date\n";
    // The amounts run from 1 to 900 and start over. The + 1 keeps them from being 0, since a row
    // with an amount of 0 is skipped and would lower the number imported.
    for (int i = 0; i < 20000; ++i)
        csv += QByteArray::number(i) + ",-" + QByteArray::number(i % 900 + 1) + ",2024-01-05\n";
    QList<double> seen;
    QObject::connect(f.vm.get(), &DataViewModel::progressChanged, f.vm.get(), [&] { seen << f.vm->progress(); });
    f.vm->importFile();
    QVERIFY(f.answerFile(f.write(QStringLiteral("many.csv"), csv)));
    QVERIFY(f.answerConfirm(true));
    QVERIFY(f.idle());
    QVERIFY2(f.vm->message().startsWith(QLatin1String("Imported 2000")), qPrintable(f.vm->message()));
    // Zeros are taken out before the order is checked, as a return to 0 between or after runs is a
    // reset and not a step back.
    seen.removeAll(0.0);
    QVERIFY2(seen.size() >= 3, qPrintable(QString::number(seen.size())));
    QVERIFY(std::is_sorted(seen.cbegin(), seen.cend()));
    QVERIFY(seen.last() <= 1.0);
}

// The backup adds a goal, deletes a wallet the account has and deletes one it does not. The
// unknown one is left out of the count, so the question speaks of 1 deleted record.
void TestDataViewModel::restoreDeletesAndSavesInOneSnapshot() {
    DataFixture f;
    const Wallet first = f.set().wallets().first();
    const int wallets = f.live(Kind::wallets), goals = f.live(Kind::goals);
    const QByteArray file =
        jsonText("{'format':'kivora-exchange','version':2,'goals':[{'syncId':'g-new','name':'Car'}],"
                 "'wallets':[{'syncId':'") +
        first.syncId().toUtf8() + jsonText("','deleted':true},{'syncId':'nowhere','deleted':true}]}");
    f.vm->importFile();
    QVERIFY(f.answerFile(f.write(QStringLiteral("backup.json"), file)));
    QVERIFY(elmaro::test::waitUntil([&] { return !f.questions.isEmpty(); }));
    QCOMPARE(f.questions.last().message,
             QStringLiteral("1 goals.\nAll of them are added: none is on this device "
                            "yet.\n1 record(s) on this device are deleted."));
    // The spy starts after the question has come, so it counts only what the restore itself does.
    // Deleting and saving in two steps would give 2 signals, and a page could show the state in
    // between.
    QSignalSpy snapshots(&f.data(), &DataController::changed);
    QVERIFY(f.answerConfirm(true));
    QVERIFY(f.idle());
    // The message counts saved records only: the goal is the 1, and the deleted wallet is not
    // added to it.
    QCOMPARE(f.vm->message(), QStringLiteral("Imported 1 records. They sync with your account automatically."));
    QCOMPARE(snapshots.count(), 1);
    QCOMPARE(f.live(Kind::wallets), wallets - 1);
    QCOMPARE(f.live(Kind::goals), goals + 1);
}

void TestDataViewModel::restoreWithABadIdChangesNothing() {
    DataFixture f;
    const Wallet first = f.set().wallets().first();
    const auto revision = f.set().revision();
    // The bad record comes last, after a valid deletion and a valid goal. A restore that wrote
    // while it read would already have removed the wallet, so the whole file must be checked
    // before the first write.
    const QByteArray file = jsonText("{'format':'kivora-exchange','wallets':[{'syncId':'") + first.syncId().toUtf8() +
                            jsonText("','deleted':true}],'goals':[{'syncId':'ok'},{'syncId':{'a':1}}]}");
    f.vm->importFile();
    QVERIFY(f.answerFile(f.write(QStringLiteral("backup.json"), file)));
    // The import ends by itself here, with no answer given to any question.
    QVERIFY(f.idle());
    QCOMPARE(f.vm->message(), QStringLiteral("Failed: A record's syncId must be text."));
    QCOMPARE(f.set().revision(), revision);
    QVERIFY(f.set().walletById().contains(first.syncId()));
}

QTEST_MAIN(TestDataViewModel)
#include "test_data_view_model.moc"
