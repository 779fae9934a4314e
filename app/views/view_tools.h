#pragma once
// The tool steps every view's mouse-tool state runs: the camera tools, the object tools and the
// release, bound to the state's press, pointer and keys.

#include "app/views/camera_tools.h"
#include "app/views/object_tools.h"
#include "app/views/view_tool_state.h"

class Scene;

class ViewTools : public ViewToolSteps {
  public:
    void cameraPress(ViewToolState& state, Tool tool) override;
    void cameraDrag(ViewToolState& state, Tool tool, bool inUnits) override;
    void objectPress(ViewToolState& state, Tool tool) override;
    void objectDrag(ViewToolState& state, Tool tool, bool moveOrigin, bool inUnits) override;
    void release(ViewToolState& state, bool selectTrackRow) override;

  private:
    CameraPress cameraPress_;
    ObjectPress objectPress_;
};

// The world box of the scene's objects; empty without any.
Bounds3D sceneObjectBounds(Scene* scene);
