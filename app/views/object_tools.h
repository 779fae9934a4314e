#pragma once
// The object mouse tools: Track (move in the picture plane), Dolly (toward or away from the
// camera), Tumble (free rotation), Roll (about the viewing axis) and Scale, on every member of a
// drag's working list. A press records each member's placement; each drag step sets the
// placement from those press values and the pointer's offset from the press point.
//
// Only scene nodes take part; other members of the list are skipped. Local mode (the first
// member's own axes instead of the camera's) is in force when exactly one of the view's local-axes
// setting and Alt is on: Track and Dolly decide it at the press, Tumble and Roll at every step.

#include <vector>

#include "app/views/camera_tools.h"
#include "core/matrix4.h"
#include "core/vectors.h"

class Camera;
class SceneMember;

using ObjectTool = ViewToolSteps::Tool;

// What a press recorded, entry i for member i.
struct ObjectPress {
    std::vector<Vector3> translates;
    std::vector<Vector3> origins;
    std::vector<Vector3> axisU;
    std::vector<Vector3> axisV;
    std::vector<Matrix4> world;
    // The first member's axes at the press, which a local-mode Tumble or Roll step turns about:
    // recorded whatever the mode of the press, so that Alt pressed during a drag has them. A
    // single member keeps its scale in X and Y (it turns faster by it); several are normalised.
    Vector3 localX{}, localY{}, localZ{};
    // Scale: 0 width and height, 1 depth only, 2 uniform.
    int scaleAxes = 0;
    // The centre the rotations and scales turn about, in world space.
    Vector3 pivot{};
};

// The world point the members turn and scale about: the origin for an empty list, a single
// node's transform origin in world space, or the mean of the nodes' world-space origins.
Vector3 computePivot(const std::vector<SceneMember*>& members);

struct ObjectPressKeys {
    bool local = false;  // local mode at the press (Track and Dolly)
    bool shift = false;
    bool ctrl = false;
};
ObjectPress pressObjectTool(ObjectTool tool, const std::vector<SceneMember*>& members,
                            Camera& camera, const ObjectPressKeys& keys);

// cameraAxes: the camera's world X, Y and Z axes at the press. local: local mode at this step
// (read by Tumble and Roll). moveOrigin: Track and Dolly move the members' transform origins
// instead of their translates.
struct ObjectDragStep {
    PointerMotion motion;
    bool local = false;
    bool moveOrigin = false;
};
void dragObjectTool(ObjectTool tool, const std::vector<SceneMember*>& members,
                    const ObjectPress& press, const std::array<Vector3, 3>& cameraAxes,
                    const ObjectDragStep& step);
