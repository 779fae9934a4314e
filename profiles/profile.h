#pragma once
// Profile: the scene member that supplies a 2D outline (member type 9). Extruded, lathed and swept
// objects name one as their face, extrusion styles name them as their bevels, and the outline
// editors edit a profile's outline in place.
//
// A profile serves its outline and its flattenings through seven ports (profile_ports.h): the
// outline itself ("Profile"), the outline flattened at each quality ("Preview2DFlattenedProfile",
// "PreviewFlattenedProfile", "RenderFlattenedProfile") and the bounds of each flattening
// ("Preview2DBounds", "PreviewBounds", "RenderBounds"). Consumers pull from the ports, so an
// outline is flattened once per change and quality. The "Profile" port's stamp is the profile's
// change stamp: copying an outline in, or a refresh, advances it, and every port computed before
// recomputes at its next request.
//
// The concrete kinds: ProfileI (an outline stored with the member), ProfileL (an outline copied
// from the built-in library), and, with the text blocks, ProfileT (one character of a text block,
// which holds its glyph outline in the same standard ports) and ProfileM (an animated cycle, whose
// seven ports switch to those of the profile its cycle selects, so it is built without the
// standard port set and overrides the seven operations below).
//
// Ports link to their sources by the member's name. A profile that does not own its name (a copy
// made under a name that another member holds) leaves its flattened ports unlinked, and they
// yield nothing, rather than flattening the other member's outline.

#include <cstdint>
#include <memory>

#include "core/matrix4.h"
#include "core/member_types.h"
#include "core/arrays.h"
#include "core/ptr_array.h"
#include "core/vectors.h"
#include "core/scene_member.h"
#include "geometry/bounds2d.h"

class CompositeCurve2;
class InputProfile2;
class ProfileGeometry;
struct Curve2Point;
struct PointPick;
class Scene;
class SceneX;

class Profile : public SceneMember {
  public:
    // profileKind
    enum Kind : int32_t { kKindFile = 1, kKindLibrary = 2, kKindCycle = 3, kKindText = 4 };

    class ProfilePort;
    class FlattenedProfilePort;
    class BoundsPort;
    struct FlattenedProfileSettings;

    // The port names.
    static constexpr const char* kProfilePortName = "Profile";
    // "Preview2DFlattenedProfile", "PreviewFlattenedProfile" or "RenderFlattenedProfile" for the
    // quality level (any level other than Preview2D and Preview is Render); likewise the bounds.
    static const char* flattenedPortName(int quality);
    static const char* boundsPortName(int quality);

    ~Profile() override;

    // 9 for every kind.
    int getMemberType() const final { return kMemberTypeProfile; }
    // Renames as SceneMember does; the standard ports then link to the member under its new name.
    void setName(const char* name) override;
    // Links the standard ports: the flattened ports' "Profile" inputs (Render, Preview,
    // Preview2D) to the "Profile" port, then the bounds ports' "FlattenedProfile" inputs to the
    // flattened port of their quality. Without a name of its own the inputs stay unlinked.
    void connectPorts() override;

    // ---------------------------------------------------------------- profile operations
    // The stamp of the "Profile" port (the profile's change stamp).
    virtual uint64_t getStamp();
    // Re-derives the automatic handles when the outline asks for them (true when it did); the
    // kinds add their own work (a new stamp, snapping).
    virtual bool refresh();
    // The outline, fetched from the "Profile" port (which takes a stamp when it was marked
    // changed). Null only for a kind without one.
    virtual InputProfile2* getOutline();
    // The outline flattened by tolerance through the Preview port, with these settings in place
    // of the port's (minimum area 0, no fixed segments, no bounds markers). The port's stamp goes
    // to outStamp when given. Null when the port fails.
    virtual ProfileGeometry* getFlattenedWith(bool applyPointModification, bool applyMirror,
                                              bool orientUpward, double chordTolerance,
                                              double angleLimit, uint64_t* outStamp = nullptr);
    // The outline flattened with segmentCount segments per curve through the Preview port.
    virtual ProfileGeometry* getFlattenedForRender(bool applyPointModification, bool applyMirror,
                                                   int segmentCount, double angleLimit,
                                                   bool smoothJoin, uint64_t* outStamp = nullptr);
    // x min, x max, y min, y max of the Preview flattening into out (which is returned); the
    // empty box {1e20, -1e20, 1e20, -1e20} when the port yields nothing.
    virtual double* get2DBounds(double out[4]);
    // The flattening of the quality level (kQualityPreview2D, kQualityPreview, any other value
    // Render) with the settings that port holds; null when it fails.
    virtual ProfileGeometry* getFlattenedProfile(int quality);

