// The data page's file formats: the bytes of a small account's backup and CSV, the restore reader on good
// and broken files, the CSV tokeniser, day and amount readers, text decoding and the CSV import.

#include "core/utils/ids.h"
#include "core/utils/number_text.h"
#include "data/exchange/data_exchange.h"
#include "data/models/kind.h"
#include "data/models/txn.h"
#include "data/models/wallet.h"
#include "data/store/amount_gate.h"
#include "data/store/data_controller.h"
#include "file_size_limit.h"
#include "fixed_clock.h"
#include "json_text.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

using namespace elmaro;
using namespace elmaro::test;

namespace {

// One fixed moment, 7 March 2025 at 14:05, serves the data sets and most exports here, so no
// expected value depends on when the tests run.
std::shared_ptr<const Clock> fixedClock() {
    return std::make_shared<FixedClock>(2025, 3, 7, 14, 5);
}

// Makes a stored record from JSON written with single quotes, which jsonOf turns into real JSON.
// The time stamp is the same for all rows; a test that needs a tombstone passes true for deleted.
StoredRecord row(const QString& kind, const char* json, bool deleted = false) {
    return {kind, Record::fromJson(jsonOf(json)), QStringLiteral("2025-03-01T10:00:00"), deleted, false};
}

// Cash (KES) with one rent transaction; a tombstone and a stored "id" that never reach a backup.
DataSet::Ptr smallAccount(bool withSettings = true) {
    // The order of the rows is the order in which the tests later find the two categories. "Rent"
    // stands under "Bills & Utilities", so a CSV row has both a category and a parent to write.
    std::vector<StoredRecord> rows;
    rows.push_back(row(Kind::wallets, "{'syncId':'w1','name':'Cash','currency':'KES','initialBalance':129.0,'id':7}"));
    rows.push_back(row(Kind::wallets, "{'syncId':'w2','name':'Old'}", true));
    rows.push_back(row(Kind::categories, "{'syncId':'c0','name':'Bills & Utilities','type':'Expense'}"));
    rows.push_back(row(Kind::categories, "{'syncId':'c1','name':'Rent','type':'Expense','parentSyncId':'c0'}"));
    rows.push_back(row(Kind::transactions,
                       "{'syncId':'t1','amount':-1200.0,'date':'2025-01-05T09:30:00','walletSyncId':'w1',"
                       "'categorySyncId':'c1','note':'rent, January','excludeFromReport':false,'tags':[]}"));
    // Leaving the settings out lets a test see what a backup writes when the account has none.
    if (withSettings) rows.push_back(row(Kind::settings, "{'syncId':'s1','baseCurrency':'KES','updatedAt':'2025-03-01T10:00:00'}"));
    return DataSet::fromRecords(std::move(rows), fixedClock());
}

// Only the currency list is filled, since that is what the backup tests look up: KES is the base,
// at rate 1.0.
Lookups lookups() {
    CurrencyInfo kes{QStringLiteral("KES"), QStringLiteral("KSh"), QStringLiteral("Kenyan Shilling"), 1.0, true};
    return Lookups({}, {}, {}, {}, {kes});
}

// Joins the parts with line feeds and adds none at the end, so an expected text also fixes that
// the file ends without a line break. Single quotes in the parts stand for double ones.
QString lines(std::initializer_list<const char*> parts) {
    QStringList out;
    for (const char* p : parts)
        out << QString::fromStdString(quoted(p));
    return out.join(u'\n');
}

// Gives a list and not a set, because the order of changes matters: a new wallet or category has
// to come before the transaction that names it.
QStringList kindsOf(const std::vector<RecordChange>& changes) {
    QStringList out;
    for (const RecordChange& c : changes)
        out << c.kind;
    return out;
}

} // namespace

// Exports are compared with literal texts, and readers are fed small texts made inside each test.
// Most imports run against a DataSet built on the fixed clock; an import returns its changes
// without altering that set, so one set can serve several calls. Slots ending in _data only fill
// the table for the slot of the same name.
class TestDataExchange : public QObject {
    Q_OBJECT
private slots:
    void backupBytes();
    void backupOfSettingsOnly_data();
    void backupOfSettingsOnly();
    void backupRoundTrip();
    void largeAmountsKeepTheirCents();
    void restoreRefuses_data();
    void restoreRefuses();
    void restoreReads_data();
    void restoreReads();
    void restoreChecksEveryIdFirst();
    void restoreARecordOfManyKeys();
    void restoreTakesThisAccountsSettingsId();
    void csvBytes();
    void csvCells_data();
    void csvCells();
    void csvFormulaCells();
    void writeFailureKeepsTheEarlierFile_data();
    void writeFailureKeepsTheEarlierFile();
    void writtenFilesAreTheOwnersOnly();
    void tokeniser_data();
    void tokeniser();
    void separators_data();
    void separators();
    void unclosedQuote();
    void days_data();
    void days();
    void amounts_data();
    void amounts();
    void amountsByTheFilesMark_data();
    void amountsByTheFilesMark();
    void decoding_data();
    void decoding();
    void importRows();
    void importMonthFirstColumn();
    void dateOrders_data();
    void dateOrders();
    void importSkipsDaysNoListShows();
    void importTwoWallets();
    void importSameSeed();
    void importLargeFileAsSmallOnes();
    void importHeader_data();
    void importHeader();
    void fileNames();
    void csvAmountCells_data();
    void csvAmountCells();
    void backupAmountCells_data();
    void backupAmountCells();
    void controlCharactersLeaveFileTexts();
    void skippedRowsSayWhyAndWhere();
    void ownExportReadsBack();
    void backupSaysWhoseItIs();
    void eitherOrderGivesBothReadings();
};

// Compares the whole file byte for byte, so a change of indentation, key order or number form
// shows up here. Other programs and older backups depend on these bytes.
void TestDataExchange::backupBytes() {
    const auto set = smallAccount();
    const ExportedFile out = DataExchange::exchangeJson(
        *set, lookups(), QDateTime(QDate(2025, 3, 7), QTime(14, 5, 9), Qt::LocalTime),
        {Kind::wallets, Kind::transactions, Kind::settings, Kind::budgets});
    // The kinds were asked for as a set, which has no order, so the order seen here is the
    // exporter's own. Budgets were asked for but the account has none, which gives an empty array
    // and not a missing key. The deleted wallet and the "id" of the other one are absent, and
    // whole amounts keep their ".0".
    const QString expected = lines({
        "{",
        " 'format': 'kivora-exchange',",
        " 'version': 2,",
        " 'exportedAt': '2025-03-07T14:05:09',",
        " 'baseCurrency': 'KES',",
        " 'currencies': [",
        "  {",
        "   'code': 'KES',",
        "   'symbol': 'KSh',",
        "   'name': 'Kenyan Shilling',",
        "   'rate': 1.0,",
        "   'base': true",
        "  }",
        " ],",
        " 'wallets': [",
        "  {",
        "   'syncId': 'w1',",
        "   'name': 'Cash',",
        "   'currency': 'KES',",
        "   'initialBalance': 129.0",
        "  }",
        " ],",
        " 'transactions': [",
        "  {",
        "   'syncId': 't1',",
        "   'amount': -1200.0,",
        "   'date': '2025-01-05T09:30:00',",
        "   'walletSyncId': 'w1',",
        "   'categorySyncId': 'c1',",
        "   'note': 'rent, January',",
        "   'excludeFromReport': false,",
        "   'tags': []",
        "  }",
        " ],",
        " 'budgets': [],",
        " 'settings': {",
        "  'syncId': 's1',",
        "  'baseCurrency': 'KES',",
        "  'updatedAt': '2025-03-01T10:00:00'",
        " }",
        "}",
    });
    QCOMPARE(QString::fromUtf8(out.bytes), expected);
    // One wallet, one transaction and the settings make 3. The currencies are not counted, as they
    // are no records of the account.
    QCOMPARE(out.count, 3);
}

void TestDataExchange::backupOfSettingsOnly_data() {
    QTest::addColumn<bool>("withSettings");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<int>("count");
    QTest::newRow("a settings record") << true << QStringLiteral("{") << 1;
    // With no settings record the key is still written, with null, and the count is 0.
    QTest::newRow("none") << false << QStringLiteral("null") << 0;
}

void TestDataExchange::backupOfSettingsOnly() {
    QFETCH(bool, withSettings);
    QFETCH(QString, settings);
    QFETCH(int, count);
    const ExportedFile out =
        DataExchange::exchangeJson(*smallAccount(withSettings), lookups(), fixedClock()->now(), {Kind::settings});
    const OrderedJson doc = OrderedJson::parse(out.bytes.toStdString());
    QStringList keys;
    // OrderedJson keeps keys as they stand in the file, so this list checks their order as well as
    // their presence.
    for (const auto& [k, v] : doc.items())
        keys << QString::fromStdString(k);
    QCOMPARE(keys, QStringList({"format", "version", "exportedAt", "baseCurrency", "currencies", "settings"}));
    // Looks in the raw bytes, since the question is how the value begins: "{" for a record or
    // "null" for none.
    QVERIFY(out.bytes.contains(QByteArray("\"settings\": ") + settings.toUtf8()));
    QCOMPARE(out.count, count);
}

void TestDataExchange::backupRoundTrip() {
    const auto set = smallAccount();
    // Kind::all() gives a list, while the export takes a set of the kinds wanted.
    QSet<QString> all(Kind::all().cbegin(), Kind::all().cend());
    const ExportedFile out = DataExchange::exchangeJson(*set, lookups(), fixedClock()->now(), all);
    // The account's own settings id is passed in. It equals the one in the file, so nothing about
    // the settings changes on the way back.
    const ExchangeContent back = DataExchange::_fromExchange(out.bytes, QStringLiteral("s1"));
    // The saves follow the file's order of kinds. The deleted wallet was never written, so it
    // comes back neither as a save nor as a deletion.
    QCOMPARE(kindsOf(back.saves), QStringList({"wallets", "categories", "categories", "transactions", "settings"}));
    QVERIFY(back.deletes.empty());
    QVERIFY(!back.saves[0].data.has("id"));
    // Position 3 is the transaction in the list checked above. It must equal the stored record in
    // full, not just in the fields the program shows.
    QCOMPARE(back.saves[3].data, set->record(Kind::transactions, QStringLiteral("t1"))->data);
}

