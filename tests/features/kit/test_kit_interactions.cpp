// The kit's interactions on the scene graph: segmented re-taps, swipes past and short of the threshold,
// a busy swipe, the emoji sheet's pick and dismissal, the colour row's case-blind match and the keypad.

#include "features/theme/app_colors.h"
#include "ui_fixture.h"
#include "wait_until.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlExpression>
#include <QSignalSpy>
#include <QStyleHints>
#include <QWheelEvent>
#include <QtQml/qqmlextensionplugin.h>

// The kit's QML module is linked statically. This line refers to its plugin, so the linker keeps
// it and the scenes can import the module.
Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using elmaro::test::centreOf;
using elmaro::test::UiFixture;

namespace {
// The directory macro comes from the build as a string literal and is joined to the file name at
// compile time, so the scenes are read from disk.
const QUrl scene = QUrl::fromLocalFile(QStringLiteral(ELMARO_TEST_QML_DIR "/KitScene.qml"));
const QUrl lookScene = QUrl::fromLocalFile(QStringLiteral(ELMARO_TEST_QML_DIR "/KitLookScene.qml"));
const QUrl focusScene = QUrl::fromLocalFile(QStringLiteral(ELMARO_TEST_QML_DIR "/KitFocusScene.qml"));
const QUrl menuScene = QUrl::fromLocalFile(QStringLiteral(ELMARO_TEST_QML_DIR "/KitMenuScene.qml"));
// The hidden form of an amount's main run, without the currency code, which is a text item of its
// own in the big amount.
const QString hiddenBullets = QStringLiteral("\u2022\u2022\u2022\u2022\u2022\u2022");

// The item must exist: a null pointer is not caught here, so a test looks up names that its scene
// is known to hold.
QString textOf(QQuickItem* item) {
    return item->property("text").toString();
}
// Colours are compared as 8-bit RGBA values, so alpha counts and tiny floating-point differences
// do not.
QRgb colorOf(QQuickItem* item, const char* property = "color") {
    return item->property(property).value<QColor>().rgba();
}

// The texts of a menu's entries in their order.
QStringList menuTexts(QObject* menu) {
    QStringList out;
    for (int i = 0; i < menu->property("count").toInt(); ++i) {
        QQuickItem* entry = nullptr;
        // The menu is known here as a plain QObject, so its itemAt is called by name. If the call
        // yields no item, entry stays null and an empty text keeps the other entries at their
        // places.
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, entry), Q_ARG(int, i));
        out << (entry ? entry->property("text").toString() : QString());
    }
    return out;
}

// Turns a list property of a QML scene into texts in the same order. The scenes append what they
// are told, so comparing the whole list checks values, order and number of signals at once.
QStringList strings(const QVariant& list) {
    QStringList out;
    for (const QVariant& v : list.toList())
        out << v.toString();
    return out;
}

QList<QQuickItem*> visibleRings(const UiFixture& ui) {
    QList<QQuickItem*> shown;
    // isVisible() gives the effective visibility, so a ring inside a hidden parent does not count
    // as shown.
    for (QQuickItem* ring : ui.items("focusRing"))
        if (ring->isVisible()) shown << ring;
    return shown;
}

// The empty emoji field shows the icon set's plus and no text.
bool showsPlus(const UiFixture& ui) {
    QQuickItem* plus = ui.item("emojiFieldAdd");
    return plus && plus->isVisible() && plus->property("name").toString() == QLatin1String("add") &&
           !ui.item("emojiFieldText")->isVisible();
}

// Presses the thumb and moves it by dx in small steps; gives the point where the pointer rests.
QPoint dragThumb(QQuickWindow& window, QQuickItem* thumb, int dx) {
    // The centre is taken once, before the press, because the thumb moves along with the pointer.
    // The button is still down on return; the caller looks at the drag first and then releases at
    // the point given back.
    const QPoint start = centreOf(thumb);
    QTest::mousePress(&window, Qt::LeftButton, {}, start);
    // Multiplying before dividing makes the last step land exactly on dx: 150 gives 15, 30 and so
    // on up to 150. With dx 0 the pointer stays where it was pressed, which makes the gesture a
    // tap.
    const int steps = 10;
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(&window, start + QPoint(dx * i / steps, 0));
    return start + QPoint(dx, 0);
}
} // namespace

