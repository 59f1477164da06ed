// Pictures of the message editor, the contact-rule editor, the senders and rules page and the sender
// sheet on the OpenGL scene graph, under a virtual X server, in the light and the dark theme, on the
// demo. They land in ELMARO_SCREENSHOT_DIR for a person to look at.

#include "editors_window.h"
#include "messages_fixture.h"

#include "features/messages/sms_setup_view_model.h"

#include <QImage>
#include <QtQml/qqmlextensionplugin.h>
#include "still_picture.h"

Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using namespace elmaro::test;

class TestSmsEditorsScreenshot : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(AppLook::install()); }

    void pictures_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("dark");
        for (const char* what : {"message_editor", "rule_editor", "senders", "sender_sheet"}) {
            QTest::newRow((QByteArray(what) + " light").constData()) << what << false;
            QTest::newRow((QByteArray(what) + " dark").constData()) << what << true;
        }
    }
    void pictures() {
        QFETCH(QString, what);
        QFETCH(bool, dark);
        EditorsWindow w({420, 900});
        QVERIFY(w.start());
        QVERIFY(w.setDark(dark));
        OrderedJson rule = jsonOf("{'name':'Power','match':'KPLC','autoApprove':true,'isIgnored':false}");
        rule["syncId"] = newSyncId().toStdString();
        for (const Category& c : w.app->scope().data().state()->categories())
            if (c.name() == QStringLiteral("Electricity")) rule["expenseCategorySyncId"] = c.syncId().toStdString();
        waitTask(w.app->scope().data().save(Kind::contactRules, Record::fromJson(rule)));

        if (what == QLatin1String("message_editor")) {
            const QString id = w.addMessage(-1500, 33);
            QVERIFY(w.openPage("MessageEditor.qml", {{QStringLiteral("syncId"), id}}, "messageEditor"));
        } else if (what == QLatin1String("rule_editor")) {
            QVERIFY(w.openPage("ContactRuleEditor.qml", {{QStringLiteral("rule"), QString::fromStdString(rule["syncId"].get<std::string>())}},
                               "contactRuleEditor"));
        } else {
            QVERIFY(w.openPage("SmsSetupScreen.qml", {}, "smsSetupScreen"));
            if (what == QLatin1String("sender_sheet")) {
                QVERIFY(w.click("senderRow"));
                QTRY_VERIFY(w.shown("saveSender"));
                QVERIFY(w.settle()); // the sheet has risen and focused its field
                // Cut to one letter: the error shows under the field.
                w.shown("senderMatchField")->forceActiveFocus();
                QTest::keyClick(&w.window, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(&w.window, Qt::Key_Backspace);
                QVERIFY(w.type("senderMatchField", QStringLiteral("M-")));
                QVERIFY(w.click("saveSender"));
                QTRY_COMPARE(w.text("senderMatchNote"), SmsSetupViewModel::shortError);
            }
        }
        const QImage picture = stillPicture(w.window);
        QVERIFY(!picture.isNull());
        QVERIFY(savePicture(picture, QStringLiteral("sms_%1_%2.png").arg(what, dark ? QStringLiteral("dark")
                                                                                   : QStringLiteral("light"))));
    }
};

QTEST_MAIN(TestSmsEditorsScreenshot)
#include "test_sms_editors_screenshot.moc"
