#pragma once
// Which scene graph draws the window. Where the only OpenGL at hand is a software rasteriser (no graphics
// processor, or an X server without direct rendering such as a virtual or remote one), the toolkit's own
// software renderer draws the same pages for a fraction of the memory and processor time: the software
// GL driver maps its whole shader compiler (LLVM) just by loading, compiles every material's shaders on
// the processor and redraws the whole window for each frame, where the software renderer repaints only
// what changed. The panels that blur what lies behind them then show their plain tint (Glass.qml).
// A renderer named in the environment (QT_QUICK_BACKEND, QSG_RHI_BACKEND) always stands.

#include <optional>

namespace elmaro {

struct GraphicsFacts {
    bool backendNamed = false;     // QT_QUICK_BACKEND or QSG_RHI_BACKEND is set
    bool softwareGlAsked = false;  // LIBGL_ALWAYS_SOFTWARE is set
    bool renderNode = false;       // a DRM render node (/dev/dri/renderD*) opens
    bool vendorDevice = false;     // a vendor driver's own device (/dev/nvidiactl), which renders without one
    std::optional<bool> xDirectRendering; // on X11: the server offers DRI3 or DRI2; unknown elsewhere
};

// Whether the window is best drawn by the software renderer, for these facts.
bool drawsInSoftware(const GraphicsFacts& facts);

// The facts of this machine and display; the application object must exist.
GraphicsFacts readGraphicsFacts();

// Picks the scene graph from this machine's facts; call after the application object is made and before
// the first window.
void chooseSceneGraph();

} // namespace elmaro
