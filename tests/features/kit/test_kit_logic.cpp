// The interface kit's rules: keypad expressions, swipe measures, the sync chip's cases, the big figure's
// runs, the avatar's colour and text, and the pickers' sets.

#include "core/utils/fmt.h"
#include "features/kit/amount_keys.h"
#include "features/theme/app_colors.h"
#include "features/kit/big_amount_runs.h"
#include "features/kit/category_avatar_look.h"
#include "features/kit/picker_sets.h"
#include "features/kit/swipe_geometry.h"
#include "features/kit/sync_chip_model.h"
#include "fixed_clock.h"

#include <QSignalSpy>
#include <QTest>

using namespace elmaro;
using SignIn = SyncChipInput::SignIn;
using Case = SyncChipView::Case;

// Runs the kit's rules against tables of inputs and expected results, with no window or screen
// involved. A slot ending in _data declares typed columns and fills rows; Qt Test then calls the
// slot of the same name without that ending once per row, where QFETCH reads the cells by column
// name and QCOMPARE checks the kit's answer. The sync chip tests share server() and noon, so ages
// such as "1 min ago" come out the same on any day. syncChipModel, swipeDrag, chevrons and
// pickerSets have no table; in syncChipModel the steps build on one another and must keep their
// order. Registering SyncChipInput here lets it be a column type.
Q_DECLARE_METATYPE(elmaro::SyncChipInput)

namespace {
// The length rows below lean on this exact text: its last character is 4, so the first 23
// characters plus the key 4 give it back. Changing it means checking those rows again.
const QString twentyFour =
    QStringLiteral("123456789012+45678901234"); // 24 characters, current number "45678901234"
// Stands in for the current time in the sync chip tests; the ages there are counted back from it.
const QDateTime noon(QDate(2026, 3, 5), QTime(12, 0));

// Builds the input of a loaded chip signed in to a server. Without a last argument the time is a
// null QDateTime, which the tests use for "never synced". The running and offline flags keep their
// defaults, so a row that needs them sets them on the returned copy.
SyncChipInput server(int pending, bool failed = false, QDateTime last = {}) {
    SyncChipInput in;
    in.signIn = SignIn::server;
    in.loaded = true;
    in.pendingChanges = pending;
    in.failed = failed;
    in.lastSyncedAt = last;
    return in;
}
} // namespace

