// The welcome slides' view model: the slides in order, the page index and the last page, and the finish
// that marks the slides as seen and leaves for the sign-in page for good.

#include "app_fixture.h"
#include "features/theme/app_colors.h"
#include "features/onboarding/welcome_view_model.h"

#include <QColor>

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