    // ---------------------------------------------------------------- outline operations
    // Each works on the outline getOutline returns and, when it changes it, marks the "Profile"
    // port changed so that the flattenings follow at their next request.
    // InputProfile2::transform with the flags.
    void transformOutline(const Matrix4& m, bool addRotation, bool mirror);
    // The box of the outline's points (anchors only when asked) into out, which is returned; the
    // empty box for an empty outline.
    double* getOutlineBounds(double out[4], bool anchorsOnly);
    // Sets the outline's autoHandle option and re-derives the automatic handles.
    void setAutoHandle(bool on);
    // Fills the outline with standard shape kind (1 to 10) of width by height
    // (profiles/standard_shapes.h) and sets familyCode: 0 for kind 2, else 2. 0.
    int makeStandardShape(int kind, int width, int height);
    // Sets the shape handles of parametric composite i (-1 leaves a value unchanged) and rebuilds
    // it. -1 when there is no such composite or it is not a parametric shape; 0.
    int setShapeHandles(int compositeIndex, const double values[5]);
    // Marks the "Profile" port changed after an edit of the outline in place (a cycle marks the
    // outline of the profile it selects).
    virtual void markOutlineChanged();

    // ---------------------------------------------------------------- picking and selection
    // (profile_picking.cpp; the editing views' entry points, see profiles/outline_editing.h)
    // A rectangle is given by its min and max corners in outline coordinates. Point tests take
    // it in doubles, edges included; tests against the drawn outline use the Preview2D
    // flattening with the corners and the flattened points truncated to integers, so they
    // resolve one outline unit. Lists are appended to, never cleared.
    //
    // Clears every composite's and every point's selected flag; nothing without an outline.
    void deselectAllPoints();
    // Marks composites selected (those already marked with onlyMarked, else all); free ones get
    // every point selected and appended to points (when given). True when any was taken.
    bool selectAllPoints(PtrArray<Curve2Point*>* points, bool onlyMarked);
    bool hasSelectedComposite();
    bool ownsComposite(const CompositeCurve2* composite);
    // Every composite selected and every point of each selected free composite selected; true
    // for an empty outline.
    bool isEverythingSelected();
    // The selected composites to composites, then each composite's move set
    // (CompositeCurve2::collectMoveSet). True when anything was appended.
    bool collectMoveSet(PtrArray<Curve2Point*>& points, PtrArray<Curve2Point*>& handles,
                        PtrArray<CompositeCurve2*>& composites);
    // The composites whose drawn outline meets the rectangle, in contour order (parametric ones
    // only with allowParametric; with single, only the first). The straight chord between the
    // ends of an open composite does not count when the flattening has several contours.
    // fraction (when given): -1, or where along the first composite found the hit lies (arc
    // length to the end of the hit segment over the composite's length). True when found.
    bool findCompositesInRect(bool allowParametric, const Vector2& rectMin, const Vector2& rectMax,
                              PtrArray<CompositeCurve2*>& composites, IntArray& indices,
                              double* fraction, bool single);
    // The first such composite (composite unchanged when none; index -1 when none).
    bool findCompositeInRect(bool allowParametric, const Vector2& rectMin, const Vector2& rectMax,
                             CompositeCurve2*& composite, int* index, double* fraction);
    // The composite whose drawn area encloses the point (odd crossings of a ray to +x), the
    // nearest crossing deciding between nested ones; the crossing's distance to distance (-1
    // when none). Null when none.
    CompositeCurve2* findCompositeContaining(const Vector2& point, double* distance);
    // The point under the rectangle (see PointPick), searching the selected composites first,
    // then the others; failing a point, the composite whose drawn outline meets the rectangle
    // (only composite set). True when either was hit.
    bool pickPoint(bool allowParametric, bool anchorsOnly, const Vector2& rectMin,
                   const Vector2& rectMax, PointPick& out, bool skipSelected);
    // Rubber-band selection: anchors inside the rectangle (with their handles) take value (with
    // toggle, each flips instead; without toggle everything else is deselected first). The key
    // point (first selected met) then every other selected point go to selectedPoints (entries no
    // longer selected are dropped from it) and this profile to profiles. When no point ends up
    // selected, one composite whose outline meets the rectangle is selected instead. The index
    // of the first composite holding a selection; -1 when nothing is selected.
    int selectPointsInRect(PtrArray<Profile*>& profiles, PtrArray<Curve2Point*>& selectedPoints,
                           const Vector2& rectMin, const Vector2& rectMax, bool value,
                           bool toggle);