// The largest amount a field takes and a large one with cents, through a backup and back, and through the
// CSV export and its import: the text a record carries (as the server receives it) and the value both stay.
void TestDataExchange::largeAmountsKeepTheirCents() {
    std::vector<StoredRecord> rows;
    rows.push_back(row(Kind::wallets, "{'syncId':'w1','name':'Cash','currency':'KES','initialBalance':999999999999.99}"));
    rows.push_back(row(Kind::categories, "{'syncId':'c1','name':'Rent','type':'Expense'}"));
    rows.push_back(row(Kind::transactions, "{'syncId':'t1','amount':999999999999.99,'date':'2025-01-05T09:30:00',"
                                           "'walletSyncId':'w1','categorySyncId':'c1'}"));
    rows.push_back(row(Kind::transactions, "{'syncId':'t2','amount':-12345678.91,'date':'2025-01-06T09:30:00',"
                                           "'walletSyncId':'w1','categorySyncId':'c1'}"));
    const auto set = DataSet::fromRecords(std::move(rows), fixedClock());
    QSet<QString> all(Kind::all().cbegin(), Kind::all().cend());
    const ExportedFile out = DataExchange::exchangeJson(*set, lookups(), fixedClock()->now(), all);
    const ExchangeContent back = DataExchange::_fromExchange(out.bytes, QStringLiteral("s1"));
    QStringList amounts;
    for (const RecordChange& c : back.saves) {
        // The text form is compared and not the double, because a record is passed on as text:
        // 999999999999.99 must not turn into an exponent or gain digits.
        if (c.kind == Kind::transactions) amounts << QString::fromStdString(c.data.field("amount").textForm());
        // The wallet's opening balance goes through the same path as a transaction's amount and
        // has the same limit.
        if (c.kind == Kind::wallets) QCOMPARE(Wallet(c.data).initialBalance(), 999999999999.99);
    }
    QCOMPARE(amounts, QStringList({"999999999999.99", "-12345678.91"}));

    const ExportedFile csv = DataExchange::_exportCsv(*set);
    const QString text = QString::fromUtf8(csv.bytes);
    // The commas on both sides show that the cell is a bare number, without quotes, grouping or
    // extra decimals.
    QVERIFY2(text.contains(QStringLiteral(",999999999999.99,")) && text.contains(QStringLiteral(",-12345678.91,")),
             qPrintable(text));
    // Read into another account: into this one the rows would be matched to what it holds.
    const CsvImport imported =
        DataExchange::_fromMoneyLoverCsv(text, *DataSet::fromRecords({}, fixedClock()));
    QList<double> read;
    for (const RecordChange& c : imported.saves)
        if (c.kind == Kind::transactions) read << Txn(c.data).amount();
    // Sorted, because this test is about values; the order in which the import returns the rows
    // does not matter here.
    std::sort(read.begin(), read.end());
    QCOMPARE(read, QList<double>({-12345678.91, 999999999999.99}));
}

void TestDataExchange::restoreRefuses_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");
    // The first three rows are valid JSON that lacks the right tag at the top level. A tagged
    // object inside an array does not count, nor does a tag that is not text.
    const QString notOurs = DataExchange::notExchangeMessage;
    QTest::newRow("another tag") << jsonText("{'format':'other','wallets':[]}") << notOurs;
    QTest::newRow("an array") << jsonText("[{'format':'kivora-exchange'}]") << notOurs;
    QTest::newRow("the tag as a number") << jsonText("{'format':7}") << notOurs;
    QTest::newRow("not JSON") << QByteArray("Date,Amount\n") << QStringLiteral("Not valid JSON");
    // The tag is right but the file ends in the middle of a record. It has to fail as JSON, so
    // that half a backup is not restored.
    QTest::newRow("cut short") << jsonText("{'format':'kivora-exchange','wallets':[{'syncId':'a'") << QStringLiteral("Not valid JSON");
    // A number that fits no 64-bit integer would lose digits if it were read as a double. The file
    // is refused instead, and the message counts records from 1 and gives the id, so the user can
    // find the place.
    QTest::newRow("a number beyond 64 bits")
        << jsonText("{'format':'kivora-exchange','goals':[{'syncId':'g1'},{'syncId':'g2','target':123456789012345678901234}]}")
        << QStringLiteral("Record 2 of goals (syncId \"g2\"): the number in \"target\" is too large to be read.");
    // 1e999 is beyond a double. The settings are a single record, so the message gives neither a
    // position nor an id, although one follows the number.
    QTest::newRow("a number beyond a double, before the id")
        << jsonText("{'format':'kivora-exchange','settings':{'rate':1e999,'syncId':'s'}}")
        << QStringLiteral("The settings record: the number in \"rate\" is too large to be read.");
    // The number sits two levels down, and the message names the record's own field "extra" that
    // contains it.
    QTest::newRow("a large number deep in a record")
        << jsonText("{'format':'kivora-exchange','wallets':[{'syncId':'w','extra':{'n':[99999999999999999999]}}]}")
        << QStringLiteral("Record 1 of wallets (syncId \"w\"): the number in \"extra\" is too large to be read.");
}

void TestDataExchange::restoreRefuses() {
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    try {
        (void)DataExchange::_fromExchange(file, QString());
        QFAIL("the file was read");
    } catch (const ExchangeFormatError& e) {
        // Only the start is compared, which leaves room for details that may follow, such as those
        // of a JSON parser.
        QVERIFY2(QString::fromUtf8(e.what()).startsWith(message), e.what());
    }
}

void TestDataExchange::restoreReads_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("saved");
    QTest::addColumn<QStringList>("deleted");
    // Parts with an unexpected shape are passed over without refusing the file: a kind must be an
    // array, its items must be objects, and the kind must be known. Only the event named "Trip" is
    // left.
    QTest::newRow("settings null, a kind as an object, items not objects")
        << jsonText("{'format':'kivora-exchange','version':2,'settings':null,'wallets':{'syncId':'w'},"
                    "'events':[1,'x',null,{'name':'Trip'}],'unknown':[{'syncId':'u'}]}")
        << QStringList{"events"} << QStringList{};
    // The settings are one object; an array in their place gives nothing, even with a good record
    // inside.
    QTest::newRow("settings as an array")
        << jsonText("{'format':'kivora-exchange','settings':[{'syncId':'s'}]}") << QStringList{} << QStringList{};
    // Only the JSON value true marks a deletion. The text "true" does not, so the record is kept
    // rather than lost.
    QTest::newRow("deleted as text is a live record")
        << jsonText("{'format':'kivora-exchange','people':[{'syncId':'p','deleted':'true'}]}")
        << QStringList{"people"} << QStringList{};
    // Four items give one save and one deletion. A deletion needs a text id to say what it
    // removes, so the one with the number 5 and the one without an id are dropped.
    QTest::newRow("deletions, one without a text id dropped")
        << jsonText("{'format':'kivora-exchange','goals':[{'syncId':'g1','deleted':true},{'syncId':5,'deleted':true},"
                    "{'deleted':true},{'syncId':'g2'}]}")
        << QStringList{"goals"} << QStringList{"goals/g1"};
    QTest::newRow("members but no items")
        << jsonText("{'format':'kivora-exchange','wallets':[],'transactions':[]}") << QStringList{} << QStringList{};
    // A key given twice counts with its last value, for the checks as for the record that is kept.
    QTest::newRow("deleted, then not")
        << jsonText("{'format':'kivora-exchange','goals':[{'syncId':'g1','deleted':true,'deleted':false}]}")
        << QStringList{"goals"} << QStringList{};
    QTest::newRow("not deleted, then deleted")
        << jsonText("{'format':'kivora-exchange','goals':[{'syncId':'g1','deleted':false,'deleted':true}]}")
        << QStringList{} << QStringList{"goals/g1"};
    // The last "syncId" is text, so the number before it must not refuse the file. Both "id"
    // entries have to go, not just the first.
    QTest::newRow("a number id, then a text one")
        << jsonText("{'format':'kivora-exchange','goals':[{'syncId':5,'name':'Car','syncId':'g2','id':1,'id':2}]}")
        << QStringList{"goals"} << QStringList{};
}

void TestDataExchange::restoreReads() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, saved);
    QFETCH(QStringList, deleted);
    const ExchangeContent got = DataExchange::_fromExchange(file, QString());
    QCOMPARE(kindsOf(got.saves), saved);
    QStringList keys;
    // Kind and id are joined into one text, so a failed comparison shows at once which deletion
    // differs.
    for (const RecordKey& k : got.deletes)
        keys << k.kind + u'/' + k.syncId;
    QCOMPARE(keys, deleted);
    for (const RecordChange& c : got.saves) {
        QVERIFY(!c.data.has("id"));
        QStringList keys;
        c.data.forEachField([&keys](std::string_view key, const JsonField&) { keys << QString::fromUtf8(key); });
        // If a key were kept twice, the list would be longer than the set made from it.
        QCOMPARE(QSet<QString>(keys.cbegin(), keys.cend()).size(), keys.size());
        // A saved record may lack an id, as the event "Trip" does, but an id that is there must be
        // text.
        if (c.data.has("syncId")) QCOMPARE(c.data.field("syncId").type, JsonField::Type::String);
    }
}

void TestDataExchange::restoreChecksEveryIdFirst() {
    // The bad id stands last: nothing of the file may be returned, so nothing before it is written.
    const QByteArray file = jsonText("{'format':'kivora-exchange','wallets':[{'syncId':'w'}],"
                                     "'goals':[{'syncId':'g','deleted':true}],'settings':{'syncId':12}}");
    // The number 12 as the settings' id refuses the whole file. A deletion with a number id is
    // merely dropped, but a record to be saved cannot be stored under such an id.
    QVERIFY_THROWS_EXCEPTION(ExchangeFormatError, (void)DataExchange::_fromExchange(file, QString()));
}

// Thousands of keys, each given twice, in a record that also carries "id": read once each, their last values.
void TestDataExchange::restoreARecordOfManyKeys() {
    // Two rounds write the same 5000 keys, with values k * 10 in the first and k * 10 + 1 in the
    // second. The last digit of a value therefore tells which round it came from.
    std::string record = "{'syncId':'g','id':1";
    for (int round = 0; round < 2; ++round)
        for (int k = 0; k < 5000; ++k)
            record += ",'k" + std::to_string(k) + "':" + std::to_string(k * 10 + round);
    record += "}";
    const QByteArray file = jsonText("{'format':'kivora-exchange','goals':[") + jsonText(record.c_str()) + "]}";
    const ExchangeContent got = DataExchange::_fromExchange(file, QString());
    QCOMPARE(got.saves.size(), size_t(1));
    const Record& goal = got.saves[0].data;
    int keys = 0;
    goal.forEachField([&keys](std::string_view, const JsonField&) { ++keys; });
    // 5000 different keys and "syncId" make 5001; "id" is left out.
    QCOMPARE(keys, 5001);
    QVERIFY(!goal.has("id"));
    // Key 0 reads 0 * 10 + 1 = 1, and key 4999 reads 49991, both from the second round.
    QCOMPARE(goal.field("k0").integer, 1);
    QCOMPARE(goal.field("k4999").integer, 49991);
    // A repeated key stays at its first place and takes its last value, so the order of the
    // record's fields is that of the first round.
    QVERIFY(goal.jsonText().starts_with(quoted("{'syncId':'g','k0':1,'k1':11")));
}

// Settings exist once per account. A backup from another account must land on the record this
// account already has, or there would be two; the contents, here the base currency UGX, still come
// from the file.
void TestDataExchange::restoreTakesThisAccountsSettingsId() {
    const QByteArray file =
        jsonText("{'format':'kivora-exchange','settings':{'id':3,'syncId':'theirs','baseCurrency':'UGX'}}");
    const ExchangeContent mine = DataExchange::_fromExchange(file, QStringLiteral("mine"));
    QCOMPARE(mine.saves.size(), size_t(1));
    QCOMPARE(mine.saves[0].data.syncIdString(), QStringLiteral("mine"));
    QCOMPARE(QString::fromStdString(mine.saves[0].data.field("baseCurrency").text), QStringLiteral("UGX"));
    QVERIFY(!mine.saves[0].data.has("id"));
    // With no id given there is nothing to replace it with, so the file's id stays.
    const ExchangeContent none = DataExchange::_fromExchange(file, QString());
    QCOMPARE(none.saves[0].data.syncIdString(), QStringLiteral("theirs"));
}

