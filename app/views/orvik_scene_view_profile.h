#pragma once
// OrvikSceneViewProfile: the bevel profile editor of the Object Drawing panel, the small view
// beside the drawing canvas. It shows the bevel (edge) profiles of the first selected extruded
// object that the editor shows: the perimeter profile mirrored left of the 40-unit band, the
// hole profile right of it (faint, and not edited, while it follows the perimeter), over the
// profile edit grid, drawn by drawProfileView in its band layout through the document camera
// "|VectorEdgeCam". The view frames the band and both profiles when the object changes.
//
// The user drags an anchor of either profile: the anchor (with a coincident anchor at a curve
// joint, and its handles) follows the pointer in the profile's own coordinates, the object's
// bevel following at once; the whole drag is one undo step of the profile ("Edit Bevel"), and a
// drag that ends where it started leaves none. Without a shown object the view draws its
// background alone and a press does nothing.
//
// Pixels map to the view as the camera draws it: the camera's ortho width across the view's
// width in square pixels, centred on the camera's position (W / width units a pixel, the same at
// any shape of the view). The view finds its object by name at each use and lets go of it when
// the document is about to be replaced. UI thread only.

#include <functional>
#include <optional>
#include <utility>

#include "core/a_string.h"
#include "core/change_notices.h"
#include "document/scene_manager.h"
#include "geometry/ortho_pixel_mapping.h"
#include "profiles/input_profile2.h"
#include "profiles/outline_editing.h"
#include "profiles/outline_point_drag.h"
#include "render/gl/gl_profile_view.h"
#include "toolkit/controls/vq_gl_window.h"

class Camera;
class ObjectX;
class ObjectXStyle;
class Profile;
class SceneX;

class OrvikSceneViewProfile : public vqGLWindow,
                              public ChangeListener,
                              public SceneReplacementListener {
  public:
    static constexpr const char* kCameraName = "|VectorEdgeCam";
    // How near, in pixels, a press must come to an anchor to take it.
    static constexpr double kPickPixels = 5.0;
    // Pixels kept free around the band and the profiles when the view frames them.
    static constexpr int kFitMargin = 12;

    // A visible child of parent over the scene manager's document, subscribed to its
    // announcements for its life.
    OrvikSceneViewProfile(const vqRect& rect, vqWindow* parent, int id, OrvikSceneManager& scenes);
    ~OrvikSceneViewProfile() override;

    // ---------------------------------------------------------------- the window
    void getTypeName(char* out) const override;
    bool onCommand(vqEvent&) override { return false; }
    bool draw(vqEvent& event) override;
    bool onMouseDown(vqEvent& event) override;
    bool onMouseMove(vqEvent& event) override;
    bool onMouseUp(vqEvent& event) override;
    void onChanges(const ChangeSet& changes) override;
    void sceneAboutToBeReplaced(SceneX& outgoing) override;
    void releaseSceneReferences() override;

    // ---------------------------------------------------------------- what it shows
    // The first selected extruded object visible in the editor with its ancestors; null when
    // none. True when the shown object changed (the new one is framed).
    bool followSelection();
    ObjectX* getBevelObject() const;
    ObjectXStyle* getBevelStyle() const;
    // Whether the shown object's style has a bevel (a perimeter profile) to edit.
    bool showsBevel() const;
    // Told whenever showsBevel changes (its panel shows the view only then).
    void setBevelShownListener(std::function<void(bool)> listener) {
        bevelShownListener_ = std::move(listener);
    }
    // The profile shown on a side (ProfileViewState::kPerimeter or kHole); null when none, and
    // for the hole while it follows the perimeter.
    Profile* editableProfile(int side) const;
    // Frames the band and both profiles (the camera's target and ortho width).
    void fitView();
    // The mapping of the view's pixels to the view's plane (as drawn); unusable without camera.
    OrthoPixelMapping getMapping() const;
    // The drawing's inputs for the shown object.
    ProfileViewState viewState() const;

    // ---------------------------------------------------------------- editing
    // An anchor under the view pixel, and the side whose profile holds it.
    struct BevelPick {
        int side = ProfileViewState::kNoSide;
        PointPick pick;
        bool found() const { return pick.anchor != nullptr; }
    };
    BevelPick pickAt(double x, double y) const;
    // The profile point (the side's own coordinates) shown at the view pixel.
    Vector2 toProfile(int side, double x, double y) const;
    bool isDragging() const { return dragSide_ != ProfileViewState::kNoSide; }

  private:
    SceneX* documentScene() const;
    Camera* camera() const;
    void beginDrag(const BevelPick& hit, double x, double y);
    void dragTo(double x, double y);
    void endDrag();
    void announceBevelChange(Profile& profile);
    void noteBevelShown();

    OrvikSceneManager& scenes_;
    AString shownName_;
    // The view is framed once it has a size and a camera.
    bool fitPending_ = false;
    // The drag: the side and profile it edits, the points it moves and the outline at the press.
    int dragSide_ = ProfileViewState::kNoSide;
    AString dragProfileName_;
    PointDrag drag_;
    Vector2 pressLocal_{0, 0};
    bool moved_ = false;
    std::optional<InputProfile2> outlineAtPress_;
    bool bevelShown_ = false;
    std::function<void(bool)> bevelShownListener_;
    ScopedChangeSubscription subscription_;
};
