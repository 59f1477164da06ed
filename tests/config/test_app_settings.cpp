// Server address normalisation, the theme mode, the settings controller and the device identity.

#include "core/config/app_settings_controller.h"
#include "core/config/server_url.h"
#include "core/config/settings_preferences.h"
#include "core/device/device_identity.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace elmaro;

// Checks how settings are cleaned, stored and read back, from server address text to the
// preferences file on disk. Controller tests use MemoryPreferences, and a second controller over
// the same preferences stands in for a restart. Tests that need a real file put
// SettingsPreferences on a path in a temporary folder and open it again with a new object to see
// what was really saved. The metatype declarations let the optional text and the theme mode be
// test data columns.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(elmaro::ThemeMode)

namespace {
// Already has a scheme and ends in /api, so it stays the same when a controller normalises it as
// its default.
const QString fallback = QStringLiteral("https://fallback.example/api");
// The form of a version 4 UUID: the third group starts with 4 and the fourth with 8, 9, a or b.
// The anchors and lower-case classes rule out braces and capitals.
const QRegularExpression
    recordId(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
} // namespace

class TestAppSettings : public QObject {
    Q_OBJECT
private slots:
    void normalizeServerUrl_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("bare host with blanks and slash") << "  money.example.com/ "
                                                         << "https://money.example.com/api";
        // A local host without a scheme gets http instead of https, and the port plays no part in
        // that choice.
        QTest::newRow("localhost, three slashes") << "localhost:8080///"
                                                  << "http://localhost:8080/api";
        QTest::newRow("192.168., three slashes") << "192.168.1.5:3000///"
                                                 << "http://192.168.1.5:3000/api";
        QTest::newRow("10.") << "10.0.2.2:3000"
                             << "http://10.0.2.2:3000/api";
        QTest::newRow("127.") << "127.0.0.1"
                              << "http://127.0.0.1/api";
        // The slash must go before the ending is tested, otherwise the result would be /api/api.
        QTest::newRow("https ending in /api/") << "https://x.example/api/"
                                               << "https://x.example/api";
        // A scheme that was typed in is kept, so a host that is not local can still use http.
        QTest::newRow("http kept") << "http://x.example"
                                   << "http://x.example/api";
        // The ending is compared with case, so /API counts as an ordinary path and /api is added
        // after it.
        QTest::newRow("/API in capitals") << "https://x.example/API"
                                          << "https://x.example/API/api";
        // Local means the host itself, not an address that begins like one.
        QTest::newRow("localhost, bare") << "localhost"
                                         << "http://localhost/api";
        // Here case does not matter for recognising the host, but its spelling is kept in the
        // result.
        QTest::newRow("localhost in capitals") << "LOCALHOST:8080/"
                                               << "http://LOCALHOST:8080/api";
        QTest::newRow("localhost.example.com") << "localhost.example.com"
                                               << "https://localhost.example.com/api";
        QTest::newRow("localhost-like host with a port") << "localhostile.example:80"
                                                         << "https://localhostile.example:80/api";
        // Only the host decides on http; the path /x is kept and /api goes after it.
        QTest::newRow("127.0.0.1 with a port and path") << "127.0.0.1:3000/x"
                                                        << "http://127.0.0.1:3000/x/api";
        QTest::newRow("127. as a name") << "127.0.0.1.nip.io"
                                        << "https://127.0.0.1.nip.io/api";
        QTest::newRow("10. as a name") << "10.example.com"
                                       << "https://10.example.com/api";
        QTest::newRow("192.168. as a name") << "192.168.example.com"
                                            << "https://192.168.example.com/api";
        // 300 is above 255, so this is not a valid IPv4 address and is treated as a name, which
        // gets https.
        QTest::newRow("192.168. out of range") << "192.168.1.300"
                                               << "https://192.168.1.300/api";
        // Not every private range counts as local: this one gets https like a public host.
        QTest::newRow("other private-looking range") << "172.16.0.1"
                                                     << "https://172.16.0.1/api";
        // The host begins after the "@", and here it is a longer name that merely starts with
        // localhost.
        QTest::newRow("user part before localhost") << "me@localhost.example.com"
                                                    << "https://me@localhost.example.com/api";
        // The slashes dropped at the end are never the scheme's own.
        QTest::newRow("scheme alone") << "http://"
                                      << "http:///api";
        // The text is not blank, so the fallback is not used, although nothing remains once the
        // slashes are dropped. The scheme and /api are then joined around an empty host.
        QTest::newRow("slashes alone") << "///"
                                       << "https:///api";
        // A host the network layer reads otherwise than the last "@" suggests is not local.
        QTest::newRow("localhost after a second user part")
            << QStringLiteral("@0.500") + QString(71, QChar(0)) + QStringLiteral("00000000000000000oa@localhost")
            << QStringLiteral("https://@0.500") + QString(71, QChar(0)) +
                   QStringLiteral("00000000000000000oa@localhost/api");
        QTest::newRow("empty") << "" << fallback;
        QTest::newRow("blanks") << "   " << fallback;
    }
    void normalizeServerUrl() {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        // The namespace is needed because this test method has the same name and would hide the
        // free function.
        QCOMPARE(elmaro::normalizeServerUrl(input, fallback), expected);
    }

