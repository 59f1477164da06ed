// The goal covers (the value grammar, the cache of decoded photos, the shrinking of picked pictures made
// here as QImages, with EXIF orientation written by hand) and the goals' rules: reached, the tabs' sorts
// and groups, the monthly need, the add-money entry with its withdrawal cap, the editor's maps and the
// delete list, each over a snapshot built from JSON texts and a fixed clock.

#include "budgets/budget_sets.h"
#include "core/utils/fmt.h"
#include "core/utils/number_text.h"
#include "data/finance/goal_savings.h"
#include "features/goals/goal_card_text.h"
#include "features/goals/goal_cover.h"
#include "features/goals/goal_cover_provider.h"
#include "features/goals/goal_editor_state.h"
#include "features/goals/goal_rules.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>

using namespace elmaro;
using namespace elmaro::test;

namespace {

// Cover tests paint or encode pictures in memory, pass them through _shrink or the cover cache,
// and decode the result again to look at sizes and pixels. Goal tests build a snapshot from JSON
// with a clock fixed at noon local time, group its contributions once with GoalSavings, and give
// snapshot and savings to the lists, card text and deletion rules. Entry and editor tests need no
// snapshot: they take a goal and typed text, and get back either a message or a batch of record
// changes whose order is part of the result.
QDateTime at(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(12, 0), Qt::LocalTime); }
// Shared ownership, because the snapshot is given the clock as a pointer.
std::shared_ptr<FixedClock> clockAt(const QDateTime& now) { return std::make_shared<FixedClock>(now); }

// QBuffer writes straight into the array it points to, so the bytes are complete once save
// returns. The quality matters for JPEG; a PNG caller can pass -1 for the default.
QByteArray encoded(const QImage& image, const char* format, int quality = 90) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

// A value that does not decode gives a null image, so the caller's size comparison fails instead
// of an empty optional being read.
QImage decodedCover(const QString& value) {
    const auto bytes = decodeCoverBytes(value);
    if (!bytes) return {};
    return QImage::fromData(*bytes);
}

// Three bands: blue above the rows a centre crop keeps, green inside them, red below.
QImage banded(int w, int h, int keepFrom, int keepTo) {
    // Rows 0 to keepFrom - 1 are blue, keepFrom to keepTo - 1 green, the rest red. With keepFrom 0
    // and keepTo equal to the height, the outer bands have no rows and the whole picture is green.
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, w, keepFrom, Qt::blue);
    p.fillRect(0, keepFrom, w, keepTo - keepFrom, Qt::green);
    p.fillRect(0, keepTo, w, h - keepTo, Qt::red);
    return image;
}

// A JPEG with an APP1 Exif segment holding only the orientation tag.
QByteArray withOrientation(const QByteArray& jpeg, quint16 orientation) {
    // The lengths are given in these calls because the literals contain zero bytes, at which a
    // plain C string would end. "MM" declares big-endian order, so the numbers after it are
    // written high byte first.
    QByteArray tiff("MM\x00\x2A\x00\x00\x00\x08", 8);
    tiff += QByteArray("\x00\x01", 2);                                 // one entry
    tiff += QByteArray("\x01\x12\x00\x03\x00\x00\x00\x01", 8);         // Orientation, SHORT, 1
    tiff += char(orientation >> 8);
    tiff += char(orientation & 0xFF);
    // The value field of an entry is four bytes wide; a SHORT fills the first two and these zeros
    // the rest.
    tiff += QByteArray("\x00\x00", 2);
    tiff += QByteArray("\x00\x00\x00\x00", 4); // no next IFD
    const QByteArray payload = QByteArray("Exif\x00\x00", 6) + tiff;
    // A JPEG segment's length counts its own two bytes but not the marker. Here the tiff part has
    // 26 bytes and the payload 32, so the length is 34.
    const int length = int(payload.size()) + 2;
    QByteArray app1("\xFF\xE1", 2);
    app1 += char(length >> 8);
    app1 += char(length & 0xFF);
    app1 += payload;
    // The segment goes right after the two-byte start marker, ahead of whatever the encoder wrote
    // next.
    return jpeg.left(2) + app1 + jpeg.mid(2);
}

// Formats the amount named in the toast of a capped withdrawal, such as "KES 500".
const EntryMoney kes{[](double v) { return Fmt::money(v); }};

Goal goalOf(const char* json) { return Goal(recordOf(json)); }

QStringList names(const std::vector<Goal>& goals) {
    QStringList out;
    for (const Goal& g : goals) out << g.name();
    return out;
}

// Makes no separate case for a null or a missing field, which is why editorMaps checks its nulls
// on the dumped JSON.
QString text(const Record& r, const char* key) { return QString::fromStdString(r.field(key).textForm()); }

} // namespace

// Lets an optional be a column of a data table. It must stand at global scope, ahead of the
// addColumn and QFETCH that use the type.
Q_DECLARE_METATYPE(std::optional<double>)

