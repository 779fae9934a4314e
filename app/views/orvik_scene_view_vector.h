#pragma once
// OrvikSceneViewVector: the vector drawing view of the Object Drawing panel. It shows the outline
// of the selected extruded object flat, in the outline's own plane (x to the right, y up), fitted
// to the view when the selection brings another object, with its paths, anchors and the handles
// of the selected anchors drawn by their selection state; the user zooms about the pointer (the
// wheel, the Zoom tools, + and -), pans (the Track and Hand tools) and frames the outline again
// (F).
//
// The selection is the outline's own flags (a path's selected byte, a point's selected byte), so
// it lasts with the outline and the view keeps no pointers into it. With the Arrow a click picks
// (through the profile's own picking):
// at point level (Arrow with PointSelect, Pen, Pencil, Corner) a click on an anchor selects that
// anchor and its path, a click on a path selects the path alone, Shift adds the anchor or path to
// what is selected (a selected anchor Shift-clicked is let go); at path level (Arrow with
// CurveSelect, Shape) a click selects a whole path, Shift adds or lets go of one; at object level
// a click selects every path of the outline. A click on nothing clears the selection (not with
// Shift).
//
// The view follows the scene's selection and repaints when the document announces a change. It
// never keeps the scene: it finds its object by name at each use, and lets go of it when the
// scene manager says the document scene is about to be replaced. UI thread only.

#include <functional>

#include <optional>
#include <span>
#include <vector>

#include "app/views/orvik_scene_view_vector_drawing.h"
#include "app/views/selection_frame.h"
#include "app/views/tool_modes.h"
#include "app/views/vector_hit.h"
#include "app/views/vector_pen_gesture.h"
#include "app/views/vector_temporary_tools.h"
#include "core/a_string.h"
#include "core/arrays.h"
#include "core/change_notices.h"
#include "core/transform.h"
#include "document/scene_manager.h"
#include "geometry/ortho_pixel_mapping.h"
#include "profiles/input_profile2.h"
#include "profiles/outline_editing.h"
#include "toolkit/controls/vq_control.h"

class CompositeCurve2;
class ObjectX;
class OrvikObjectManager;
class Profile;
class SceneX;
struct Curve2Point;
struct UndoAction;