    // ---------------------------------------------------------------- outline edits
    // (profile_outline_edits.cpp) Each changes the outline in place and, when it changed its
    // shape, ends with refresh (automatic handles; the concrete kinds mark the outline changed).
    //
    // Adds a pen point to the first selected composite (an empty outline gets its first
    // composite). With snap the point turns about the composite's last anchor onto the nearest
    // multiple of 45 degrees (within 22.5 degrees, and only when it lies more than 0.01 from
    // it), written to snapped (z 0) when given. False when the outline has composites but none is
    // selected, the selected one is closed, or the composite refuses the point.
    bool appendPenPoint(const Vector2& point, int pointKind, bool snap, Vector3* snapped);
    // Inserts an anchor where the drawn outline first meets the rectangle: that composite alone
    // becomes selected and its curve is cut at the point (CompositeCurve2::splitCurveAtPick).
    // The new anchor to newPoint (null when none). True when one was inserted.
    bool splitCurveAtPick(const Vector2& point, const Vector2& rectMin, const Vector2& rectMax,
                          Curve2Point** newPoint);
    // InputProfile2::joinEndPoints, then refresh. True when joined.
    bool joinEndPoints(const Curve2Point* a, const Curve2Point* b);
    // Deletes the selected points of every composite (CompositeCurve2::deleteSelectedPoints),
    // removes composites left without curves and splits the broken ones apart. True when
    // anything changed.
    bool deleteSelectedPoints(bool joinNeighbours);
    // CompositeCurve2::removeDegenerateEnds on every composite; refresh when any changed.
    bool removeDegenerateEndCurves();
    // Every composite whose chain breaks becomes one composite per unbroken run (the later runs
    // appended at the end of the outline, unselected). True when anything was split.
    bool splitDisconnectedComposites();
    // Removes the composite when it is one of the outline's; true when removed.
    bool removeComposite(const CompositeCurve2* composite);
    // InputProfile2::orientCompositesUpward (no refresh).
    bool orientCompositesUpward();

    // ---------------------------------------------------------------- freehand strokes
    // (freehand_stroke.cpp)
    // The first segment of the drawn outline (flattened finely with its corners, open contours
    // not closed) within radius of the point, in walk order rather than the nearest; parametric
    // paths only with allowParametric. Its path to composite and that path's index to index
    // (-1 when none); fraction (when given) how far along the path the point lies, by flattened
    // length (-1 when none found). False when no segment lies that near.
    bool findNearestOutlinePosition(bool allowParametric, const Vector2& point, double radius,
                                    CompositeCurve2** composite, int* index, double* fraction);
    // A freehand stroke (outline points in drawing order) fitted with cubic pieces and merged
    // into the outline by where its ends land, joinRadius deciding what touches: a stroke ending
    // where it began is closed; one touching an end of an open path only with one of its ends
    // extends that path; one running from near one end of an open path to near the other closes
    // it; one whose ends both land on the selected path re-draws the section between them (an
    // anchor is put in where an end lands between anchors); anything else is a new selected path
    // appended to the outline. smoothness in [0, 1]: at 1 the fit finds no corners. The path that
    // received the stroke; null for a stroke of no points (nothing changes then).
    CompositeCurve2* addFreehandStroke(const Vector2Array& stroke, double joinRadius,
                                       double smoothness);

