// Pictures of the bills page (with its due-this-week banner), the recurring editor and the events page on
// the OpenGL scene graph, under a virtual X server, on the demo with two more bills (one overdue), a
// salary and a paused item, and three events (one over its budget, one finished); each in the light and
// the dark theme, in ELMARO_SCREENSHOT_DIR for a person to look at.

#include "app_window.h"
#include "data/models/kind.h"
#include "features/recurring/recurring_result.h"
#include "features/theme/app_look.h"
#include "json_text.h"
#include "wait_task.h"

#include <QImage>
#include <QtQml/qqmlextensionplugin.h>
#include "still_picture.h"

// A QML module linked in statically is registered only when something refers to its plugin;
// without this import the engine could not find the types the pages are built from.
Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using namespace elmaro::test;

namespace {
// An application window of fixed size on the demo account, filled by signIn() and moved to a page
// by open(). The onboarding preference is set before the application starts, so the onboarding
// pages do not stand in the way of the shell.
struct RecurringWindow : AppWindow {
    RecurringWindow() : AppWindow({420, 820}, [](AppFixture& a) { a.prefs.setBool(QStringLiteral("onboarding_seen"), true); }) {}
    // Signs in, waits until the rows are loaded and the shell is on screen, then saves the extra
    // rows one after another. Gives false when the restore, the loading or the settling does not
    // come about, so call it before anything that reads data.
    [[nodiscard]] bool signIn() {
        if (!root || !restored()) return false;
        waitTask(app->scope().auth().signInLocal());
        if (!elmaro::test::waitUntil([this] { return app->scope().data().state()->loaded() && shown("appShell"); }))
            return false;
        DataController& data = app->scope().data();
        const DataSet::Ptr set = data.state();
        const std::string wallet = set->wallets().first().syncId().toStdString();
        std::string category, salary;
        // Takes the first expense and the first income category in list order; the added items
        // only need a category of the right kind, not a particular one.
        for (const Category& c : set->categories()) {
            if (category.empty() && c.isExpense()) category = c.syncId().toStdString();
            if (salary.empty() && c.isIncome()) salary = c.syncId().toStdString();
        }
        // Saves one row and waits for it, so the next one builds on a state that holds it. Only
        // recurring items get the wallet and category; for events the category argument is
        // ignored.
        const auto add = [&](const char* json, const std::string& cat, const QString& kind = Kind::recurring) {
            OrderedJson m = jsonOf(json);
            if (kind == Kind::recurring) {
                m["walletSyncId"] = wallet;
                m["categorySyncId"] = cat;
            }
            waitTask(data.save(kind, Record::fromJson(m)));
        };
        // Seen from 15 December 2026, Electricity is due in three days, just as many as its
        // remindDaysBefore, while the 11th for Internet has already passed.
        add("{'name':'Electricity','amount':-3500,'nextDueDate':'2026-12-18','isBill':true,'remindDaysBefore':3}", category);
        add("{'name':'Internet','amount':-2999.5,'nextDueDate':'2026-12-11','isBill':true}", category);
        add("{'name':'Salary','amount':85000,'nextDueDate':'2026-12-28','autoCreate':true}", salary);
        add("{'name':'Netflix','amount':-1100,'nextDueDate':'2027-01-02','isActive':false}", category);
        // The icon is written as UTF-8 bytes. A hex escape swallows as many hex digits as follow
        // it, so the closing quote right after the last byte matters.
        add("{'name':'Mombasa trip','icon':'\xF0\x9F\x8F\x96','startDate':'2026-12-05','endDate':'2026-12-12','budget':20000}", {},
            Kind::events);
        add("{'name':'Wedding','icon':'\xF0\x9F\x92\x8D','startDate':'2026-11-20','budget':1000}", {}, Kind::events);
        add("{'name':'Office party','startDate':'2025-12-18','isCompleted':true}", {}, Kind::events);
        const auto& events = data.state()->events();
        int n = 0;
        for (const MoneyEvent& e : events) {
            if (e.name() == QLatin1String("Office party")) continue;
            OrderedJson t = jsonOf("{'amount':-1700,'date':'2026-12-06T10:00:00','note':'Tagged'}");
            // The first event in the list gets 17000, the other 1250. In either order just one
            // goes over its budget: 17000 or 1250 stays under the trip's 20000, and both exceed
            // the wedding's 1000.
            t["amount"] = n++ == 0 ? -17000.0 : -1250.0;
            t["eventSyncId"] = e.syncId().toStdString();
            t["walletSyncId"] = wallet;
            waitTask(data.save(Kind::transactions, Record::fromJson(t)));
        }
        return settle();
    }
    int depth() const { return root->property("stack").value<QObject*>()->property("depth").toInt(); }
    // The task from openPage is detached rather than waited for, since nothing here answers the
    // page and waiting would hold up the picture.
    void open(const QString& file, QVariantMap properties = {}) {
        app->services().detach(app->pages().openPage(QUrl(QStringLiteral("qrc:/qt/qml/Elmaro/") + file), properties));
    }
};

// Opens the page named in the data row and waits for items that appear only once its content is
// there. The pointer is first put on the same spot for each page, so a hover effect does not vary
// with where it was left.
bool open(RecurringWindow& w, const QString& page) {
    QTest::mouseMove(&w.window, QPoint(w.window.width() / 2, 300));
    if (page == QLatin1String("bills")) {
        w.open(QStringLiteral("RecurringScreen.qml"));
        return elmaro::test::waitUntil([&] { return w.shown("dueBanner") && w.shown("recurringTile2"); }) && w.settle();
    }
    if (page == QLatin1String("editor")) {
        // Rent comes with the demo account and is not among the rows signIn() adds; if it is
        // missing, the result is false rather than an editor opened on nothing.
        std::optional<Recurring> rent;
        for (const Recurring& r : w.app->scope().data().state()->recurring())
            if (r.name() == QLatin1String("Rent")) rent = r;
        if (!rent) return false;
        w.open(QStringLiteral("RecurringEditor.qml"), {{QStringLiteral("recurring"), recurringValue(*rent)},
                                                       {QStringLiteral("isBill"), true}});
        return elmaro::test::waitUntil([&] { return w.depth() > 1 && w.shown("remindField"); }) && w.settle();
    }
    // Any name other than bills or editor ends up here. The finished heading depends on the
    // completed Office party saved by signIn().
    w.open(QStringLiteral("EventsScreen.qml"));
    return elmaro::test::waitUntil([&] { return w.shown("eventTile2") && w.shown("finishedHeading"); }) && w.settle();
}
} // namespace