class TestGoalRules : public QObject {
    Q_OBJECT
private slots:
    void coverGrammar_data();
    void coverGrammar();
    void cacheIsFirstInFirstOut();
    void shrinkSizes_data();
    void shrinkSizes();
    void shrinkStandsExifUpright();
    void shrinkFlattensAlphaOntoWhite();
    void shrinkRefuses_data();
    void shrinkRefuses();
    void savingsGroupedOncePerSnapshot();
    void savingsKeepEachGoalsEntries();
    void tabsSortsAndGroups();
    void monthlyNeeded_data();
    void monthlyNeeded();
    void nearlyFullShowsHundredYetActive();
    void entries_data();
    void entries();
    void editorMaps();
    void deleteListAndSuggestions();
};

void TestGoalRules::coverGrammar_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("preset"); // the key drawn, or empty
    QTest::addColumn<bool>("decodes");   // a photo value whose bytes decode (and are cached)

    // The odd little size of 8 x 6 is what coverGrammar looks for in the decoded picture.
    QImage png(8, 6, QImage::Format_ARGB32);
    png.fill(Qt::magenta);
    const QString pngValue = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(encoded(png, "png").toBase64());

    QTest::newRow("a preset's key") << "preset:travel" << "travel" << false;
    // Keys are compared with their case, so "Travel" is not "travel".
    QTest::newRow("a key in another case") << "preset:Travel" << "" << false;
    QTest::newRow("preset: alone") << "preset:" << "" << false;
    QTest::newRow("no such preset") << "preset:rocket" << "" << false;
    QTest::newRow("any other text") << "sunset.jpg" << "" << false;
    QTest::newRow("a PNG data text") << pngValue << "" << true;
    QTest::newRow("no comma") << "data:image/png;base64" << "" << false;
    QTest::newRow("bad Base64") << "data:image/jpeg;base64,@@not*base64" << "" << false;
}

void TestGoalRules::coverGrammar() {
    QFETCH(QString, value);
    QFETCH(QString, preset);
    QFETCH(bool, decodes);
    const auto p = presetFor(value);
    QCOMPARE(p ? p->key : QString(), preset);
    // A new provider for each row, so the cache can hold at most the one value of that row.
    GoalCoverProvider provider;
    // Presets and other texts end here and never reach the decoder.
    if (!isPhotoValue(value)) return;
    const std::optional<QImage> picture = provider.picture(value);
    QCOMPARE(picture.has_value(), decodes);
    // A value that fails to decode must leave nothing behind in the cache.
    QCOMPARE(provider.cache().holds(value), decodes);
    QCOMPARE(provider.cache().size(), decodes ? 1 : 0);
    if (decodes) QCOMPARE(picture->size(), QSize(8, 6));
}

void TestGoalRules::cacheIsFirstInFirstOut() {
    CoverCache cache;
    // The bytes are just a number's digits, not a picture: the cache decodes Base64 and does not
    // look at what the bytes mean.
    auto value = [](int i) { return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(QByteArray::number(i).toBase64()); };
    // Values 0 to 40 are 41 entries, and all of them fit.
    for (int i = 0; i < 41; ++i) QVERIFY(cache.bytesOf(value(i)));
    QCOMPARE(cache.size(), 41);
    QVERIFY(cache.holds(value(0)));
    // A hit does not move the first entry: the 42nd still evicts it.
    QCOMPARE(*cache.bytesOf(value(0)), QByteArray::number(0));
    // The 42nd value pushes one out and the size stays 41. Value 0 goes although it was read just
    // before; a cache ordered by last use would have dropped value 1.
    QVERIFY(cache.bytesOf(value(41)));
    QCOMPARE(cache.size(), 41);
    QVERIFY(!cache.holds(value(0)));
    QVERIFY(cache.holds(value(1)));
    QVERIFY(cache.holds(value(41)));
    // Keyed by the whole text: two values with the same bytes are two entries.
    QVERIFY(cache.bytesOf(QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(QByteArray::number(5).toBase64())));
    // The bytes of "5" are already held under the PNG text, yet the JPEG text took a place of its
    // own and pushed out the next oldest value.
    QVERIFY(!cache.holds(value(1)));
}

