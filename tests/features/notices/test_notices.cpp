// The notices: what each condition of the data set gives (ids, stamps, titles, colours, bodies), the seen
// stamps and their pruning, the unread ones, the bell's look and the sheet's sections.

#include "features/notices/notices_sheet_model.h"
#include "features/notices/notification_bell_model.h"
#include "features/theme/app_colors.h"
#include "notices_rig.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace elmaro;
using namespace elmaro::test;

namespace {
// The category that the Groceries budget and its transactions refer to by the id 'food'. A budget
// counts spending through this id, so the three texts must agree on it.
const char* food = "{'syncId':'food','name':'Food','type':'Expense'}";
// A bill due on the given day of March 2025, padded to two digits: 9 gives 2025-03-09. The text
// lives in one static buffer, so the pointer is good until the next call; a list that holds two of
// these pointers would show the later day twice. Copy the text, as row does, or use it once per
// load.
const char* rent(int day) {
    static std::string text;
    text = "{'syncId':'R','name':'Rent','amount':-1500,'nextDueDate':'2025-03-" + std::string(day < 10 ? "0" : "") +
           std::to_string(day) + "'}";
    return text.c_str();
}
} // namespace

// Most checks follow one path: a fresh NoticesRig, whose today is 10 March 2025 unless a test
// passes another date, takes rows through load, and the test compares notices() or unread(). Since
// the rig holds its own clock, preferences and centre, no test depends on another. Dates, stamps
// and the count of days left in the tables all hang on that fixed day.
class TestNotices : public QObject {
    Q_OBJECT
private slots:
    void notices_data();
    void notices();
    void billAcrossTheSpringChange_data();
    void billAcrossTheSpringChange();
    void bodies_data();
    void bodies();
    void budgetNames_data();
    void budgetNames();
    void emptyUntilLoaded();
    void newStampsAreUnreadAgain();
    void markSeenPrunesAndStores();
    void corruptSeenMapShowsEverythingNew_data();
    void corruptSeenMapShowsEverythingNew();
    void switchesRewriteBodiesOnly();
    void clockAloneDoesNotRefresh();
    void bell_data();
    void bell();
    void sheetSections();
};

