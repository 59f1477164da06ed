// The readers of the console's two answers and the geometry of the sign-up bars: what is missing or of
// another type reads 0 or empty, objects are found ignoring case but counts only by their exact key, and
// no bar is lower than its stub.

#include "features/admin/admin_api.h"
#include "features/admin/admin_stats.h"
#include "features/admin/admin_user.h"
#include "features/admin/signup_bars.h"
#include "json_text.h"

#include <QTest>

using namespace elmaro;
using namespace elmaro::admin;
using elmaro::test::jsonOf;

namespace {
// Flattens the counts to text so that one QString column can hold what a row expects. An empty
// list gives an empty text, while a single zero gives "0", so the two stay apart.
QString joined(const QList<qint64>& counts) {
    QStringList out;
    for (const qint64 c : counts) out << QString::number(c);
    return out.join(QLatin1Char(','));
}
// Takes only the counts of the rows; their labels are left to rowsInOrder.
QString joined(const QList<CountRow>& rows) {
    QStringList out;
    for (const CountRow& r : rows) out << QString::number(r.count);
    return out.join(QLatin1Char(','));
}
// "value|note" of each tile.
QString tilesOf(const AdminStats& s) {
    QStringList out;
    // The bar is added even when the note is empty, so a tile without a note ends in "|", as in "0
    // / 0|".
    for (const StatTile& t : s.tiles()) out << t.value + QLatin1Char('|') + t.note;
    return out.join(QStringLiteral("; "));
}
} // namespace

// Qt Test finds the private slots through the meta-object. It pairs a slot with the one of the
// same name ending in _data and runs it once for each row added there, so the two names must
// change together.
class TestAdminReaders : public QObject {
    Q_OBJECT
private slots:
    void wholeNumbers_data();
    void wholeNumbers();
    void stats_data();
    void stats();
    void rowsInOrder();
    void bars_data();
    void bars();
    void barsShareTheWidth();
    void user_data();
    void user();
    void userList_data();
    void userList();
};

void TestAdminReaders::wholeNumbers_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<qint64>("expected");
    // The JSON is written with single quotes, which jsonOf takes for strings, so the rows need no
    // escaping.
    QTest::newRow("integer") << "12" << qint64(12);
    QTest::newRow("fraction cut off") << "12.9" << qint64(12);
    // Tells cutting off from rounding down: -2.5 gives -2, where a floor would give -3.
    QTest::newRow("negative fraction toward zero") << "-2.5" << qint64(-2);
    // This is 2^64 - 1, the largest unsigned 64-bit number. It does not fit a qint64, and a plain
    // cast would wrap it to -1.
    QTest::newRow("unsigned beyond 64 bits kept at the top") << "18446744073709551615" << std::numeric_limits<qint64>::max();
    // Converting a double outside the range of qint64 is undefined in C++, so the limit has to be
    // applied before the cast.
    QTest::newRow("huge float kept at the top") << "1e300" << std::numeric_limits<qint64>::max();
    QTest::newRow("null") << "null" << qint64(0);
    QTest::newRow("number as text") << "'7'" << qint64(0);
    // A flag is not taken for a number: true gives 0, not 1.
    QTest::newRow("flag") << "true" << qint64(0);
    // A list of one number is not unwrapped.
    QTest::newRow("list") << "[3]" << qint64(0);
    QTest::newRow("object") << "{'count':3}" << qint64(0);
}

void TestAdminReaders::wholeNumbers() {
    QFETCH(QString, value);
    QFETCH(qint64, expected);
    // The temporary byte array lives until the end of this statement, so the pointer stays valid
    // while jsonOf parses.
    const OrderedJson v = jsonOf(value.toUtf8().constData());
    QCOMPARE(_n(&v), expected);
    // No value at all counts like a JSON null.
    QCOMPARE(_n(nullptr), qint64(0));
}