class TestKitInteractions : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the tests. The hold interval applies to the whole application; 100 ms lets
    // the keypad's long press come quickly, and an ordinary click, pressed and released at once,
    // stays well below it.
    void initTestCase() {
        QVERIFY(AppLook::install());
        QGuiApplication::styleHints()->setMousePressAndHoldInterval(100);
    }

    void segmentedFiresOnEveryTap() {
        UiFixture ui;
        QQuickItem* root = ui.load(scene);
        QVERIFY(root);
        QQuickItem* pill = ui.item("segmentPill");
        QQuickItem* first = ui.item("segment0");
        QCOMPARE(pill->x(), first->x()); // no value matches: the first item is highlighted
        QTest::mouseClick(&ui.window, Qt::LeftButton, {}, centreOf(first));
        QTest::mouseClick(&ui.window, Qt::LeftButton, {}, centreOf(first));
        QTest::mouseClick(&ui.window, Qt::LeftButton, {}, centreOf(ui.item("segment1")));
        // The second tap on the first segment reports "expense" again. The control passes on taps,
        // not changes of value, and leaves it to its owner to ignore a repeat.
        QCOMPARE(
            strings(root->property("segmentValues")),
            (QStringList{QStringLiteral("expense"), QStringLiteral("expense"), QStringLiteral("income")}));
    }

    void swipe_data() {
        // The thumb rests 4 from the edge, so the travel is 360 - 180 - 2 * 4 = 172, and the
        // threshold of 120.4 is 70% of that. Hence 150 confirms and 100 does not. A tap without
        // any movement confirms as well, and a busy control confirms neither way.
        QTest::addColumn<int>("dx");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<int>("confirms");
        // A 360 track: thumb 180, travel 172, threshold 120.4.
        QTest::newRow("past the threshold") << 150 << false << 1;
        QTest::newRow("beyond the end") << 250 << false << 1;
        QTest::newRow("short") << 100 << false << 0;
        QTest::newRow("tap") << 0 << false << 1;
        QTest::newRow("busy swipe") << 150 << true << 0;
        QTest::newRow("busy tap") << 0 << true << 0;
    }
    void swipe() {
        QFETCH(int, dx);
        QFETCH(bool, busy);
        QFETCH(int, confirms);
        UiFixture ui;
        QQuickItem* root = ui.load(scene);
        QVERIFY(root);
        root->setProperty("swipeBusy", busy);
        QQuickItem* swipe = ui.item("swipe");
        QQuickItem* thumb = ui.item("swipeThumb");
        QCOMPARE(ui.item("swipeSpinner")->isVisible(), busy);
        // The distances in the table hold for this thumb width alone. If the layout changes, the
        // test stops here and not at a puzzling count.
        QCOMPARE(thumb->width(), 180.0);
        const QPoint end = dragThumb(ui.window, thumb, dx);
        // Read while the button is still down. The offset follows the pointer up to the end of the
        // travel, so 250 gives 172. The thumb moves in the busy row too; being busy holds back the
        // confirmation, not the drag.
        if (dx != 0)
            QCOMPARE(swipe->property("offset").toDouble(), std::min(172.0, double(dx))); // follows at once
        QTest::mouseRelease(&ui.window, Qt::LeftButton, {}, end);
        // The release itself decides, so the count is right at once, with no waiting for the thumb
        // to glide back.
        QCOMPARE(root->property("confirms").toInt(), confirms);
        // The logical offset drops to zero immediately, while the drawn position is animated,
        // which is why the thumb's x is waited for.
        QCOMPARE(swipe->property("offset").toDouble(), 0.0);
        QTRY_COMPARE(thumb->x(), 4.0);                          // sprung back to the start
        QCOMPARE(root->property("confirms").toInt(), confirms); // and fired no more than once
    }

    void secondSwipeFiresAgain() {
        UiFixture ui;
        QQuickItem* root = ui.load(scene);
        QVERIFY(root);
        QQuickItem* thumb = ui.item("swipeThumb");
        QTest::mouseRelease(&ui.window, Qt::LeftButton, {}, dragThumb(ui.window, thumb, 160));
        // The second drag starts from wherever the thumb is then, so it has to be at rest first; a
        // start further along would leave less than 160 of travel.
        QTRY_COMPARE(thumb->x(), 4.0);
        QTest::mouseRelease(&ui.window, Qt::LeftButton, {}, dragThumb(ui.window, thumb, 160));
        QCOMPARE(root->property("confirms").toInt(), 2);
    }

    void emojiSheet_data() {
        QTest::addColumn<int>("index");
        // The samples differ in length as UTF-16 text: a surrogate pair is 2 units, the pair with
        // its variation selector 3, and two pairs joined by a zero-width joiner 5. A sheet that
        // cut its set by single characters would fail on the last two.
        QTest::addColumn<QString>("emoji");
        QTest::newRow("first") << 0 << QStringLiteral("\U0001F4B5");
        QTest::newRow("with variation selector") << 11 << QStringLiteral("\U0001F37D\uFE0F");
        QTest::newRow("joined sequence") << 57 << QStringLiteral("\U0001F9D1\u200D\U0001F4BB");
    }
    void emojiSheet() {
        QFETCH(int, index);
        QFETCH(QString, emoji);
        UiFixture ui;
        QQuickItem* root = ui.load(scene);
        QVERIFY(root);
        QQuickItem* field = ui.item("emojiField");
        QVERIFY(showsPlus(ui));
        QObject* sheet = field->property("sheet").value<QObject*>();
        QTest::mouseClick(&ui.window, Qt::LeftButton, {}, centreOf(field));
        // Waits for the opening to end; until then the cells may still be moving and a click at a
        // computed centre could miss.
        QTRY_VERIFY(sheet->property("opened").toBool());
        // Kept in a variable because item() takes a bare pointer, which must stay valid during the
        // call.
        const QByteArray name = "emoji" + QByteArray::number(index);
        QQuickItem* cell = ui.item(name.constData());
        QVERIFY(cell);
        QTest::mouseClick(&ui.window, Qt::LeftButton, {}, centreOf(cell));
        // The pick is reported with the click, exactly once, while the sheet takes its time to
        // close and is waited for.
        QCOMPARE(strings(root->property("pickedEmojis")), QStringList{emoji});
        QTRY_VERIFY(!sheet->property("visible").toBool());
    }

    void emojiSheetDismissedPicksNothing() {
        UiFixture ui;
        QQuickItem* root = ui.load(scene);
        QVERIFY(root);
        QQuickItem* field = ui.item("emojiField");
        QObject* sheet = field->property("sheet").value<QObject*>();
        QTest::mouseClick(&ui.window, Qt::LeftButton, {}, centreOf(field));
        QTRY_VERIFY(sheet->property("opened").toBool());
        // Near the window's corner, away from the sheet, which must close without a pick and leave
        // the field showing its plus.
        QTest::mouseClick(&ui.window, Qt::LeftButton, {}, QPoint(5, 5)); // outside the sheet
        QTRY_VERIFY(!sheet->property("visible").toBool());
        QVERIFY(root->property("pickedEmojis").toList().isEmpty());
        QVERIFY(showsPlus(ui));
    }

    void colorRow_data() {
        QTest::addColumn<QString>("selected");
        // The index of the circle that must wear the mark, with -1 for no mark at all. A colour
        // outside the set and an empty selection are treated alike.
        QTest::addColumn<int>("marked");
        QTest::newRow("brand in lower case") << QStringLiteral("#16c172") << 0;
        QTest::newRow("exact") << QStringLiteral("#64748B") << 11;
        QTest::newRow("not in the set") << QStringLiteral("#123456") << -1;
        QTest::newRow("none") << QString() << -1;
    }
    void colorRow() {
        QFETCH(QString, selected);
        QFETCH(int, marked);
        UiFixture ui;
        QQuickItem* root = ui.load(scene);
        QVERIFY(root);
        root->setProperty("colorSelected", selected);
        QQuickItem* row = ui.item("colorRow");
        QCOMPARE(row->property("selectedIndex").toInt(), marked);
        const QList<QQuickItem*> rings = ui.items("colorRing");
        // The rings are compared by position, so there must be one for each of the 12 colours and
        // ring i must belong to circle i.
        QCOMPARE(rings.size(), 12);
        for (int i = 0; i < rings.size(); ++i) {
            QObject* border = rings[i]->property("border").value<QObject*>();
            QCOMPARE(border->property("width").toDouble(), 3.0); // the same size whether marked or not
            // Unmarked rings keep their width and differ in alpha alone, so selecting a colour
            // shifts nothing in the row. The colour fades in, hence the wait for full opacity.
            const bool opaque = i == marked;
            QTRY_COMPARE(border->property("color").value<QColor>().alpha() == 255, opaque);
        }
        QTest::mouseClick(&ui.window, Qt::LeftButton, {}, centreOf(ui.item("colorCircle2")));
        // The pick carries the set's own upper-case spelling of the colour, whatever is selected
        // at the time.
        QCOMPARE(strings(root->property("pickedColors")), QStringList{QStringLiteral("#3B82F6")});
    }

    void amountsAndProgress() {
        UiFixture ui;
        // Set before the scene is loaded, so the amounts are built with this currency from the
        // start.
        ui.baseCurrency = QStringLiteral("KES");
        QQuickItem* root = ui.load(lookScene);
        QVERIFY(root);
        // Zero is neither a gain nor a loss, so it must take neither the green nor the red.
        QVERIFY(colorOf(ui.item("zeroAmount")) != AppColors::brand &&
                colorOf(ui.item("zeroAmount")) != AppColors::red);
        QCOMPARE(colorOf(ui.item("negativeAmount")), AppColors::red);
        QVERIFY(textOf(ui.item("negativeAmount")).startsWith(u'-'));
        QCOMPARE(colorOf(ui.item("positiveAmount")), AppColors::brand);
        QCOMPARE(textOf(ui.item("bigAmountDecimals")), QString()); // a whole amount has no decimals run
        QVERIFY(!ui.item("bigAmountDecimals")->isVisible());
        // Progress outside its range is held at the ends: the overfull bar stops at 1, the
        // negative one at 0. The ring counts in percent and stops at 100.
        QTRY_COMPARE(ui.item("overfullBar")->property("shown").toDouble(), 1.0);
        QCOMPARE(ui.item("negativeBar")->property("shown").toDouble(), 0.0);
        QTRY_COMPARE(ui.item("overfullRing")->property("value").toDouble(), 100.0);

        // Hidden amounts: the code stays small, the bullets take the main run; the sign still colours.
        ui.privacy.toggle();
        // The switch is thrown after loading, so this also shows that texts already on screen
        // follow it.
        QCOMPARE(textOf(ui.item("bigAmountCode")), QStringLiteral("KES "));
        QCOMPARE(textOf(ui.item("bigAmountMain")), hiddenBullets);
        QCOMPARE(colorOf(ui.item("negativeAmount")), AppColors::red);
    }

    void avatarOnBothThemes_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<double>("alpha");
        QTest::newRow("light") << false << 0.16;
        QTest::newRow("dark") << true << 0.22;
    }
    void avatarOnBothThemes() {
        QFETCH(bool, dark);
        QFETCH(double, alpha);
        UiFixture ui;
        QQuickItem* root = ui.load(lookScene);
        QVERIFY(root);
        root->setProperty("dark", dark);
        QQuickItem* blue = ui.item("blueAvatar");
        QCOMPARE(blue->property("radius").toDouble(), 17.0);
        // The tolerance is just over half an 8-bit step (1/510, about 0.00196), so rounding cannot
        // fail it: 0.16 becomes 41/255, about 0.1608. The wait lets the theme's colour change
        // finish.
        QTRY_VERIFY(std::abs(blue->property("color").value<QColor>().alphaF() - alpha) < 0.002);
        // rgb() leaves the alpha out, so this compares the tint's hue alone; its strength was
        // checked above.
        QCOMPARE(blue->property("color").value<QColor>().rgb(), QColor(0x3B82F6).rgb());
        QCOMPARE(blue->property("shownText").toString(), QStringLiteral("\U0001F6D2"));
        QQuickItem* empty = ui.item("emptyAvatar");
        // An avatar without a text falls back to a bullet on the brand colour and does not stay
        // blank.
        QCOMPARE(empty->property("shownText").toString(), QStringLiteral("\u2022"));
        QCOMPARE(empty->property("tone").value<QColor>().rgba(), AppColors::brand);
        root->setProperty("dark", false);
    }

    // Green text, and white on green, read at 4.5:1 at least in both themes: a text button's label on
    // every light panel, a filled button's label on its fill, the chosen day's number on its circle.
    void greenReadsAsText_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void greenReadsAsText() {
        QFETCH(bool, dark);
        UiFixture ui;
        QQuickItem* root = ui.load(focusScene, {420, 900});
        QVERIFY(root);
        root->setProperty("dark", dark);
        // themeMix runs from 0 in the light theme to 1 in the dark one. Colours read in between
        // would be blends that belong to neither.
        QTRY_COMPARE(root->property("themeMix").toDouble(), dark ? 1.0 : 0.0);
        // Evaluates the role in the scene's own context, where the imports make Theme known, so
        // the test reads the very colours the controls are bound to. A misspelt role would give an
        // invalid colour.
        auto themed = [&](const char* role) {
            QQmlExpression read(qmlContext(root), root, QStringLiteral("Theme.") + QLatin1String(role));
            return read.evaluate().value<QColor>();
        };
        auto readsAt = [](const QColor& ink, const QColor& ground) {
            return AppColors::contrast(ink, ground) >= 4.5;
        };
        const QColor label = ui.item("text")->property("ink").value<QColor>();
        // The panel's name is the failure message, so a failing run tells which background is too
        // close to the label.
        for (const char* panel :
             {"surface", "sheetBackground", "menuBackground", "canvas", "surfaceContainerLow"})
            QVERIFY2(readsAt(label, themed(panel)), panel);
        QQuickItem* filled = ui.item("filled");
        QVERIFY(readsAt(filled->property("ink").value<QColor>(), filled->property("fill").value<QColor>()));

        // The calendar lives in another scene, so it gets a second fixture with a window of its
        // own, switched to the same theme.
        UiFixture look;
        // From here on the name scene means this root item and hides the file-wide URL of the kit
        // scene.
        QQuickItem* scene = look.load(lookScene, {420, 1000});
        QVERIFY(scene);
        scene->setProperty("dark", dark);
        QTRY_VERIFY(look.item("day5"));
        QQuickItem* chosen = look.item("day5");
        const QColor circle =
            elmaro::test::findItem(chosen, QLatin1String("dayFill"))->property("color").value<QColor>();
        const QColor number =
            elmaro::test::findItem(chosen, QLatin1String("dayNumber"))->property("color").value<QColor>();
        // Both colours are read again on each try because they may still be fading after the theme
        // switch. The two constants above serve just the message and hold the colours from before
        // the wait.
        QTRY_VERIFY2(
            readsAt(
                elmaro::test::findItem(chosen, QLatin1String("dayNumber"))->property("color").value<QColor>(),
                elmaro::test::findItem(chosen, QLatin1String("dayFill"))->property("color").value<QColor>()),
            qPrintable(QStringLiteral("%1 on %2").arg(number.name(), circle.name())));
        scene->setProperty("dark", false);
        root->setProperty("dark", false);
    }

    // These tests run on the software renderer: the glass is a plain tint there.
    void glassTintsWithoutBlurOnSoftware() {
        UiFixture ui;
        QQuickItem* root = ui.load(lookScene, {420, 1000});
        QVERIFY(root);
        QQuickItem* glass = ui.item("softwareGlass");
        QVERIFY(glass);
        // The renderer is asked about below, so the window has to be on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(&ui.window));
        // States the condition the test rests on: on another graphics API the missing blur would
        // prove nothing, so the run must fail here.
        QCOMPARE(ui.window.rendererInterface()->graphicsApi(), QSGRendererInterface::Software);
        QVERIFY(!glass->property("blurs").toBool());
    }

    void datePicker() {
        UiFixture ui;
        QQuickItem* root = ui.load(lookScene, {420, 1000});
        QVERIFY(root);
        QQuickItem* picker = ui.item("datePicker");
        // Months count from 0 as in JavaScript, so 2 is March, while QDate below counts from 1 and
        // writes the same month as 3.
        QCOMPARE(picker->property("month").toInt(), 2);
        QTRY_VERIFY(ui.item("day12"));
        QTest::mouseClick(&ui.window, Qt::LeftButton, {}, centreOf(ui.item("day12")));
        const QVariantList picked = root->property("pickedDays").toList();
        QCOMPARE(picked.size(), 1);
        QCOMPARE(picked.first().toDateTime().date(), QDate(2026, 3, 12));
        // Ten months on from March is 2 + 10 = 12, which must roll over to month 0 of 2027; one
        // back from there returns to month 11 of 2026. The function is written in QML with an
        // untyped parameter, so its argument travels as a QVariant.
        QVERIFY(QMetaObject::invokeMethod(picker, "step", Q_ARG(QVariant, 10)));
        QCOMPARE(picker->property("month").toInt(), 0);
        QCOMPARE(picker->property("year").toInt(), 2027);
        QVERIFY(QMetaObject::invokeMethod(picker, "step", Q_ARG(QVariant, -1)));
        QCOMPARE(picker->property("month").toInt(), 11);
        QCOMPARE(picker->property("year").toInt(), 2026);
    }

    // From the keyboard: the grid is one Tab stop whose arrows move a day, Page Up/Down a month (a year with
    // Shift), Return or Space picking the day reached; the outer buttons step a year. 5 March 2026 first.
    void datePickerKeys_data() {
        // The sign can carry the Shift key because Qt's key codes are positive numbers. The replay
        // takes the absolute value as the key and a negative sign as the modifier.
        QTest::addColumn<QList<int>>("keys"); // a key, or a key with Shift as its negative
        QTest::addColumn<QDate>("picked");
        using K = QList<int>;
        QTest::newRow("Return on the day") << K{Qt::Key_Return} << QDate(2026, 3, 5);
        QTest::newRow("Space on the day") << K{Qt::Key_Space} << QDate(2026, 3, 5);
        QTest::newRow("a day on") << K{Qt::Key_Right, Qt::Key_Enter} << QDate(2026, 3, 6);
        // Up moves seven days: 5 March less 7 is 26 February, as February 2026 has 28 days.
        QTest::newRow("a week back across the month") << K{Qt::Key_Up, Qt::Key_Return} << QDate(2026, 2, 26);
        QTest::newRow("a month on") << K{Qt::Key_PageDown, Qt::Key_Return} << QDate(2026, 4, 5);
        QTest::newRow("a year back") << K{-Qt::Key_PageUp, Qt::Key_Return} << QDate(2025, 3, 5);
        QTest::newRow("three years on") << K{-Qt::Key_PageDown, -Qt::Key_PageDown, -Qt::Key_PageDown, Qt::Key_Return}
                                        << QDate(2029, 3, 5);
        // Three weeks down lead to 26 March and five days right to the 31st. April has no 31st, so
        // Page Down must stop at its last day, the 30th, and not spill into May.
        QTest::newRow("the 31st into a short month")
            << K{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right,
                 Qt::Key_Right, Qt::Key_PageDown, Qt::Key_Return}
            << QDate(2026, 4, 30);
    }
    void datePickerKeys() {
        QFETCH(QList<int>, keys);
        QFETCH(QDate, picked);
        UiFixture ui;
        QQuickItem* root = ui.load(lookScene, {420, 1000});
        QVERIFY(root);
        QQuickItem* grid = ui.item("datePickerGrid");
        QVERIFY(grid);
        QVERIFY(grid->property("activeFocusOnTab").toBool());
        // Gives the focus as the Tab key would, so the grid is in the state a keyboard user finds
        // it in.
        grid->forceActiveFocus(Qt::TabFocusReason);
        QVERIFY(grid->hasActiveFocus());
        for (const int key : keys)
            QTest::keyClick(&ui.window, Qt::Key(std::abs(key)), key < 0 ? Qt::ShiftModifier : Qt::NoModifier);
        const QVariantList days = root->property("pickedDays").toList();
        // A single pick in total means that the moving keys report nothing; the day goes out when
        // Return, Enter or Space is pressed.
        QCOMPARE(days.size(), 1);
        QCOMPARE(days.first().toDateTime().date(), picked);
    }
    // The rows start on the account's first day of the week: 1 March 2026, a Sunday, stands in the column
    // of its weekday counted from there, under the matching letter; a day the account page does not
    // offer starts them on Monday.
    void datePickerWeekStart_data() {
        QTest::addColumn<int>("firstDay");
        // The column counts from 0. A Sunday stands at (7 - first day) modulo 7: 6 for Monday, 0
        // for Sunday and 1 for Saturday. Wednesday is not offered and gives Monday's 6 again.
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("letters");
        QTest::newRow("Monday") << 1 << 6 << "MTWTFSS";
        QTest::newRow("Sunday") << 7 << 0 << "SMTWTFS";
        QTest::newRow("Saturday") << 6 << 1 << "SSMTWTF";
        QTest::newRow("Wednesday, not offered") << 3 << 6 << "MTWTFSS";
    }
    void datePickerWeekStart() {
        QFETCH(int, firstDay);
        QFETCH(int, column);
        QFETCH(QString, letters);
        UiFixture ui;
        // Set before loading, so the grid is laid out with this first day from the beginning.
        ui.services.setFirstDayOfWeek(firstDay);
        QQuickItem* root = ui.load(lookScene, {420, 1000});
        QVERIFY(root);
        QQuickItem* grid = ui.item("datePickerGrid");
        QTRY_VERIFY(ui.item("day1"));
        QQuickItem* first = ui.item("day1");
        const qreal cell = first->width();
        // Uses the middle of the cell, not its edge, so that cutting the quotient to a whole
        // number cannot slip into the neighbouring column. The padding is taken off first, since
        // the seven columns share just the available width.
        const QPointF at = first->mapToItem(grid, QPointF(cell / 2, 0));
        QCOMPARE(int((at.x() - grid->property("leftPadding").toReal()) /
                     (grid->property("availableWidth").toReal() / 7)),
                 column);
        QList<QQuickItem*> heads;
        // The row's children can include helper items that draw no letter; those without a text
        // property are passed over.
        for (QQuickItem* item :
             ui.item("weekDays")->property("contentItem").value<QQuickItem*>()->childItems())
            if (item->property("text").isValid()) heads << item;
        // The order of child items need not be their order on screen, so the letters are sorted by
        // position before they are joined.
        std::sort(heads.begin(), heads.end(), [](QQuickItem* a, QQuickItem* b) { return a->x() < b->x(); });
        QString shown;
        for (QQuickItem* head : heads)
            shown += head->property("text").toString();
        QCOMPARE(shown, letters);
        // The keyboard's week still moves seven days.
        grid->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&ui.window, Qt::Key_Down);
        QTest::keyClick(&ui.window, Qt::Key_Return);
        // From 5 March one row down is the 12th, wherever the week begins.
        QCOMPARE(root->property("pickedDays").toList().last().toDateTime().date(), QDate(2026, 3, 12));
    }
    void datePickerYearButtons() {
        UiFixture ui;
        QQuickItem* root = ui.load(lookScene, {420, 1000});
        QVERIFY(root);
        QQuickItem* picker = ui.item("datePicker");
        QTRY_VERIFY(ui.item("nextYear"));
        QTest::mouseClick(&ui.window, Qt::LeftButton, {}, centreOf(ui.item("nextYear")));
        QTest::mouseClick(&ui.window, Qt::LeftButton, {}, centreOf(ui.item("nextYear")));
        // Two years on from 2026, with the month unchanged: the outer buttons step the year and
        // leave March in place.
        QCOMPARE(picker->property("year").toInt(), 2028);
        QCOMPARE(picker->property("month").toInt(), 2);
        QTest::mouseClick(&ui.window, Qt::LeftButton, {}, centreOf(ui.item("previousYear")));
        QCOMPARE(picker->property("year").toInt(), 2027);
        QCOMPARE(picker->property("month").toInt(), 2);
    }

    void timePickerFollowsItsTime() {
        UiFixture ui;
        QQuickItem* root = ui.load(lookScene, {420, 1000});
        QVERIFY(root);
        QQuickItem* picker = ui.item("timePicker");
        QQuickItem* hours = ui.item("hoursTumbler");
        QQuickItem* minutes = ui.item("minutesTumbler");
        // On both wheels the index is the number shown, so 08:30 stands at 8 and 30.
        QTRY_COMPARE(hours->property("currentIndex").toInt(), 8);
        QCOMPARE(minutes->property("currentIndex").toInt(), 30);
        picker->setProperty("time", QStringLiteral("21:05"));
        QTRY_COMPARE(hours->property("currentIndex").toInt(), 21);
        QCOMPARE(minutes->property("currentIndex").toInt(), 5);
        // Setting the time turns the wheels, and their turning must not write a half-way value
        // back into it.
        QCOMPARE(picker->property("time").toString(), QStringLiteral("21:05"));
    }

    // Each wheel of the time picker is a Tab stop turned by the arrows, by the mouse wheel (a notch a
    // step, small touchpad steps adding up) and by a click on a number; both wrap round. 08:30 first.
    void timePickerWithoutDragging_data() {
        // A row is replayed from left to right. A positive wheel delta turns up, to an earlier
        // number; positive rows in a click lie below the centre, at a later one.
        QTest::addColumn<QStringList>("steps"); // key:<Up|Down|Tab>, wheel:<h|m>:<delta>, click:<h|m>:<rows>
        QTest::addColumn<QString>("time");
        QTest::newRow("Down on the hours") << QStringList{"key:Down"} << "09:30";
        QTest::newRow("Tab to the minutes, Up twice")
            << QStringList{"key:Tab", "key:Up", "key:Up"} << "08:28";
        // Nine steps up from 8 pass 0 and end at 23. The minutes keep their 30, so a wheel that
        // wraps does not carry into the other.
        QTest::newRow("hours wrap past midnight")
            << QStringList{"key:Up", "key:Up", "key:Up", "key:Up", "key:Up",
                           "key:Up", "key:Up", "key:Up", "key:Up"}
            << "23:30";
        QTest::newRow("a notch down on the minutes") << QStringList{"wheel:m:-120"} << "08:31";
        // A notch is 120 units, so 240 turns two steps: 8 becomes 6.
        QTest::newRow("two notches up on the hours") << QStringList{"wheel:h:240"} << "06:30";
        // 60 + 40 + 20 reaches one full notch of 120, so the minutes move by one, from 30 to 29. A
        // wheel that dropped the remainders would not move at all.
        QTest::newRow("small steps add up to one")
            << QStringList{"wheel:m:60", "wheel:m:40", "wheel:m:20"} << "08:29";
        QTest::newRow("a click on the hour below") << QStringList{"click:h:1"} << "09:30";
        QTest::newRow("a click on the minute two above") << QStringList{"click:m:-2"} << "08:28";
    }
    void timePickerWithoutDragging() {
        QFETCH(QStringList, steps);
        QFETCH(QString, time);
        UiFixture ui;
        QQuickItem* root = ui.load(lookScene, {420, 1000});
        QVERIFY(root);
        // Key events and active focus depend on the window being active, so this comes before any
        // key is sent.
        ui.window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&ui.window));
        QQuickItem* picker = ui.item("timePicker");
        QQuickItem* hours = ui.item("hoursTumbler");
        QQuickItem* minutes = ui.item("minutesTumbler");
        QTRY_COMPARE(hours->property("currentIndex").toInt(), 8);
        QVERIFY(hours->property("activeFocusOnTab").toBool());
        hours->forceActiveFocus(Qt::TabFocusReason);
        QVERIFY(hours->property("visualFocus").toBool());
        // The signal is declared in QML and has no C++ member to point at, hence the connection by
        // its text signature.
        QSignalSpy picked(picker, SIGNAL(picked(QString)));
        for (const QString& step : steps) {
            const QStringList part = step.split(QLatin1Char(':'));
            // For a key step this choice has no meaning and is not used; the key goes to whichever
            // wheel has the focus.
            QQuickItem* wheel = part.value(1) == QLatin1String("h") ? hours : minutes;
            if (part[0] == QLatin1String("key")) {
                const Qt::Key key = part[1] == QLatin1String("Up")     ? Qt::Key_Up
                                    : part[1] == QLatin1String("Down") ? Qt::Key_Down
                                                                       : Qt::Key_Tab;
                QTest::keyClick(&ui.window, key);
                if (key == Qt::Key_Tab) QCOMPARE(ui.window.activeFocusItem(), minutes);
            } else if (part[0] == QLatin1String("wheel")) {
                const QPointF at = centreOf(wheel);
                // The pixel delta is left empty and just the angle delta is set, as a plain mouse
                // wheel would report. The event goes to the window, which passes it to the item
                // under the given point.
                QWheelEvent event(at, ui.window.mapToGlobal(at), {}, QPoint(0, part[2].toInt()), Qt::NoButton,
                                  Qt::NoModifier, Qt::NoScrollPhase, false);
                QGuiApplication::sendEvent(&ui.window, &event);
            } else {
                // The wheel's height is shared by its visible rows, and the current number sits in
                // the middle, so a click on row -2 lands two row heights above the centre.
                const qreal row = wheel->height() / wheel->property("visibleItemCount").toInt();
                QTest::mouseClick(&ui.window, Qt::LeftButton, {},
                                  centreOf(wheel) + QPoint(0, int(row * part[2].toInt())));
            }
        }
        QCOMPARE(picker->property("time").toString(), time);
        QVERIFY(!picked.isEmpty());
        // Earlier signals may carry the times passed on the way; the last must be the time the
        // picker ends on.
        QCOMPARE(picked.last().at(0).toString(), time);
        // The wheels follow the time written.
        QTRY_COMPARE(hours->property("currentIndex").toInt(), time.left(2).toInt());
        QTRY_COMPARE(minutes->property("currentIndex").toInt(), time.right(2).toInt());
    }

    // A symbol drawn by its name and by its codepoint is the same picture; its filled form inks more of
    // its square than the outlined one.
    void iconsByNameCodepointAndFill() {
        UiFixture ui;
        QVERIFY(ui.load(lookScene, {420, 1100}));
        QVERIFY(QTest::qWaitForWindowExposed(&ui.window));
        // One fixed pixel format without alpha, so that images cut from the shot compare by their
        // visible colours.
        const QImage shot = ui.window.grabWindow().convertToFormat(QImage::Format_RGB32);
        // Cuts the icon out of the window's picture. Scene coordinates serve as pixel coordinates,
        // which holds at a device pixel ratio of 1; the size check below would show otherwise.
        auto picture = [&](const char* name) {
            QQuickItem* icon = ui.item(name);
            return shot.copy(icon->mapRectToScene(QRectF(0, 0, icon->width(), icon->height())).toRect());
        };
        // Counts the pixels darker than mid-grey, so the soft edges of the drawing count just
        // where they are mostly ink.
        auto inked = [](const QImage& image) {
            int n = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (qGray(image.pixel(x, y)) < 128) ++n;
            return n;
        };
        const QImage outlined = picture("homeByName");
        QCOMPARE(outlined.size(), QSize(48, 48));
        QCOMPARE(picture("homeByCodepoint"), outlined);
        const int outline = inked(outlined);
        const int fill = inked(picture("homeFilled"));
        // Two empty pictures would be equal too, so the outlined symbol must first be shown to
        // draw something.
        QVERIFY2(outline > 100, qPrintable(QString::number(outline)));
        // The filled form needs more than one and a half times the ink: with 200 dark pixels in
        // the outline, at least 301.
        QVERIFY2(fill > outline * 3 / 2, qPrintable(QStringLiteral("%1 vs %2").arg(fill).arg(outline)));
    }

    // Tab walks the kit's controls in order and the focused one, and only it, wears its ring; a click
    // focuses a button as well but shows no ring.
    void focusRingFollowsTheKeyboard() {
        UiFixture ui;
        QQuickItem* root = ui.load(focusScene, {420, 900});
        QVERIFY(root);
        ui.window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&ui.window));
        QStringList order{QStringLiteral("filled"), QStringLiteral("outlined"), QStringLiteral("text"),
                          QStringLiteral("iconButton"), QStringLiteral("floating"), QStringLiteral("chip"),
                          QStringLiteral("switch"), QStringLiteral("segment0"), QStringLiteral("segment1"),
                          QStringLiteral("emojiFieldTile")};
        // Each of the 12 colour circles is a Tab stop of its own. With the ten controls before
        // them and the two after, the list has 24 stops.
        for (int i = 0; i < 12; ++i) order << QStringLiteral("colorCircle%1").arg(i);
        order << QStringLiteral("swipe") << QStringLiteral("statusChip");
        QVERIFY(visibleRings(ui).isEmpty());
        for (const QString& name : order) {
            QTest::keyClick(&ui.window, Qt::Key_Tab);
            QQuickItem* focused = ui.window.activeFocusItem();
            QVERIFY(focused);
            QCOMPARE(focused->objectName(), name);
            const QList<QQuickItem*> rings = visibleRings(ui);
            QCOMPARE(rings.size(), 1);
            // One visible ring is not enough; it must also lie inside the focused control, or a
            // ring left on the previous one would pass.
            QVERIFY2(focused->isAncestorOf(rings.first()), qPrintable(name));
        }
        // The field marks its focus with its own primary outline; the keypad's keys follow, row by row,
        // then the chain starts again.
        QTest::keyClick(&ui.window, Qt::Key_Tab);
        QCOMPARE(ui.window.activeFocusItem(), ui.item("field"));
        QVERIFY(visibleRings(ui).isEmpty());
        for (const char* key : {"1", "2", "3", "+", "4", "5", "6", "-", "7", "8", "9", "*", ".", "0", "back", "/"}) {
            QTest::keyClick(&ui.window, Qt::Key_Tab);
            QQuickItem* focused = ui.window.activeFocusItem();
            QVERIFY(focused);
            QCOMPARE(focused->objectName(), QStringLiteral("key_") + QLatin1String(key));
            const QList<QQuickItem*> rings = visibleRings(ui);
            QCOMPARE(rings.size(), 1);
            QVERIFY(focused->isAncestorOf(rings.first()));
        }
        // After 24 listed stops, the field and 16 keys, the 42nd Tab must come back to the first
        // control, so nothing else in the scene takes the focus.
        QTest::keyClick(&ui.window, Qt::Key_Tab);
        QCOMPARE(ui.window.activeFocusItem(), ui.item("filled"));
        QQuickItem* outlined = ui.item("outlined");
        // The click moves the focus as Tab does, but with a mouse reason, so the rings must tell
        // the two apart.
        QTest::mouseClick(&ui.window, Qt::LeftButton, {}, centreOf(outlined));
        QCOMPARE(ui.window.activeFocusItem(), outlined);
        QVERIFY(visibleRings(ui).isEmpty());
    }

    // A focused button or key is pressed by Return and Enter as by Space, once per press.
    void keysPressTheFocusedButton_data() {
        // The name serves twice: it finds the button, and it is the text that the scene adds to
        // its list when that button is pressed.
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("key");
        for (const char* name : {"filled", "outlined", "text", "iconButton", "floating", "chip", "key_7"}) {
            QTest::addRow("%s by Return", name) << QByteArray(name) << int(Qt::Key_Return);
            QTest::addRow("%s by Enter", name) << QByteArray(name) << int(Qt::Key_Enter);
            QTest::addRow("%s by Space", name) << QByteArray(name) << int(Qt::Key_Space);
        }
    }
    void keysPressTheFocusedButton() {
        QFETCH(QByteArray, name);
        QFETCH(int, key);
        UiFixture ui;
        QQuickItem* root = ui.load(focusScene, {420, 900});
        QVERIFY(root);
        ui.window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&ui.window));
        QQuickItem* button = ui.item(name.constData());
        QVERIFY(button);
        button->forceActiveFocus(Qt::TabFocusReason);
        QVERIFY(button->hasActiveFocus());
        QTest::keyClick(&ui.window, Qt::Key(key));
        // A key click is a press and a release. A button that reacted to both would add its name
        // twice and fail here.
        QCOMPARE(strings(root->property("pressed")), QStringList{QString::fromLatin1(name)});
    }

    void focusRingSitsOutsideTheShape_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("filled button") << QByteArray("filled");
        QTest::newRow("icon button") << QByteArray("iconButton");
        QTest::newRow("swipe") << QByteArray("swipe");
    }
    // The ring is 2 wide and 3 clear of the control's stadium or circle on every side.
    void focusRingSitsOutsideTheShape() {
        QFETCH(QByteArray, name);
        UiFixture ui;
        QVERIFY(ui.load(focusScene, {420, 900}));
        QQuickItem* control = ui.item(name.constData());
        control->forceActiveFocus(Qt::TabFocusReason);
        const QList<QQuickItem*> rings = visibleRings(ui);
        QCOMPARE(rings.size(), 1);
        QQuickItem* ring = rings.first();
        // Maps the ring into the control's own coordinates, where the control starts at 0,0, so
        // the check does not depend on its place in the scene.
        const QRectF box = ring->mapRectToItem(control, QRectF(0, 0, ring->width(), ring->height()));
        // 3 clear and 2 wide put the ring's outer edge 5 outside on each side, hence 10 more in
        // width and height. Its radius grows by the same 5 to stay parallel: a control 48 high
        // gets 24 + 5 = 29.
        QCOMPARE(box, QRectF(-5, -5, control->width() + 10, control->height() + 10));
        QCOMPARE(ring->property("radius").toDouble(), control->height() / 2 + 5);
        QObject* border = ring->property("border").value<QObject*>();
        QCOMPARE(border->property("width").toDouble(), 2.0);
    }

    void accessibleNames_data() {
        QTest::addColumn<QByteArray>("name");
        // Roles are carried as plain integers, which need no registration as a test data type.
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("checked");
        QTest::newRow("icon button") << QByteArray("iconButton") << int(QAccessible::Button) << "Back" << false;
        QTest::newRow("add button") << QByteArray("floating") << int(QAccessible::Button) << "Add transaction" << false;
        QTest::newRow("selected segment") << QByteArray("segment1") << int(QAccessible::RadioButton) << "Income" << true;
        QTest::newRow("other segment") << QByteArray("segment0") << int(QAccessible::RadioButton) << "Expense" << false;
        QTest::newRow("colour") << QByteArray("colorCircle2") << int(QAccessible::RadioButton) << "#3B82F6" << true;
        QTest::newRow("emoji field") << QByteArray("emojiFieldTile") << int(QAccessible::Button) << "Emoji" << false;
        QTest::newRow("swipe") << QByteArray("swipe") << int(QAccessible::Button) << "Save" << false;
        QTest::newRow("sync chip") << QByteArray("statusChip") << int(QAccessible::Button) << "Offline" << false;
        QTest::newRow("backspace key") << QByteArray("key_back") << int(QAccessible::Button) << "Backspace" << false;
        // The object name holds the operator the key sends, while a screen reader must be given
        // the multiplication sign that stands for it.
        QTest::newRow("operator key") << QByteArray("key_*") << int(QAccessible::Button) << QStringLiteral("\u00D7")
                                      << false;
    }
    void accessibleNames() {
        QFETCH(QByteArray, name);
        QFETCH(int, role);
        QFETCH(QString, text);
        QFETCH(bool, checked);
        UiFixture ui;
        QVERIFY(ui.load(focusScene, {420, 900}));
        QQuickItem* item = ui.item(name.constData());
        QVERIFY(item);
        // Qt makes the interface when it is first asked for and keeps it in its own cache, so the
        // test does not delete it.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(item);
        QVERIFY(accessible);
        QCOMPARE(int(accessible->role()), role);
        QCOMPARE(accessible->text(QAccessible::Name), text);
        QCOMPARE(bool(accessible->state().checked), checked);
    }

    // A menu's entries made from a list are not made with it (a page with many wallets would pay for all
    // of them in its first frame); the first opening makes them, in order ahead of the written one, and
    // from then on they follow the list.
    void menuMakesListEntriesWhenOpened() {
        UiFixture ui;
        QQuickItem* root = ui.load(menuScene);
        QVERIFY(root);
        QObject* menu = root->property("menu").value<QObject*>();
        QVERIFY(menu);
        QVERIFY(QTest::qWaitForWindowExposed(&ui.window));
        // Before the first opening the menu holds just the entry written in the scene, and the
        // next check finds no list entry made elsewhere either.
        QCOMPARE(menuTexts(menu), QStringList{QStringLiteral("Written")});
        QVERIFY(ui.items("listEntry").isEmpty());

        QMetaObject::invokeMethod(root, "open");
        QTRY_VERIFY(menu->property("opened").toBool());
        const QStringList all{QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three"),
                              QStringLiteral("Written")};
        // The list's entries must go in front of the written one although they are made later than
        // it.
        QCOMPARE(menuTexts(menu), all);
        QTRY_COMPARE(ui.items("listEntry").size(), 3);
        QVERIFY(ui.item("writtenEntry")->isVisible());

        // The list changes while the menu is open, then while it is shut.
        root->setProperty("names", QStringList{QStringLiteral("One"), QStringLiteral("Three")});
        // Read straight after the change, without waiting: the entries follow the list at once
        // while the menu is open.
        QCOMPARE(menuTexts(menu),
                 (QStringList{QStringLiteral("One"), QStringLiteral("Three"), QStringLiteral("Written")}));
        QMetaObject::invokeMethod(menu, "close");
        QTRY_VERIFY(!menu->property("visible").toBool());
        root->setProperty("names", QStringList{QStringLiteral("Four")});
        // A shut menu that has been opened before keeps following its list; the delay applies to
        // the first opening alone.
        QCOMPARE(menuTexts(menu), (QStringList{QStringLiteral("Four"), QStringLiteral("Written")}));
        QMetaObject::invokeMethod(root, "open");
        QTRY_VERIFY(menu->property("opened").toBool());
        // Opening a second time must not make the entries again beside those already there.
        QCOMPARE(menuTexts(menu), (QStringList{QStringLiteral("Four"), QStringLiteral("Written")}));
    }

    void keypad() {
        UiFixture ui;
        QQuickItem* root = ui.load(scene);
        QVERIFY(root);
        // Four short clicks, one key each, including a quick backspace that sends "back". They
        // leave four entries, on which the count below builds.
        for (const char* name : {"key_1", "key_*", "key_.", "key_back"})
            QTest::mouseClick(&ui.window, Qt::LeftButton, {}, centreOf(ui.item(name)));
        // A long press on backspace sends "clear" and no "back".
        const QPoint back = centreOf(ui.item("key_back"));
        QTest::mousePress(&ui.window, Qt::LeftButton, {}, back);
        // The button stays down until the fifth entry arrives, which is the hold being recognised
        // after the interval set in initTestCase().
        QTRY_COMPARE(strings(root->property("keys")).size(), 5);
        QTest::mouseRelease(&ui.window, Qt::LeftButton, {}, back);
        // Compared after the release, so a "back" sent on letting go would show up as a sixth
        // entry.
        QCOMPARE(strings(root->property("keys")),
                 (QStringList{QStringLiteral("1"), QStringLiteral("*"), QStringLiteral("."),
                              QStringLiteral("back"), QStringLiteral("clear")}));
    }
};

QTEST_MAIN(TestKitInteractions)
#include "test_kit_interactions.moc"