// Ids, stamps, titles and colours are parallel lists: the entries at one index describe one
// notice, in the order the centre gives them. Four empty lists say that the rows must give no
// notice.
void TestNotices::notices_data() {
    QTest::addColumn<QStringList>("rows"); // "kind|json"
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QStringList>("stamps");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QList<quint32>>("colors");
    // Copies the text into a QString at once, so rent may reuse its buffer for the next row.
    // noticeSet passes the text through quoted a second time, so quoted must leave its own result
    // as it is.
    auto row = [](const QString& kind, const char* json) { return kind + u'|' + QString::fromStdString(quoted(json)); };
    const QString m = Kind::pendingMessages, r = Kind::recurring, b = Kind::budgets, t = Kind::transactions;

    QTest::newRow("one message") << QStringList{row(m, "{'syncId':'m1','receivedAt':'2025-03-09T10:00:00'}")}
                                 << QStringList{"sms"} << QStringList{"m1"} << QStringList{"1 money message to review"}
                                 << QList<quint32>{AppColors::brand};
    // The message of 11:00 is the newest but is already posted, so it counts neither for the title
    // nor for the stamp. Two remain, and the later of them, 'new', gives its id as the stamp.
    QTest::newRow("two messages, the newest pending one stamps")
        << QStringList{row(m, "{'syncId':'old','receivedAt':'2025-03-08T10:00:00'}"),
                       row(m, "{'syncId':'posted','receivedAt':'2025-03-09T11:00:00','status':'Posted'}"),
                       row(m, "{'syncId':'new','receivedAt':'2025-03-09T10:00:00'}")}
        << QStringList{"sms"} << QStringList{"new"} << QStringList{"2 money messages to review"}
        << QList<quint32>{AppColors::brand};
    // The near edge of the window: the 13th is 3 days from the 10th and gives nothing, while the
    // 12th, 2 days off, gives the first notice.
    QTest::newRow("bill in 3 days") << QStringList{row(r, rent(13))} << QStringList{} << QStringList{} << QStringList{}
                                    << QList<quint32>{};
    // A bill's stamp is its due date without zero padding, plus its state. The state is part of it
    // so that a bill already seen as "soon" counts as new once it is due today or overdue.
    QTest::newRow("bill in 2 days") << QStringList{row(r, rent(12))} << QStringList{"bill:R"}
                                    << QStringList{"2025-3-12:soon"} << QStringList{"Rent is due in 2 days"}
                                    << QList<quint32>{AppColors::amber};
    QTest::newRow("bill tomorrow") << QStringList{row(r, rent(11))} << QStringList{"bill:R"}
                                   << QStringList{"2025-3-11:soon"} << QStringList{"Rent is due tomorrow"}
                                   << QList<quint32>{AppColors::amber};
    QTest::newRow("bill today") << QStringList{row(r, rent(10))} << QStringList{"bill:R"}
                                << QStringList{"2025-3-10:today"} << QStringList{"Rent is due today"}
                                << QList<quint32>{AppColors::amber};
    QTest::newRow("bill yesterday") << QStringList{row(r, rent(9))} << QStringList{"bill:R"}
                                    << QStringList{"2025-3-9:overdue"} << QStringList{"Rent is overdue"}
                                    << QList<quint32>{AppColors::red};
    // Due today, so it would give a notice if it were active.
    QTest::newRow("bill paused")
        << QStringList{row(r, "{'syncId':'R','name':'Rent','amount':-1500,'nextDueDate':'2025-03-10','isActive':false}")}
        << QStringList{} << QStringList{} << QStringList{} << QList<quint32>{};
    // A missing name falls back to "Recurring". A date that can't be read drops that bill alone;
    // the one beside it still shows.
    QTest::newRow("bill without a name or a readable date")
        << QStringList{row(r, "{'syncId':'A','amount':-10,'nextDueDate':'2025-03-10'}"),
                       row(r, "{'syncId':'B','name':'Gym','amount':-10,'nextDueDate':'soon'}")}
        << QStringList{"bill:A"} << QStringList{"2025-3-10:today"} << QStringList{"Recurring is due today"}
        << QList<quint32>{AppColors::amber};

    const char* budget = "{'syncId':'G','name':'Groceries','categorySyncId':'food','amount':1000,'year':2025,'month':3}";
    // The category, the budget of 1,000 and one expense of the given amount in March. The amount
    // is text, so a case states its cents exactly. The joined string is a temporary, which is
    // enough because row copies it before the statement ends.
    auto spent = [&](const char* amount) {
        return QStringList{row(Kind::categories, food), row(b, budget),
                           row(t, (std::string("{'syncId':'t1','amount':-") + amount +
                                   ",'date':'2025-03-05T10:00:00','categorySyncId':'food'}")
                                      .c_str())};
    };
    // 899.99 of 1,000 is 89.999%, which would round to 90%. The limit must be tested on the
    // unrounded share for this row to stay empty.
    QTest::newRow("budget at 899.99") << spent("899.99") << QStringList{} << QStringList{} << QStringList{}
                                      << QList<quint32>{};
    QTest::newRow("budget at 900") << spent("900") << QStringList{"budget:G"} << QStringList{"2025-3-1:near"}
                                   << QStringList{"Groceries is 90% spent"} << QList<quint32>{AppColors::orange};
    // Spending the whole amount already counts as over; the budget needn't be exceeded.
    QTest::newRow("budget at 1,000") << spent("1000") << QStringList{"budget:G"} << QStringList{"2025-3-1:over"}
                                     << QStringList{"Groceries is over budget"} << QList<quint32>{AppColors::red};
    // A share of zero can't be worked out, so such a budget gives no notice even with money spent
    // in its month.
    QTest::newRow("budget of amount 0")
        << QStringList{row(b, "{'syncId':'Z','name':'Zero','amount':0,'year':2025,'month':3}"),
                       row(t, "{'syncId':'t1','amount':-5,'date':'2025-03-05T10:00:00'}")}
        << QStringList{} << QStringList{} << QStringList{} << QList<quint32>{};
    // Spent five times over, but February has ended by 10 March, and a finished period gives
    // nothing.
    QTest::newRow("finished period")
        << QStringList{row(b, "{'syncId':'F','name':'Feb','amount':100,'year':2025,'month':2}"),
                       row(t, "{'syncId':'t1','amount':-500,'date':'2025-02-05T10:00:00'}")}
        << QStringList{} << QStringList{} << QStringList{} << QList<quint32>{};
    // The rows go in as budget, bill, message and must come out the other way round, so the order
    // comes from the kind of notice and not from the data. The outer parentheses make << append to
    // the list; without them each text would be taken as a further column.
    QTest::newRow("order: messages, bills, budgets")
        << (spent("950") << row(r, rent(9)) << row(m, "{'syncId':'m1','receivedAt':'2025-03-09T10:00:00'}"))
        << QStringList{"sms", "bill:R", "budget:G"} << QStringList{"m1", "2025-3-9:overdue", "2025-3-1:near"}
        << QStringList{"1 money message to review", "Rent is overdue", "Groceries is 95% spent"}
        << QList<quint32>{AppColors::brand, AppColors::red, AppColors::orange};
}

