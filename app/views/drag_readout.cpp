#include "app/views/drag_readout.h"

#include <cstdio>

#include "core/dag_node.h"
#include "core/transform.h"

AString dragReadout(ViewToolSteps::Tool tool, DAGNode& node) {
    using Tool = ViewToolSteps::Tool;
    const Transform& t = node.getTransform();
    const bool turning = tool == Tool::tumble || tool == Tool::roll;
    const Vector3 v = tool == Tool::scale ? t.getScale() : turning ? t.getRotate() : t.getTranslate();
    const char* what = tool == Tool::scale ? "Scale" : turning ? "Rotate" : "Position";
    char text[160];
    std::snprintf(text, sizeof text, "%s X: %.2f  Y: %.2f  Z: %.2f", what, v[0], v[1], v[2]);
    return AString(text);
}
