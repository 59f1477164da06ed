/*
 * Probes the environment, the device files and the X server, and turns the findings into one yes
 * or no on software drawing. chooseSceneGraph() has readGraphicsFacts() do all the probing, then
 * hands the result to drawsInSoftware(), which touches nothing outside its argument. On a no,
 * nothing is set and Qt Quick's own choice stands.
 */
#include "app/scene_graph_choice.h"

#include <QDir>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <fcntl.h>
#include <unistd.h>

#if __has_include(<xcb/xcb.h>)
#include <QtGui/qguiapplication_platform.h>
#include <cstring>
#include <xcb/xcb.h>
#define ELMARO_HAS_XCB 1
#endif

namespace elmaro {

// The first test that applies decides, so the order is the rule. With softwareGlAsked and
// vendorDevice both true the answer is true; with backendNamed as well it is false.
bool drawsInSoftware(const GraphicsFacts& facts) {
    if (facts.backendNamed) return false;
    if (facts.softwareGlAsked) return true;
    if (facts.vendorDevice) return false;
    if (!facts.renderNode) return true;
    // An unknown value does not equal false, so off X11 a machine with a render node keeps the
    // default.
    return facts.xDirectRendering == false;
}

namespace {

bool renderNodeOpens() {
    const QDir dri(QStringLiteral("/dev/dri"));
    // Device nodes are not regular files; QDir::System makes the listing include them.
    const QStringList nodes = dri.entryList({QStringLiteral("renderD*")}, QDir::System);
    for (const QString& node : nodes) {
        // Opening the node also tests permission: one this user may not open counts as absent.
        const int fd = ::open(dri.filePath(node).toLocal8Bit().constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0) continue;
        ::close(fd);
        return true;
    }
    return false;
}

#ifdef ELMARO_HAS_XCB
bool hasExtension(xcb_connection_t* connection, const char* name) {
    const xcb_query_extension_cookie_t cookie =
        xcb_query_extension(connection, static_cast<uint16_t>(std::strlen(name)), name);
    // The reply is null on an error, which reads as not present; the caller must free it.
    xcb_query_extension_reply_t* reply = xcb_query_extension_reply(connection, cookie, nullptr);
    const bool present = reply && reply->present;
    free(reply);
    return present;
}
#endif

std::optional<bool> xDirectRendering() {
#ifdef ELMARO_HAS_XCB
    if (auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        if (xcb_connection_t* connection = x11->connection())
            return hasExtension(connection, "DRI3") || hasExtension(connection, "DRI2");
#endif
    return std::nullopt;
}

} // namespace

GraphicsFacts readGraphicsFacts() {
    GraphicsFacts facts;
    facts.backendNamed = qEnvironmentVariableIsSet("QT_QUICK_BACKEND") || qEnvironmentVariableIsSet("QSG_RHI_BACKEND");
    const QByteArray softwareGl = qgetenv("LIBGL_ALWAYS_SOFTWARE").toLower();
    facts.softwareGlAsked = !softwareGl.isEmpty() && softwareGl != "0" && softwareGl != "false" && softwareGl != "no";
    facts.renderNode = renderNodeOpens();
    facts.vendorDevice = ::access("/dev/nvidiactl", F_OK) == 0;
    facts.xDirectRendering = xDirectRendering();
    return facts;
}

void chooseSceneGraph() {
    if (drawsInSoftware(readGraphicsFacts())) QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

} // namespace elmaro