void TestGoalRules::shrinkSizes_data() {
    QTest::addColumn<QSize>("in");
    QTest::addColumn<QSize>("out");
    QTest::addColumn<int>("keepFrom"); // the source rows a centre crop keeps (scaled back), for the bands
    QTest::addColumn<int>("keepTo");
    QTest::addColumn<QByteArray>("format");
    // The width is brought to 720 and the height follows: 3000 * 720 / 4000 = 540, which needs no
    // crop.
    QTest::newRow("4000 x 3000 is narrowed") << QSize(4000, 3000) << QSize(720, 540) << 0 << 3000 << QByteArray("jpeg");
    // Narrowing gives 720 x 960, and the crop keeps rows 120 to 839. Scaled back by 3000 / 720
    // these are the source rows 500 to 3499.
    QTest::newRow("3000 x 4000 is narrowed, then cropped") << QSize(3000, 4000) << QSize(720, 720) << 500 << 3500 << QByteArray("jpeg");
    // Narrower than 720, so not scaled; (2000 - 720) / 2 = 640 rows go at the top and as many at
    // the bottom.
    QTest::newRow("500 x 2000 is only cropped") << QSize(500, 2000) << QSize(500, 720) << 640 << 1360 << QByteArray("jpeg");
    // Below both limits, so the size stays: small pictures are not enlarged.
    QTest::newRow("600 x 400 is only re-encoded") << QSize(600, 400) << QSize(600, 400) << 0 << 400 << QByteArray("jpeg");
    QTest::newRow("a 4000 x 3000 PNG is narrowed") << QSize(4000, 3000) << QSize(720, 540) << 0 << 3000 << QByteArray("png");
    QTest::newRow("a 3000 x 4000 PNG is narrowed, then cropped") << QSize(3000, 4000) << QSize(720, 720) << 500 << 3500 << QByteArray("png");
}

void TestGoalRules::shrinkSizes() {
    QFETCH(QSize, in);
    QFETCH(QSize, out);
    QFETCH(int, keepFrom);
    QFETCH(int, keepTo);
    QFETCH(QByteArray, format);
    // The high JPEG quality keeps the band colours close to pure before _shrink encodes them a
    // second time.
    const std::optional<QString> value = _shrink(encoded(banded(in.width(), in.height(), keepFrom, keepTo), format.constData(), format == "png" ? -1 : 95));
    QVERIFY(value);
    // A PNG comes out as JPEG as well, so the prefix does not depend on the input format.
    QVERIFY(value->startsWith(QStringLiteral("data:image/jpeg;base64,")));
    const auto bytes = decodeCoverBytes(*value);
    QVERIFY(bytes);
    // QBuffer takes a pointer to a non-const array; the cast is for that alone, as the buffer is
    // only read.
    QBuffer buffer(const_cast<QByteArray*>(&*bytes));
    QImageReader reader(&buffer);
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    const QImage image = reader.read();
    QCOMPARE(image.size(), out);
    // Only the kept rows remain: green at the top and bottom edges.
    for (int y : {2, out.height() - 3}) {
        // The rows lie slightly inside the edges, and the colour limits are loose, because scaling
        // and JPEG compression blend neighbouring colours. A crop taken at the wrong height would
        // bring in blue or red.
        const QColor c = image.pixelColor(out.width() / 2, y);
        QVERIFY2(c.green() > 200 && c.red() < 60 && c.blue() < 60, qPrintable(QStringLiteral("row %1: %2").arg(y).arg(c.name())));
    }
}

void TestGoalRules::shrinkStandsExifUpright() {
    // 1000 x 500 stored sideways (orientation 6: turn 90 degrees clockwise) stands 500 x 1000, then is
    // cropped.
    QImage sideways(1000, 500, QImage::Format_RGB32);
    sideways.fill(Qt::green);
    // The unnamed painter ends with this statement, so the drawing is finished before the image is
    // encoded.
    QPainter(&sideways).fillRect(0, 0, 100, 500, Qt::red); // the left edge becomes the top
    const QByteArray jpeg = withOrientation(encoded(sideways, "jpeg", 95), 6);
    const std::optional<QString> value = _shrink(jpeg);
    QVERIFY(value);
    const QImage image = decodedCover(*value);
    // Had the orientation been ignored, the 1000 x 500 picture would have been narrowed to 720 x
    // 360.
    QCOMPARE(image.size(), QSize(500, 720));
    // The red band (rows 0..99 upright) fell outside the middle 720 rows (140..859).
    QVERIFY(image.pixelColor(250, 2).green() > 200);
    QVERIFY(image.pixelColor(250, 2).red() < 60);
}

void TestGoalRules::shrinkFlattensAlphaOntoWhite() {
    QImage clear(64, 48, QImage::Format_ARGB32);
    // Transparent pixels are black with zero alpha, and JPEG stores no alpha. Without white laid
    // beneath them they would come out black.
    clear.fill(Qt::transparent);
    const std::optional<QString> value = _shrink(encoded(clear, "png"));
    QVERIFY(value);
    const QImage image = decodedCover(*value);
    QCOMPARE(image.size(), QSize(64, 48));
    // Checked against 245 and not 255, which leaves room for compression loss.
    const QColor c = image.pixelColor(32, 24);
    QVERIFY2(c.red() > 245 && c.green() > 245 && c.blue() > 245, qPrintable(c.name()));
}