    // ---------------------------------------------------------------- undo of outline edits
    // A copy of the outline with every selected flag (an empty outline without one), and its
    // restore: the outline becomes exactly the copy, point for point and flag for flag, and the
    // flattenings follow. The editing views record the member (document/undo_snapshots.h) before
    // an edit; these serve an edit that must be taken back without the history.
    InputProfile2 snapshotOutline();
    void restoreOutline(const InputProfile2& snapshot);

    // ---------------------------------------------------------------- fields
    // 2 at construction; makeStandardShape sets it.
    int32_t getFamilyCode() const { return familyCode_; }
    void setFamilyCode(int32_t code) { familyCode_ = code; }
    // The concrete kind (Kind), fixed by the constructor.
    int32_t getProfileKind() const { return profileKind_; }
    // How the artwork the outline was read from painted it: 2 filled and stroked (the default),
    // 1 filled, 0 stroked or not painted. Set by the artwork reader; not stored with the member.
    int32_t getPaintKind() const { return paintKind_; }
    void setPaintKind(int32_t kind) { paintKind_ = kind; }

    // ---------------------------------------------------------------- the standard ports
    // Null for a kind built without them.
    ProfilePort* getProfilePort() const;
    FlattenedProfilePort* getFlattenedPort(int quality) const;
    BoundsPort* getBoundsPort(int quality) const;
    bool hasStandardPorts() const { return ports_ != nullptr; }

    // The work of the block's "end" line; ProfileI and ProfileL normalise the outline's Bezier
    // points and mark the outline changed.
    virtual void finishReading();

  protected:
    // A new profile of the kind in the scene; with standardPorts the seven ports are built and
    // entered in the port table. The concrete constructor ends with setDefaultPortSettings (for
    // standard ports) and connectPorts.
    Profile(Scene* scene, const char* name, int32_t kind, bool standardPorts);
    // A copy of the source in the scene under the name (SceneMember's named copy).
    Profile(Scene* scene, const char* name, const Profile& source, bool standardPorts);
    // A copy of the source made into the target scene under the copy mode.
    Profile(Scene* target, const Profile& source, int copyMode, bool standardPorts);

    // The default settings of the three flattened ports (Preview2D: tolerance 0.1 with bounds
    // markers; Preview and Render: tolerance 1.5; angle limit 30 and the point modification on).
    void setDefaultPortSettings();
    // The "end" handler the kinds register: the block's end work, then the class name.
    static int readEnd(CommandIO& io, Profile& profile);

  private:
    struct StandardPorts;

    int32_t familyCode_ = 2;
    int32_t paintKind_ = 2;
    std::unique_ptr<StandardPorts> ports_;
    int32_t profileKind_;
};

// ------------------------------------------------------------------------ scene access
// The profiles of a scene, in the scene's order.
int getProfileCount(const Scene& scene);
// The profile at the index, or null outside.
Profile* getProfile(const Scene& scene, int index);
// The profile of that name, or null.
Profile* findProfile(const Scene& scene, const char* name);
// Refreshes the profiles of the scene whose outlines come from elsewhere (the animated cycles);
// stored, library and text-character profiles are left alone.
void refreshProfiles(Scene& scene);

// Registers the profile classes with the scene's member factory ("ProfileI", "ProfileL",
// "ProfileM"); the application calls it once at start-up, before any scene is read.
void registerProfileClasses();