void TestNotices::notices() {
    QFETCH(QStringList, rows);
    QFETCH(QStringList, ids);
    QFETCH(QStringList, stamps);
    QFETCH(QStringList, titles);
    QFETCH(QList<quint32>, colors);
    std::vector<std::string> texts;
    std::vector<NoticeRow> parsed;
    // All texts are stored before the next loop takes pointers to them: a growing vector moves its
    // strings, which could leave earlier pointers dangling. section from field 1 on keeps
    // everything after the first bar, so a bar inside the JSON does no harm.
    for (const QString& r : rows) texts.push_back(r.section(u'|', 1).toStdString());
    for (int i = 0; i < rows.size(); ++i) parsed.push_back({rows[i].section(u'|', 0, 0), texts[size_t(i)].c_str()});
    NoticesRig rig;
    rig.load(parsed);
    QStringList gotStamps, gotTitles;
    QList<quint32> gotColors;
    for (const Notice& n : rig.notices()) {
        gotStamps << n.stamp;
        gotTitles << n.title;
        gotColors << n.color;
    }
    // Ids come first because a failed comparison ends the test: a missing or extra notice is then
    // reported as such and not as a wrong stamp.
    QCOMPARE(rig.ids(rig.notices()), ids);
    QCOMPARE(gotStamps, stamps);
    QCOMPARE(gotTitles, titles);
    QCOMPARE(gotColors, colors);
}

// Europe/London moves its clocks on 30 March 2025: the days to a due date are calendar days.
void TestNotices::billAcrossTheSpringChange_data() {
    QTest::addColumn<int>("dueDay");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("stamp");
    QTest::newRow("due the day of the change") << 30 << "Rent is due tomorrow" << "2025-3-30:soon";
    QTest::newRow("due the day after") << 31 << "Rent is due in 2 days" << "2025-3-31:soon";
}

// The late hour makes counting by elapsed time go wrong. Where the clocks change on the 30th, that
// day has 23 hours, so from 23:30 on the 29th to the start of the 31st is 23.5 hours, less than
// one full day, yet the bill is due in 2 days.
void TestNotices::billAcrossTheSpringChange() {
    QFETCH(int, dueDay);
    QFETCH(QString, title);
    QFETCH(QString, stamp);
    NoticesRig rig(QDate(2025, 3, 29));
    // Local time is that of the machine running the test, so the short day occurs just in a zone
    // that changes that night; the expected titles are the same in the others.
    rig.clock->set(QDateTime(QDate(2025, 3, 29), QTime(23, 30), Qt::LocalTime));
    rig.load({{Kind::recurring, rent(dueDay)}});
    QCOMPARE(rig.notices().size(), 1);
    QCOMPARE(rig.notices()[0].title, title);
    QCOMPARE(rig.notices()[0].stamp, stamp);
}

// The days left include today: 31 - 10 + 1 = 22 for a March budget on the 10th.
void TestNotices::bodies_data() {
    QTest::addColumn<QString>("settings"); // the settings record, or empty
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<QString>("bill");
    QTest::addColumn<QString>("budget");
    // Without a settings record the rig's currency source yields an empty string, and the bodies
    // show KES.
    QTest::newRow("default currency") << QString() << false << "KES 1,500 \u00b7 12 Mar 2025"
                                      << "KES 950.25 of KES 1,000 \u00b7 22 days left";
    QTest::newRow("another base currency") << "{'syncId':'s','baseCurrency':'USD'}" << false
                                           << "USD 1,500 \u00b7 12 Mar 2025"
                                           << "USD 950.25 of USD 1,000 \u00b7 22 days left";
    // The same six dots stand for 1,500, 950.25 and 1,000, so their number tells nothing of the
    // amount. Currency, date and days left stay readable.
    QTest::newRow("hidden amounts") << "{'syncId':'s','baseCurrency':'EUR'}" << true
                                    << "EUR \u2022\u2022\u2022\u2022\u2022\u2022 \u00b7 12 Mar 2025"
                                    << "EUR \u2022\u2022\u2022\u2022\u2022\u2022 of EUR \u2022\u2022\u2022\u2022\u2022\u2022 \u00b7 22 days left";
}

