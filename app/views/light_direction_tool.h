#pragma once
// The light-direction tool: a drag in a viewer turns a light. The full height of the view turns
// it 180 degrees about x (a drag downwards raises the angle; held within -90 to 90), the full
// width 360 degrees about y; the z angle becomes 0. The light's state before the drag is recorded
// as one undo step at the drag's first move.
//
// The tool keeps pointers to its viewer's camera and to the light (neither owned); the owner
// clears them (setCameraAndViewport, setLight) before the scene they belong to goes.

#include "app/views/viewer_helpers.h"

class Camera;
class LightX;

class LightDirectionTool {
  public:
    LightDirectionTool(Camera* camera, const ViewportRect& viewport);

    void setCameraAndViewport(Camera* camera, const ViewportRect& viewport);
    Camera* getCamera() const { return camera_; }
    LightX* getLight() const { return light_; }
    void setLight(LightX* light);

    // Nothing without a light, for a light hidden in the tree or for an ambient light.
    void beginDrag(double x, double y);
    void drag(double x, double y);
    // The drag needs nothing at its end: the next beginDrag starts a new undo step.
    void endDrag() {}
    // Whether the current drag has recorded its undo step (and so changed the light).
    bool hasChangedLight() const { return undoRecorded_; }

    // The tool's camera looks at the origin from 9 units along the direction in which `source`
    // looks (a TRANSFORM camera: along the z axis of its placement).
    void aimCameraAlongLight(Camera* source);

  private:
    bool canTurn() const;

    Camera* camera_ = nullptr;
    ViewportRect viewport_;
    LightX* light_ = nullptr;
    Vector3 pressRotation_{};
    double pressX_ = 0;
    double pressY_ = 0;
    bool pressed_ = false;
    bool undoRecorded_ = false;
};