void TestDataExchange::csvBytes() {
    const ExportedFile out = DataExchange::_exportCsv(*smallAccount());
    // Fixes the exact row: the day without its time, the amount with its ".0", then the category
    // before its parent. Only the note is quoted, as it holds a comma. The empty cells at the end
    // are still written, so each row has as many cells as the header.
    QCOMPARE(QString::fromUtf8(out.bytes),
             DataExchange::csvHeader + QStringLiteral("\n2025-01-05,-1200.0,KES,Rent,Bills & Utilities,Cash,"
                                                      "\"rent, January\",,,,"));
    QCOMPARE(out.count, 1);
    // An account without transactions gives the header alone, with no line break after it, and a
    // count of 0.
    const ExportedFile empty = DataExchange::_exportCsv(*DataSet::fromRecords({}, fixedClock()));
    QCOMPARE(QString::fromUtf8(empty.bytes), DataExchange::csvHeader);
    QCOMPARE(empty.count, 0);
}

void TestDataExchange::csvCells_data() {
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("written");
    QTest::newRow("plain") << "Rent" << "Rent";
    // A quote inside a cell is written twice and the cell is put in quotes; the reader undoes
    // both.
    QTest::newRow("a quote") << "5\" screen" << "\"5\"\" screen\"";
    QTest::newRow("a comma") << "a,b" << "\"a,b\"";
    QTest::newRow("a line feed") << "a\nb" << "\"a\nb\"";
    // A carriage return ends a row for the reader just as a line feed does, so it needs quotes
    // even when it stands alone.
    QTest::newRow("a carriage return alone") << "\r" << "\"\r\"";
    // csvCell deals with quoting only. The apostrophe that keeps a text from running as a formula
    // is added elsewhere in the export, as csvFormulaCells shows.
    QTest::newRow("formula signs kept") << "=SUM(A1)" << "=SUM(A1)";
    QTest::newRow("minus kept") << "-5" << "-5";
}

void TestDataExchange::csvCells() {
    QFETCH(QString, cell);
    QFETCH(QString, written);
    QCOMPARE(DataExchange::csvCell(cell), written);
}

// Names and notes that a spreadsheet would run as formulas are written as text, and read back as they were.
void TestDataExchange::csvFormulaCells() {
    std::vector<StoredRecord> rows;
    rows.push_back(row(Kind::wallets, "{'syncId':'w1','name':'@wallet','currency':'KES'}"));
    rows.push_back(row(Kind::categories, "{'syncId':'c0','name':'-parent','type':'Expense'}"));
    rows.push_back(row(Kind::categories, "{'syncId':'c1','name':'+food','type':'Expense','parentSyncId':'c0'}"));
    rows.push_back(row(Kind::events, "{'syncId':'e1','name':'=trip'}"));
    rows.push_back(row(Kind::people, "{'syncId':'p1','name':'@ann'}"));
    // The note is set on the parsed object and not inside the JSON text, because these notes hold
    // quotes of both kinds, which the single-quote notation could not carry.
    const auto withNote = [](const char* json, const char* note) {
        OrderedJson txn = jsonOf(json);
        txn["note"] = note;
        return StoredRecord{Kind::transactions, Record::fromJson(txn), QStringLiteral("2025-03-01T10:00:00"), false, false};
    };
    rows.push_back(withNote("{'syncId':'t1','amount':-12.5,'date':'2025-01-05T09:30:00','walletSyncId':'w1',"
                            "'categorySyncId':'c1','eventSyncId':'e1','personSyncId':'p1','code':'-X1'}",
                            "=HYPERLINK(\"x\")"));
    rows.push_back(withNote("{'syncId':'t2','amount':-3.0,'date':'2025-01-04T09:30:00','walletSyncId':'w1',"
                            "'categorySyncId':'c1'}",
                            "'quoted'"));
    // A tab or a carriage return first makes a spreadsheet look past it to what follows.
    rows.push_back(withNote("{'syncId':'t3','amount':-1.0,'date':'2025-01-03T09:30:00','walletSyncId':'w1',"
                            "'categorySyncId':'c1','code':'\\r=2'}",
                            "\t=1"));
    const auto set = DataSet::fromRecords(std::move(rows), fixedClock());
    const QStringList lines = QString::fromUtf8(DataExchange::_exportCsv(*set).bytes).split(u'\n');
    // Takes everything from the third row on, so a stray line after it would show. The tab note
    // gets an apostrophe but no quotes. The code that begins with a carriage return gets both,
    // with the apostrophe inside the quotes.
    QCOMPARE(QString::fromUtf8(DataExchange::_exportCsv(*set).bytes).section(u'\n', 3),
             QStringLiteral("2025-01-03,-1.0,KES,'+food,'-parent,'@wallet,'\t=1,,,,\"'\r=2\""));
    // The names, the note and the code get an apostrophe in front, but the amount -12.5 does not:
    // a minus there is a number's sign and must stay readable as one. The note's own quotes are
    // doubled after the apostrophe is added.
    QCOMPARE(lines.value(1), QStringLiteral("2025-01-05,-12.5,KES,'+food,'-parent,'@wallet,"
                                            "\"'=HYPERLINK(\"\"x\"\")\",'=trip,'@ann,,'-X1"));
    // This note begins with an apostrophe of its own and has no formula sign after it, so nothing
    // is added. The import must then not remove that apostrophe, which the last check of the test
    // confirms.
    QCOMPARE(lines.value(2), QStringLiteral("2025-01-04,-3.0,KES,'+food,'-parent,'@wallet,'quoted',,,,"));

    const CsvImport back = DataExchange::_fromMoneyLoverCsv(lines.join(u'\n'), *DataSet::fromRecords({}, fixedClock()));
    QStringList names, notes;
    for (const RecordChange& c : back.saves) {
        // Transactions give their notes; the wallet, category and event the import had to make
        // give their names.
        if (c.kind == Kind::transactions) notes << QString::fromStdString(c.data.field("note").text);
        else names << QString::fromStdString(c.data.field("name").text);
    }
    // The apostrophes are gone again. Each name comes once although three rows use the wallet and
    // the category, and the parent category is not among the records made.
    QCOMPARE(names, QStringList({"@wallet", "+food", "=trip"}));
    QCOMPARE(notes, QStringList({"=HYPERLINK(\"x\")", "'quoted'", "\t=1"}));
}

void TestDataExchange::writeFailureKeepsTheEarlierFile_data() {
    QTest::addColumn<qsizetype>("size");
    // A small file sat in a write buffer that failed only at the commit; a large one failed in its first
    // write and was reported as "Writing canceled by application".
    QTest::newRow("smaller than a buffer") << qsizetype(10'000);
    // 5 << 20 is 5,242,880 bytes. Both sizes lie well above the limit of 4096 set in the test, so
    // both writes fail, each at a different moment.
    QTest::newRow("larger than one write") << qsizetype(5 << 20);
}

void TestDataExchange::writeFailureKeepsTheEarlierFile() {
    QFETCH(qsizetype, size);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("backup.json"));
    QFile earlier(path);
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("the earlier backup");
    // Closing writes the text to disk and frees the QFile, which is opened again for reading at
    // the end.
    earlier.close();
    QString reason;
    {
        // The limit lasts as long as this block. It must be gone before the checks below, and it
        // stands for a full disk without needing one.
        FileSizeLimit full(4096);
        // If the limit could not be set, the write would succeed and the checks below would fail
        // for a misleading reason.
        QVERIFY(full.active());
        try {
            DataExchange::writeFile(path, QByteArray(size, 'x'));
        } catch (const std::runtime_error& e) {
            reason = QString::fromUtf8(e.what());
        }
    }
    // The user has to see the system's own reason for the failure, not a general text about a
    // cancelled write.
    QCOMPARE(reason, QStringLiteral("File too large"));
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    QCOMPARE(earlier.readAll(), QByteArray("the earlier backup"));
    // A failed write must also clear up after itself. Hidden files are listed too, since a
    // temporary file may have such a name.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("backup.json")});
}

void TestDataExchange::writtenFilesAreTheOwnersOnly() {
    QTemporaryDir dir;
    const QString fresh = dir.filePath(QStringLiteral("new.json")), replaced = dir.filePath(QStringLiteral("old.csv"));
    QFile old(replaced);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.close();
    // The file to be replaced starts out readable by the group and by others. A writer that
    // carried the old permissions over would leave the account's data open to them.
    QVERIFY(old.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                               QFileDevice::ReadOther));
    // A mask of all the rights of group and others; none of them may be left on a written file.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    for (const QString& path : {fresh, replaced}) {
        DataExchange::writeFile(path, "{}");
        QCOMPARE(QFile::permissions(path) & others, QFileDevice::Permissions());
        // The owner must still be able to read the file and to replace it with the next backup.
        QVERIFY(QFile::permissions(path).testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QByteArray("{}"));
    }
}

void TestDataExchange::tokeniser_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::newRow("a quoted cell with a comma") << "a,\"b,c\",d" << QList<QStringList>{{"a", "b,c", "d"}};
    QTest::newRow("a doubled quote") << "\"say \"\"hi\"\"\"" << QList<QStringList>{{"say \"hi\""}};
    // Quotes in the middle of a cell are dropped, and the text between them joins the rest of the
    // cell.
    QTest::newRow("a quote inside a cell") << "x\"y\"z" << QList<QStringList>{{"xyz"}};
    // With no separator given, comma, semicolon and tab all divide cells. This is also the
    // fallback when the first line does not settle the question.
    QTest::newRow("semicolon and tab") << "a;b\tc" << QList<QStringList>{{"a", "b", "c"}};
    // A separator at the end opens one more cell, which is empty. Dropping it would make the row
    // shorter than its header.
    QTest::newRow("a final comma") << "a," << QList<QStringList>{{"a", ""}};
    // A carriage return with a line feed counts as one line end, not two. The line feed at the end
    // of the text closes row "d" and starts no empty row.
    QTest::newRow("line ends of three kinds, no final row")
        << "a\r\nb\rc\nd\n" << QList<QStringList>{{"a"}, {"b"}, {"c"}, {"d"}};
    QTest::newRow("a line break inside quotes") << "\"a\nb\",c\nd" << QList<QStringList>{{"a\nb", "c"}, {"d"}};
    // Empty text gives no rows at all, not one row with an empty cell.
    QTest::newRow("empty") << "" << QList<QStringList>{};
}

void TestDataExchange::tokeniser() {
    QFETCH(QString, text);
    QFETCH(QList<QStringList>, rows);
    const auto got = DataExchange::_parseCsv(text);
    // QCOMPARE needs the same type on both sides, so the parsed rows are copied into a list.
    QCOMPARE(QList<QStringList>(got.begin(), got.end()), rows);
}