void TestNotices::bodies() {
    QFETCH(QString, settings);
    QFETCH(bool, hidden);
    QFETCH(QString, bill);
    QFETCH(QString, budget);
    NoticesRig rig;
    if (hidden) rig.privacy.toggle();
    // Named, and not a temporary, because the row keeps a bare pointer into it that load still
    // reads. The same goes for the strings in budgetNames and bell.
    const std::string settingsText = settings.toStdString();
    std::vector<NoticeRow> rows{
        {Kind::categories, food},
        {Kind::recurring, rent(12)},
        {Kind::budgets, "{'syncId':'G','name':'Groceries','categorySyncId':'food','amount':1000,'year':2025,'month':3}"},
        {Kind::transactions, "{'syncId':'t1','amount':-950.25,'date':'2025-03-05T10:00:00','categorySyncId':'food'}"},
        {Kind::pendingMessages, "{'syncId':'m1'}"}};
    if (!settings.isEmpty()) rows.push_back({Kind::settings, settingsText.c_str()});
    rig.load(rows);
    // The message, the bill and the budget give one each; the category, the transaction and the
    // settings just feed them. The message has no receivedAt and still counts.
    QCOMPARE(rig.notices().size(), 3);
    QCOMPARE(rig.notices()[0].body, QStringLiteral("Tick, fix and post them as transactions."));
    QCOMPARE(rig.notices()[1].body, bill);
    QCOMPARE(rig.notices()[2].body, budget);
    // Ids, stamps and titles do not depend on the switch or the currency.
    QCOMPARE(rig.notices()[1].stamp, QStringLiteral("2025-3-12:soon"));
    QCOMPARE(rig.notices()[2].title, QStringLiteral("Groceries is 95% spent"));
}

// The fallbacks in their order: the budget's own name, then its category's name, then "Category"
// for a category that has none. "A budget" is left for the case where no category is found, be it
// gone or never set.
void TestNotices::budgetNames_data() {
    QTest::addColumn<QString>("budget");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("title");
    QTest::newRow("its own name") << "{'syncId':'G','name':'Treats','categorySyncId':'c','amount':10,'year':2025,'month':3}"
                                  << "{'syncId':'c','name':'Food'}" << "Treats is over budget";
    QTest::newRow("its category's name") << "{'syncId':'G','categorySyncId':'c','amount':10,'year':2025,'month':3}"
                                         << "{'syncId':'c','name':'Food'}" << "Food is over budget";
    QTest::newRow("a category without a name") << "{'syncId':'G','categorySyncId':'c','amount':10,'year':2025,'month':3}"
                                               << "{'syncId':'c'}" << "Category is over budget";
    QTest::newRow("a category that is gone") << "{'syncId':'G','categorySyncId':'gone','amount':10,'year':2025,'month':3}"
                                             << "{'syncId':'c','name':'Food'}" << "A budget is over budget";
    QTest::newRow("no category") << "{'syncId':'G','amount':10,'year':2025,'month':3}" << "{'syncId':'c','name':'Food'}"
                                 << "A budget is over budget";
}

void TestNotices::budgetNames() {
    QFETCH(QString, budget);
    QFETCH(QString, category);
    QFETCH(QString, title);
    const std::string b = budget.toStdString(), c = category.toStdString();
    NoticesRig rig;
    // One expense of 20 for each place the budget may point to: category c, the missing one, and
    // none. Whichever of them a row's budget counts, at least 20 is spent against 10, so the
    // notice appears and the title is what differs.
    rig.load({{Kind::categories, c.c_str()},
              {Kind::budgets, b.c_str()},
              {Kind::transactions, "{'syncId':'t1','amount':-20,'date':'2025-03-05T10:00:00','categorySyncId':'c'}"},
              {Kind::transactions, "{'syncId':'t2','amount':-20,'date':'2025-03-05T10:00:00','categorySyncId':'gone'}"},
              {Kind::transactions, "{'syncId':'t3','amount':-20,'date':'2025-03-05T10:00:00'}"}});
    QCOMPARE(rig.notices().size(), 1);
    QCOMPARE(rig.notices()[0].title, title);
}

void TestNotices::emptyUntilLoaded() {
    // The rig starts on a set that is still loading, which must read as no notices and not as an
    // error.
    NoticesRig rig;
    QVERIFY(rig.notices().isEmpty());
    rig.load({{Kind::pendingMessages, "{'syncId':'m1'}"}});
    QCOMPARE(rig.notices().size(), 1);
}

