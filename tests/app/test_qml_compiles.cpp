// Every QML file of the module compiles. The test build leaves the QML to the engine at load time, so
// this is where a file that no other test loads still shows a fault.

#include "app_fixture.h"

#include <QDirIterator>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include "wait_until.h"

Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using elmaro::test::AppFixture;

class TestQmlCompiles : public QObject {
    Q_OBJECT
private slots:
    void everyFileCompiles();
};

void TestQmlCompiles::everyFileCompiles() {
    AppFixture f;
    QQmlEngine engine;
    f.app->attachTo(engine);
    QStringList files;
    QDirIterator it(QStringLiteral(":/qt/qml/Elmaro"), {QStringLiteral("*.qml")}, QDir::Files);
    while (it.hasNext()) files << it.next();
    QVERIFY2(files.size() > 40, qPrintable(QString::number(files.size())));
    QStringList faults;
    for (const QString& file : files) {
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc") + file), QQmlComponent::PreferSynchronous);
        QTRY_VERIFY(!component.isLoading());
        if (component.isError()) faults << component.errorString();
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestQmlCompiles)
#include "test_qml_compiles.moc"