void TestAdminReaders::stats_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("tiles");
    QTest::addColumn<QString>("signups");
    QTest::addColumn<QString>("byStatus");
    QTest::addColumn<QString>("data");
    // The four tiles in order: total with admins and Google, new in 7 / 30 days, active today with
    // the week, and sessions on phone / web. Rows that lack these counts share this text.
    const QString zeroTiles = QStringLiteral("0|0 admin · 0 Google; 0 / 0|; 0|0 this week; 0 / 0|phone / web");
    // Five statuses and six data counts are listed even when the answer holds none of them, so a
    // missing count shows as 0 and its row does not disappear.
    const QString zeroStatus = QStringLiteral("0,0,0,0,0");
    const QString zeroData = QStringLiteral("0,0,0,0,0,0");
    QTest::newRow("empty answer") << "{}" << zeroTiles << "" << zeroStatus << zeroData;
    // Wallets is the third of the six data rows, so its 9 must land in third place with zeros
    // around it.
    QTest::newRow("no users, sessions and data only")
        << "{'sessions':{'mobile24h':3,'web24h':1},'data':{'wallets':9}}"
        << "0|0 admin · 0 Google; 0 / 0|; 0|0 this week; 3 / 1|phone / web" << "" << zeroStatus
        << "0,0,9,0,0,0";
    QTest::newRow("objects that are not objects")
        << "{'users':[1,2],'sessions':'many','data':5}" << zeroTiles << "" << zeroStatus << zeroData;
    // The list's first item would be a valid answer with a total of 3, but it is not looked into.
    QTest::newRow("the answer itself a list") << "[{'users':{'total':3}}]" << zeroTiles << "" << zeroStatus << zeroData;
    // Within each expected text the numbers all differ, so two counts read from each other's keys
    // would fail. Only the first sign-up has a day, and 'a' is no date: the count alone decides
    // whether it is listed.
    QTest::newRow("full")
        << "{'users':{'total':120,'admins':2,'withGoogle':40,'new7':5,'new30':21,'active1':17,'active7':60,"
           "'signups':[{'day':'a','count':0},{'count':5},{'count':10}],"
           "'byStatus':{'active':100,'unverified':8,'deletion_pending':2,'deleted':6,'suspended':4}},"
           "'sessions':{'mobile24h':30,'web24h':12},"
           "'data':{'transactions':5000,'transactions30':700,'wallets':150,'budgets':40,'goals':12,'smsMessages':900}}"
        << "120|2 admin · 40 Google; 5 / 21|; 17|60 this week; 30 / 12|phone / web" << "0,5,10"
        << "100,8,2,6,4" << "5000,700,150,40,12,900";
    // Traced: '120' is text and gives 0, 2.9 gives 2, null and {} give 0, and 1.99 gives 1. The
    // -1.5 comes out as -1, so the reader does not raise negative counts to 0.
    QTest::newRow("counts as text, fractions and null")
        << "{'users':{'total':'120','admins':2.9,'withGoogle':null,'new7':-1.5,'new30':{},"
           "'byStatus':{'active':'3','suspended':1.99}}}"
        << "0|2 admin · 0 Google; -1 / 0|; 0|0 this week; 0 / 0|phone / web" << "" << "0,0,0,0,1" << zeroData;
    // USERS, BYSTATUS and Data are found although their case differs. 'Total' is not 'total', so
    // the user count stays 0, and of 'Active':4 and 'active':2 only the 2 is read.
    QTest::newRow("objects ignore case, counts do not")
        << "{'USERS':{'Total':7,'admins':1,'BYSTATUS':{'Active':4,'active':2}},'Data':{'goals':3}}"
        << "0|1 admin · 0 Google; 0 / 0|; 0|0 this week; 0 / 0|phone / web" << "" << "2,0,0,0,0"
        << "0,0,0,0,3,0";
    // Of the six items 3, null and [{'count':9}] are dropped. The other three stay with 0 for the
    // text '4', 2 for 2.5 and 0 for the missing count, so an object without a usable count still
    // takes a place in the chart.
    QTest::newRow("signups: items not objects skipped, counts read as counts")
        << "{'users':{'signups':[3,{'count':'4'},null,{'count':2.5},{'nocount':1},[{'count':9}]]}}" << zeroTiles
        << "0,2,0" << zeroStatus << zeroData;
    // A lone object is not treated as a list of one, so there is no bar of 3.
    QTest::newRow("signups not a list") << "{'users':{'signups':{'count':3}}}" << zeroTiles << "" << zeroStatus
                                        << zeroData;
}

