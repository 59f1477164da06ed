// Palette rules, colour texts, the two themes, the money rule with the hide-amounts switch, and the
// display currency.

#include "features/theme/app_colors.h"
#include "features/theme/app_theme.h"
#include "features/theme/color_from_hex.h"
#include "features/navigation/currency_provider.h"
#include "features/kit/money.h"
#include "features/navigation/privacy_controller.h"

#include <QSignalSpy>
#include <QTest>

using namespace elmaro;

namespace {
// Six bullets stand in for the number whatever its size or sign, so one text serves each hidden
// KES row below.
const QString hiddenKes = QStringLiteral("KES \u2022\u2022\u2022\u2022\u2022\u2022");

} // namespace

// Qt Test pairs a slot with the slot of the same name ending in _data and runs it once per row. A
// test slot here can hide a free function it checks (colorFromHex, money), which is why those
// calls are qualified with elmaro::.
class TestColors : public QObject {
    Q_OBJECT
private slots:
    // An expected value of 0u marks a row whose colour forLabel() works out itself. It cannot
    // clash with a real colour, as the palette entries are opaque. It must be 0u and not 0,
    // because the column holds QRgb, an unsigned type.
    void forLabel_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QRgb>("expected");
        QTest::newRow("none") << QString() << AppColors::brand;
        QTest::newRow("empty") << QString("") << AppColors::brand;
        // 65 mod 9 = 2, the third palette entry.
        QTest::newRow("A is 65 mod 9") << QString("A") << AppColors::amber;
        // "Ab": 65 x 31 + 98 = 2113, mod 9 = 7.
        QTest::newRow("two units") << QString("Ab") << AppColors::orange;
        // A long label wraps past 31 bits: h = (h x 31 + u) & 0x7FFFFFFF, computed by hand below.
        QTest::newRow("long label") << QString("Groceries and household") << 0u;
        // One emoji is two UTF-16 units, 0xD83C and 0xDF55, and both are hashed: 55356 x 31 +
        // 57173 = 1773209, mod 9 = 2. Hashing the code point instead could pick another colour.
        QTest::newRow("emoji units") << QString::fromUtf8("\xF0\x9F\x8D\x95") << 0u;
    }
    void forLabel() {
        QFETCH(QString, label);
        QFETCH(QRgb, expected);
        // The hash is kept in 64 bits, so h x 31 cannot overflow before the mask. The mask holds h
        // between 0 and 2^31 - 1, so h % 9 is a valid index from 0 to 8.
        if (expected == 0u) {
            qint64 h = 0;
            for (QChar u : label) h = (h * 31 + u.unicode()) & 0x7FFFFFFF;
            expected = AppColors::palette().at(h % 9).rgba();
        }
        QCOMPARE(AppColors::forLabel(label).rgba(), expected);
        // The colour follows from the text alone: asking again with another QString of the same
        // content gives the same answer.
        QCOMPARE(AppColors::forLabel(label), AppColors::forLabel(QString(label)));
    }

    void paletteOrder() {
        // The order is part of the contract, since forLabel picks by index. Swapping two entries
        // would recolour the labels that hash to them.
        const QList<QRgb> expected{0xFF16C172, 0xFF2DD4BF, 0xFFF1A208, 0xFF1F78B4, 0xFFD5C67A,
                                   0xFFEF6F6C, 0xFF214F4B, 0xFFDD7F0E, 0xFF7AE0B0};
        // The sizes are compared first, as a failed QCOMPARE leaves the slot before the loop can
        // read past the shorter list.
        QCOMPARE(AppColors::palette().size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) QCOMPARE(AppColors::palette().at(i).rgba(), expected.at(i));
    }

    void pastel_data() {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<double>("alpha");
        QTest::newRow("opaque on dark") << QColor::fromRgba(AppColors::red) << true << 0.22;
        QTest::newRow("opaque on light") << QColor::fromRgba(AppColors::red) << false << 0.16;
        // The alpha is replaced, not multiplied: 0x40 is about 0.25, and scaling it by 0.22 would
        // give about 0.055 instead of the expected 0.22.
        QTest::newRow("translucent on dark") << QColor::fromRgba(0x40EF6F6C) << true << 0.22;
        QTest::newRow("translucent on light") << QColor::fromRgba(0x10EF6F6C) << false << 0.16;
    }
    void pastel() {
        QFETCH(QColor, color);
        QFETCH(bool, dark);
        QFETCH(double, alpha);
        const QColor out = AppColors::pastel(color, dark);
        // The tolerance allows for alpha rounded to 8 bits: 0.22 becomes 56/255 = 0.2196, and 0.16
        // becomes 41/255 = 0.1608.
        QVERIFY(qAbs(out.alphaF() - alpha) < 0.003);
        // rgb() leaves the alpha out, so this compares red, green and blue only.
        QCOMPARE(out.rgb(), color.rgb());
    }

    void colorFromHex_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRgb>("expected");
        // colorFromHex() passes this same colour as its fallback, so the two constants must stay
        // equal.
        const QRgb fallback = 0xFF123456;
        QTest::newRow("six digits") << "16C172" << AppColors::brand;
        QTest::newRow("with #") << "#16C172" << AppColors::brand;
        QTest::newRow("lower case") << "#16c172" << AppColors::brand;
        // Eight digits are read alpha first: 80 is the alpha and 16C172 the colour.
        QTest::newRow("eight digits half alpha") << "8016C172" << QRgb(0x8016C172);
        QTest::newRow("eight with #") << "#FF0000FF" << QRgb(0xFF0000FF);
        // Not the CSS short form: FFF is taken as the number 0x00000FFF, which has alpha 0 and is
        // fully transparent.
        QTest::newRow("three digits read as a number") << "FFF" << QRgb(0x00000FFF);
        QTest::newRow("none") << QString() << fallback;
        QTest::newRow("empty") << "" << fallback;
        QTest::newRow("only #") << "#" << fallback;
        QTest::newRow("not hex") << "#GG0000" << fallback;
        QTest::newRow("sign") << "-16C172" << fallback;
        // Six characters with the sign, so a check of the length alone would let it through.
        QTest::newRow("plus sign") << "+16C17" << fallback;
        QTest::newRow("hex prefix") << "0x16C172" << fallback;
        QTest::newRow("blank inside") << "16 C172" << fallback;
        QTest::newRow("surrounding blanks") << " 16C172 " << fallback;
        // The digits 1 to 6 in Arabic-Indic script. Unicode counts them as digits, but only ASCII
        // hex digits are accepted.
        QTest::newRow("arabic-indic digits") << QString::fromUtf8("\xD9\xA1\xD9\xA2\xD9\xA3\xD9\xA4\xD9\xA5\xD9\xA6") << fallback;
        // Seventeen hex digits need 68 bits, more than a 64-bit number holds.
        QTest::newRow("too long") << QString(17, QLatin1Char('F')) << fallback;
    }
    void colorFromHex() {
        QFETCH(QString, text);
        QFETCH(QRgb, expected);
        QCOMPARE(elmaro::colorFromHex(text, QColor::fromRgba(0xFF123456)).rgba(), expected);
    }

    void colorFromHexDefaultFallbackIsBrand() {
        QCOMPARE(elmaro::colorFromHex(QStringLiteral("nope")).rgba(), AppColors::brand);
    }

    void themes() {
        const AppTheme light = AppTheme::lightTheme();
        const AppTheme dark = AppTheme::darkTheme();
        QCOMPARE(light.primary.rgba(), QRgb(0xFF16C172));
        QCOMPARE(dark.primary.rgba(), QRgb(0xFF2BD487));
        QCOMPARE(light.onPrimary.rgba(), QRgb(0xFFFFFFFF));
        QCOMPARE(dark.onPrimary.rgba(), QRgb(0xFF214F4B));
        // The colour and the alpha are compared apart, so the 0.8 can be checked with a tolerance
        // for rounding.
        QCOMPARE(dark.surfaceContainer.rgb(), QRgb(0xFF1C2F28));
        QVERIFY(qAbs(dark.surfaceContainer.alphaF() - 0.8) < 0.003);
        QCOMPARE(light.inverseSurface.rgba(), QRgb(0xFF0E1714));
        QCOMPARE(dark.inverseSurface.rgba(), QRgb(0xFFFFFFFF));
        QCOMPARE(light.canvas.rgba(), QRgb(0xFFF1F6F3));
        QCOMPARE(dark.canvas.rgba(), QRgb(0xFF0F1A17));
        QCOMPARE(light.glass.rgba(), QRgb(0xBFFFFFFF));
        QCOMPARE(dark.glass.rgba(), QRgb(0x991C2F28));
        QCOMPARE(dark.hairline.rgba(), QRgb(0x14FFFFFF));
        QCOMPARE(light.toastBackground.rgba(), QRgb(0xFF0E1714));
        QCOMPARE(dark.toastBackground.rgba(), QRgb(0xFF243A32));
        // The border comes from a different role in each theme: outlineVariant in the light one,
        // the hairline in the dark one.
        QCOMPARE(light.outlinedButtonBorder, light.outlineVariant);
        QCOMPARE(dark.outlinedButtonBorder, dark.hairline);
        QCOMPARE(light.glowStrength, 1.0);
        QCOMPARE(dark.glowStrength, 0.55);
    }

    void money_data() {
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<double>("amount");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<bool>("signedForm");
        QTest::addColumn<QString>("expected");
        // Zero is masked too, so an empty balance cannot be told from a full one.
        QTest::newRow("hidden zero") << true << 0.0 << false << false << hiddenKes;
        QTest::newRow("hidden negative") << true << -1500.0 << false << false << hiddenKes;
        QTest::newRow("hidden compact") << true << 2500000.0 << true << false << hiddenKes;
        QTest::newRow("hidden signed") << true << 500.0 << false << true << hiddenKes;
        QTest::newRow("plain") << false << 1234.5 << false << false << "KES 1,234.50";
        QTest::newRow("signed") << false << 500.0 << false << true << "+KES 500";
        QTest::newRow("compact") << false << 2500000.0 << true << false << "KES 2.5M";
        QTest::newRow("compact wins over signed") << false << 2500000.0 << true << true << "KES 2.5M";
        // 500 is too small to be shortened, yet the compact style still drops the plus: compare
        // "+KES 500" in the signed row.
        QTest::newRow("compact and signed below 100K") << false << 500.0 << true << true << "KES 500";
    }
    void money() {
        QFETCH(bool, hidden);
        QFETCH(double, amount);
        QFETCH(bool, compact);
        QFETCH(bool, signedForm);
        QFETCH(QString, expected);
        QCOMPARE(elmaro::money(QStringLiteral("KES"), hidden, amount, MoneyStyle{compact, signedForm}), expected);
    }

    // The listener records both sides at the moment of the signal: the controller already has the
    // new value while the store has no entry yet. Writing first, or signalling before the change,
    // would fail here.
    void privacyToggleTellsWatchersBeforeTheStoreIsWritten() {
        MemoryPreferences prefs;
        PrivacyController privacy(prefs);
        QVERIFY(!privacy.hidden());
        std::optional<bool> storedWhenHeard;
        bool shownWhenHeard = false;
        connect(&privacy, &PrivacyController::hiddenChanged, this, [&] {
            storedWhenHeard = prefs.getBool(QStringLiteral("hide_amounts"));
            shownWhenHeard = privacy.hidden();
        });
        privacy.toggle();
        QVERIFY(shownWhenHeard);
        QVERIFY(!storedWhenHeard.has_value());
        QCOMPARE(prefs.getBool(QStringLiteral("hide_amounts")), std::optional<bool>(true));
        privacy.toggle();
        // Switching back stores false and does not remove the key.
        QCOMPARE(prefs.getBool(QStringLiteral("hide_amounts")), std::optional<bool>(false));
    }

    void privacyReadsTheStoredSwitch() {
        MemoryPreferences prefs;
        // Stored before the controller is made, because the controller is expected to start from
        // the saved value.
        prefs.setBool(QStringLiteral("hide_amounts"), true);
        PrivacyController privacy(prefs);
        QVERIFY(privacy.hidden());
        CurrencyProvider currency([] { return QStringLiteral("USD"); });
        QCOMPARE(elmaro::money(Money{-3.0, currency.code()}, privacy), QStringLiteral("USD \u2022\u2022\u2022\u2022\u2022\u2022"));
    }

    void currency_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");
        // A null and an empty setting both fall back to KES. Other codes pass through as stored,
        // with no change of case.
        QTest::newRow("missing") << QString() << "KES";
        QTest::newRow("empty") << "" << "KES";
        QTest::newRow("set") << "UGX" << "UGX";
        QTest::newRow("lower case kept") << "usd" << "usd";
    }
    void currency() {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        CurrencyProvider provider([stored] { return stored; });
        QCOMPARE(provider.code(), expected);
    }

    void currencyTellsOnlyOfChanges() {
        QString stored;
        // The reader captures by reference, so each refresh() sees the current value of stored.
        CurrencyProvider provider([&stored] { return stored; });
        QSignalSpy spy(&provider, &CurrencyProvider::codeChanged);
        provider.refresh();
        // The setting goes from null to "KES", but the code shown was KES already, so no signal is
        // due.
        stored = QStringLiteral("KES");
        provider.refresh(); // same display code: nobody redraws
        QCOMPARE(spy.count(), 0);
        stored = QStringLiteral("TZS");
        provider.refresh();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(provider.code(), QStringLiteral("TZS"));
        // Clearing the setting returns to KES, which is a change from TZS and so gives the second
        // signal.
        stored.clear();
        provider.refresh();
        QCOMPARE(spy.count(), 2);
        QCOMPARE(provider.code(), QStringLiteral("KES"));
    }
};

// A core application is enough, since QColor needs no window system. The moc file is included
// below because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestColors)
#include "test_colors.moc"