// Qt Test finds the tests through the private slots, and pairs a table with its test by name
// alone, so a test and its _data slot have to be renamed together.
class TestKitLogic : public QObject {
    Q_OBJECT
private slots:
    // An empty expected text means the key left or made the expression empty, and an expected text
    // equal to the one before means the key was refused. Cells must follow the order of the
    // columns: before, key, after.
    void applyKey_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("after");
        QTest::newRow("first digit") << ""
                                     << "5"
                                     << "5";
        QTest::newRow("first zero") << ""
                                    << "0"
                                    << "0";
        // A point that starts a number gets a 0 in front, so the expression never holds a bare
        // ".5"; the row "point after operator" asks the same after "12+".
        QTest::newRow("first point") << ""
                                     << "."
                                     << "0.";
        // An expression cannot start with an operator, and minus is no exception, so a negative
        // first number cannot be typed.
        QTest::newRow("leading operator") << ""
                                          << "+"
                                          << "";
        QTest::newRow("leading minus") << ""
                                       << "-"
                                       << "";
        QTest::newRow("back on empty") << ""
                                       << "back"
                                       << "";
        // A lone 0 is replaced by the next digit, which keeps numbers such as "07" out. The 0 in
        // "10" is not alone, so "trailing zero" expects "100".
        QTest::newRow("zero replaced") << "0"
                                       << "7"
                                       << "7";
        QTest::newRow("zero kept single") << "0"
                                          << "0"
                                          << "0";
        QTest::newRow("trailing zero") << "10"
                                       << "0"
                                       << "100";
        // The rule for a lone 0 looks at the number being typed, not at the whole expression: in
        // "12+0" that number is "0", so 5 gives "12+5".
        QTest::newRow("zero after operator") << "12+0"
                                             << "5"
                                             << "12+5";
        QTest::newRow("point") << "12"
                               << "."
                               << "12.";
        QTest::newRow("second point") << "1.5"
                                      << "."
                                      << "1.5";
        QTest::newRow("point after operator") << "12+"
                                              << "."
                                              << "12+0.";
        QTest::newRow("second decimal") << "1.2"
                                        << "3"
                                        << "1.23";
        // Two decimals are the limit, so the 4 is dropped and "1.23" stays. The limit starts
        // afresh after an operator, as the row "decimals per number" shows.
        QTest::newRow("third decimal") << "1.23"
                                       << "4"
                                       << "1.23";
        QTest::newRow("decimals per number") << "1.23+"
                                             << "4"
                                             << "1.23+4";
        // Two operators never stand side by side: the new one takes the place of the old. A point
        // with no digits after it gives way in the same manner, so "12." and * make "12*".
        QTest::newRow("operator replaced") << "12+"
                                           << "-"
                                           << "12-";
        QTest::newRow("point replaced") << "12."
                                        << "*"
                                        << "12*";
        QTest::newRow("divide") << "12"
                                << "/"
                                << "12/";
        QTest::newRow("times") << "12"
                               << "*"
                               << "12*";
        QTest::newRow("plus") << "12"
                              << "+"
                              << "12+";
        QTest::newRow("back") << "12+"
                              << "back"
                              << "12";
        QTest::newRow("clear") << "12+3.5"
                               << "clear"
                               << "";
        QTest::newRow("clear empty") << ""
                                     << "clear"
                                     << "";
        QTest::newRow("every digit") << "12345678"
                                     << "9"
                                     << "123456789";
        QTest::newRow("unknown key") << "12"
                                     << "x"
                                     << "12";
        // At 24 characters a further digit is refused although the number being typed has only 11
        // digits, so it is the length of the whole expression that counts.
        QTest::newRow("24: digit refused") << twentyFour << "5" << twentyFour;
        // The limit holds back digits only. An operator or a point still goes in and takes the
        // text to 25 characters.
        QTest::newRow("24: operator") << twentyFour << "+" << twentyFour + "+";
        QTest::newRow("24: point") << twentyFour << "." << twentyFour + ".";
        QTest::newRow("24: back") << twentyFour << "back" << twentyFour.left(23);
        // The boundary from below: with 23 characters one more digit is accepted and makes exactly
        // 24.
        QTest::newRow("23: digit") << twentyFour.left(23) << "4" << twentyFour;
        // The text before is 25 characters long: 23 digits, the operator and a lone 0. The 7 is
        // still accepted, since it takes the place of the 0 and the length does not grow.
        QTest::newRow("24: zero replaced") << QString("12345678901234567890123+0") << "7"
                                           << "12345678901234567890123+7";
        // The added 0 does not count as a refused digit: 25 characters become 27.
        QTest::newRow("25 after point: zero dot") << twentyFour + "+"
                                                  << "." << twentyFour + "+0.";
    }
    void applyKey() {
        QFETCH(QString, before);
        QFETCH(QString, key);
        QFETCH(QString, after);
        // The elmaro:: prefix is needed, because inside this class the plain name applyKey means
        // the test slot and hides the kit's function.
        QCOMPARE(elmaro::applyKey(before, key), after);
    }

    // The expected numbers follow one pattern: the thumb is half the track, held between 140 and
    // 220, and the travel is the track less the thumb less 8, but at least 0. For a track of 360
    // that is 180 and 360 - 180 - 8 = 172.
    void swipeWidths_data() {
        QTest::addColumn<double>("track");
        QTest::addColumn<double>("thumb");
        QTest::addColumn<double>("travel");
        QTest::newRow("narrow") << 200.0 << 140.0 << 52.0;
        // Just under the point where half the track reaches the lower bound: 279 / 2 = 139.5 is
        // raised to 140, which leaves 279 - 140 - 8 = 131.
        QTest::newRow("below 280") << 279.0 << 140.0 << 131.0;
        QTest::newRow("half") << 360.0 << 180.0 << 172.0;
        QTest::newRow("440") << 440.0 << 220.0 << 212.0;
        QTest::newRow("wide") << 600.0 << 220.0 << 372.0;
        // The last track with nothing to spare: 148 - 140 - 8 = 0. At 100 the same sum is -48 and
        // has to come out as 0.
        QTest::newRow("148: no travel") << 148.0 << 140.0 << 0.0;
        QTest::newRow("100: never below 0") << 100.0 << 140.0 << 0.0;
    }
    void swipeWidths() {
        QFETCH(double, track);
        QFETCH(double, thumb);
        QFETCH(double, travel);
        QCOMPARE(SwipeGeometry::thumbWidth(track), thumb);
        QCOMPARE(SwipeGeometry::travel(track), travel);
    }

    // The fraction is a share of the travel, not of the track. On a track of 360 the travel is
    // 172, so 0.7 stands for a drag of 120.4.
    void swipeRelease_data() {
        QTest::addColumn<double>("track");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<bool>("fires");
        QTest::newRow("0.5") << 360.0 << 0.5 << false;
        // The threshold itself does not fire; the drag has to go past it. The wide row repeats
        // this with a travel of 372, where 0.7 is 260.4.
        QTest::newRow("exactly 0.7") << 360.0 << 0.7 << false;
        QTest::newRow("exactly 0.7, wide") << 600.0 << 0.7 << false;
        QTest::newRow("0.71") << 360.0 << 0.71 << true;
        QTest::newRow("full") << 360.0 << 1.0 << true;
        // With a track of 140 the travel is 0, so even a full drag is a distance of 0 and must not
        // fire.
        QTest::newRow("no travel") << 140.0 << 1.0 << false;
    }
    void swipeRelease() {
        QFETCH(double, track);
        QFETCH(double, fraction);
        QFETCH(bool, fires);
        QCOMPARE(SwipeGeometry::firesOnRelease(track, fraction * SwipeGeometry::travel(track)), fires);
    }

    // The arguments are the track, the position so far and the movement. The result stays between
    // 0 and the travel: 150 + 500 stops at 172, and a track of 140 allows no movement at all.
    void swipeDrag() {
        QCOMPARE(SwipeGeometry::dragged(360, 0, -30), 0.0);
        QCOMPARE(SwipeGeometry::dragged(360, 100, 50), 150.0);
        QCOMPARE(SwipeGeometry::dragged(360, 150, 500), 172.0);
        QCOMPARE(SwipeGeometry::dragged(140, 0, 80), 0.0);
    }

    // The four values fit a peak of 1.0 where the second argument equals the first divided by 5,
    // falling to 0.2 at a distance of 0.2. For (2, 0.5) the distance from 0.4 is 0.1, half way
    // down, hence 0.6.
    void chevrons() {
        QCOMPARE(SwipeGeometry::chevronOpacity(0, 0), 1.0);
        QCOMPARE(SwipeGeometry::chevronOpacity(1, 0), 0.2);
        QCOMPARE(SwipeGeometry::chevronOpacity(2, 0.5), 0.6);
        QCOMPARE(SwipeGeometry::chevronOpacity(4, 0.8), 1.0);
    }

    // The rows pin which case wins when several apply: not signed in, demo, running, failed or
    // offline, pending changes, and last the time of the sync. QTest checks that a cell has
    // exactly its column's type, hence the int(...) and QRgb(0) casts.
    void syncChip_data() {
        QTest::addColumn<SyncChipInput>("input");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("state");
        QTest::addColumn<QRgb>("color");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<bool>("spinning");
        // The sign-in keeps its default here; the 4 pending changes show that they do not bring
        // the chip up without a sign-in.
        SyncChipInput none;
        none.pendingChanges = 4;
        QTest::newRow("not signed in") << none << "" << int(Case::hidden) << QRgb(0) << "" << false;
        // Pending changes, a failure and a running sync are all set, and the demo text still wins
        // and nothing spins.
        SyncChipInput demo = server(3, true);
        demo.signIn = SignIn::demo;
        demo.running = true;
        QTest::newRow("demo") << demo << "Demo \u00B7 on this device only" << int(Case::demo)
                              << AppColors::amber << "smartphone" << false;
        SyncChipInput running = server(2, true);
        running.running = true;
        QTest::newRow("running over an error")
            << running << "Syncing\u2026" << int(Case::syncing) << AppColors::blue << "sync" << true;
        // The input also has a sync time of noon, which would otherwise read "Synced just now", so
        // waiting changes come before the age. The rows for 1 and 2 cover singular and plural.
        QTest::newRow("1 to sync") << server(1, false, noon) << "1 change to sync" << int(Case::pending)
                                   << AppColors::blue << "cloud_upload" << false;
        QTest::newRow("2 to sync") << server(2, false, noon) << "2 changes to sync" << int(Case::pending)
                                   << AppColors::blue << "cloud_upload" << false;
        QTest::newRow("failed, 3") << server(3, true) << "Offline \u00B7 3 changes waiting"
                                   << int(Case::offline) << AppColors::orange << "cloud_off" << false;
        QTest::newRow("failed, 1") << server(1, true) << "Offline \u00B7 1 change waiting"
                                   << int(Case::offline) << AppColors::orange << "cloud_off" << false;
        QTest::newRow("failed, 0") << server(0, true) << "Offline" << int(Case::offline) << AppColors::orange
                                   << "cloud_off" << false;
        // Offline is reported without a failed sync too, and comes before "Not synced yet", though
        // this input has no sync time.
        SyncChipInput offline = server(0);
        offline.offline = true;
        QTest::newRow("offline") << offline << "Offline" << int(Case::offline) << AppColors::orange
                                 << "cloud_off" << false;
        QTest::newRow("never") << server(0) << "Not synced yet" << int(Case::notSynced) << AppColors::brand
                               << "cloud_done" << false;
        // Until the input is loaded its count is ignored: 5 pending changes give the same chip as
        // none.
        SyncChipInput loading = server(5);
        loading.loaded = false;
        QTest::newRow("not loaded counts none") << loading << "Not synced yet" << int(Case::notSynced)
                                                << AppColors::brand << "cloud_done" << false;
        // Turns an age in seconds into a sync time before noon; a negative age puts it after noon,
        // as the row "future" does with 10 minutes.
        const auto synced = [](qint64 secondsAgo) { return server(0, false, noon.addSecs(-secondsAgo)); };
        QTest::newRow("30 s") << synced(30) << "Synced just now" << int(Case::synced) << AppColors::brand
                              << "cloud_done" << false;
        QTest::newRow("future") << synced(-600) << "Synced just now" << int(Case::synced) << AppColors::brand
                                << "cloud_done" << false;
        QTest::newRow("1 min") << synced(60) << "Synced 1 min ago" << int(Case::synced) << AppColors::brand
                               << "cloud_done" << false;
        // Ages are rounded down and the unit changes at a full hour: 59 minutes stay minutes, 60
        // minutes become 1 h, and 23 h 59 min is still 23 h.
        QTest::newRow("59 min") << synced(59 * 60) << "Synced 59 min ago" << int(Case::synced)
                                << AppColors::brand << "cloud_done" << false;
        QTest::newRow("60 min") << synced(3600) << "Synced 1 h ago" << int(Case::synced) << AppColors::brand
                                << "cloud_done" << false;
        QTest::newRow("23 h 59") << synced(23 * 3600 + 59 * 60) << "Synced 23 h ago" << int(Case::synced)
                                 << AppColors::brand << "cloud_done" << false;
        // From 24 hours on the chip shows the date. The expected text goes through Fmt::shortDate,
        // so this row does not fix how a date is written.
        QTest::newRow("24 h") << synced(24 * 3600) << "Synced " + Fmt::shortDate(noon.addDays(-1))
                              << int(Case::synced) << AppColors::brand << "cloud_done" << false;
    }
    void syncChip() {
        QFETCH(SyncChipInput, input);
        QFETCH(QString, text);
        QFETCH(int, state);
        QFETCH(QRgb, color);
        QFETCH(QString, icon);
        QFETCH(bool, spinning);
        const SyncChipView view = SyncChipView::of(input, noon);
        QCOMPARE(view.text, text);
        QCOMPARE(int(view.state), state);
        QCOMPARE(view.color, color);
        QCOMPARE(view.icon, icon);
        QCOMPARE(view.spinning, spinning);
        // No column holds this value; it is worked out from the state: a tap counts in any state
        // but hidden and demo.
        QCOMPARE(view.tappable, state != int(Case::hidden) && state != int(Case::demo));
    }

    void syncChipModel() {
        // The model is handed a pointer to this clock. Declared first, the clock is destroyed last
        // and so outlives the model.
        test::FixedClock clock(noon);
        SyncChipModel model;
        model.setClock(&clock);
        QSignalSpy requests(&model, &SyncChipModel::syncRequested);
        model.tap();
        QCOMPARE(requests.count(), 0); // hidden
        model.setSignIn(int(SignIn::demo));
        QCOMPARE(model.text(), QStringLiteral("Demo \u00B7 on this device only"));
        model.tap();
        QCOMPARE(requests.count(), 0); // the demo chip ignores taps
        // Replaces the whole input, the demo sign-in included, which is why the next tap is the
        // first one to send a request.
        model.setInput(server(0, false, noon.addSecs(-120)));
        QCOMPARE(model.text(), QStringLiteral("Synced 2 min ago"));
        model.tap();
        QCOMPARE(requests.count(), 1);
        // The last sync was 120 s before noon, so it is now 3720 s or 62 minutes old, which reads
        // as 1 h.
        clock.advanceSecs(60 * 60);
        // Created only now so that signals from the setup above are not counted; the two refreshes
        // alone decide the count.
        QSignalSpy changes(&model, &SyncChipModel::changed);
        model.refresh();
        QCOMPARE(model.text(), QStringLiteral("Synced 1 h ago"));
        QCOMPARE(changes.count(), 1);
        model.refresh();
        QCOMPARE(changes.count(), 1); // nothing moved
    }

    // The runs split the text without losing anything: code, main and decimals joined give the
    // text again. The blank after the code belongs to the code, and so does a minus sign in front
    // of it.
    void bigAmountRuns_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("main");
        QTest::addColumn<QString>("decimals");
        QTest::newRow("decimals") << "KES 1,234.50"
                                  << "KES "
                                  << "1,234"
                                  << ".50";
        QTest::newRow("whole") << Fmt::money(1200, "KES") << "KES "
                               << "1,200"
                               << "";
        QTest::newRow("negative") << "-KES 12.05"
                                  << "-KES "
                                  << "12"
                                  << ".05";
        QTest::newRow("hidden") << "KES \u2022\u2022\u2022\u2022\u2022\u2022"
                                << "KES "
                                << "\u2022\u2022\u2022\u2022\u2022\u2022"
                                << "";
        QTest::newRow("no code") << "1,000.25"
                                 << ""
                                 << "1,000"
                                 << ".25";
        // A blank in first place has no code before it, so it stays in the main run and the code
        // is empty.
        QTest::newRow("leading blank is not a code") << " 5.00"
                                                     << ""
                                                     << " 5"
                                                     << ".00";
        // Only a point with exactly two digits at the end is split off; with one or three digits
        // the number stays whole in main.
        QTest::newRow("one decimal is not a run") << "KES 5.5"
                                                  << "KES "
                                                  << "5.5"
                                                  << "";
        QTest::newRow("three decimals") << "KES 5.555"
                                        << "KES "
                                        << "5.555"
                                        << "";
    }
    void bigAmountRuns() {
        QFETCH(QString, text);
        QFETCH(QString, code);
        QFETCH(QString, main);
        QFETCH(QString, decimals);
        const BigAmountRuns runs = BigAmountRuns::of(text);
        QCOMPARE(runs.code, code);
        QCOMPARE(runs.main, main);
        QCOMPARE(runs.decimals, decimals);
    }

    void avatar_data() {
        QTest::addColumn<QString>("emoji");
        QTest::addColumn<QString>("colorHex");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRgb>("color");
        QTest::newRow("emoji and colour") << "\U0001F6D2"
                                          << "#3B82F6"
                                          << "Food"
                                          << "\U0001F6D2" << QRgb(0xFF3B82F6);
        QTest::newRow("label only") << ""
                                    << ""
                                    << "food"
                                    << "F" << AppColors::forLabel("food").rgba();
        // The letter skips the leading blank, but the colour is looked up with the label as given,
        // blank included.
        QTest::newRow("leading blank") << ""
                                       << ""
                                       << " rent"
                                       << "R" << AppColors::forLabel(" rent").rgba();
        QTest::newRow("empty label") << ""
                                     << ""
                                     << ""
                                     << "\u2022" << AppColors::brand;
        // Shows the same bullet as an empty label but not by the same colour rule: three blanks
        // still go through forLabel, while the empty label gets the brand colour.
        QTest::newRow("blank label") << ""
                                     << ""
                                     << "   "
                                     << "\u2022" << AppColors::forLabel("   ").rgba();
        // A colour that is given but cannot be read falls back to brand, not to the label's
        // colour.
        QTest::newRow("unreadable colour") << ""
                                           << "#zz"
                                           << "Food"
                                           << "F" << AppColors::brand;
        // Eight digits are read with the alpha first, here 0x80, and the leading # may be absent.
        QTest::newRow("argb colour") << ""
                                     << "80EF4444"
                                     << "x"
                                     << "X" << QRgb(0x80EF4444);
        // This emoji takes two UTF-16 units in a QString, so taking the first QChar alone would
        // cut it in half.
        QTest::newRow("emoji label keeps its pair")
            << ""
            << ""
            << "\U0001F355 pizza"
            << "\U0001F355" << AppColors::forLabel("\U0001F355 pizza").rgba();
    }
    void avatar() {
        QFETCH(QString, emoji);
        QFETCH(QString, colorHex);
        QFETCH(QString, label);
        QFETCH(QString, text);
        QFETCH(QRgb, color);
        QCOMPARE(CategoryAvatarLook::text(emoji, label), text);
        QCOMPARE(CategoryAvatarLook::color(colorHex, label).rgba(), color);
    }

    // Guards the sets against accidental edits by size and by their first and last entries.
    void pickerSets() {
        const QStringList& emojis = PickerSets::emojis();
        QCOMPARE(emojis.size(), 60);
        // A person, a zero-width joiner and a computer form one emoji; it has to be a single
        // entry, not split at the joiner.
        QCOMPARE(emojis.count(QStringLiteral("\U0001F9D1\u200D\U0001F4BB")), 1);
        // Eight entries carry the variation selector U+FE0F, a character that is invisible in an
        // editor and easily lost when the list is retyped.
        QCOMPARE(emojis.filter(QStringLiteral("\uFE0F")).size(), 8);
        QCOMPARE(emojis.first(), QStringLiteral("\U0001F4B5"));
        QCOMPARE(emojis.last(), QStringLiteral("\U0001F389"));
        QCOMPARE(PickerSets::colors().size(), 12);
        QCOMPARE(PickerSets::colorIndex(QStringLiteral("#16c172")), 0);
        QCOMPARE(PickerSets::colorIndex(QStringLiteral("#64748b")), 11);
        // -1 means the colour is not in the set, and a null string gives the same answer.
        QCOMPARE(PickerSets::colorIndex(QStringLiteral("#123456")), -1);
        QCOMPARE(PickerSets::colorIndex(QString()), -1);
    }
};

// Starts a QCoreApplication only, so the tests run without a display; a test added here must not
// need windows or fonts.
QTEST_GUILESS_MAIN(TestKitLogic)
#include "test_kit_logic.moc"