// Each data row builds its own window and signs in afresh, so no picture depends on the one
// before.
class TestRecurringScreenshots : public QObject {
    Q_OBJECT
private slots:
    // Runs before any window exists; when it fails, Qt Test runs none of the picture rows.
    void initTestCase() { QVERIFY(AppLook::install()); }
    void pictures_data();
    void pictures();
};

void TestRecurringScreenshots::pictures_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("dark");
    // Three pages in two themes give six rows, tagged for example "bills light", which can be
    // named on the command line to run one alone.
    for (const char* page : {"bills", "editor", "events"}) {
        QTest::addRow("%s light", page) << QString::fromLatin1(page) << false;
        QTest::addRow("%s dark", page) << QString::fromLatin1(page) << true;
    }
}

void TestRecurringScreenshots::pictures() {
    QFETCH(QString, page);
    QFETCH(bool, dark);
    RecurringWindow w;
    QVERIFY(w.signIn());
    // The theme is set before the page opens, so the page is built in the colours it is pictured
    // in.
    QVERIFY(w.setDark(dark));
    QVERIFY(open(w, page));
    const QImage picture = stillPicture(w.window);
    QVERIFY(!picture.isNull());
    // The bills page in the dark theme becomes recurring_bills_dark.png; each row has its own
    // name, so none overwrites another.
    const QString name = QStringLiteral("recurring_%1_%2.png").arg(page, dark ? QStringLiteral("dark") : QStringLiteral("light"));
    QVERIFY(savePicture(picture, name));
}

QTEST_MAIN(TestRecurringScreenshots)
#include "test_recurring_screenshots.moc"