// A file whose first line separates with one character only keeps the others in its cells: a decimal
// comma between semicolons stays in its amount.
void TestDataExchange::separators_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<QStringList>>("rows");
    // The first line has only semicolons, so the comma in -1.200,50 and the one in the note are
    // ordinary characters. If commas also split cells, the amount would be cut to -1.200.
    QTest::newRow("semicolons") << "Amount;Note\n-1.200,50;a,b" << QList<QStringList>{{"Amount", "Note"}, {"-1.200,50", "a,b"}};
    QTest::newRow("tabs") << "Amount\tNote\n-5,5\ta;b" << QList<QStringList>{{"Amount", "Note"}, {"-5,5", "a;b"}};
    // The semicolon stands inside quotes and does not count, so the comma is the only separator of
    // the first line.
    QTest::newRow("commas, one in quotes on the first line")
        << "\"A;B\",C\n1;2,3" << QList<QStringList>{{"A;B", "C"}, {"1;2", "3"}};
    // With two kinds on the first line no single one can be picked, so all of them divide cells,
    // in the second row as well.
    QTest::newRow("several kinds on the first line") << "a;b,c\n1;2,3" << QList<QStringList>{{"a", "b", "c"}, {"1", "2", "3"}};
    QTest::newRow("none on the first line") << "Amount\n1;2" << QList<QStringList>{{"Amount"}, {"1", "2"}};
}

void TestDataExchange::separators() {
    QFETCH(QString, text);
    QFETCH(QList<QStringList>, rows);
    // Two steps as in an import: csvSeparator looks at the first line, and the parser then splits
    // by its answer.
    const auto got = DataExchange::_parseCsv(text, {}, DataExchange::csvSeparator(text));
    QCOMPARE(QList<QStringList>(got.begin(), got.end()), rows);
}

void TestDataExchange::unclosedQuote() {
    // The quote before the 7 takes in the rest of the file, including the row after it. Accepting
    // that would lose rows without a word, so the reader refuses.
    const QString text = QStringLiteral("Date,Amount\n2024-01-05,5\n2024-01-06,\"7\n2024-01-07,9\n");
    try {
        (void)DataExchange::_parseCsv(text);
        QFAIL("the file was read");
    } catch (const ExchangeFormatError& e) {
        // The message names the line where the quote opens, which is the place to mend, and not
        // the end of the file, where the reader notices.
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("A quoted cell that opens on line 3 is never closed."));
    }
}

void TestDataExchange::days_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("monthFirst");
    QTest::addColumn<QDateTime>("day");
    // The hour is a parameter because it tells which form was read: days written with slashes or
    // dots get noon, and ISO forms keep their own time or midnight.
    const auto at = [](int y, int m, int d, int h) { return QDateTime(QDate(y, m, d), QTime(h, 0), Qt::LocalTime); };
    QTest::newRow("05/01/2024") << "05/01/2024" << false << at(2024, 1, 5, 12);
    // A two-digit year means this century, and dots divide a day as slashes do.
    QTest::newRow("5.1.24") << "5.1.24" << false << at(2024, 1, 5, 12);
    QTest::newRow("ISO date at midnight") << "2024-01-05" << false << at(2024, 1, 5, 0);
    QTest::newRow("ISO with a time") << "2024-01-05T08:00:00" << false << at(2024, 1, 5, 8);
    // Text after the date is passed over, and the moment is noon, not 10:15.
    QTest::newRow("anything after") << "5/1/2024 10:15" << false << at(2024, 1, 5, 12);
    // Year first is read with hyphens only. With slashes the day is skipped and not guessed.
    QTest::newRow("2024/01/05 skipped") << "2024/01/05" << false << QDateTime();
    QTest::newRow("31/02/2024 skipped, not rolled over") << "31/02/2024" << false << QDateTime();
    // A year has two or four digits; three would put the day in the year 124.
    QTest::newRow("year 124 skipped") << "5/1/124" << false << QDateTime();
    // The same text fails here and is read in the next row: 13 cannot be a month, but it can be
    // the day when the month comes first.
    QTest::newRow("month 13 skipped") << "1/13/2024" << false << QDateTime();
    QTest::newRow("month first") << "1/13/2024" << true << at(2024, 1, 13, 12);
    QTest::newRow("text") << "yesterday" << false << QDateTime();
}

void TestDataExchange::days() {
    QFETCH(QString, text);
    QFETCH(bool, monthFirst);
    QFETCH(QDateTime, day);
    const auto got = DataExchange::_parseDay(text, monthFirst);
    // An invalid QDateTime stands for "no day", so one column can hold both outcomes.
    QCOMPARE(got.value_or(QDateTime()), day);
}

void TestDataExchange::amounts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("amount");
    QTest::addColumn<bool>("read");
    QTest::newRow("grouping") << "1,200.50" << 1200.5 << true;
    // Three digits after a single comma are read as a group, giving 1200 and not 1.2. The file's
    // other cells can overrule this, as amountsByTheFilesMark shows.
    QTest::newRow("grouping alone") << "1,200" << 1200.0 << true;
    // Two digits after the comma cannot be a group, so here it is the decimal mark.
    QTest::newRow("decimal comma") << "-1200,50" << -1200.5 << true;
    QTest::newRow("decimal comma, one digit") << "3,5" << 3.5 << true;
    // Neither reading fits: 50 is no group of three, and a number has just one decimal mark. The
    // cell is refused, since any guess would store a wrong amount.
    QTest::newRow("two commas that group nothing") << "1,200,50" << 0.0 << false;
    // When both marks occur, the last one is the decimal mark and the other one groups.
    QTest::newRow("grouping dots, a decimal comma") << "1.200,50" << 1200.5 << true;
    QTest::newRow("grouping blanks, a decimal comma") << "1 200,50" << 1200.5 << true;
    // Some programs group digits with a no-break blank, which has to count like an ordinary one.
    QTest::newRow("a no-break blank") << "1\u00a0200,50" << 1200.5 << true;
    QTest::newRow("a decimal comma without grouping") << "1200,5" << 1200.5 << true;
    QTest::newRow("millions") << "-1.234.567,89" << -1234567.89 << true;
    QTest::newRow("millions with commas") << "12,345,678.90" << 12345678.9 << true;
    // Parentheses are the bookkeeping form of a negative amount. Together with a minus, further
    // down, they are refused, as the sign would then be in doubt.
    QTest::newRow("parentheses") << "(1,200.50)" << -1200.5 << true;
    QTest::newRow("a plus") << "+45" << 45.0 << true;
    QTest::newRow("a plus and a point") << "+45.25" << 45.25 << true;
    QTest::newRow("a minus and a point") << "-1234.56" << -1234.56 << true;
    QTest::newRow("leading zeros") << "007.50" << 7.5 << true;
    QTest::newRow("a point first") << ".5" << 0.5 << true;
    // A decimal mark needs digits after it, while none are needed before it, as the row above
    // shows.
    QTest::newRow("a point last") << "5." << 0.0 << false;
    QTest::newRow("a sign alone") << "-" << 0.0 << false;
    QTest::newRow("two signs") << "--5" << 0.0 << false;
    QTest::newRow("a minus and parentheses") << "(-5)" << 0.0 << false;
    // 1.20.000 has a group of two digits in the middle, so its dots are not grouping and the text
    // is no number.
    QTest::newRow("a group of two") << "1.20.000" << 0.0 << false;
    QTest::newRow("a decimal mark before grouping") << "1.200.5,0" << 0.0 << false;
    QTest::newRow("a currency after it") << "1,200.50 KES" << 0.0 << false;
    QTest::newRow("an exponent") << "1e3" << 1000.0 << true;
    QTest::newRow("blanks") << " 12.5 " << 12.5 << true;
    QTest::newRow("empty") << "" << 0.0 << false;
    QTest::newRow("abc") << "abc" << 0.0 << false;
    // The usual conversion of text to a double accepts these words. Both must be turned away here,
    // since sums and comparisons fail on such values.
    QTest::newRow("NaN") << "NaN" << 0.0 << false;
    QTest::newRow("Infinity") << "Infinity" << 0.0 << false;
    // The form is right, but the value is beyond a double and must not come back as infinity.
    QTest::newRow("overflow") << "1e400" << 0.0 << false;
}

void TestDataExchange::amounts() {
    QFETCH(QString, text);
    QFETCH(double, amount);
    QFETCH(bool, read);
    const auto got = DataExchange::parseAmount(text);
    QCOMPARE(got.has_value(), read);
    // The optional is read only when it holds a value; for refused rows the 0.0 in the table is
    // just a filler.
    if (read) QCOMPARE(*got, amount);
}

// A cell that could read either way ("1.200") reads by the mark the file's other cells show.
void TestDataExchange::amountsByTheFilesMark_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QList<double>>("amounts");
    QTest::addColumn<int>("skipped");
    // -12,5 can only have a decimal comma, and that decides the two doubtful cells: -1.200 becomes
    // -1200, and -3,000 becomes -3.
    QTest::newRow("decimal commas") << "Amount;Date\n-1.200;2024-01-05\n-12,5;2024-01-05\n-3,000;2024-01-05"
                                    << QList<double>{-1200, -12.5, -3} << 0;
    // The mirror case: -12.5 shows a decimal point, so the quoted -1,200 is grouped and -3.000 is
    // -3.
    QTest::newRow("decimal points") << "Amount,Date\n\"-1,200\",2024-01-05\n-12.5,2024-01-05\n-3.000,2024-01-05"
                                    << QList<double>{-1200, -12.5, -3} << 0;
    // Both cells are doubtful and no other cell helps. Each falls back to the reading it would
    // have alone: the comma groups and the point is decimal, so -1.200 is -1.2.
    QTest::newRow("no mark shown") << "Amount,Date\n\"-1,200\",2024-01-05\n-1.200,2024-01-05"
                                   << QList<double>{-1200, -1.2} << 0;
    // The cells contradict each other, so no mark holds for the whole file, and each clear cell is
    // read by itself.
    QTest::newRow("marks that differ, each cell by its own")
        << "Amount;Date\n-1,5;2024-01-05\n-12.5;2024-01-05" << QList<double>{-1.5, -12.5} << 0;
}

void TestDataExchange::amountsByTheFilesMark() {
    QFETCH(QString, file);
    QFETCH(QList<double>, amounts);
    QFETCH(int, skipped);
    const CsvImport got = DataExchange::_fromMoneyLoverCsv(file, *DataSet::fromRecords({}, fixedClock()));
    QList<double> read;
    for (const RecordChange& c : got.saves)
        if (c.kind == Kind::transactions) read << c.data.field("amount").number;
    QCOMPARE(read, amounts);
    QCOMPARE(got.skipped, skipped);
}

