import QtQuick
import QtQuick.Shapes

// A shape with smooth edges on either renderer: the OpenGL scene graph draws it into a multisampled layer,
// while the software renderer paints antialiased paths already and would only keep a picture of it.
Shape {
    layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
    layer.samples: 4
}