void TestGoalRules::shrinkRefuses_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("an SVG") << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
                                          "<rect width=\"100\" height=\"100\" fill=\"red\"/></svg>");
    QTest::newRow("no picture") << QByteArray("plain words, not a picture");
    QTest::newRow("empty") << QByteArray();
    // A file past the size cap, whatever it holds.
    QByteArray big = encoded(QImage(4, 4, QImage::Format_RGB32), "png");
    // A valid PNG stands at the front and the zeros alone reach the cap, so the total exceeds it
    // by the size of the PNG.
    big.append(QByteArray(int(CoverLimits::maxFileBytes), '\0'));
    QTest::newRow("an oversized file") << big;
    // 8000 x 8000 pixels (64 million) in a small file: refused before its pixels are read.
    QImage wide(8000, 8000, QImage::Format_Mono);
    wide.fill(0);
    QTest::newRow("past the pixel cap") << encoded(wide, "png");
}

void TestGoalRules::shrinkRefuses() {
    QFETCH(QByteArray, bytes);
    // A refusal is an empty optional, not an exception and not an empty text.
    QVERIFY(!_shrink(bytes));
}

void TestGoalRules::savingsGroupedOncePerSnapshot() {
    const auto set = budgetSet(clockAt(at(2026, 12, 15)), {
        {Kind::goals, "{'syncId':'g1','name':'Car','targetAmount':1000}"},
        {Kind::goalContributions, "{'syncId':'c1','goalSyncId':'g1','amount':100.25,'date':'2026-12-01'}"},
        {Kind::goalContributions, "{'syncId':'c2','goalSyncId':'g1','amount':-0.24,'date':'2026-12-02'}"},
        {Kind::goalContributions, "{'syncId':'c3','goalSyncId':'g2','amount':50,'date':'2026-12-02'}"},
    });
    const GoalSavings::Ptr savings = GoalSavings::of(*set);
    // Compared by address: a second request for the same snapshot must hand back the same object,
    // not an equal one.
    QCOMPARE(GoalSavings::of(*set).get(), savings.get());
    // 100.25 - 0.24: a negative contribution is a withdrawal and lowers the sum, yet it counts as
    // an entry.
    QCOMPARE(savings->saved(QStringLiteral("g1")), 100.01);
    QCOMPARE(savings->count(QStringLiteral("g1")), 2);
    // The snapshot has no goal g2. Contributions are grouped by the id they carry, whether or not
    // such a goal exists.
    QCOMPARE(savings->saved(QStringLiteral("g2")), 50.0);
    QCOMPARE(savings->saved(QStringLiteral("none")), 0.0);
}

// Every form an id is written in groups by its text; the entries are the list's positions, newest first.
void TestGoalRules::savingsKeepEachGoalsEntries() {
    const auto set = budgetSet(clockAt(at(2026, 12, 15)), {
        {Kind::goalContributions, "{'syncId':'c1','goalSyncId':'g1','amount':100,'date':'2026-12-01'}"},
        {Kind::goalContributions, "{'syncId':'c2','goalSyncId':'g\\u0031','amount':20,'date':'2026-12-03'}"},
        {Kind::goalContributions, "{'syncId':'c3','goalSyncId':7,'amount':5,'date':'2026-12-02'}"},
        {Kind::goalContributions, "{'syncId':'c4','goalSyncId':'','amount':9,'date':'2026-12-04'}"},
        {Kind::goalContributions, "{'syncId':'c5','amount':9,'date':'2026-12-05'}"},
        {Kind::goalContributions, "{'syncId':'c6','goalSyncId':'g1','amount':-3,'date':'2026-12-06'}"},
    });
    const auto savings = GoalSavings::of(*set);
    auto ids = [&](const QString& goal) {
        QStringList out;
        // The entries are positions in contributions(), so they mean something only together with
        // the snapshot they were grouped from.
        for (const std::uint32_t at : savings->entries(goal)) out << set->contributions()[at].syncId();
        return out;
    };
    QCOMPARE(ids(QStringLiteral("g1")), (QStringList{"c6", "c2", "c1"}));
    // 100 + 20 - 3 = 117, with the escaped id of c2 included.
    QCOMPARE(savings->saved(QStringLiteral("g1")), 117.0);
    QCOMPARE(ids(QStringLiteral("7")), QStringList{"c3"});
    QCOMPARE(savings->saved(QStringLiteral("7")), 5.0);
    // c4 has an empty id and c5 none. They belong to no goal, so asking for the empty id must not
    // collect them.
    QCOMPARE(ids(QString()), QStringList());
    QCOMPARE(savings->count(QString()), 0);
    QCOMPARE(ids(QStringLiteral("none")), QStringList());
}