void TestDataExchange::decoding_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("csv");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("windows1252");
    // The accented letter and the euro sign are encoded differently in UTF-8, UTF-16 and
    // Windows-1252, so a wrong choice of encoding cannot go unnoticed.
    const QString cafe = QStringLiteral("Caf\u00e9 \u20ac5");
    QTest::newRow("UTF-8") << cafe.toUtf8() << true << cafe << false;
    QTest::newRow("UTF-8 with a mark") << QByteArray("\xEF\xBB\xBF") + cafe.toUtf8() << true << cafe << false;
    QByteArray le("\xFF\xFE"), be("\xFE\xFF");
    for (const QChar c : cafe) {
        // The byte order mark is already in each array. Each character then adds its low byte
        // first for LE and its high byte first for BE.
        le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    }
    QTest::newRow("UTF-16 LE") << le << true << cafe << false;
    QTest::newRow("UTF-16 BE") << be << true << cafe << false;
    QTest::newRow("UTF-16 LE backup") << le << false << cafe << false;
    // 0x80 is the euro sign in Windows-1252, and these bytes are not valid UTF-8. The literal is
    // split so that the 5 is not taken into the hex escape.
    QTest::newRow("Windows-1252") << QByteArray("Caf\xE9 \x80" "5") << true << cafe << true;
    // One bad byte beside text that only UTF-8 writes: the byte alone is lost.
    const QString burger = QStringLiteral("Caf\u00e9 \U0001F354");
    QTest::newRow("a bad byte in a CSV of UTF-8")
        << burger.toUtf8() + "\xFF," << true << burger + QChar(0xFFFD) + u',' << false;
    QTest::newRow("a bad byte in a backup")
        << burger.toUtf8() + "\xFF," << false << burger + QChar(0xFFFD) + u',' << false;
    // A backup is JSON, so its bytes are read as Unicode and a bad one is replaced. Guessing
    // another encoding is left to CSV files, which spreadsheets do save that way.
    QTest::newRow("a backup is never Windows-1252")
        << QByteArray("Caf\xE9") << false << QStringLiteral("Caf") + QChar(0xFFFD) << false;
}

void TestDataExchange::decoding() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, csv);
    QFETCH(QString, text);
    QFETCH(bool, windows1252);
    const DecodedText got = DataExchange::decodeText(bytes, csv ? TextFile::Csv : TextFile::Backup);
    QCOMPARE(got.text, text);
    QCOMPARE(got.windows1252, windows1252);
    // The malformed flag has to agree with the text: it is set exactly when a replacement
    // character stands in for lost bytes.
    QCOMPARE(got.malformed, text.contains(QChar(0xFFFD)));
}

void TestDataExchange::importRows() {
    const auto set = smallAccount();
    // The header mixes case and blanks, and its columns stand in another order than in the
    // program's own export, so they must be found by name. The last row has only separators.
    const QString file = QStringLiteral(
        "Id, Amount ,DATE,Account,Category,Currency,Event,Note,Exclude Report\n"
        "1,-250,05/01/2024,cash,Food,,,lunch,x\n"
        "2,\"1,200.50\",06/01/2024,,,,Trip,,no\n"
        "3,abc,06/01/2024,Cash,Food,,,,\n"
        "4,0,06/01/2024,Cash,Food,,,,\n"
        "5,-70,31/02/2024,Cash,Food,,,,\n"
        "6,-10,07/01/2024,,,UGX,trip,,TRUE\n"
        ",,,,,,,,\n");
    const CsvImport got = DataExchange::_fromMoneyLoverCsv(file, *set);
    // Skipped are "abc", the amount 0 and 31 February. The row of empty cells is no data and does
    // not count as skipped.
    QCOMPARE(got.skipped, 3);
    QVERIFY(!got.monthFirst);
    // A record the import makes comes just before the first transaction that needs it. The first
    // row needs a category; the second a wallet, a category and an event; the last only one more
    // category, as its wallet and event exist by then.
    QCOMPARE(kindsOf(got.saves), QStringList({"categories", "transactions", "wallets", "categories", "events",
                                              "transactions", "categories", "transactions"}));
    const Record lunch = got.saves[1].data;
    // The id is worked out from the account name as the file writes it, the file's own Id, the day
    // and the amount. Importing the same file again therefore gives the same ids and no second set
    // of records.
    QCOMPARE(lunch.syncIdString(), stableUuid(QStringLiteral("moneylover:cash:1:2024-01-05:-250.0")));
    // "cash" finds the wallet "Cash", so names are compared without regard to case.
    QCOMPARE(lunch.field("walletSyncId").text, std::string("w1"));
    QCOMPARE(lunch.field("date").text, std::string("2024-01-05T12:00:00"));
    QCOMPARE(lunch.field("note").text, std::string("lunch"));
    QVERIFY(lunch.field("excludeFromReport").boolean);
    QCOMPARE(got.saves[1].data.field("categorySyncId").text, got.saves[0].data.syncId());
    // "Food" for an expense is a new Expense category, "Others" for income and expense are two.
    QCOMPARE(got.saves[0].data.field("type").text, std::string("Expense"));
    // The second row names no category, and its amount is positive, so "Others" is made as Income.
    // The last row's -10 needs an Expense one; the two share a name but not a type.
    QCOMPARE(got.saves[3].data.field("name").text, std::string("Others"));
    QCOMPARE(got.saves[3].data.field("type").text, std::string("Income"));
    QCOMPARE(got.saves[6].data.field("type").text, std::string("Expense"));
    const Record imported = got.saves[2].data;
    // Rows without an account go into a wallet called "Imported". Its currency is KES, as the row
    // that makes it names none and KES is the account's base.
    QCOMPARE(imported.field("name").text, std::string("Imported"));
    QCOMPARE(imported.field("currency").text, std::string("KES"));
    QCOMPARE(got.saves[5].data.field("amount").number, 1200.5);
    // An empty cell leaves the field out; it does not store an empty note.
    QVERIFY(got.saves[5].data.field("note").isMissing());
    QCOMPARE(got.saves[5].data.field("eventSyncId").text, got.saves[4].data.syncId());
    // The second row of "Imported" and of the event "trip" finds what the first one made.
    QCOMPARE(got.saves[7].data.field("walletSyncId").text, imported.syncId());
    QCOMPARE(got.saves[7].data.field("eventSyncId").text, got.saves[4].data.syncId());
    QVERIFY(got.saves[7].data.field("excludeFromReport").boolean);
}

void TestDataExchange::importMonthFirstColumn() {
    const auto set = smallAccount();
    // 01/13 and 12/31 cannot be day first, so the whole column is read month first. That also
    // settles 01/05, which becomes 5 January and not 1 May.
    const QString file = QStringLiteral("Amount,Date\n-1,01/05/2024\n-2,01/13/2024\n-3,12/31/2023\n");
    const CsvImport got = DataExchange::_fromMoneyLoverCsv(file, *set);
    QVERIFY(got.monthFirst);
    QCOMPARE(got.skipped, 0);
    QStringList dates;
    for (const RecordChange& c : got.saves)
        if (c.kind == Kind::transactions) dates << QString::fromStdString(c.data.field("date").text).left(10);
    QCOMPARE(dates, QStringList({"2024-01-05", "2024-01-13", "2023-12-31"}));
    // One impossible date either way keeps the column day first.
    const CsvImport mixed =
        DataExchange::_fromMoneyLoverCsv(QStringLiteral("Amount,Date\n-1,01/13/2024\n-2,31/12/2024\n"), *set);
    QVERIFY(!mixed.monthFirst);
    // 31/12 rules out month first and 01/13 rules out day first. The column stays day first, and
    // the row that does not fit, 01/13, is skipped.
    QCOMPARE(mixed.skipped, 1);
}

void TestDataExchange::dateOrders_data() {
    QTest::addColumn<QString>("dates");
    QTest::addColumn<bool>("slashDays");
    QTest::addColumn<bool>("monthFirst");
    QTest::addColumn<bool>("eitherOrder");
    // These are the earliest and latest day read, not those of the first and last row. Read day
    // first, 07/01 and 07/12 are 7 January and 7 December, so the span stretches over most of a
    // year and can warn the user of a wrong order.
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    // The first twelve days of July written month first cannot be told from days of the year.
    QTest::newRow("every day 12 or less") << "07/01/2024 07/12/2024 07/05/2024" << true << false << true
                                          << QDate(2024, 1, 7) << QDate(2024, 12, 7);
    QTest::newRow("a day above 12 tells month first") << "07/13/2024 07/01/2024" << true << true << false
                                                      << QDate(2024, 7, 1) << QDate(2024, 7, 13);
    QTest::newRow("a day above 12 tells day first") << "13/07/2024 01/07/2024" << true << false << false
                                                    << QDate(2024, 7, 1) << QDate(2024, 7, 13);
    // Day and month are equal in each date, so both orders give the same days and there is nothing
    // to ask the user.
    QTest::newRow("days that are their months") << "01/01/2024 05/05/2024" << true << false << false
                                                 << QDate(2024, 1, 1) << QDate(2024, 5, 5);
    // ISO dates have one reading only, so the question of day or month first does not arise.
    QTest::newRow("ISO days only") << "2024-07-01 2024-07-12" << false << false << false << QDate(2024, 7, 1)
                                   << QDate(2024, 7, 12);
}

void TestDataExchange::dateOrders() {
    QFETCH(QString, dates);
    QFETCH(bool, slashDays);
    QFETCH(bool, monthFirst);
    QFETCH(bool, eitherOrder);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    // Each date becomes one row of a small file with the same amount. The rows go into an empty
    // account, so none is matched to an existing record.
    QString file = QStringLiteral("Amount,Date");
    for (const QString& d : dates.split(u' '))
        file += QStringLiteral("\n-5,") + d;
    const CsvImport got = DataExchange::_fromMoneyLoverCsv(file, *DataSet::fromRecords({}, fixedClock()));
    QCOMPARE(got.slashDays, slashDays);
    QCOMPARE(got.monthFirst, monthFirst);
    QCOMPARE(got.eitherOrder, eitherOrder);
    QCOMPARE(got.firstDay, first);
    QCOMPARE(got.lastDay, last);
}

// A day outside the years every list and picker shows could never be seen, edited or deleted again.
void TestDataExchange::importSkipsDaysNoListShows() {
    const QString file = QStringLiteral("Amount,Date\n-1,1901-05-01\n-2,01/05/2199\n-3,2000-01-01\n-4,2100-01-01\n"
                                        "-5,1999-12-31T23:59:00\n-6,abc\n");
    const CsvImport got = DataExchange::_fromMoneyLoverCsv(file, *DataSet::fromRecords({}, fixedClock()));
    QStringList days;
    for (const RecordChange& c : got.saves)
        if (c.kind == Kind::transactions) days << QString::fromStdString(c.data.field("date").text);
    // Both limits are included: 1 January 2000 and 1 January 2100 stay, while one minute before
    // midnight on 31 December 1999 is out.
    QCOMPARE(days, QStringList({"2000-01-01T00:00:00", "2100-01-01T00:00:00"}));
    // Three rows lie outside the years and one has no day at all; both kinds are in the total, and
    // only the first three are in outOfRange.
    QCOMPARE(got.skipped, 4);
    QCOMPARE(got.outOfRange, 3);
}

