#pragma once
// The interface services with in-memory preferences (or the services of a whole application), and the
// root host in a window, for QML tests.

#include "features/theme/app_look.h"
#include "features/navigation/ui_services.h"
#include "quick_items.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <functional>
#include <memory>

namespace elmaro::test {

struct UiFixture {
    MemoryPreferences prefs;
    QString baseCurrency;
    PrivacyController privacy{prefs};
    CurrencyProvider currency{[this] { return baseCurrency; }};
    PageHost pages;
    UiServices services{pages, privacy, currency};
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> host;

    UiFixture() { services.attachTo(engine); }
    // For pages that need the whole application: the attach (KivoraApp::attachTo) replaces these services.
    explicit UiFixture(const std::function<void(QQmlEngine&)>& attach) { attach(engine); }

    // Loads a QML file of the module into the window, filling it; null (and a warning) on errors.
    QQuickItem* load(const QUrl& url, QSize size = {420, 720}) {
        QQmlComponent component(&engine, url);
        return show(component, size, {});
    }
    // The same for QML text, with properties set before the window shows it.
    QQuickItem* loadData(const char* qml, QSize size, const QVariantMap& properties) {
        QQmlComponent component(&engine);
        component.setData(qml, QUrl(QStringLiteral("qrc:/test-scene.qml")));
        return show(component, size, properties);
    }

    // The first item of that name in the window's visual tree (popups included), or null.
    QQuickItem* item(const char* objectName) const { return findItem(window.contentItem(), QLatin1String(objectName)); }
    // Every item of that name in the window's visual tree.
    QList<QQuickItem*> items(const char* objectName) const {
        QList<QQuickItem*> out;
        collectItems(window.contentItem(), QLatin1String(objectName), out);
        return out;
    }

private:
    QQuickItem* show(QQmlComponent& component, QSize size, const QVariantMap& properties) {
        std::unique_ptr<QObject> object(component.create());
        if (!object) {
            qWarning().noquote() << component.errorString();
            return nullptr;
        }
        for (auto it = properties.begin(); it != properties.end(); ++it) object->setProperty(qPrintable(it.key()), *it);
        host.reset(qobject_cast<QQuickItem*>(object.release()));
        window.resize(size);
        host->setParentItem(window.contentItem());
        host->setSize(size);
        window.show();
        return host.get();
    }
};

} // namespace elmaro::test