void TestNotices::newStampsAreUnreadAgain() {
    NoticesRig rig;
    rig.load({{Kind::recurring, rent(11)}, {Kind::pendingMessages, "{'syncId':'m1','receivedAt':'2025-03-09T10:00:00'}"}});
    // Stores the stamps "m1" and "2025-3-11:soon", the ones the second load must outdate.
    rig.centre->seen.markSeen(rig.notices());
    QVERIFY(rig.unread().isEmpty());

    // A day on, the bill moves from "soon" to "today"; a newer pending text takes the SMS stamp.
    rig.clock->advanceDays(1);
    // The load is needed after moving the clock, because the notices are worked out anew for a new
    // snapshot and not for a new day.
    rig.load({{Kind::recurring, rent(11)},
              {Kind::pendingMessages, "{'syncId':'m1','receivedAt':'2025-03-09T10:00:00'}"},
              {Kind::pendingMessages, "{'syncId':'m2','receivedAt':'2025-03-10T09:00:00'}"}});
    // Both ids were marked as seen above. They come back because unread compares the stamp stored
    // for an id with the present one, and not the id alone.
    QCOMPARE(rig.ids(rig.unread()), (QStringList{"sms", "bill:R"}));
    QCOMPARE(rig.notices()[0].stamp, QStringLiteral("m2"));
    QCOMPARE(rig.notices()[1].stamp, QStringLiteral("2025-3-11:today"));
}

void TestNotices::markSeenPrunesAndStores() {
    NoticesRig rig;
    rig.load({{Kind::recurring, rent(11)}, {Kind::pendingMessages, "{'syncId':'m1'}"}});
    rig.centre->seen.markSeen(rig.notices());
    // The texts are posted: the SMS notice goes, and its stamp with the next marking.
    rig.load({{Kind::recurring, rent(11)}});
    // Loading prunes nothing: the entry for "sms" outlives its notice until the next marking.
    QCOMPARE(rig.centre->seen.map().size(), 2);
    // Marking an empty list adds nothing but still prunes, which keeps the ids that have a notice
    // now. "bill:R" stays with its old stamp.
    rig.centre->seen.markSeen({});
    QCOMPARE(rig.centre->seen.map().keys(), QStringList{"bill:R"});
    const QJsonObject stored = QJsonDocument::fromJson(rig.prefs.getString(SeenNotices::key)->toUtf8()).object();
    QCOMPARE(stored, (QJsonObject{{"bill:R", "2025-3-11:soon"}}));

    // A new start reads the stored map back.
    NoticesRig again(QDate(2025, 3, 10), rig.prefs.getString(SeenNotices::key));
    again.load({{Kind::recurring, rent(11)}});
    QVERIFY(again.unread().isEmpty());
}

void TestNotices::corruptSeenMapShowsEverythingNew_data() {
    QTest::addColumn<QString>("stored");
    QTest::newRow("not JSON") << "{bill:R";
    QTest::newRow("a list") << "['bill:R']";
    // One bad value discards the whole map. The entry for "sms" is sound and matches the stamp of
    // the message loaded below, so if it were kept, "sms" would be missing from the unread ones.
    QTest::newRow("a value that is not text") << "{'sms':'m1','bill:R':5}";
}

void TestNotices::corruptSeenMapShowsEverythingNew() {
    QFETCH(QString, stored);
    NoticesRig rig(QDate(2025, 3, 10), QString::fromStdString(quoted(stored.toStdString())));
    rig.load({{Kind::recurring, rent(11)}, {Kind::pendingMessages, "{'syncId':'m1'}"}});
    QVERIFY(rig.centre->seen.map().isEmpty());
    QCOMPARE(rig.ids(rig.unread()), (QStringList{"sms", "bill:R"}));
}

void TestNotices::switchesRewriteBodiesOnly() {
    NoticesRig rig;
    rig.load({{Kind::recurring, rent(11)}});
    // draftRuns is the measure that nothing was worked out again: hiding amounts and marking as
    // seen must leave it unchanged, while the body still follows the switch.
    const int runs = rig.centre->notices.draftRuns();
    rig.privacy.toggle();
    QVERIFY(rig.notices()[0].body.startsWith(QStringLiteral("KES \u2022")));
    rig.centre->seen.markSeen(rig.notices());
    QCOMPARE(rig.centre->notices.draftRuns(), runs);
}

