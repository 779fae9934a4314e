#pragma once
// ProfileEditState: the editing state behind the material splits of an extrusion style's bevel
// profiles, shown side by side in a 2D orthographic view: the hole profile at its own
// coordinates, the perimeter profile mirrored about x = -16.5 (a perimeter point (x, y) is shown
// at (-33 - x, y)). Each part of a profile carries consecutive material intervals from 0 to 1
// along its length; the boundaries between them are the splits.
//
// The Split gestures (mode 1): a click on a profile's edge splits the interval there; a press on
// a split takes it and a drag slides it along the edge (live, one undo step for the drag); a
// split dragged off the profile and released there is removed, the joined interval taking the
// material of the side it was dragged from. Material assignment (mode 2): a release on an
// interval's marker or on a face marker gives it the material chosen with setMaterialIndex.
//
// Pixels are measured from the viewport's left and top edges; distances are compared in pixels.
// UI thread only.

#include "core/vectors.h"
#include "render/gl/gl_profile_view.h"

class Camera;
class ObjectXStyle;
class Profile;
class ProfileGeometry;
struct ProfilePropertyPart;

// A view's pixels: left, right, bottom, top, with bottom the larger y.
struct ViewportBox {
    int left = 0, right = 0, bottom = 0, top = 0;
};

class ProfileEditState {
  public:
    enum Mode { kNone = 0, kSplitEditing = 1, kMaterialAssignment = 2, kNoGestures = 3 };
    enum DragState { kPressed = 0, kFree = 1, kMovingSplit = 2 };
    enum Side { kPerimeter = 0, kHole = 1, kNoSide = 2 };
    enum Flag { kPerimSplitsShown = 1, kHoleSplitsShown = 2, kNearEdge = 4, kMaterialPress = 8,
                kTransient = 16 };
    enum MarkerKind { kNoMarker = 0, kFrontMarker = 1, kBackMarker = 2, kIntervalMarker = 3 };
    // What getHitInfo reports a gesture changed.
    enum HitKind { kFrontFace = 1, kBackFace = 2, kPerimInterval = 4, kHoleInterval = 8 };
    struct HitInfo {
        int key = -1;
        int kind = 0;
        int interval = -1;
    };
    // Pixels within which an edge is in reach, and within which a split or marker is taken.
    static constexpr double kEdgeReach = 30, kTakeReach = 5;
    static constexpr int kNoMaterial = -2;

    // The view's orthographic camera (not owned) and viewport (left, right, bottom, top).
    ProfileEditState(Camera* camera, const ViewportBox& viewport);

    void setCameraAndViewport(Camera* camera, const ViewportBox& viewport);
    // The style edited (not owned; null: none). frame: the camera frames both profiles.
    void setStyle(ObjectXStyle* style, bool frame);
    Camera* getCamera() const { return camera_; }
    ObjectXStyle* getStyle() const { return style_; }
    // 1, 2 or 3; other values keep the mode. Always forgets the hit of the last gesture.
    void setMode(int mode);
    int getMode() const { return mode_; }
    // The material a release on a marker gives (0 up to the style's part count).
    void setMaterialIndex(int index);
    int getMaterialIndex() const { return assignMaterial_; }
    int getPartCount() const;
    // The perimeter's (or hole's) intervals of the part with the key; null without one. The hole
    // side uses the perimeter's when the style tracks the perimeter's properties.
    ProfilePropertyPart* findMaterialInterval(bool perimeter, int key) const;

    void onMouseDown(double x, double y);
    // True when the split editing handled the move.
    bool onMouseMove(double x, double y);
    // False without a style.
    bool onMouseUp();
    void clearTransientFlags() { flags_ &= ~(kNearEdge | kMaterialPress | kTransient); }
    HitInfo getHitInfo() const;
    void zoomToFit();

    // The display point of a pixel.
    Vector2 pixelToProfile(double x, double y) const;
    int getDragState() const { return dragState_; }
    int getSide() const { return side_; }
    double getHitT() const { return hitT_; }
    int getFlags() const { return flags_; }
    Vector2 getMarker() const { return marker_; }
    int getMarkerKind() const { return markerKind_; }

    // What the profile view draws of the state (managers/profile_edit_state_view.cpp), in the
    // material splits layout: the intervals while either side's splits are shown, the boundary
    // taken and where it would land, the material carried to a marker; showAnchors adds the
    // outlines' anchor points.
    ProfileViewState viewState(bool showAnchors) const;
    // The front and back the view showed last: the face markers hang off them.
    void setVerticalRange(double front, double back);

  private:
    Profile* profileOf(int side) const;
    ProfileGeometry* geometryOf(int side) const;
    ProfilePropertyPart* record() const;
    void hitTestSplit(const Vector2& q);
    void takeSplitOrPlace(int side, int key, const Vector2& nearest);
    void hitTestMarkers(const Vector2& q);
    void moveSplit();
    void releaseSplit(ProfilePropertyPart& part);
    void releaseMaterial();
    void recordUndoOnce();
    void undoGesture();

    Camera* camera_ = nullptr;
    ObjectXStyle* style_ = nullptr;
    double flattenTolerance_ = 0.2;
    ViewportBox viewport_;
    double viewWidth_ = 0, viewHeight_ = 0;
    double frontMarkerY_ = 0.0, backMarkerY_ = 100.0;
    double pressX_ = 0, pressY_ = 0;
    bool moved_ = false;
    // From a press to its release.
    bool pressed_ = false;
    bool undoRecorded_ = false;
    double pixelSize_ = 1;
    double pressT_ = 0;
    int mode_ = kNone;
    int dragState_ = kPressed;
    int flags_ = kPerimSplitsShown | kHoleSplitsShown;
    int changedKey_ = -1;
    int side_ = kNoSide;
    Vector2 marker_{};
    // The pointer as drawn, at the last press or move.
    Vector2 pointer_{};
    Vector2 edgeNormal_{0, -1};
    double hitT_ = -1;
    int hitKey_ = -1;
    double dragT_ = -1;
    int intervalIndex_ = -1;
    int assignMaterial_ = 0;
    int markerKind_ = kNoMarker;
};