// Another app's export of two wallets: UTF-16 with its mark, ";" between cells, decimal commas.
void TestDataExchange::importTwoWallets() {
    // The folder comes from a macro that the build sets, so the test finds the file from any
    // working directory.
    QFile fixture(QStringLiteral(ELMARO_EXCHANGE_FIXTURES "/two_wallets.csv"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    const DecodedText text = DataExchange::decodeText(fixture.readAll(), TextFile::Csv);
    QVERIFY(!text.malformed);
    const CsvImport got = DataExchange::_fromMoneyLoverCsv(text.text, *smallAccount());
    QCOMPARE(got.skipped, 0);
    QVERIFY(!got.monthFirst);
    // Transactions name their wallet by id, so this map from id to name lets the rows below be
    // compared as readable text.
    QHash<QString, QString> walletNames;
    for (const RecordChange& c : got.saves)
        if (c.kind == Kind::wallets) walletNames.insert(c.data.syncIdString(), QString::fromStdString(c.data.field("name").text));
    // "Cash" is this account's own wallet; "Bank" is made once.
    walletNames.insert(QStringLiteral("w1"), QStringLiteral("Cash"));
    // Had "Bank" been made again for a later row, its second id would bring the map to 3.
    QCOMPARE(walletNames.size(), 2);
    QStringList rows;
    for (const RecordChange& c : got.saves) {
        if (c.kind != Kind::transactions) continue;
        const Record& t = c.data;
        // Each transaction becomes one line of text, so a failed comparison shows the whole row.
        // The amount has two decimals and the day is cut to its date.
        rows << QStringLiteral("%1 %2 %3 %4 %5")
                    .arg(walletNames.value(QString::fromStdString(t.field("walletSyncId").text)), QString::number(t.field("amount").number, 'f', 2),
                         QString::fromStdString(t.field("date").text).left(10),
                         QString::fromStdString(t.field("note").text),
                         t.field("excludeFromReport").boolean ? QStringLiteral("excluded") : QStringLiteral("counted"));
    }
    // The rows keep the file's order, with the wallets mixed. The two blanks after 2024-07-20
    // enclose an empty note, and the semicolon inside a note did not split its cell.
    QCOMPARE(rows, QStringList({"Cash -1200.50 2024-07-03 Lunch at Caf\u00e9 Nyama counted",
                                "Bank 85000.00 2024-07-04 July pay counted",
                                "Cash -350.00 2024-07-15 Matatu; to town excluded",
                                "Bank -25000.00 2024-07-20  counted",
                                "Bank -1250.75 2024-07-21 =2+2 is not a formula counted"}));
}

void TestDataExchange::importSameSeed() {
    const auto set = smallAccount();
    // Three rows alike in every cell are three payments, not one payment given three times, so
    // none may be dropped.
    const QString file = QStringLiteral("Amount,Date,Account\n-5,2024-01-05,Cash\n-5,2024-01-05,Cash\n"
                                        "-5,2024-01-05,Cash\n");
    const CsvImport got = DataExchange::_fromMoneyLoverCsv(file, *set);
    QStringList ids;
    for (const RecordChange& c : got.saves)
        ids << c.data.syncIdString();
    // The file has no Id column, which leaves the place between two colons empty. The amount is
    // written with one decimal, as -5.0.
    const QString seed = QStringLiteral("moneylover:Cash::2024-01-05:-5.0");
    // The first save is the category made for the rows, so the transactions start at 1. The first
    // of them has the plain seed, and repeats add ":2" and ":3" to get ids of their own.
    QCOMPARE(ids.mid(1), QStringList({stableUuid(seed), stableUuid(seed + ":2"), stableUuid(seed + ":3")}));
    // The ids a file gave before are the ids it gives now: the first 16 bytes of the seed's SHA-256.
    QCOMPARE(ids.mid(1, 2), QStringList({QStringLiteral("8f5facaf-3860-41db-bf78-6d7f921c2c26"),
                                         QStringLiteral("211713ed-6fe1-4868-8aea-75d82a2aeb41")}));
    // The same file again gives the same ids.
    const CsvImport again = DataExchange::_fromMoneyLoverCsv(file, *set);
    // Position 3 is the third of the equal rows, whose id depends on the count of repeats starting
    // again for each import.
    QCOMPARE(again.saves[3].data.syncIdString(), ids[3]);
}

namespace {
// The transactions an import saves, each as its JSON text with the ids of the records the import made
// itself (new wallets, categories, events) replaced by the kind and name of each.
QStringList transactionsNamingNewRecords(const CsvImport& read) {
    // Maps the id of each record the import made to its kind and name. A single pass is enough
    // because such a record comes before the transactions that use it.
    QHash<std::string, std::string> made;
    QStringList out;
    for (const RecordChange& c : read.saves) {
        OrderedJson json = c.data.toJson();
        if (c.kind != Kind::transactions) {
            // The id of a new record can differ between two imports, but its kind and name cannot,
            // so these make the results comparable.
            made.insert(json["syncId"].get<std::string>(),
                        c.kind.toStdString() + ':' + json["name"].get<std::string>());
            continue;
        }
        for (const char* key : {"walletSyncId", "categorySyncId", "eventSyncId"})
            if (json[key].is_string() && made.contains(json[key].get<std::string>()))
                json[key] = made.value(json[key].get<std::string>());
        // The whole record goes into the text, so any field that differs, the transaction's own id
        // included, makes the comparison fail.
        out << QString::fromStdString(json.dump());
    }
    return out;
}
} // namespace

void TestDataExchange::importLargeFileAsSmallOnes() {
    // A file large enough to be read in parts gives each row the record it gives when its stretch of the
    // file is read alone: its id (repeated rows each with one of their own), amount, day, wallet,
    // category, event, note and flag; a name new to the account makes one record, before its first row.
    const auto set = smallAccount();
    const QString header =
        QStringLiteral("Id,Date,Category,Amount,Currency,Account,Note,Event,Exclude Report\n");
    // The notes cover what a reader in parts may get wrong: quotes, a backslash, a tab, an emoji,
    // a formula apostrophe and a line break inside a cell, where a file must not be divided.
    const QStringList notes{QString(),
                            QStringLiteral("lunch"),
                            QStringLiteral("\"quoted\" \\ back"),
                            QStringLiteral("tab\there"),
                            QStringLiteral("caf\u00e9 \U0001F354"),
                            QStringLiteral("'=formula"),
                            QStringLiteral("two\nlines")};
    // -0.125 has three decimals and is rounded to cents, which gives the rounding counter
    // something to count. The grouped amount needs quotes because of its comma.
    const QStringList amounts{QStringLiteral("-12.5"), QStringLiteral("\"1,200.50\""), QStringLiteral("3"),
                              QStringLiteral("-0.125"), QStringLiteral("+7.25")};
    // The account's own wallet, with blanks around it, a control character in it, or quoted.
    const QStringList accounts{QStringLiteral("cash"), QStringLiteral("  cash "),
                               QStringLiteral("ca\u0001sh"), QStringLiteral("\" Cash\"")};
    // 20,000 rows are compared with four files of 5,000 rows each.
    constexpr int rowCount = 20000, stretch = 5000;
    QStringList rows;
    for (int i = 0; i < rowCount; ++i) {
        // Every eleventh row repeats the one before it, within its stretch.
        if (i % 11 == 1 && i % stretch != 0) {
            // A repeat of the row before gets an id with ":2". It must not stand first in a
            // stretch: read alone it would lose its partner and get the plain id, and the two
            // readings would differ.
            rows << rows.back();
            continue;
        }
        const QString note = notes[i % notes.size()];
        // The note is always quoted, with inner quotes doubled as CSV asks. The extra QString is a
        // copy, since replace changes the text it is called on.
        const QString quotedNote = u'"' + QString(note).replace(u'"', QStringLiteral("\"\"")) + u'"';
        // The running number makes each row's id its own, apart from the planned repeats. Dates
        // run over 700 days, so each stretch has days above 12 and is clearly day first. New names
        // are rare: one wallet name per stretch and one category name per thousand rows.
        rows << QStringList{QString::number(i),
                            QDate(2024, 1, 1).addDays(i % 700).toString(QStringLiteral("dd/MM/yyyy")),
                            i % 1000 == 5 ? QStringLiteral("New %1").arg(i % 3000) : QStringLiteral("Rent"),
                            amounts[i % amounts.size()],
                            QString(),
                            i % 5000 == 3 ? QStringLiteral("Wallet %1").arg(i / 5000 % 3)
                                          : accounts[i % accounts.size()],
                            quotedNote,
                            i % 9 == 0 ? QStringLiteral("Trip") : QString(),
                            i % 4 == 0 ? QStringLiteral("x") : QString()}
                    .join(u',');
    }
    // The same header goes before the whole file and before each stretch, so all of them are read
    // by the same columns.
    const CsvImport whole = DataExchange::_fromMoneyLoverCsv(header + rows.join(u'\n'), *set);
    QStringList bySmallFiles;
    int rounded = 0;
    for (int from = 0; from < rowCount; from += stretch) {
        const CsvImport part =
            DataExchange::_fromMoneyLoverCsv(header + rows.mid(from, stretch).join(u'\n'), *set);
        bySmallFiles << transactionsNamingNewRecords(part);
        rounded += part.rounded;
    }
    const QStringList read = transactionsNamingNewRecords(whole);
    QCOMPARE(read.size(), rowCount);
    // Compared one by one, so a failure stops at the first row that differs and does not print
    // thousands.
    for (qsizetype i = 0; i < read.size(); ++i)
        QCOMPARE(read[i], bySmallFiles[i]);
    // Makes sure the next comparison means something: two zeros would be equal too.
    QVERIFY(rounded > 0);
    QCOMPARE(whole.rounded, rounded);
    // Each new name made once, before its first row names it.
    QStringList made;
    QSet<std::string> seen;
    for (const RecordChange& c : whole.saves) {
        if (c.kind != Kind::transactions) {
            made << c.kind + u':' + QString::fromStdString(c.data.field("name").text);
            // The ids made so far; a transaction further on may name only these or the account's
            // own.
            seen.insert(c.data.syncIdString().toStdString());
            continue;
        }
        for (const char* key : {"walletSyncId", "categorySyncId", "eventSyncId"}) {
            const JsonField id = c.data.field(key);
            // An empty event cell leaves no text field, so it is passed over. "w1" and "c1" belong
            // to the account and were not made by the import.
            if (id.type == JsonField::Type::String && id.text != "w1" && id.text != "c1")
                QVERIFY(seen.contains(id.text));
        }
    }
    // Kind and name together occur once each, although a name such as "Trip" is used in all parts
    // of the file.
    QCOMPARE(made.size(), QSet<QString>(made.cbegin(), made.cend()).size());
    // The notes read back as the file wrote them, escaped where JSON must.
    QSet<QString> readNotes;
    for (const RecordChange& c : whole.saves)
        if (c.kind == Kind::transactions && !c.data.field("note").isMissing())
            readNotes.insert(QString::fromStdString(c.data.field("note").text));
    // Seven notes were written and six are read, as the empty one leaves no field. The apostrophe
    // before "=formula" is removed, and the other notes are unchanged.
    QCOMPARE(readNotes, QSet<QString>({QStringLiteral("lunch"), QStringLiteral("\"quoted\" \\ back"),
                                       QStringLiteral("tab\there"), QStringLiteral("caf\u00e9 \U0001F354"),
                                       QStringLiteral("=formula"), QStringLiteral("two\nlines")}));
    // The four stretches name wallets 0, 1, 2 and 0 again. The last must find the one made in the
    // first stretch, which tells whether parts share their names.
    QCOMPARE(made.filter(QStringLiteral("wallets:")),
             QStringList({QStringLiteral("wallets:Wallet 0"), QStringLiteral("wallets:Wallet 1"),
                          QStringLiteral("wallets:Wallet 2")}));
    QVERIFY(made.contains(QStringLiteral("events:Trip")));
}

void TestDataExchange::importHeader_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("wallet");
    QTest::newRow("Amount and DATE with blanks") << "Amount, DATE \n-5,2024-01-05" << true << "Imported";
    QTest::newRow("a Wallet column") << "Amount,Date,Wallet\n-5,2024-01-05,Cash" << true << "Cash";
    QTest::newRow("an Account column") << "Amount,Date, account\n-5,2024-01-05,Cash" << true << "Cash";
    // Both columns are there, and "Wallet" wins although "Account" stands first in the file.
    QTest::newRow("Wallet before Account") << "Account,Amount,Date,Wallet\nA,-5,2024-01-05,W" << true << "W";
    // Amount and date are the two columns no row can do without. A file lacking either is refused
    // as a whole, which is clearer than skipping each of its rows.
    QTest::newRow("no Date") << "Amount,When\n-5,2024-01-05" << false << "";
    QTest::newRow("no Amount") << "Sum,Date\n-5,2024-01-05" << false << "";
}

void TestDataExchange::importHeader() {
    QFETCH(QString, file);
    QFETCH(bool, accepted);
    QFETCH(QString, wallet);
    const auto set = DataSet::fromRecords({}, fixedClock());
    if (!accepted) {
        try {
            (void)DataExchange::_fromMoneyLoverCsv(file, *set);
            QFAIL("the file was read");
        } catch (const ExchangeFormatError& e) {
            // The full message is compared, since it tells the user which columns the file needs.
            QCOMPARE(QString::fromUtf8(e.what()), DataExchange::csvColumnsMessage);
        }
        return;
    }
    const CsvImport got = DataExchange::_fromMoneyLoverCsv(file, *set);
    // The account is empty, so the first thing the row needs is a wallet, and that save comes
    // first.
    QCOMPARE(got.saves[0].kind, Kind::wallets);
    QCOMPARE(QString::fromStdString(got.saves[0].data.field("name").text), wallet);
}

void TestDataExchange::fileNames() {
    const QDateTime at(QDate(2025, 3, 7), QTime(14, 5), Qt::LocalTime);
    // The name carries date, hour and minute in an order that sorts by time. It has no colons,
    // which some file systems do not allow.
    QCOMPARE(DataExchange::backupFileName(at), QStringLiteral("elmaro-vendimo_2025-03-07_1405.json"));
    QCOMPARE(DataExchange::csvFileName(at), QStringLiteral("elmaro-vendimo_transactions_2025-03-07_1405.csv"));
}

// One amount cell through the CSV import: the amount it gives, or the reason its row is skipped.
void TestDataExchange::csvAmountCells_data() {
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("stored"); // empty when skipped
    QTest::addColumn<int>("reason");
    // Reasons are used as positions in the list of skips and so start from 0 up; -1 can stand for
    // a row that is kept.
    const int kept = -1;
    QTest::newRow("beyond 64 bits") << "123456789012345678901234567890"
                                    << "" << int(CsvSkip::TooLarge);
    QTest::newRow("below -2^64") << "-18446744073709551617"
                                 << "" << int(CsvSkip::TooLarge);
    QTest::newRow("1e15") << "1e15"
                          << "" << int(CsvSkip::TooLarge);
    // A round 10^12 is one cent above the largest amount, so this row tests the limit at its edge.
    QTest::newRow("1e12") << "1000000000000"
                          << "" << int(CsvSkip::TooLarge);
    QTest::newRow("17 nines") << "99999999999999999"
                              << "" << int(CsvSkip::TooLarge);
    // The largest amount, grouped and negative, has to pass and come out without its commas.
    QTest::newRow("the largest amount") << "-999,999,999,999.99"
                                        << "-999999999999.99" << kept;
    // 12.345 is kept as 12.35, and the import counts it as rounded so that the user can be told.
    QTest::newRow("three decimals") << "12.345"
                                    << "12.35" << kept;
    QTest::newRow("NaN") << "NaN"
                         << "" << int(CsvSkip::NoAmount);
    QTest::newRow("infinity") << "-Infinity"
                              << "" << int(CsvSkip::NoAmount);
    QTest::newRow("a text") << "twelve"
                            << "" << int(CsvSkip::NoAmount);
    QTest::newRow("minus zero") << "-0"
                                << "" << int(CsvSkip::ZeroAmount);
    // The amount is rounded before it is checked for zero: 0.001 becomes 0.00 and is skipped like
    // a written zero.
    QTest::newRow("below a cent") << "0.001"
                                  << "" << int(CsvSkip::ZeroAmount);
}

void TestDataExchange::csvAmountCells() {
    QFETCH(QString, cell);
    QFETCH(QString, stored);
    QFETCH(int, reason);
    const QString file = QStringLiteral("Amount,Date\n-1,2024-01-04\n\"%1\",2024-01-05\n").arg(cell);
    const CsvImport got = DataExchange::_fromMoneyLoverCsv(file, *smallAccount());
    QStringList amounts;
    for (const RecordChange& c : got.saves)
        if (c.kind == Kind::transactions) {
            amounts << QString::fromStdString(c.data.field("amount").textForm());
            // What the import saves must also pass the check that guards the store, or the records
            // would be refused later.
            QVERIFY(!amountFault(c.kind, c.data));
        }
    if (reason < 0) {
        QCOMPARE(amounts, QStringList({"-1.0", stored}));
        QCOMPARE(got.skipped, 0);
        QCOMPARE(got.rounded, stored == QLatin1String("12.35") ? 1 : 0);
    } else {
        QCOMPARE(amounts, QStringList({"-1.0"}));
        QCOMPARE(got.skipped, 1);
        QCOMPARE(got.skips[size_t(reason)].count, 1);
        QCOMPARE(got.skips[size_t(reason)].lines, QList<int>({3}));
    }
}

// One amount value in a backup's transaction: read (and kept to the cent when saved), or the restore
// refused with the record named.
void TestDataExchange::backupAmountCells_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("refusal"); // empty when read
    const QString where = QStringLiteral("Record 2 of transactions (syncId \"t2\"): ");
    // This number fails earlier than the others, when it is read at all, so its message is about
    // the number and not about the limit for amounts.
    QTest::newRow("beyond 64 bits") << "123456789012345678901234567890"
                                    << where + "the number in \"amount\" is too large to be read.";
    QTest::newRow("1e15") << "1e15" << where + "the amount in \"amount\" is above 999,999,999,999.99.";
    QTest::newRow("1e12") << "1000000000000"
                          << where + "the amount in \"amount\" is above 999,999,999,999.99.";
    // A number in quotes is not converted. An amount of the wrong type refuses the file, since
    // skipping one record would leave the restored balances wrong.
    QTest::newRow("NaN as text") << "\"NaN\"" << where + "the amount in \"amount\" is not a number.";
    QTest::newRow("a text") << "\"lots\"" << where + "the amount in \"amount\" is not a number.";
    QTest::newRow("a flag") << "true" << where + "the amount in \"amount\" is not a number.";
    QTest::newRow("three decimals") << "12.345"
                                    << "";
    // Unlike the CSV import, a restore keeps this record, with an amount of 0: a backup has to
    // bring back each record it holds.
    QTest::newRow("below a cent") << "0.001"
                                  << "";
    QTest::newRow("minus zero") << "-0.0"
                                << "";
    QTest::newRow("the largest amount") << "999999999999.99"
                                        << "";
}

