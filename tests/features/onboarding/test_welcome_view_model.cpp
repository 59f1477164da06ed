// The welcome slides' view model: the slides in order, the page index and the last page, the steps of
// the main button and the arrows, and the finish that marks the slides as seen and leaves for the
// sign-in page for good.

#include "app_fixture.h"
#include "features/theme/app_colors.h"
#include "features/onboarding/welcome_view_model.h"

#include <QColor>
#include <QSignalSpy>
#include "wait_until.h"

using namespace elmaro;
using elmaro::test::AppFixture;

class TestWelcomeViewModel : public QObject {
    Q_OBJECT
private slots:
    void slides_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("textStart");
        QTest::addColumn<QStringList>("chips");
        QTest::newRow("wallets") << 0 << QColor::fromRgba(AppColors::brand) << "Every shilling,\nin one place"
                                 << "Cash, M-Pesa, bank and savings wallets"
                                 << QStringList{"Cash", "M-Pesa", "Bank"};
        QTest::newRow("messages") << 1 << QColor::fromRgba(AppColors::blue) << "Your SMS do\nthe bookkeeping"
                                  << "Elmaro reads your M-Pesa and bank messages"
                                  << QStringList{"Received", "Sent", "Paybill"};
        QTest::newRow("planning") << 2 << QColor::fromRgba(AppColors::orange) << "Budgets, goals\nand reports"
                                  << "Set limits per category" << QStringList{"Budgets", "Goals", "Reports"};
    }
    void slides() {
        QFETCH(int, index);
        QFETCH(QColor, color);
        QFETCH(QString, title);
        QFETCH(QString, textStart);
        QFETCH(QStringList, chips);
        QCOMPARE(WelcomeViewModel::slides().size(), 3);
        const QVariantMap slide = WelcomeViewModel::slides().at(index).toMap();
        QCOMPARE(slide.value("color").value<QColor>(), color);
        QCOMPARE(slide.value("title").toString(), title);
        QVERIFY(slide.value("text").toString().startsWith(textStart));
        QVERIFY(!slide.value("icon").toString().isEmpty());
        QStringList labels;
        for (const QVariant& chip : slide.value("chips").toList()) {
            QVERIFY(!chip.toMap().value("icon").toString().isEmpty());
            labels << chip.toMap().value("label").toString();
        }
        QCOMPARE(labels, chips);
    }

    void pageIndex_data() {
        QTest::addColumn<int>("set");
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("last");
        QTest::newRow("first") << 0 << 0 << false;
        QTest::newRow("second") << 1 << 1 << false;
        QTest::newRow("last") << 2 << 2 << true;
        QTest::newRow("past the end") << 5 << 2 << true;
        QTest::newRow("before the start") << -1 << 0 << false;
    }
    void pageIndex() {
        QFETCH(int, set);
        QFETCH(int, current);
        QFETCH(bool, last);
        AppFixture f;
        WelcomeViewModel model(f.app->services());
        QCOMPARE(model.currentIndex(), 0);
        model.setCurrentIndex(set);
        QCOMPARE(model.currentIndex(), current);
        QCOMPARE(model.isLast(), last);
    }

    // "Next" steps to the next slide and finishes on the last; the arrows step either way and stop at
    // the ends without finishing.
    void steps_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("delta"); // 0: the main button
        QTest::addColumn<int>("requested"); // -1: no move
        QTest::addColumn<bool>("finished");
        QTest::newRow("Next on the first") << 0 << 0 << 1 << false;
        QTest::newRow("Next on the second") << 1 << 0 << 2 << false;
        QTest::newRow("Get started on the last") << 2 << 0 << -1 << true;
        QTest::newRow("right") << 1 << 1 << 2 << false;
        QTest::newRow("right on the last") << 2 << 1 << -1 << false;
        QTest::newRow("left") << 2 << -1 << 1 << false;
        QTest::newRow("left on the first") << 0 << -1 << -1 << false;
    }
    void steps() {
        QFETCH(int, from);
        QFETCH(int, delta);
        QFETCH(int, requested);
        QFETCH(bool, finished);
        AppFixture f;
        QVERIFY(f.restored());
        WelcomeViewModel model(f.app->services());
        model.setCurrentIndex(from);
        QSignalSpy moves(&model, &WelcomeViewModel::pageRequested);
        if (delta == 0) model.advance();
        else model.step(delta);
        QCOMPARE(moves.size(), requested < 0 ? 0 : 1);
        if (requested >= 0) QCOMPARE(moves.first().first().toInt(), requested);
        QCOMPARE(model.currentIndex(), from); // the pager moves; the index follows when it settles
        QCOMPARE(f.prefs.getBool(WelcomeViewModel::seenKey).has_value(), finished);
    }

    // A first signed-out start lands on the slides; finishing them opens the sign-in page, and from then
    // on a signed-out user is sent there instead of to the slides.
    void finishMarksSeenAndOpensSignIn() {
        AppFixture f;
        QVERIFY(f.restored());
        QTRY_COMPARE(f.app->router().location(), QStringLiteral("/welcome"));
        WelcomeViewModel model(f.app->services());
        model.finish();
        QCOMPARE(f.prefs.getBool(WelcomeViewModel::seenKey), std::optional<bool>(true));
        QCOMPARE(f.app->router().location(), QStringLiteral("/login"));
        QCOMPARE(f.app->router().locations().size(), 1);
        f.app->router().go(QStringLiteral("/splash"));
        QCOMPARE(f.app->router().location(), QStringLiteral("/login"));
    }
};

QTEST_MAIN(TestWelcomeViewModel)
#include "test_welcome_view_model.moc"