    void buildDefault() {
        QVERIFY(defaultServerUrl().startsWith(QLatin1String("https://")));
        QVERIFY(defaultServerUrl().endsWith(QLatin1String("/api")));
        MemoryPreferences prefs;
        // With no default given, the controller starts from the built-in address in its normalised
        // form.
        QCOMPARE(AppSettingsController(prefs).state().serverUrl,
                 elmaro::normalizeServerUrl(defaultServerUrl()));
        // A default passed in is cleaned like typed text: " test.example/ " loses its blanks and
        // slash and gains https and /api.
        QCOMPARE(AppSettingsController(prefs, QStringLiteral(" test.example/ ")).state().serverUrl,
                 QStringLiteral("https://test.example/api"));
    }

    void themeMode_data() {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<ThemeMode>("mode");
        QTest::newRow("dark") << std::optional<QString>("dark") << ThemeMode::dark;
        QTest::newRow("light") << std::optional<QString>("light") << ThemeMode::light;
        QTest::newRow("system") << std::optional<QString>("system") << ThemeMode::system;
        // Stored words are matched with case; anything unknown falls back to the system mode, as
        // does a missing entry.
        QTest::newRow("Dark") << std::optional<QString>("Dark") << ThemeMode::system;
        QTest::newRow("other text") << std::optional<QString>("night") << ThemeMode::system;
        QTest::newRow("none") << std::optional<QString>() << ThemeMode::system;
    }
    void themeMode() {
        QFETCH(std::optional<QString>, stored);
        QFETCH(ThemeMode, mode);
        MemoryPreferences prefs;
        if (stored) prefs.setString(QStringLiteral("theme_mode"), *stored);
        QCOMPARE(AppSettingsController(prefs).state().themeMode, mode);
    }

    void controllerWritesAndEmits() {
        MemoryPreferences prefs;
        AppSettingsController controller(prefs, fallback);
        // No stored name reads as nullopt, which keeps it apart from an empty name.
        QCOMPARE(controller.state().lastUserName, std::nullopt);
        QSignalSpy changed(&controller, &AppSettingsController::changed);
        controller.setThemeMode(ThemeMode::dark);
        controller.setLastUserName(QStringLiteral("amina"));
        // One signal for each setter call that changed something.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(prefs.getString(QStringLiteral("theme_mode")), std::optional<QString>("dark"));
        QCOMPARE(prefs.getString(QStringLiteral("last_user_name")), std::optional<QString>("amina"));
        QCOMPARE(controller.state().themeMode, ThemeMode::dark);
        QCOMPARE(controller.state().lastUserName, std::optional<QString>("amina"));
        // A new controller over the same preferences must reach an equal state, so a field that
        // was changed but not saved would show up here.
        QCOMPARE(AppSettingsController(prefs, fallback).state(), controller.state());
        // Setting the mode it already has emits nothing, so the count stays at 2.
        controller.setThemeMode(ThemeMode::dark);
        QCOMPARE(changed.count(), 2);
    }

    void copyWithKeepsWhatIsNotGiven() {
        const AppSettings a{QStringLiteral("https://a/api"), ThemeMode::light, QStringLiteral("bob")};
        QCOMPARE(a.copyWith(), a);
        // nullopt means "not given" here and serves to reach the theme argument; the name "bob"
        // has to survive.
        QCOMPARE(a.copyWith(std::nullopt, ThemeMode::dark).lastUserName, std::optional<QString>("bob"));
        QCOMPARE(a.copyWith(QStringLiteral("eve")).themeMode, ThemeMode::light);
    }