void TestNotices::clockAloneDoesNotRefresh() {
    NoticesRig rig;
    rig.load({{Kind::recurring, rent(11)}});
    rig.clock->advanceDays(1);
    rig.centre->notices.refresh(); // the same snapshot
    // The bill is due today by the moved clock, but the notices belong to the snapshot they were
    // made from, so the old title stands even after a refresh.
    QCOMPARE(rig.notices()[0].title, QStringLiteral("Rent is due tomorrow"));
}

// Two conditions drive the look. Having notices at all fills the icon, seen or not; having unread
// ones changes the icon, the tooltip and the badge. The badge stops at 9 and shows "9+" from 10
// on, while the tooltip keeps the full count.
void TestNotices::bell_data() {
    QTest::addColumn<int>("bills");
    QTest::addColumn<bool>("seen");
    QTest::addColumn<QString>("tooltip");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<bool>("filled");
    QTest::addColumn<QString>("badge");
    QTest::newRow("none") << 0 << false << "Notifications" << "notifications" << false << "";
    QTest::newRow("all seen") << 2 << true << "Notifications" << "notifications" << true << "";
    QTest::newRow("one") << 1 << false << "1 new notification" << "notifications_active" << true << "1";
    QTest::newRow("nine") << 9 << false << "9 new notifications" << "notifications_active" << true << "9";
    QTest::newRow("ten") << 10 << false << "10 new notifications" << "notifications_active" << true << "9+";
}

void TestNotices::bell() {
    QFETCH(int, bills);
    QFETCH(bool, seen);
    QFETCH(QString, tooltip);
    QFETCH(QString, icon);
    QFETCH(bool, filled);
    QFETCH(QString, badge);
    NoticesRig rig;
    std::vector<std::string> texts;
    // Every bill has its own syncId, so each gives a notice of its own, due today.
    for (int i = 0; i < bills; ++i)
        texts.push_back("{'syncId':'R" + std::to_string(i) + "','name':'Bill','amount':-1,'nextDueDate':'2025-03-10'}");
    std::vector<NoticeRow> rows;
    for (const std::string& t : texts) rows.push_back({Kind::recurring, t.c_str()});
    rig.load(rows);
    // Marked before the model exists, so this tests what the bell reads when it is made, not how
    // it follows a change.
    if (seen) rig.centre->seen.markSeen(rig.notices());
    NotificationBellModel model(*rig.centre);
    QCOMPARE(model.tooltip(), tooltip);
    QCOMPARE(model.iconName(), icon);
    QCOMPARE(model.iconFilled(), filled);
    QCOMPARE(model.badgeText(), badge);
}

void TestNotices::sheetSections() {
    NoticesRig rig;
    rig.load({{Kind::recurring, rent(11)}, {Kind::pendingMessages, "{'syncId':'m1'}"}});
    NoticesSheetModel sheet(*rig.centre, nullptr);
    // Writes each row as id@section in the model's order, so one comparison covers both the
    // grouping and the sorting.
    auto sections = [&] {
        QStringList out;
        for (int i = 0; i < sheet.rowCount(); ++i)
            out << sheet.data(sheet.index(i), NoticesSheetModel::idRole).toString() + u'@' +
                       sheet.data(sheet.index(i), NoticesSheetModel::sectionRole).toString();
        return out;
    };
    QCOMPARE(sections(), (QStringList{"sms@New", "bill:R@New"}));
    QVERIFY(sheet.hasUnread());

    // Marks the first notice alone, which moves it behind the unread bill: "New" comes before
    // "Earlier" even against the order of the notices.
    rig.centre->seen.markSeen({rig.notices()[0]});
    QCOMPARE(sections(), (QStringList{"bill:R@New", "sms@Earlier"}));

    // With everything read there is a single section again, named for what is still open, and the
    // rows return to the order of the notices. Reading doesn't remove a notice; its cause has to
    // go.
    sheet.markAllRead();
    QCOMPARE(sections(), (QStringList{"sms@Still to look at", "bill:R@Still to look at"}));
    QVERIFY(!sheet.hasUnread());
    QVERIFY(rig.unread().isEmpty());

    // The same sheet must follow the new snapshot, without being made again.
    rig.load({});
    QVERIFY(sheet.empty());
}

// Runs on a QCoreApplication, so the models tested here must work without a GUI application.
QTEST_GUILESS_MAIN(TestNotices)
#include "test_notices.moc"