void TestDataExchange::backupAmountCells() {
    QFETCH(QString, value);
    QFETCH(QString, refusal);
    // A raw string is used here because some of the values contain double quotes themselves. The
    // good first record makes the tested one number 2 in the messages.
    const QByteArray file =
        QStringLiteral(R"({"format":"kivora-exchange","transactions":[{"syncId":"t1","amount":-5},)"
                       R"({"syncId":"t2","amount":%1}]})")
            .arg(value)
            .toUtf8();
    if (!refusal.isEmpty()) {
        try {
            (void)DataExchange::_fromExchange(file, QString());
            QFAIL("the file was read");
        } catch (const ExchangeFormatError& e) {
            QCOMPARE(QString::fromUtf8(e.what()), refusal);
        }
        return;
    }
    const ExchangeContent got = DataExchange::_fromExchange(file, QString());
    QCOMPARE(got.saves.size(), size_t(2));
    // Only the two amounts that change count as rounded. Minus zero does not, as its value stays
    // the same.
    QCOMPARE(got.rounded, value == QLatin1String("12.345") || value == QLatin1String("0.001") ? 1 : 0);
    // The store keeps it to the cent, never as a negative zero.
    const auto rows = DataController::stampChanges(got.saves, QStringLiteral("2025-03-07T14:05:00"), true);
    // The tested record is the last of the two.
    const double kept = rows.back().data.field("amount").number;
    // Adding 0.0 turns a negative zero into a plain one and changes no other value.
    QCOMPARE(kept, roundCents(value.toDouble()) + 0.0);
    // -0.0 and 0.0 compare as equal, so the sign needs a check of its own. Kept, it would show up
    // as "-0.0" in the record's text.
    QVERIFY(!std::signbit(kept));
}

// Texts read from a file keep no control characters but tab and line breaks, so a name matches the record
// it names and nothing invisible is stored.
void TestDataExchange::controlCharactersLeaveFileTexts() {
    std::vector<StoredRecord> rows;
    rows.push_back(row(Kind::wallets, "{'syncId':'w1','name':'Cash'}"));
    rows.push_back(row(Kind::categories, "{'syncId':'food','name':'Food','type':'Expense'}"));
    const auto set = DataSet::fromRecords(std::move(rows), fixedClock());
    // An escape character stands in the wallet's name, and a null character is put into the
    // category and the note through %1. The note also has a tab and a line feed, which are meant
    // to stay.
    QString csv = QStringLiteral(
        "Amount,Date,Account,Category,Note\n-5,2024-01-05,Ca\x1Bsh,Fo%1od,\"a%1b\tc\nd\x7F\"\n");
    csv = csv.arg(QChar(0));
    const CsvImport got = DataExchange::_fromMoneyLoverCsv(csv, *set);
    // Only the transaction is saved. If the names had kept their control characters, they would
    // match nothing, and a second "Cash" and "Food" would be made.
    QCOMPARE(kindsOf(got.saves), QStringList({"transactions"}));
    const Record t = got.saves.front().data;
    QCOMPARE(t.field("walletSyncId").text, std::string("w1"));
    QCOMPARE(t.field("categorySyncId").text, std::string("food"));
    QCOMPARE(t.field("note").text, std::string("ab\tc\nd"));

    // Here the characters are JSON escapes, so they exist only after parsing. Cleaning the file's
    // bytes would miss them; the texts themselves must be cleaned.
    const QByteArray backup =
        jsonText("{'format':'kivora-exchange','categories':[{'syncId':'c','name':'Fo\\u0000od',"
                 "'note':'x\\u0085y\\u007f\\tz','tags':['a\\u0007b']}],"
                 "'wallets':[{'syncId':'w','name':'plain \\u00e9'}]}");
    const ExchangeContent back = DataExchange::_fromExchange(backup, QString());
    QCOMPARE(back.saves.size(), size_t(2));
    // Looks a record up by id, so the test does not depend on the order of the kinds. An unknown
    // id gives an empty record, which fails the comparisons that follow.
    const auto find = [&](const char* id) {
        for (const RecordChange& c : back.saves)
            if (c.data.syncId() == id) return c.data;
        return Record();
    };
    QCOMPARE(find("c").field("name").text, std::string("Food"));
    QCOMPARE(find("c").field("note").text, std::string("xy\tz"));
    // Texts inside a list are cleaned too, not just the record's direct fields.
    QCOMPARE(find("c").field("tags").text, std::string("[\"ab\"]"));
    // Letters beyond ASCII are no control characters and stay.
    QCOMPARE(QString::fromStdString(find("w").field("name").text), QStringLiteral("plain \u00e9"));
}