void TestAdminReaders::stats() {
    QFETCH(QString, answer);
    QFETCH(QString, tiles);
    QFETCH(QString, signups);
    QFETCH(QString, byStatus);
    QFETCH(QString, data);
    const AdminStats s = AdminStats::read(jsonOf(answer.toUtf8().constData()));
    QCOMPARE(tilesOf(s), tiles);
    QCOMPARE(joined(s.signups), signups);
    QCOMPARE(joined(s.byStatus), byStatus);
    QCOMPARE(joined(s.data), data);
}

// The stats rows compare numbers by position only; this pins which label stands at each position.
// An empty object is enough, because the labels do not come from the answer.
void TestAdminReaders::rowsInOrder() {
    const AdminStats s = AdminStats::read(OrderedJson::object());
    QStringList labels;
    for (const CountRow& r : s.byStatus) labels << r.label;
    // The parentheses keep the commas inside the braces from splitting the list into further macro
    // arguments.
    QCOMPARE(labels, (QStringList{"Active", "Email not confirmed", "Deletion pending", "Deleted", "Suspended"}));
    labels.clear();
    for (const CountRow& r : s.data) labels << r.label;
    QCOMPARE(labels, (QStringList{"Transactions", "Transactions (30 d)", "Wallets", "Budgets", "Goals", "SMS read"}));
    QStringList tileLabels;
    for (const StatTile& t : s.tiles()) tileLabels << t.label;
    QCOMPARE(tileLabels, (QStringList{"Users", "New 7 / 30 days", "Active today", "Sessions 24 h"}));
}

void TestAdminReaders::bars_data() {
    QTest::addColumn<QList<qint64>>("counts");
    QTest::addColumn<qint64>("max");
    QTest::addColumn<QList<double>>("heights");
    QTest::addColumn<QList<bool>>("zero");
    // A height is count / max * 82 + 4: 0 gives the bare stub of 4, 5 of 10 gives 41 + 4 = 45, and
    // the largest count gives 82 + 4 = 86.
    QTest::newRow("0, 5 and 10") << QList<qint64>{0, 5, 10} << qint64(10) << QList<double>{4, 45, 86}
                                  << QList<bool>{true, false, false};
    // The scale never falls below 1 here, so a stretch without sign-ups does not divide by zero.
    QTest::newRow("all zero: stubs on a scale of 1") << QList<qint64>{0, 0, 0} << qint64(1) << QList<double>{4, 4, 4}
                                                     << QList<bool>{true, true, true};
    QTest::newRow("one day") << QList<qint64>{1} << qint64(1) << QList<double>{86} << QList<bool>{false};
    // One of three gives 82 / 3 + 4, about 31.33; the height is not rounded to whole pixels.
    QTest::newRow("a real height") << QList<qint64>{1, 3} << qint64(3) << QList<double>{82.0 / 3 + 4, 86}
                                   << QList<bool>{false, false};
    // The -5 is drawn like 0 and flagged as zero. Put straight into the formula it would give -5 /
    // 2 * 82 + 4 = -201.
    QTest::newRow("negative counts stand as stubs") << QList<qint64>{-5, 2} << qint64(2) << QList<double>{4, 86}
                                                    << QList<bool>{true, false};
    // The scale is 1 for an empty list too, so scaleMax can be asked before there are any counts.
    QTest::newRow("no days, no bars") << QList<qint64>{} << qint64(1) << QList<double>{} << QList<bool>{};
}