class OrvikSceneViewVector : public vqControl,
                             public ChangeListener,
                             public SceneReplacementListener,
                             public ToolShelfListener {
  public:
    // The view's id in its panel, and the camera name the drawing view stands for.
    static constexpr int kViewId = 2;
    static constexpr const char* kCameraName = "|VectorCanvasCam";
    // Pixels kept free around an outline that the view frames.
    static constexpr int kFitMargin = 20;
    // How near, in pixels, a click must come to an anchor or a path to pick it.
    static constexpr double kPickPixels = 5.0;
    // The zoom of a wheel notch, of a Zoom click and of + and -.
    static constexpr double kWheelZoom = 1.25, kToolZoom = 2.0;


    // A visible child of parent over the scene manager's document, subscribed to its
    // announcements for its life. The tool is the Arrow with PointSelect.
    OrvikSceneViewVector(const vqRect& rect, vqWindow* parent, int id, OrvikSceneManager& scenes);
    ~OrvikSceneViewVector() override;
    // The object manager the pen's new objects and the fragments go through; without one (its
    // panel not yet given a context) the pen draws no new object.
    void setObjectManager(OrvikObjectManager* objects) { objects_ = objects; }

    // ---------------------------------------------------------------- the window
    void getTypeName(char* out) const override;
    void setRect(const vqRect& rect) override;
    bool draw(vqEvent& event) override;
    bool onMouseDown(vqEvent& event) override;
    bool onMouseMove(vqEvent& event) override;
    bool onMouseUp(vqEvent& event) override;
    // With the Arrow or a drawing pen, on a selected path: an inner anchor goes, a line gets a new
    // anchor. On the selection frame's inside, pivot, rotate or scale handle: the Transform
    // dialog moves, turns or scales the selection by the numbers typed (one undo step). With an
    // object tool on a text object: its text opens for editing. With the drawing pen on the last
    // anchor of the selected open path: the path closes. Then it ends as a release.
    bool onDoubleClick(vqEvent& event) override;
    bool onMouseWheel(float dx, float dy) override;
    void onMouseEnter(const vqPoint& point) override;
    void onMouseLeave(const vqPoint& point) override;
    bool onKeyDown(vqEvent& event) override;
    // The temporary tools (vector_temporary_tools.h): while the pointer is over the view, a held
    // key switches the view's tool, its release gives the tool back.
    void onIdle() override;
    void onChanges(const ChangeSet& changes) override;
    void sceneAboutToBeReplaced(SceneX& outgoing) override;
    void releaseSceneReferences() override;

    // ---------------------------------------------------------------- what it shows
    // The object whose outline the view shows (the scene's first selected extruded object with
    // an outline when the selection last changed); null when none.
    ObjectX* getShownObject() const;
    Profile* getShownProfile() const;
    InputProfile2* getShownOutline() const;
    // Takes the scene's first selected extruded object; a new one is framed. True when the
    // shown object changed.
    bool followSelection();
    // Frames the shown outline (an empty view frames the origin).
    void fitView();
    // Centres the view on the content and fits it with 30 percent of its size to spare: the
    // extra points (may be null) and either the selected points or the shown outline as drawn
    // (both sides of a lathe's). Nothing to frame leaves the view as it is; content of no extent
    // is centred at the present zoom.
    void fitViewToContent(bool selectedOnly, const Vector3Array* extraPoints);
    // The mapping of the view's pixels to the outline's plane.
    OrthoPixelMapping getMapping() const;
    // Zooms by factor (above 1: closer) keeping the plane point under (x, y) in place.
    void zoomAt(double x, double y, double factor);
    // Moves the picture by the pixels (the outline follows the pointer).
    void panBy(double dx, double dy);
    // The picture of the view into a canvas of its size.
    void drawInto(platform::Canvas& canvas) const;
    int viewWidth() const;
    int viewHeight() const;
    const VectorViewLook& getLook() const { return look_; }

    // ---------------------------------------------------------------- tools
    // The shelf whose tool the view takes (not owned; null: none).
    void setToolShelf(ToolShelfState* shelf);
    void syncToolFromShelf(bool editLevelChanged, bool fetch, bool applyCursor) override;
    void setToolTarget(int) override {}
    void setToolMouseMode(int) override {}
    void setTool(int tool, int subTool);
    int getCurrentTool() const { return tool_; }
    int getCurrentSubTool() const { return subTool_; }
    const VectorTemporaryTools& getTemporaryTools() const { return temporaryTools_; }
    // One pass of the temporary tools with these keys held (what onIdle does with the
    // keyboard's state).
    void applyHeldKeys(const HeldToolKeys& keys, bool hasFocus);
    // The cursor resource of the tool pair; -1 for the system arrow.
    int getCursorId() const { return cursorForTool(tool_, subTool_); }

    // ---------------------------------------------------------------- picking and selecting
    // What lies under the view point: the profile's pick in the square of kPickPixels around it
    // (an anchor, selected paths first; else a path whose drawn line crosses the square).
    PointPick pickAt(double x, double y) const;
    // A click of the current selection tool at the view point (see the top of the file). True
    // when the selection changed.
    bool selectAt(double x, double y, bool shift);
    // Clears every selected flag of the shown outline; true when any was set.
    bool deselectAll();

    // ---------------------------------------------------------------- edits
    // Each edit of the outline is one undo step of the document (none when it changed nothing);
    // the shown object's extrusion follows at once, and the document hears of the change.
    // Delete (and Backspace): the selected points go; the path stays whole over a deleted inner
    // anchor with joinNeighbours, it breaks there without (Alt held).
    bool deleteSelectedPoints(bool joinNeighbours);
    // The Split tool's click: a new anchor where a path passes under the view point.
    bool splitAt(double x, double y);
    // J: the two selected end anchors of open paths joined (one path closed, or two made one).
    bool joinSelectedEnds();
    // Edit > Duplicate while the view has the keyboard focus: every selected path gets a copy in
    // place, left unselected, so that a move that follows takes the originals away from their
    // copies. One undo step; false when no path is selected. Right after an Alt drag of the
    // frame (or a repeat) it copies again and moves the new copy by the same movement. At object
    // level (with an object manager) it copies the selected objects instead.
    bool handlesEditCommands() override { return true; }
    bool duplicate() override;
    // The Alt drag's copy: every selected path gets an unselected copy in place (one undo step
    // with the drag), and the frame goes on with the originals as it was grabbed. False when
    // there was no frame or no selected path to copy (nothing changed then).
    bool duplicateInPlace();
    // Carries text blocks with their first character when a frame drag moved (by to - from) or
    // turned (by turnDegrees about origin) that character's whole outline: for each listed text
    // object selected in the scene whose face is its block's character 0, wholly selected.
    void moveTextBlocks(std::span<ObjectX* const> objects, const Vector2& from, const Vector2& to,
                        const Vector3& origin, bool translate, double turnDegrees);
    // Whether Duplicate repeats the last Alt drag's movement: set by that drag's release and by a
    // repeat, cleared by the next press or a key.
    bool isRepeatArmed() const { return repeatArmed_; }

    // ---------------------------------------------------------------- the hit record
    // Fills the hit record for a view point: the point or path of the shown outline under it
    // (anchors only for an Auto Curve outline or the Corner tool), else the path whose area holds
    // it, and the part of the selection frame there. A press on empty space with a drawing tool
    // hides the frame.
    // (Named apart from the control's own hitTest, which tells whether a point is on the window.)
    void hitTestVector(const vqPoint& point);
    // Clears the record, all but the directly hit path.
    void resetHit();
    const VectorHit& getHit() const { return hit_; }
    // Whether an unselected end anchor of an open path of the hit profile lies within the grab
    // tolerance of the view point: that path, and whether the match is at its start.
    bool findJoinTarget(const vqPoint& point, CompositeCurve2*& curve, bool& atStart);

    // ---------------------------------------------------------------- the edit state
    // Derives the selection frame and the copies the frame drags start from out of the selected
    // flags: around the whole outline at object level, around the selected points (three or
    // more, or two apart) at point level and around the selected paths at curve level. The pivot
    // goes to the frame's centre when recentre is set or the selected points changed.
    void rebuildEditState(bool recentre);
    const SelectionFrame& getFrame() const { return frame_; }
    const SelectionFrame& getFrameAtPress() const { return frameAtPress_; }
    // The selected points, the one a press picked first (then its anchor, the opposite handle and
    // the joined anchor), the rest in outline order.
    const Curve2PointPtrArray& getSelectedPoints() const { return selPoints_; }
    // Appends a copy of every selected point of the shown outline (all its fields), in outline
    // order: the rebuild compares them with the last rebuild's to see whether the selection moved.
    void collectSelectedPointCopies(std::vector<Curve2Point>& points);

    // ---------------------------------------------------------------- gestures
    // The gesture's one undo step: the shown profile as it is, recorded the first time a gesture
    // is about to change it; later calls in the same gesture do nothing.
    void recordUndoOnce();
    // The tools' mouse handlers. phase: 0 the press, 1 a drag step, 2 the release.
    void arrowTool(vqEvent& event, int phase, int subTool, bool shift, bool ctrl, bool alt);
    void penTool(vqEvent& event, int phase, int subTool, bool shift, bool ctrl, bool alt);
    // The Pencil (orvik_scene_view_vector_pencil.cpp) and the Corner tool
    // (orvik_scene_view_vector_corner.cpp).
    void pencilTool(vqEvent& event, int phase, int subTool, bool shift, bool ctrl, bool alt);
    void cornerTool(vqEvent& event, int phase, int subTool, bool shift, bool ctrl, bool alt);
    // The Pencil's smoothing in percent (0: the fit keeps every turn sharper than 30 degrees a
    // corner, 100: none); 50 until the tool shelf gives its control's value.
    void setPencilSmoothing(double percent) { pencilSmoothing_ = percent; }
    double getPencilSmoothing() const { return pencilSmoothing_; }
    // The stroke the Pencil is drawing, in outline units; empty between strokes.
    const Vector2Array& getPencilStroke() const { return pencilStroke_; }
    // The radius the Corner tool's last drag set (0 until one did); a click applies it.
    double getCornerRadius() const { return cornerRadius_; }
    // The Shape tool (orvik_scene_view_vector_shape.cpp) and the Text tool
    // (orvik_scene_view_vector_text_tool.cpp).
    void shapeTool(vqEvent& event, int phase, int subTool, bool shift, bool ctrl, bool alt);
    void textTool(vqEvent& event, int phase, int subTool, bool shift, bool ctrl, bool alt);
    // A frame drag's matrix (frameDragMatrix) applied to the selection from the press state:
    // the whole outline at object level, the selected points and shapes otherwise. The frame
    // follows; the pivot moves with a move, stays with a rotation and is carried along by a scale
    // unless it was the scale's fixed point (aboutPivot).
    void applyFrameTransform(const Matrix4& drag, double turnDegrees, const Vector2& moveDelta,
                             bool aboutPivot);
    // The frame part the current gesture drags (0 none).
    int getDragMode() const { return dragMode_; }
    bool hasMoved() const { return moved_; }
    // Outline units per view pixel.
    double getPixelSize() const { return unitsPerPixel_; }

  private:
    SceneX* documentScene() const;
    void applyCursor() const;
    void setShown(const AString& name);
    // The plane square of kPickPixels around the view point.
    void pickSquare(double x, double y, Vector2& lo, Vector2& hi) const;
    void selectPoint(InputProfile2& outline, const PointPick& pick, bool shift);
    void selectPath(InputProfile2& outline, const PointPick& pick, bool shift);
    void selectOutline(InputProfile2& outline);
    // Runs the edit on the shown profile; when it changed the outline, the outline as it was
    // goes into the document's history under the action and the change is announced.
    bool editShownProfile(const UndoAction& action, const std::function<bool(Profile&)>& edit);
    void navigateClick(double x, double y, bool alt);
    // Gestures (orvik_scene_view_vector_mouse.cpp).
    void beginGesture(const vqPoint& point);
    void panWhileOutside(vqPoint& point);
    void dispatchTool(vqEvent& event, int phase);
    // The outline changed under a gesture: automatic handles, the extrusion and the document
    // follow.
    void noteOutlineChanged();
    void announceOutlineChange(Profile& profile);
    // After a gesture's release: every selected extruded object's style has a properties record
    // for each path of its perimeter, and a lathe builds its revolved geometry anew.
    void completeSelectedExtrusions();
    // The selected objects cut into fragments (orvik_scene_view_vector_fragments.cpp): marked
    // while their outline changes, and cut again from it once the edit is done.
    void markFragmentsStale();
    void rebuildStaleFragments();
    OrvikObjectManager* objectManager() const { return objects_; }
    // The Arrow (orvik_scene_view_vector_arrow.cpp).
    void arrowPress(bool shift, bool alt);
    void arrowPointPress(bool shift, bool alt);
    void arrowToggleAnchor();
    void selectHitPoint(bool alt);
    void arrowRelease(bool shift, bool alt);
    void marqueeSelect(bool shift);
    void offerJoin(const vqPoint& at);
    int selectionLevel() const;
    void collectDragSet();
    void dragSelectedPoints(const DragModifiers& keys);
    // The Pen (orvik_scene_view_vector_pen.cpp).
    void penPress(int subTool, const VectorPenGesture::Pointer& at);
    // True when the press was a question whether to convert the outline for the pen.
    bool offerAutoCurveConversion(int subTool);
    // A new vector object to draw in, shown where the view is; false when none could be made.
    bool startPenObject();
    // The Pencil's stroke: a drag step, the release's merge, and its line while drawn.
    void extendPencilStroke(bool shift);
    void finishPencilStroke();
    void drawPencilStroke(platform::Canvas& canvas, const OrthoPixelMapping& mapping) const;
    // The Corner tool's phases; the question that turns a parametric shape into outlines; the
    // corner-modified curves built again and the change announced.
    void cornerPress(vqEvent& event, int32_t type, bool shift, bool ctrl, bool alt);
    void cornerDrag(int32_t type);
    void cornerRelease(int32_t type, bool shift);
    void offerShapeConversion();
    void applyCorners();
    // Whether the pointer has gone far enough from the press for the gesture to be a drag.
    bool movedFarFromPress() const;
    // Frame drags (orvik_scene_view_vector_frame_drag.cpp).
    void frameDragStep(bool shift, bool alt);
    // Duplicates (orvik_scene_view_vector_duplicate.cpp). The frame and the press frame put back
    // after a rebuild, with the drag's saved copies taken again in the press frame's space.
    void restartFrameAt(const SelectionFrame& frame, const SelectionFrame& atPress);
    // An outline-space matrix laid on the selection from the edit state's saved copies (turning
    // it by turnDegrees); the pivot stays.
    void applyOutlineMatrix(const Matrix4& m, double turnDegrees);
    void noteAltDuplicateMovement();
    bool repeatDuplicate();
    // The Shape tool's steps.
    void shapeDragStep(vqEvent& event, int subTool, const DragModifiers& keys);
    void shapeRelease(vqEvent& event);
    // The double click's parts (orvik_scene_view_vector_double_click.cpp).
    bool editPointOnDoubleClick(const vqPoint& at);
    void runTransformDialog(int part);
    void closePathOnDoubleClick(vqEvent& event);
    // The Ctrl drag of Auto Curve anchors at point level: their tightness, from the press's.
    bool tightensAutoCurve(bool ctrl, bool alt) const;
    void dragTightness();
    void applyToOutline(const Matrix4& applied, double turnDegrees);
    void applyToSelectedPoints(const Matrix4& applied, double turnDegrees);
    // The edit state (orvik_scene_view_vector_edit_state.cpp).
    void frameWholeOutline(Profile& profile);
    void frameSelectedPoints(Profile& profile, bool curveLevel);
    Vector2 toOutline(const vqPoint& point) const;

    OrvikSceneManager& scenes_;
    AString shownName_;
    Vector2 centre_{0.0, 0.0};
    double unitsPerPixel_ = 1.0;
    VectorViewLook look_;
    ToolShelfState* toolShelf_ = nullptr;
    int tool_ = toolids::kArrow;
    int subTool_ = toolids::kPointSelect;
    VectorTemporaryTools temporaryTools_;
    bool pointerInside_ = false;
    // The shown outline is framed once the view has a size.
    bool fitPending_ = false;
    vqPoint lastPoint_;

    // The gesture: from the press to the release.
    bool pressed_ = false;
    bool moved_ = false;
    bool firstMoveDone_ = false;
    bool undoPending_ = true;
    vqPoint pressPoint_, currentPoint_;
    Vector2 pressWorld_{0.0, 0.0}, currentWorld_{0.0, 0.0};
    // Pixels the view has been panned by a drag that left it.
    vqPoint panOffset_;
    int dragMode_ = frameparts::kNone;
    // The rubber band's corners in view pixels, while one is stretched.
    std::optional<vqPoint> marqueeEnd_;
    VectorHit hit_;

    // The selection and what drags start from.
    SelectionFrame frame_;
    SelectionFrame frameAtPress_;
    Curve2PointPtrArray selPoints_;
    // The points a point drag moves, in the order of the handle rules, with their press places.
    PointDrag pointDrag_;
    // What a frame drag moves: the points (frame space) and shapes (outline space) of the point
    // and curve levels, or the whole outline in frame space at object level.
    Curve2PointPtrArray framePoints_;
    std::vector<Vector2> framePointOrigins_;
    PtrArray<CompositeCurve2*> frameShapes_;
    std::vector<CompositeCurve2> savedShapes_;
    // The free paths a path-level frame turns, with their turns at the rebuild.
    PtrArray<CompositeCurve2*> framePaths_;
    std::vector<double> savedPathTurns_;
    std::optional<InputProfile2> savedOutline_;
    // The Alt drag's duplicate and the movement Duplicate repeats (outline space, row vectors).
    bool altDuplicated_ = false;
    bool repeatArmed_ = false;
    bool repeatWasRotation_ = false;
    Matrix4 repeatMatrix_;
    // The turn of the frame drag's last step (degrees; 0 unless turning).
    double frameTurn_ = 0.0;
    // The tightness of the anchor under a Ctrl press on an Auto Curve outline.
    double pressTightness_ = 0.0;
    // The selected points at the last rebuild, to notice that they moved.
    std::vector<Curve2Point> selectionSnapshot_;
    // The Pen's gesture, from its press to its release.
    VectorPenGesture pen_;
    // The Pencil's stroke and smoothing, and whether its press went to the selection frame.
    Vector2Array pencilStroke_;
    double pencilSmoothing_ = 50.0;
    bool pencilOnFrame_ = false;
    // The Corner tool: a copy of the anchor the radius is measured from, the anchor whose corner
    // circle the press grabbed with its path, the last dragged radius, and whether the press
    // went on as the Arrow's.
    std::optional<Curve2Point> cornerPoint_;
    Curve2Point* cornerGrab_ = nullptr;
    CompositeCurve2* cornerGrabPath_ = nullptr;
    double cornerRadius_ = 0.0;
    bool cornerAsArrow_ = false;
    // The Shape tool's shape while it is dragged out (no curves before the first drag step); the
    // outline's last path is its copy.
    CompositeCurve2 workingShape_;
    // The Transform dialog's last confirmed entry, which it opens with the next time.
    Transform handleTransform_{"trs", "xyz"};
    ScopedChangeSubscription subscription_;
    OrvikObjectManager* objects_ = nullptr;
};