void TestGoalRules::tabsSortsAndGroups() {
    const auto set = budgetSet(clockAt(at(2026, 12, 15)), {
        {Kind::goals, "{'syncId':'a','name':'Tomorrow medium','targetAmount':1000,'deadline':'2026-12-16'}"},
        {Kind::goals, "{'syncId':'b','name':'High undated','targetAmount':1000,'priority':'High','groupName':'Family'}"},
        {Kind::goals, "{'syncId':'c','name':'Low later','targetAmount':1000,'priority':'Low','deadline':'2027-06-01'}"},
        {Kind::goals, "{'syncId':'d','name':'Low sooner','targetAmount':1000,'priority':'Low','deadline':'2027-01-01'}"},
        {Kind::goals, "{'syncId':'e','name':'Odd priority','targetAmount':1000,'priority':'Urgent','deadline':'2026-12-20','groupName':'Family'}"},
        {Kind::goals, "{'syncId':'f','name':'Flagged','targetAmount':1000,'isCompleted':true}"},
        {Kind::goals, "{'syncId':'g','name':'Covered','targetAmount':500}"},
        {Kind::goals, "{'syncId':'h','name':'No target','targetAmount':0}"},
        {Kind::goalContributions, "{'syncId':'c1','goalSyncId':'g','amount':500,'date':'2026-12-01'}"},
        {Kind::goalContributions, "{'syncId':'c2','goalSyncId':'a','amount':250,'date':'2026-12-01'}"},
    });
    const auto savings = GoalSavings::of(*set);
    const GoalLists lists = GoalLists::of(*set, *savings, Conversion(*set, Lookups()));
    // Priority decides first: High, then the middle, then Low. A missing priority and the unknown
    // "Urgent" both rank in the middle. Within a rank the earlier deadline leads and goals without
    // one come last, which puts "No target" after 20 December.
    QCOMPARE(names(lists.active), (QStringList{"High undated", "Tomorrow medium", "Odd priority", "No target",
                                               "Low sooner", "Low later"}));
    // A goal is reached by its flag or by its savings: "Covered" has 500 of 500 and no flag. A
    // target of 0 does not count as covered, so "No target" stays active.
    QCOMPARE(names(lists.reached), (QStringList{"Flagged", "Covered"}));
    // The totals cover active goals only, so the 500 saved for "Covered" is left out.
    QCOMPARE(lists.savedTotal.amount, 250.0);
    QCOMPARE(lists.targetTotal.amount, 5000.0);
    // 250 of 5000 is 5 percent.
    QCOMPARE(lists.percent, 5.0);
    const auto groups = GoalLists::grouped(lists.active);
    QCOMPARE(groups.size(), size_t(2));
    QCOMPARE(groups[0].name, QStringLiteral("Family"));
    // Grouping keeps the order of the sorted list inside each group.
    QCOMPARE(names(groups[0].goals), (QStringList{"High undated", "Odd priority"}));
    // Goals without a group name are gathered under "Goals".
    QCOMPARE(groups[1].name, QStringLiteral("Goals"));
    QCOMPARE(GoalLists::grouped(lists.reached).size(), size_t(1));
}

void TestGoalRules::monthlyNeeded_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("deadline");
    QTest::addColumn<double>("target");
    QTest::addColumn<double>("saved");
    QTest::addColumn<std::optional<double>>("expected");
    const QDate mid(2026, 12, 15);
    // Calendar months are subtracted and days ignored: December to March is 3, so (12000 - 3000) /
    // 3 = 3000.
    QTest::newRow("three months ahead") << mid << "2027-03-01" << 12000.0 << 3000.0 << std::optional<double>(3000);
    // The month difference is 0 here and negative in the next row; both are treated as one month,
    // so the whole rest of 9000 is due.
    QTest::newRow("this month") << mid << "2026-12-31" << 12000.0 << 3000.0 << std::optional<double>(9000);
    QTest::newRow("in the past") << mid << "2026-06-01" << 12000.0 << 3000.0 << std::optional<double>(9000);
    // The year counts as twelve months: November 2026 to February 2027 is 3, although the first
    // date is the last day of its month.
    QTest::newRow("across a year end") << QDate(2026, 11, 30) << "2027-02-01" << 1000.0 << 0.0 << std::optional<double>(1000.0 / 3);
    QTest::newRow("fully saved") << mid << "2027-03-01" << 12000.0 << 12000.0 << std::optional<double>();
    QTest::newRow("no target") << mid << "2027-03-01" << 0.0 << 0.0 << std::optional<double>();
    QTest::newRow("no deadline") << mid << "" << 12000.0 << 0.0 << std::optional<double>();
    // A negative balance adds to the need: 1000 + 300 = 1300.
    QTest::newRow("negative saved") << mid << "2026-12-31" << 1000.0 << -300.0 << std::optional<double>(1300);
}

