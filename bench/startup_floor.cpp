// The floor of the start-up benchmark (bench/startup.sh): the toolkit alone, started the way the
// application starts, a Qt Quick window holding one rectangle and one line of text, reporting its first
// frame and its settled resident size in the application's own format.

#include "app/scene_graph_choice.h"
#include "app/startup_report.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <memory>

int main(int argc, char** argv) {
    QElapsedTimer sinceMain;
    sinceMain.start();
    QGuiApplication application(argc, argv);
    elmaro::chooseSceneGraph();
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nRectangle { color: \"white\"; Text { anchors.centerIn: parent; text: \"Elmaro\" } }",
                      QUrl());
    std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem*>(component.create()));
    if (!root) return 1;
    QQuickWindow window;
    window.resize(QSize(1100, 760));
    root->setParentItem(window.contentItem());
    root->setSize(window.size());
    const auto report = elmaro::StartupReport::fromEnvironment(window, sinceMain, {});
    window.show();
    return QGuiApplication::exec();
}