    void deviceIdKeptAcrossStarts() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("prefs.ini"));
        QString first;
        {
            SettingsPreferences prefs(path);
            // A stored but empty id must not be accepted: init has to make a new one, or the
            // pattern check below fails.
            prefs.setString(QStringLiteral("device_id"), QString());
            first = DeviceIdentity::init(prefs).id();
        }
        QVERIFY(recordId.match(first).hasMatch());
        // The first preferences object is gone by now, so the id has to come from the file. init
        // must then return it and not make another.
        SettingsPreferences again(path);
        QCOMPARE(again.getString(QStringLiteral("device_id")), std::optional<QString>(first));
        QCOMPARE(DeviceIdentity::init(again).id(), first);
    }

    void settingsFileIsTheUsersAlone_data() {
        QTest::addColumn<bool>("existing"); // an older file and folder, made open to all
        QTest::newRow("made new") << false;
        QTest::newRow("older one tightened") << true;
    }
    void settingsFileIsTheUsersAlone() {
        // The settings hold the last sign-in name and the device id.
        QFETCH(bool, existing);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("config/Elmaro"));
        const QString path = folder + QStringLiteral("/prefs.ini");
        // Owner may read and write, everyone else may read: mode 0644, wider than the settings
        // file is allowed to be.
        const auto open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                          QFileDevice::ReadOther;
        if (existing) {
            QVERIFY(QDir().mkpath(folder));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Written by hand in INI form; keys without a group of their own belong under
            // [General], where the settings must find this name again.
            file.write("[General]\nlast_user_name=amina\n");
            file.close();
            QVERIFY(QFile::setPermissions(path, open));
        }
        {
            SettingsPreferences prefs(path);
            // Checked before anything is set, so opening alone must already create or tighten the
            // file to 0600. The User bits are masked out because Qt reports the current user's
            // rights on Unix beside the Owner bits.
            QCOMPARE(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            prefs.setString(QStringLiteral("device_id"), QStringLiteral("d-1"));
            // Tightening the mode must not cost the content that was already there.
            if (existing)
                QCOMPARE(prefs.getString(QStringLiteral("last_user_name")), std::optional<QString>("amina"));
        }
        // Rewritten by the settings, the file keeps its mode.
        QCOMPARE(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // Only a folder the settings made themselves is checked, for mode 0700. In the other row
        // the test created the folder, and its mode is left unchecked.
        if (!existing) {
            QCOMPARE(QFile::permissions(folder) &
                         ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        QCOMPARE(SettingsPreferences(path).getString(QStringLiteral("device_id")), std::optional<QString>("d-1"));
    }

    void signedOutMark() {
        MemoryPreferences prefs;
        AppSettingsController controller(prefs, fallback);
        QVERIFY(!controller.signedOut());
        controller.setSignedOut(true);
        // Read through a second controller, so the mark must be in the preferences and not just in
        // the first object.
        QVERIFY(AppSettingsController(prefs, fallback).signedOut());
        controller.setSignedOut(false);
        QVERIFY(!controller.signedOut());
        // Taking the mark back deletes the entry instead of storing false, so it looks the same as
        // never set.
        QCOMPARE(prefs.getBool(QStringLiteral("signed_out")), std::nullopt);
    }

    void deviceIdentityBeforeInit() {
        // Without init the id is empty, not a made-up one that would differ at each start.
        QCOMPARE(DeviceIdentity().id(), QString());
        QCOMPARE(DeviceIdentity::name(), QStringLiteral("Linux phone"));
    }

    void settingsPreferencesTypes() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("prefs.ini"));
        {
            SettingsPreferences prefs(path);
            // false is the telling value: it must come back as a stored false, not as nullopt like
            // the missing key below.
            prefs.setBool(QStringLiteral("sync_auto"), false);
            // The colon in the key must survive the file format, since the key is looked up again
            // in the same spelling.
            prefs.setString(QStringLiteral("tour_done:amina"), QStringLiteral("x"));
            prefs.setString(QStringLiteral("gone"), QStringLiteral("y"));
            prefs.remove(QStringLiteral("gone"));
        }
        // The block above ended the first object, so these values come from the file, where the
        // boolean has been saved as text and must be turned back.
        SettingsPreferences prefs(path);
        QCOMPARE(prefs.getBool(QStringLiteral("sync_auto")), std::optional<bool>(false));
        QCOMPARE(prefs.getString(QStringLiteral("tour_done:amina")), std::optional<QString>("x"));
        QCOMPARE(prefs.getString(QStringLiteral("gone")), std::nullopt);
        QCOMPARE(prefs.getBool(QStringLiteral("missing")), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestAppSettings)
#include "test_app_settings.moc"