void TestGoalRules::monthlyNeeded() {
    QFETCH(QDate, today);
    QFETCH(QString, deadline);
    QFETCH(double, target);
    QFETCH(double, saved);
    QFETCH(std::optional<double>, expected);
    OrderedJson m = OrderedJson::object();
    m["syncId"] = "g";
    m["targetAmount"] = target;
    // For an empty text the key is left out altogether, which makes a goal without a deadline.
    if (!deadline.isEmpty()) m["deadline"] = deadline.toStdString();
    // The namespace is spelled out because the bare name would find this test slot instead of the
    // function.
    const auto got = elmaro::monthlyNeeded(Goal(Record::fromJson(m)), saved, today);
    QCOMPARE(got.has_value(), expected.has_value());
    // The line before has made sure that both optionals are filled or both are empty, so expected
    // can be read here.
    if (got) QCOMPARE(*got, *expected);
}

void TestGoalRules::nearlyFullShowsHundredYetActive() {
    const auto set = budgetSet(clockAt(at(2026, 12, 15)), {
        {Kind::goals, "{'syncId':'g','name':'Phone','targetAmount':1000}"},
        {Kind::goalContributions, "{'syncId':'c1','goalSyncId':'g','amount':995,'date':'2026-12-01'}"},
    });
    const auto savings = GoalSavings::of(*set);
    const Goal goal = set->goals().front();
    // The rule compares amounts, and 995 is below 1000.
    QVERIFY(!finished(goal, *savings));
    const Conversion conversion(*set, Lookups());
    const GoalCardText card = goalCardText(
        goal, *savings, QDate(2026, 12, 15), goalView(goal, conversion),
        {[](const Money& v) { return Fmt::money(v); }, [](const Money& v) { return Fmt::money(v); }});
    // 99.5 percent is rounded for display, so the text may say 100% before the goal is reached.
    // The text must not be used to decide that.
    QCOMPARE(card.percentText, QStringLiteral("100%"));
    QCOMPARE(GoalLists::of(*set, *savings, conversion).active.size(), size_t(1));
    QCOMPARE(card.line, QString()); // neither a deadline nor a monthly need
}

void TestGoalRules::entries_data() {
    QTest::addColumn<double>("target");
    QTest::addColumn<double>("saved");
    QTest::addColumn<bool>("withdraw");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("stored"); // the entry's amount; NaN: nothing saved
    QTest::addColumn<bool>("reached");
    QTest::addColumn<QString>("toast");
    // NaN can be no typed amount, so it marks the rows in which nothing may be saved, while 0
    // would look like a value.
    const double none = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("a deposit that reaches") << 10000.0 << 9500.0 << false << "500" << 500.0 << true << "\U0001F389 Goal reached: Laptop!";
    QTest::newRow("a deposit short of it") << 10000.0 << 9500.0 << false << "400" << 400.0 << false << "Added. Keep going!";
    // Reaching is a crossing from below to the target. This goal was already there, so the deposit
    // brings no second celebration.
    QTest::newRow("a deposit after the target") << 10000.0 << 10000.0 << false << "10" << 10.0 << false << "Added. Keep going!";
    QTest::newRow("no target is never reached") << 0.0 << 0.0 << false << "50" << 50.0 << false << "Added. Keep going!";
    QTest::newRow("an expression") << 10000.0 << 0.0 << false << "1,000+250" << 1250.0 << false << "Added. Keep going!";
    // A withdrawal is typed as a positive number and stored as a negative one.
    QTest::newRow("a withdrawal") << 10000.0 << 500.0 << true << "200" << -200.0 << false << "Withdrawn.";
    QTest::newRow("all that is saved") << 10000.0 << 500.0 << true << "500" << -500.0 << false << "Withdrawn.";
    // 800 is cut to the 500 that is saved, and the toast names the amount really taken.
    QTest::newRow("above what is saved") << 10000.0 << 500.0 << true << "800" << -500.0 << false
                                         << "Withdrawn KES 500, all that was saved.";
    // With a balance below zero the cap leaves nothing to take, so the entry is refused like an
    // empty one.
    QTest::newRow("nothing saved to withdraw") << 10000.0 << -300.0 << true << "100" << none << false << "Enter an amount.";
    QTest::newRow("not a number") << 10000.0 << 0.0 << false << "lots" << none << false << "Enter an amount.";
    QTest::newRow("zero") << 10000.0 << 0.0 << false << "0" << none << false << "Enter an amount.";
    QTest::newRow("the largest") << 0.0 << 0.0 << false << "999,999,999,999.99" << 999999999999.99 << false
                                 << "Added. Keep going!";
    QTest::newRow("above the largest") << 0.0 << 0.0 << false << "999,999,999,999.99+0.01" << none << false
                                       << largestAmountMessage();
}