void TestAdminReaders::bars() {
    QFETCH(QList<qint64>, counts);
    QFETCH(qint64, max);
    QFETCH(QList<double>, heights);
    QFETCH(QList<bool>, zero);
    QCOMPARE(SignupBars::scaleMax(counts), max);
    const QList<SignupBar> bars = SignupBars::layout(counts, 300);
    // A failed QCOMPARE leaves the function, so the loop below does not index past the end of
    // heights or zero.
    QCOMPARE(bars.size(), heights.size());
    for (int i = 0; i < bars.size(); ++i) {
        // QCOMPARE allows doubles a small relative difference, so 82.0 / 3 + 4 need not match to
        // the last bit.
        QCOMPARE(bars[i].height, heights[i]);
        QCOMPARE(bars[i].y + bars[i].height, SignupBars::areaHeight); // one base line
        QCOMPARE(bars[i].zero, zero[i]);
        QVERIFY(bars[i].height >= SignupBars::stub);
    }
}

// Three days on a width of 300 get slots of 100, and each bar leaves 1 free on either side: x is
// 1, 101 and 201, the width 98. On a width of 3 a slot is 1, and 1 - 2 would be negative, so the
// width stops at 0.
void TestAdminReaders::barsShareTheWidth() {
    const QList<SignupBar> bars = SignupBars::layout({1, 2, 3}, 300);
    QCOMPARE(bars.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(bars[i].x, 100.0 * i + 1);
        QCOMPARE(bars[i].width, 98.0);
    }
    // Too narrow for the gaps: no negative widths.
    for (const SignupBar& b : SignupBars::layout({1, 2, 3}, 3)) QCOMPARE(b.width, 0.0);
}

// The column myOid is the id of the administrator looking at the card; hasMenu depends on it, the
// other expectations on the item alone.
void TestAdminReaders::user_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("myOid");
    QTest::addColumn<QString>("initials");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<bool>("isAdmin");
    QTest::addColumn<bool>("hasMenu");
    QTest::addColumn<QString>("statusEntry");
    QTest::addColumn<QString>("adminEntry");
    QTest::newRow("no status reads as active")
        << "{'oid':'u-2','name':'Ann Lee','email':'ann@x.io'}" << "u-1" << "AL" << "Active · 0 transactions" << false
        << true << "Suspend" << "Make admin";
    // The day is shown without year or leading zero: 2026-03-05 becomes "5 Mar".
    QTest::newRow("suspended, seen")
        << "{'oid':'u-2','name':'Ann','status':'suspended','transactions':12,'lastSeenOn':'2026-03-05'}" << "u-1"
        << "A" << "Suspended · 12 transactions · seen 5 Mar" << false << true << "Reactivate" << "Make admin";
    QTest::newRow("deletion pending offers Reactivate")
        << "{'oid':'u-2','name':'Ann','status':'deletion_pending','isAdmin':true}" << "u-1" << "A"
        << "Deleting · 0 transactions" << true << true << "Reactivate" << "Remove admin";
    // The entries' texts are worked out even for a card without a menu. hasMenu is what keeps
    // "Suspend" from being offered here.
    QTest::newRow("deleted has no menu") << "{'oid':'u-2','name':'Ann','status':'deleted'}" << "u-1" << "A"
                                         << "Deleted · 0 transactions" << false << false << "Suspend" << "Make admin";
    // With neither name nor email the initials fall back to "?". The count follows the same cut as
    // elsewhere, 3.7 to 3.
    QTest::newRow("unverified") << "{'oid':'u-2','status':'unverified','transactions':3.7}" << "u-1" << "?"
                                << "Unverified · 3 transactions" << false << true << "Suspend" << "Make admin";
    // A status the code does not know is handled like an active one, with a menu that offers
    // "Suspend".
    QTest::newRow("an unknown status shown unchanged") << "{'oid':'u-2','status':'frozen'}" << "u-1" << "?"
                                                       << "frozen · 0 transactions" << false << true << "Suspend"
                                                       << "Make admin";
    // The item's oid equals myOid, so administrators are not offered to suspend themselves or to
    // drop their own rights.
    QTest::newRow("own card has no menu") << "{'oid':'u-1','name':'Me','isAdmin':true}" << "u-1" << "M"
                                          << "Active · 0 transactions" << true << false << "Suspend" << "Remove admin";
    // The missing oid differs from "u-1", so comparing ids alone would give this card a menu; an
    // empty id has to be ruled out by itself.
    QTest::newRow("no oid, no menu") << "{'name':'Ann'}" << "u-1" << "A" << "Active · 0 transactions" << false
                                     << false << "Suspend" << "Make admin";
    QTest::newRow("empty oid, no menu") << "{'oid':'','name':'Ann'}" << "" << "A" << "Active · 0 transactions"
                                        << false << false << "Suspend" << "Make admin";
    // The text 'true' does not grant the admin badge, and the text '12' counts as 0 transactions.
    QTest::newRow("only the value true is an administrator")
        << "{'oid':'u-2','isAdmin':'true','transactions':'12'}" << "u-1" << "?" << "Active · 0 transactions" << false
        << true << "Suspend" << "Make admin";
    QTest::newRow("a day that does not parse leaves out seen")
        << "{'oid':'u-2','lastSeenOn':'last week'}" << "u-1" << "?" << "Active · 0 transactions" << false << true
        << "Suspend" << "Make admin";
    // The number has the digits of a date but is not turned into text and parsed.
    QTest::newRow("a day that is no text leaves out seen")
        << "{'oid':'u-2','lastSeenOn':20260305}" << "u-1" << "?" << "Active · 0 transactions" << false << true
        << "Suspend" << "Make admin";
}

