import QtQuick
import QtQuick.Controls
import Elmaro

// The window's root: the backdrop and the root page stack (RootHost) following the router, under the
// app tour's overlay and the app-lock gate. A new base location (a sign-in, a sign-out, an expired session) replaces everything on
// the stack, the pages opened above it included; a branch of the shell only switches the shell's tab.
// While the session is being restored, the tour shows or the lock covers the window, nothing under the
// cover takes focus; under the lock screen the pages are hidden as well.
Item {
    id: root
    readonly property alias host: host
    readonly property alias stack: host.stack
    readonly property alias gate: gate

    Binding { target: Theme; property: "dark"; value: App.darkTheme }

    RootHost {
        id: host
        anchors.fill: parent
        enabled: !App.restoring && !gate.covering && !AppTour.running
        visible: !gate.locked
        focus: enabled
    }

    // The tour's overlay exists while the tour runs.
    Loader {
        id: tour
        anchors.fill: parent
        enabled: !gate.covering
        active: AppTour.running
        focus: active
        source: "TourOverlay.qml"
    }

    AppLockGate {
        id: gate
        anchors.fill: parent
    }

    Component {
        id: routeComponent
        RouteFrame {}
    }

    function frameProperties(location, pushed) {
        const route = App.router.route(location);
        return { routeName: route.name, location: location, source: route.page, properties: route.properties,
                 transition: route.transition, pushed: pushed };
    }

    function base() { return host.stack.depth > 0 ? host.stack.get(0) : null }

    function replaceBase(location) {
        const next = frameProperties(location, false);
        const current = base();
        if (next.routeName === "shell" && current && current.routeName === "shell") {
            // The shell follows the router's branch itself; what was opened above it goes.
            if (host.stack.depth > 1) {
                host.stack.kind = "page";
                host.stack.pop(current);
            }
            return;
        }
        host.stack.kind = next.transition;
        host.stack.replace(null, routeComponent, next,
                           next.transition === "none" ? StackView.Immediate : StackView.ReplaceTransition);
    }

    function pushRoute(location) {
        const next = frameProperties(location, true);
        host.stack.kind = next.transition;
        host.stack.push(routeComponent, next, next.transition === "none" ? StackView.Immediate : StackView.PushTransition);
    }

    // Pops the top pushed route with whatever was opened above it.
    function popRoute() {
        for (let i = host.stack.depth - 1; i > 0; --i) {
            const item = host.stack.get(i);
            if (item.routeName !== undefined && item.pushed) {
                host.stack.kind = item.transition;
                host.stack.pop(host.stack.get(i - 1));
                return;
            }
        }
    }

    Connections {
        target: App.router
        function onReplaced(location) { root.replaceBase(location) }
        function onPushed(location) { root.pushRoute(location) }
        function onPopped() { root.popRoute() }
    }

    Component.onCompleted: {
        host.stack.kind = "none";
        const first = frameProperties(App.router.location, false);
        host.stack.push(routeComponent, first, StackView.Immediate);
        App.router.refresh();
    }
}