void TestGoalRules::entries() {
    QFETCH(double, target);
    QFETCH(double, saved);
    QFETCH(bool, withdraw);
    QFETCH(QString, typed);
    QFETCH(double, stored);
    QFETCH(bool, reached);
    QFETCH(QString, toast);
    OrderedJson m = OrderedJson::object();
    m["syncId"] = "g";
    m["name"] = "Laptop";
    m["targetAmount"] = target;
    // A field the goals' rules do not know. It must survive when the goal is written back as
    // reached.
    m["custom"] = "kept";
    const GoalEntry e = goalEntry(Goal(Record::fromJson(m)), saved, withdraw, typed, QStringLiteral("  bonus "),
                                  at(2026, 12, 15), kes);
    QCOMPARE(e.toast, toast);
    QCOMPARE(e.reached, reached);
    // NaN is not equal even to itself, so it has to be asked for with isnan.
    if (std::isnan(stored)) {
        QVERIFY(e.changes.empty());
        return;
    }
    // The contribution always comes first; when it reaches the target, the goal itself follows in
    // the same batch, marked completed.
    QCOMPARE(e.changes.size(), size_t(reached ? 2 : 1));
    const Record& entry = e.changes[0].data;
    QCOMPARE(e.changes[0].kind, Kind::goalContributions);
    QCOMPARE(GoalContribution(entry).amount(), stored);
    QCOMPARE(text(entry, "goalSyncId"), QStringLiteral("g"));
    // The spaces around the typed note are trimmed.
    QCOMPARE(text(entry, "note"), QStringLiteral("bonus"));
    QCOMPARE(text(entry, "date"), QStringLiteral("2026-12-15T12:00:00"));
    if (reached) {
        QCOMPARE(e.changes[1].kind, Kind::goals);
        QVERIFY(Goal(e.changes[1].data).isCompleted());
        QCOMPARE(text(e.changes[1].data, "custom"), QStringLiteral("kept"));
    }
}

void TestGoalRules::editorMaps() {
    // The priority and the wallet here are not checked against known ones: the editor has to carry
    // both through a save as they are.
    const Goal stored = goalOf("{'syncId':'g','name':'Car','targetAmount':12500.5,'priority':'Someday','walletSyncId':'gone',"
                               "'deadline':'2027-01-31','custom':7,'isCompleted':true}");
    GoalEditorState s = GoalEditorState::forGoal(stored);
    QCOMPARE(s._target, QStringLiteral("12500.50")); // cents kept
    QCOMPARE(s._priority, QStringLiteral("Someday"));
    QCOMPARE(s._deadline, std::optional<QDate>(QDate(2027, 1, 31)));
    s._deadline.reset(); // a dismissed date picker
    s._note = QStringLiteral("   ");
    s.setCover(QStringLiteral("preset:car"));
    // The id passed in is for new goals. An existing goal keeps its own, as the "g" below shows.
    auto saved = s.saved(stored.data(), QStringLiteral("unused"), at(2026, 12, 15));
    // get_if points into saved, so batch and the record taken from it stay valid only as long as
    // saved is left alone.
    auto* batch = std::get_if<std::vector<RecordChange>>(&saved);
    QVERIFY(batch);
    QCOMPARE(batch->size(), size_t(1));
    const Record& r = (*batch)[0].data;
    QCOMPARE(text(r, "syncId"), QStringLiteral("g"));
    QCOMPARE(Goal(r).targetAmount(), 12500.5);
    QCOMPARE(text(r, "priority"), QStringLiteral("Someday"));
    QCOMPARE(text(r, "walletSyncId"), QStringLiteral("gone"));
    // A cleared deadline, a note of spaces only and a group that was never set are each written as
    // an explicit null.
    QCOMPARE(QString::fromStdString(r.toJson()["deadline"].dump()), QStringLiteral("null"));
    QCOMPARE(QString::fromStdString(r.toJson()["note"].dump()), QStringLiteral("null"));
    QCOMPARE(QString::fromStdString(r.toJson()["groupName"].dump()), QStringLiteral("null"));
    QCOMPARE(text(r, "coverImage"), QStringLiteral("preset:car"));
    QCOMPARE(QString::fromStdString(r.toJson()["custom"].dump()), QStringLiteral("7"));
    // The editor has no say in the completed flag, so a reached goal stays reached after an edit.
    QVERIFY(Goal(r).isCompleted());
    s.setCover(QString()); // Remove
    QCOMPARE(QString::fromStdString(std::get<std::vector<RecordChange>>(s.saved(stored.data(), {}, at(2026, 12, 15)))[0]
                                        .data.toJson()["coverImage"].dump()),
             QStringLiteral("null"));

    // A new goal: its id first, its starting amount in the same batch.
    GoalEditorState n = GoalEditorState::forNew();
    QCOMPARE(std::get<QString>(n.saved(std::nullopt, QStringLiteral("new"), at(2026, 12, 15))), GoalEditorState::nameMissing);
    n._name = QStringLiteral("  Laptop ");
    // A target of zero gets the same message as a missing one.
    n._target = QStringLiteral("0");
    QCOMPARE(std::get<QString>(n.saved(std::nullopt, QStringLiteral("new"), at(2026, 12, 15))), GoalEditorState::targetMissing);
    // The first pair breaks the limit with the target, the second with the starting amount; both
    // must give the same message.
    for (const auto& [target, initial] : {std::pair{"1000000000000", "0"}, std::pair{"5", "99999999999999999"}}) {
        n._target = QString::fromLatin1(target);
        n._initial = QString::fromLatin1(initial);
        QCOMPARE(std::get<QString>(n.saved(std::nullopt, QStringLiteral("new"), at(2026, 12, 15))), largestAmountMessage());
    }
    n._target = QStringLiteral("80,000.25");
    n._initial = QStringLiteral("2,500");
    auto fresh = std::get<std::vector<RecordChange>>(n.saved(std::nullopt, QStringLiteral("new"), at(2026, 12, 15)));
    // The goal is the first change and the contribution the second, linked by the id that was
    // passed in.
    QCOMPARE(fresh.size(), size_t(2));
    QCOMPARE(text(fresh[0].data, "syncId"), QStringLiteral("new"));
    QCOMPARE(text(fresh[0].data, "name"), QStringLiteral("Laptop"));
    QCOMPARE(Goal(fresh[0].data).targetAmount(), 80000.25);
    QVERIFY(!Goal(fresh[0].data).isCompleted());
    // Neither icon nor colour was set above, so these are the defaults of a new goal.
    QCOMPARE(text(fresh[0].data, "icon"), QStringLiteral("\U0001F3AF"));
    QCOMPARE(text(fresh[0].data, "color"), QStringLiteral("#16C172"));
    QCOMPARE(fresh[1].kind, Kind::goalContributions);
    QCOMPARE(text(fresh[1].data, "goalSyncId"), QStringLiteral("new"));
    QCOMPARE(GoalContribution(fresh[1].data).amount(), 2500.0);
    QCOMPARE(text(fresh[1].data, "note"), QStringLiteral("Starting amount"));
    QCOMPARE(text(fresh[1].data, "date"), QStringLiteral("2026-12-15T12:00:00"));
    // A starting amount of zero or none at all is no error; the batch then holds the goal alone.
    for (const char* ignored : {"0", ""}) {
        n._initial = QString::fromLatin1(ignored);
        QCOMPARE(std::get<std::vector<RecordChange>>(n.saved(std::nullopt, QStringLiteral("new"), at(2026, 12, 15))).size(),
                 size_t(1));
    }
    // Text that is no number is refused, so a typing slip is not silently taken for no starting
    // amount.
    n._initial = QStringLiteral("some");
    QCOMPARE(std::get<QString>(n.saved(std::nullopt, QStringLiteral("new"), at(2026, 12, 15))),
             GoalEditorState::initialNotNumber);
}