void TestAdminReaders::user() {
    QFETCH(QString, item);
    QFETCH(QString, myOid);
    QFETCH(QString, initials);
    QFETCH(QString, detail);
    QFETCH(bool, isAdmin);
    QFETCH(bool, hasMenu);
    QFETCH(QString, statusEntry);
    QFETCH(QString, adminEntry);
    const AdminUser u = AdminUser::fromJson(jsonOf(item.toUtf8().constData()));
    QCOMPARE(u.initials(), initials);
    QCOMPARE(u.detailLine(), detail);
    QCOMPARE(u.isAdmin, isAdmin);
    // The user object does not know who is looking at it, so the id is handed in.
    QCOMPARE(u.hasMenu(myOid), hasMenu);
    QCOMPARE(u.statusEntry(), statusEntry);
    QCOMPARE(u.adminEntry(), adminEntry);
}

void TestAdminReaders::userList_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("emails");
    // b@x before a@x shows that nothing is sorted. The bare text 'c@x' is not taken for a user
    // with that email.
    QTest::newRow("in the server's order, non-objects skipped")
        << "{'users':[{'email':'b@x'},7,null,'c@x',{'email':'a@x'}],'total':2}" << QStringList{"b@x", "a@x"};
    QTest::newRow("users not a list") << "{'users':{'email':'a@x'}}" << QStringList{};
    // Only the key 'users' is read; a list under another name is not used in its place.
    QTest::newRow("no users") << "{'items':[{'email':'a@x'}]}" << QStringList{};
    QTest::newRow("answer not an object") << "[{'email':'a@x'}]" << QStringList{};
}

void TestAdminReaders::userList() {
    QFETCH(QString, answer);
    QFETCH(QStringList, emails);
    QStringList seen;
    for (const AdminUser& u : AdminUser::readList(jsonOf(answer.toUtf8().constData()))) seen << u.email;
    QCOMPARE(seen, emails);
}

// The readers need no window, so a core application is enough. The .moc file is included below
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestAdminReaders)
#include "test_admin_readers.moc"