void TestDataExchange::skippedRowsSayWhyAndWhere() {
    QString file = QStringLiteral("Amount,Date\n-5,2024-01-05\nabc,2024-01-05\n0,2024-01-05\n-5,someday\n");
    for (int i = 0; i < 7; ++i)
        file += QStringLiteral("1e13,2024-01-06\n");
    file += QStringLiteral("-5,1901-01-01\n");
    const CsvImport got = DataExchange::_fromMoneyLoverCsv(file, *smallAccount());
    // 1 + 1 + 7 + 1 + 1 = 11, one part for each reason in the text below.
    QCOMPARE(got.skipped, 11);
    QCOMPARE(DataExchange::skippedText(got),
             QStringLiteral(
                 "11 row(s) skipped: 1 with no amount that reads as a number (line 3); 1 with an amount "
                 "of 0 (line 4); 7 with an amount above 999,999,999,999.99 (lines 6, 7, 8, 9, 10, \u2026); "
                 "1 with no date that reads as a day (line 5); 1 dated outside the years 2000 to 2100, "
                 "which no list shows (line 13)."));
    // Lines count as the file's: a quoted cell over two lines and a blank line between rows.
    const CsvImport spread = DataExchange::_fromMoneyLoverCsv(
        QStringLiteral("Amount,Note,Date\n-5,\"two\nlines\",2024-01-05\n\nabc,,2024-01-05\n"),
        *smallAccount());
    QCOMPARE(spread.skips[size_t(CsvSkip::NoAmount)].lines, QList<int>({5}));
    // With nothing skipped the text is empty, so a caller can show it without asking first.
    QCOMPARE(DataExchange::skippedText(DataExchange::_fromMoneyLoverCsv(
                 QStringLiteral("Amount,Date\n-5,2024-01-05\n"), *smallAccount())),
             QString());
}

// This program's own export read back: into the account it came from nothing is added and an exclusion
// changed in the file is honoured on the matched transaction; into an empty account every row is there once.
void TestDataExchange::ownExportReadsBack() {
    std::vector<StoredRecord> rows;
    rows.push_back(row(Kind::wallets, "{'syncId':'w1','name':'Cash','currency':'KES'}"));
    rows.push_back(row(Kind::categories, "{'syncId':'c1','name':'Rent','type':'Expense'}"));
    rows.push_back(row(Kind::categories, "{'syncId':'adj','name':'Adjustment','type':'Income'}"));
    rows.push_back(row(Kind::people, "{'syncId':'p1','name':'Ann'}"));
    rows.push_back(row(Kind::transactions, "{'syncId':'t1','amount':-1200.0,'date':'2025-01-05T09:30:00',"
                                           "'walletSyncId':'w1','categorySyncId':'c1','note':' rent '}"));
    // Two transactions alike in every exported cell are two rows and match two transactions.
    rows.push_back(row(Kind::transactions, "{'syncId':'t2','amount':-3.5,'date':'2025-01-06T08:00:00',"
                                           "'walletSyncId':'w1','categorySyncId':'c1','personSyncId':'p1'}"));
    rows.push_back(row(Kind::transactions, "{'syncId':'t3','amount':-3.5,'date':'2025-01-06T18:00:00',"
                                           "'walletSyncId':'w1','categorySyncId':'c1','personSyncId':'p1'}"));
    // The one excluded transaction, and the one with a code. Its large amount with cents also has
    // to survive the trip for the match to work.
    rows.push_back(row(Kind::transactions,
                       "{'syncId':'t4','amount':999987654321.08,'date':'2025-01-07T08:00:00',"
                       "'walletSyncId':'w1','categorySyncId':'adj','excludeFromReport':true,"
                       "'code':'ADJ'}"));
    const auto set = DataSet::fromRecords(std::move(rows), fixedClock());
    const QString exported = QString::fromUtf8(DataExchange::_exportCsv(*set).bytes);

    const CsvImport same = DataExchange::_fromMoneyLoverCsv(exported, *set);
    QVERIFY(same.ownExport);
    // All four rows find their transaction. t1 matches although its stored note has blanks around
    // it, and t2 and t3 match although the day without its time makes their rows equal.
    QCOMPARE(same.matched, 4);
    QVERIFY(same.saves.empty());

    // The user unticks the exclusion in a spreadsheet: only that transaction is saved again, under its id.
    QString edited = exported;
    // The cell before the code holds the exclusion. Only the t4 row has ",yes,ADJ", so only that
    // row changes.
    edited.replace(QStringLiteral(",yes,ADJ"), QStringLiteral(",,ADJ"));
    const CsvImport changed = DataExchange::_fromMoneyLoverCsv(edited, *set);
    QCOMPARE(changed.matched, 4);
    // The edited row still counts as matched, so the exclusion is not part of what identifies a
    // transaction. If it were, the edit would add a fifth record.
    QCOMPARE(changed.matchedUpdated, 1);
    QCOMPARE(kindsOf(changed.saves), QStringList({"transactions"}));
    QCOMPARE(changed.saves.front().data.syncIdString(), QStringLiteral("t4"));
    QVERIFY(!Txn(changed.saves.front().data).excludeFromReport());

    // A row more than the device holds is added.
    const CsvImport extra =
        DataExchange::_fromMoneyLoverCsv(exported + u'\n' + exported.split(u'\n').last(), *set);
    // The added line repeats the file's last row. Its transaction is already taken by the first
    // copy, so the second copy is new: each transaction matches one row only.
    QCOMPARE(extra.matched, 4);
    QCOMPARE(kindsOf(extra.saves), QStringList({"transactions"}));

    // Another program's file is never matched this way.
    QString foreign = exported;
    // Renaming one column is enough: the header tells whose file it is. Another program's rows
    // must not be laid over existing transactions just because they look alike.
    foreign.replace(QStringLiteral("Excluded,Code"), QStringLiteral("Exclude report,Code"));
    QVERIFY(!DataExchange::_fromMoneyLoverCsv(foreign, *set).ownExport);

    const CsvImport empty =
        DataExchange::_fromMoneyLoverCsv(exported, *DataSet::fromRecords({}, fixedClock()));
    // An empty account has nothing to match, so all four rows become new transactions.
    QCOMPARE(empty.matched, 0);
    QList<double> amounts;
    int excluded = 0;
    QSet<QString> ids;
    for (const RecordChange& c : empty.saves) {
        if (c.kind != Kind::transactions) continue;
        amounts << Txn(c.data).amount();
        // Only t4 is excluded in the export, so the count shows that the flag is carried over and
        // not spread to other rows.
        excluded += Txn(c.data).excludeFromReport() ? 1 : 0;
        ids.insert(c.data.syncIdString());
    }
    std::sort(amounts.begin(), amounts.end());
    QCOMPARE(amounts, QList<double>({-1200.0, -3.5, -3.5, 999987654321.08}));
    QCOMPARE(excluded, 1);
    // t2 and t3 are equal in the file but must have different ids, or one would overwrite the
    // other in the store.
    QCOMPARE(ids.size(), 4);
}

void TestDataExchange::backupSaysWhoseItIs() {
    const auto set = smallAccount();
    QSet<QString> all(Kind::all().cbegin(), Kind::all().cend());
    const ExportedFile out =
        DataExchange::exchangeJson(*set, lookups(), fixedClock()->now(), all, {},
                                   BackupUser{QStringLiteral("oid-1"), QStringLiteral("ann@x.org")});
    const OrderedJson json = OrderedJson::parse(out.bytes.toStdString());
    // The whole object is compared, so nothing about the user beyond the id and the name may get
    // into the file.
    QVERIFY(json["user"] == jsonOf("{'oid':'oid-1','name':'ann@x.org'}"));
    const ExchangeContent back = DataExchange::_fromExchange(out.bytes, QStringLiteral("mine"));
    QCOMPARE(back.userOid, QStringLiteral("oid-1"));
    QCOMPARE(back.userName, QStringLiteral("ann@x.org"));
    QCOMPARE(back.baseCurrency, QStringLiteral("KES"));
    // Gives the settings id the file carries, although "mine" was passed in for the record to be
    // saved. The two show whether the backup comes from this account.
    QCOMPARE(back.settingsSyncId, QStringLiteral("s1"));
    // The demo's backup names no user.
    const ExportedFile demo = DataExchange::exchangeJson(*set, lookups(), fixedClock()->now(), all);
    // Without a user the key is left out altogether, not written empty, and the reader then gives
    // an empty id.
    QVERIFY(!OrderedJson::parse(demo.bytes.toStdString()).contains("user"));
    QVERIFY(DataExchange::_fromExchange(demo.bytes, QString()).userOid.isEmpty());
}

void TestDataExchange::eitherOrderGivesBothReadings() {
    // Two dates can be read either way and the ISO one cannot. Day first they are 7 January and 3
    // December; month first, 1 July and 12 March.
    const QString file = QStringLiteral("Amount,Date\n-1,07/01/2024\n-2,03/12/2024\n-3,2024-05-05\n");
    const auto empty = DataSet::fromRecords({}, fixedClock());
    const CsvImport guessed = DataExchange::_fromMoneyLoverCsv(file, *empty);
    QVERIFY(guessed.eitherOrder);
    // Day first is the guess when nothing decides, and eitherOrder tells the caller that it was
    // one.
    QVERIFY(!guessed.monthFirst);
    QCOMPARE(guessed.firstDay, QDate(2024, 1, 7));
    QCOMPARE(guessed.lastDay, QDate(2024, 12, 3));
    // The span under the other order is given along with the guess, so the user can compare both
    // before choosing.
    QCOMPARE(guessed.otherFirstDay, QDate(2024, 3, 12));
    QCOMPARE(guessed.otherLastDay, QDate(2024, 7, 1));
    // The last argument sets the order in place of the guess, for when the user has chosen month
    // first.
    const CsvImport monthFirst = DataExchange::_fromMoneyLoverCsv(file, *empty, {}, true);
    QVERIFY(monthFirst.monthFirst);
    QCOMPARE(monthFirst.firstDay, QDate(2024, 3, 12));
    QCOMPARE(monthFirst.lastDay, QDate(2024, 7, 1));
    // The other span now belongs to the day-first reading, so the two have changed places.
    QCOMPARE(monthFirst.otherFirstDay, QDate(2024, 1, 7));
    QStringList days;
    for (const RecordChange& c : monthFirst.saves)
        if (c.kind == Kind::transactions) days << QString::fromStdString(c.data.field("date").text).left(10);
    // The ISO day is the same in both readings; the order chosen touches only the dates with
    // slashes.
    QCOMPARE(days, QStringList({"2024-07-01", "2024-03-12", "2024-05-05"}));
}

// A core application without windows is enough for these tests. The moc output is included after
// it because the test class is defined in this source file.
QTEST_GUILESS_MAIN(TestDataExchange)
#include "test_data_exchange.moc"