void TestGoalRules::deleteListAndSuggestions() {
    const auto set = budgetSet(clockAt(at(2026, 12, 15)), {
        {Kind::goals, "{'syncId':'g','name':'Car','groupName':'Short term'}"},
        {Kind::goals, "{'syncId':'h','name':'Bike','groupName':'family'}"},
        {Kind::goals, "{'syncId':'i','name':'Trip','groupName':'Family'}"},
        {Kind::goals, "{'syncId':'j','name':'House','groupName':'long term'}"},
        {Kind::goals, "{'syncId':'k','name':'Boat','groupName':''}"},
        {Kind::goalContributions, "{'syncId':'c1','goalSyncId':'g','amount':1,'date':'2026-12-01'}"},
        {Kind::goalContributions, "{'syncId':'c2','goalSyncId':'g','amount':2,'date':'2026-12-03'}"},
        {Kind::goalContributions, "{'syncId':'c3','goalSyncId':'g','amount':3,'date':'2026-12-02'}"},
        {Kind::goalContributions, "{'syncId':'c4','goalSyncId':'h','amount':4,'date':'2026-12-02'}"},
    });
    const auto keys = goalDeletion(*set, QStringLiteral("g"));
    QStringList ids;
    for (const RecordKey& k : keys) ids << k.kind + QLatin1Char('/') + k.syncId;
    // The contributions are listed newest first and the goal after them, so it is removed once
    // nothing in the list still points to it. c4 belongs to another goal and stays.
    QCOMPARE(ids, (QStringList{"goalContributions/c2", "goalContributions/c3", "goalContributions/c1", "goals/g"}));
    // Sorted by character code, which puts capitals ahead of small letters. "Family" and "family"
    // remain two entries, and the empty group of k is left out.
    QCOMPARE(groupSuggestions(*set, {}), (QStringList{"Family", "Short term", "family", "long term"}));
    // The search ignores case and matches anywhere in the name.
    QCOMPARE(groupSuggestions(*set, QStringLiteral("TERM")), (QStringList{"Short term", "long term"}));
    QCOMPARE(groupSuggestions(*set, QStringLiteral("mil")), (QStringList{"Family", "family"}));
}

// Unlike a guiless main, this starts a GUI application, which has to exist before the slots run.
QTEST_MAIN(TestGoalRules)
#include "test_goal_rules.moc"
