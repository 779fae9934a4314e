#pragma once
// Object: the base of every 3D scene object (member type 1): extruded outline and text objects,
// primitives, nulls and imported meshes, clusters and flag clusters. It is a DAGNode (transform,
// parent, children, node flags) and adds what every object shares: its kind, its fragmentation
// role, its shading parameters (hard-shading angle, preview and render smoothness), its 2D
// placement, the per-part material stacks (reached through the subclass), the warps applied at
// the current time, an optional attached simulation, render-time caches, a state-flag word, an
// update-flag word, and fifteen output ports.
//
// ---------------------------------------------------------------- the contract of a subclass
// A subclass (ObjectX, ObjectP, ObjectC...) must:
//  - set objectKind in its constructors, fill its keyword table (registerCommands: the node's and
//    the Object keywords, then its own; they cannot be registered by this base's constructor,
//    which cannot reach the subclass's table) and end with connectPorts and updatePortSettings;
//  - produce its finished local geometry (a PackedObjDB) in ports of its own, one per quality
//    level, normally through three ObjectDynPorts (object_ports.h) that apply the warps and the
//    attached simulation, and return their outputs from getDynamicGeometry;
//  - in connectPorts, link the "GeometryInput" of the fifteen base ports to those ports
//    (connectStandardPorts does it by port name);
//  - in updatePortSettings, hand its ports their settings: makeObjectDynSettings for the
//    dynamic-geometry ports, and pushWorldCoordinateSettings (also from updateWorldCoordinates,
//    which the renderers call when the world placement may have changed);
//  - keep the per-part material-stack arrays (saved and working, front and back) and return them
//    from getMaterialStacks and getStyleMaterialStacks; write the saved stacks in its block
//    (writeIndexedStacks) and resolve their pending names when its block ends;
//  - answer computeBounds and markInUse (marking the materials its stacks use).
//
// What the base ports deliver, each at Preview2D, Preview and Render (quality 2, 0, other):
//  Bounds           the local box of the geometry (all zeros for a geometry without vertices);
//  DisplayGeometry  the geometry to draw, with element outlines, silhouette edges, view shading
//                   coordinates and depth sorting on request (Object::DisplayGeometry);
//  WorldVertex      the vertices by the settings' world matrix, as floats;
//  WorldNormal      the normals by the inverse transpose of that matrix, not renormalised;
//  Gradients        per texture coordinate the unit gradients of u and of v over the surface.
// Every port recomputes only when asked and its input or settings changed (core/output_port.h).
//
// Material stacks: up to six parts (0 to 5), each with a saved stack (what the user edits and the
// file keeps) and a working stack (what drawing and rendering use, refilled from the saved one by
// syncMaterialStacks and by the finishing step), per side: front (1) and back (0).
//
// Keyword lines (inside the subclass's block, after the node's): "has_fragments 1" and
// "num_fragments n" for a fragmented object, otherwise "is_fragment 1" and "fragment_index n" for
// a fragment, then "hardShadingAngle" with six decimals, or -1.0 for a negative angle.

#include <cstdint>
#include <memory>

#include "core/bounds3d.h"
#include "core/dag_node.h"
#include "core/matrix4.h"
#include "materials/material_stack.h"
#include "objects/base/object_services.h"
#include "objects/warps/warp_instance.h"

class CommandIO;
class PackedObjDB;
struct ElementHit;
struct ElementSample;
struct ObjectRayHit;
struct PickIndexCache;

// The program-wide default crease angle in degrees (40 at start): new objects copy it, and the
// dynamic geometry smooths deformed meshes with it.
double getDefaultHardShadingAngle();
void setDefaultHardShadingAngle(double degrees);

class Object : public DAGNode {
  public:
    class BoundsPort;
    class DisplayGeometryPort;
    class WorldVertexPort;
    class WorldNormalPort;
    class GradientsPort;
    class ObjectDynPort;
    struct DisplayGeometry;
    struct DisplayGeometrySettings;
    struct WorldCoordinateSettings;
    struct ObjectDynSettings;

    // objectKind
    enum Kind : int32_t { kKindPlain = 0, kKindPrimitive = 1, kKindExtruded = 2, kKindCluster = 3 };

    // The state-flag word.
    enum StateFlag : uint32_t {
        kStateTwoPasses = 0x01,  // draw back faces, then front faces
        kStateCullFront = 0x02,
        kStateCullBack = 0x04,
        kStateStandalone = 0x08,  // selected and edited as itself, not through an ancestor
        kStateAnimated = 0x10,
        kStateHasFragments = 0x20,
        kStateIsFragment = 0x40,
        kStateAnimateFragments = 0x80,  // the fragments are shown and animated instead
    };
    static constexpr uint32_t kDefaultStateFlags = kStateStandalone | kStateAnimateFragments;

    // The update-flag word: what must be rebuilt.
    enum UpdateFlag : uint32_t {
        kUpdateShading = 0x001,           // shading or materials changed
        kUpdateGeometryReplaced = 0x002,  // (clusters: their bounds are stale)
        kUpdateRebuild = 0x004,           // the geometry ports must build the mesh again
        kUpdateWorldMatrix = 0x008,
        kUpdateOtherQuality = 0x010,  // clusters: last rebuilt for a quality other than Preview
        kUpdateDeformation = 0x020,   // warps applied, cage moved
        kUpdateTrackMembership = 0x040,
        kUpdateFlagRebuild1 = 0x400,  // flag-cluster rebuild requests
        kUpdateFlagRebuild2 = 0x800,
        kUpdateFlagRebuild3 = 0x1000,
    };

    // Material stack sides and parts.
    enum Side : int { kBack = 0, kFront = 1 };
    static constexpr int kPartCount = 6;
    static constexpr const char* kDefaultMaterialName = "defaultMtl";

    // The kinds of base ports, and the name of each at a quality level ("Preview2DBounds",
    // "PreviewBounds", "RenderBounds", and so on).
    enum PortKind : int { kBounds, kDisplayGeometryKind, kWorldVertex, kWorldNormal, kGradients };
    static const char* portName(PortKind kind, int quality);
    // The name of the input every base port has.
    static constexpr const char* kGeometryInputName = "GeometryInput";

    ~Object() override;

    // The object of a member, or null.
    static Object* fromMember(SceneMember* member);
    // The object of a node, or null (no node, or a node of another kind).
    static Object* fromNode(DAGNode* node) { return node ? node->asObject() : nullptr; }
    static const Object* fromNode(const DAGNode* node) { return node ? node->asObject() : nullptr; }

    // ------------------------------------------------------------ bases' virtual operations
    int writeCommands(CommandIO& io) override;
    int getMemberType() const override { return kMemberTypeObject; }
    Object* asObject() override { return this; }
    const Object* asObject() const override { return this; }
    void markInUse() override = 0;
    // The identity while a simulation is attached (its geometry is in world space already).
    const Matrix4& getWorldMatrix() override;
    void computeBounds(Bounds3D& out, int quality) override = 0;
    // The node's keywords, then the Object keywords.
    void registerCommands() override;

    // ------------------------------------------------------------ Object's virtual operations
    // Copies every saved stack into its working stack (front, then back), sets update bits 0x004
    // and 0x001, then updatePortSettings and connectPorts.
    virtual void syncMaterialStacks();
    // Each saved front stack's first layer takes its transform as its start transform.
    virtual void resetMappingTransforms();
    // Spreads the first layer of every front part over the object's world box: spread on, the
    // world matrix as the layer's object matrix (not for Camera), the box's projected sides as its
    // size and its centre as its centre; then the working stacks follow the saved ones.
    virtual void computeMappingBounds();
    // True when the first layer of some saved front stack projects, has a texture transform or
    // is tiled: the mesh then needs per-vertex mapping coordinates.
    virtual bool needsMappingCoordinates();
    // The part of the object that the member stands for: the part itself unless a cluster says
    // otherwise.
    virtual int getMemberPartIndex(SceneMember* /*member*/, int part) { return part; }
    // True when the object builds all of its parts.
    virtual bool hasCompleteCaps() = 0;
    // The quality whose finished geometry is ready for a request of the quality.
    virtual int chooseReadyQuality(int quality) = 0;
    // The materials the stacks of the side refer to.
    virtual NameRefArray collectReferencedMembers(int side) = 0;
    // Whether the other object is the same in the aspect (0 face, 1 materials for extrusions).
    virtual bool isEquivalentTo(int aspect, Object& other) = 0;
    // Every part back to "defaultMtl".
    virtual void resetMaterials() = 0;
    // The named material becomes the part's on that side.
    virtual void setPartMaterial(int part, const char* materialName, int side) = 0;
    // True when the finished geometry of the quality would compute at its next request.
    virtual bool isDynamicGeometryStale(int quality) = 0;
    // Hooks of the kinds that have text, clusters or editable faces; nothing for the others.
    virtual int rebuildGeometry(int /*argument*/) { return 0; }
    virtual int computeClusterBounds(int /*argument*/) { return 0; }
    virtual bool isEmptyText() { return false; }
    virtual void selectAllFaceCurves() {}
    virtual void invertFaceCurveSelection(int /*argument*/) {}
    // Pushes the world placement into the world-coordinate ports; the base has nothing to push.
    virtual void updateWorldCoordinates(int argument);
    // Fills the renderer's sample of a hit on the geometry last prepared by
    // updateWorldCoordinates (element_interp.h): 0, or -1 when there is nothing to sample (the
    // base has no element data).
    virtual int evaluateElementInterp(ElementHit& /*hit*/, ElementSample& /*sample*/) { return -1; }
    // The first (front) or second part index of an element of the finished geometry of the
    // quality, and the saved stack of that part; -1 and null where there is none.
    virtual int getElementPartIndex(int /*element*/, bool /*front*/, int /*quality*/) { return -1; }
    virtual MaterialStack* getElementMaterial(int /*element*/, bool /*front*/, int /*quality*/) {
        return nullptr;
    }
    // With a simulation attached: runs it to the frame time truncated (on), or back to frame 0.
    virtual void simulateToTime(double time, bool on);
    // Copies the node state, the render caches, the simulation link, the hard-shading angle, the
    // parent-mapping flag, the smoothness values, the placement, flagPart, opacity and the state
    // flags; drops the ray tree. The kind, fragment numbers, projection flag, group type, update
    // flags and warps stay.
    virtual void copyObjectSettings(const Object& source);
    // Stores the angle; with applyNow also recomputes the normals of the preview dynamic
    // geometry with it at once. Then updatePortSettings and update bit 0x001.
    virtual void setHardShadingAngle(double degrees, bool applyNow);
    // The finished (warped, simulated) geometry of a quality, and the stamp of its port; null when
    // there is none.
    virtual PackedObjDB* getDynamicGeometry(int quality, uint64_t* outStamp) = 0;
    virtual bool isProjected2D() const { return projected2D_ != 0; }
    virtual uint8_t setProjected2D(uint8_t on);
    virtual Vector3 getPlacementScale() const { return placementScale_; }
    virtual void setPlacementScale(double x, double y, double z);
    virtual Vector3 getPlacementOffset() const { return placementOffset_; }
    virtual void setPlacementOffset(double x, double y, double z);
    // Unchanged unless projected: divided by the scale (skipped when its magnitude is below
    // 1e-5), minus the offset.
    virtual double mapPlacementX(double x) const;
    virtual double mapPlacementY(double y) const;
    // The inherit-parent-mapping flag.
    virtual uint8_t getAuxFlag() const { return inheritParentMapping_; }
    virtual uint8_t setAuxFlag(uint8_t on);
    // The working (drawn) and saved (edited, written) stack arrays of a side; null for a side
    // without stacks.
    virtual MaterialStackArray* getStyleMaterialStacks(int side) = 0;
    virtual MaterialStackArray* getMaterialStacks(int side) = 0;
    // The quality whose geometry a request of the quality uses.
    virtual int resolveQuality(int quality) { return quality; }
    // The display-geometry record of the resolved quality, computed with the settings when given
    // (otherwise with the settings the port holds); null when the port fails.
    virtual DisplayGeometry* getDisplayGeometry(int quality,
                                                const DisplayGeometrySettings* settings);
    virtual uint32_t getUpdateFlags() const { return updateFlags_; }
    // True when any of the bits is set.
    virtual bool hasUpdateFlag(uint32_t mask) const { return (updateFlags_ & mask) != 0; }
    virtual void setUpdateFlag(uint32_t mask) { updateFlags_ |= mask; }
    virtual void clearUpdateFlag(uint32_t mask) { updateFlags_ &= ~mask; }
    // The base puts the preview smoothness back in force (the value is not used).
    virtual void restoreSmoothness(double value);
    // Each changes nothing for the current value; otherwise stores it (the preview value is
    // also put in force) and updates the port settings.
    virtual void setSmoothnessPreview(double value);
    virtual void setSmoothnessRender(double value);

    // ------------------------------------------------------------ flags
    bool hasStateFlag(uint32_t mask) const { return (stateFlags_ & mask) != 0; }
    void setStateFlag(uint32_t mask, bool on);
    uint32_t getStateFlags() const { return stateFlags_; }
    // Fragments stand in for a fragmented object that animates them; a fragment is shown only
    // while its parent animates its fragments.
    bool isShownGivenFragments() const;
    // Quality 1 (Render): true when bit 0x010 is clear; 0 or 2: when it is set; else false.
    static bool isBuiltForOtherQuality(int quality, uint32_t updateFlags);

    // ------------------------------------------------------------ fields
    int32_t getObjectKind() const { return objectKind_; }
    int32_t getNumFragments() const { return numFragments_; }
    void setNumFragments(int32_t n) { numFragments_ = n; }
    int32_t getFragmentIndex() const { return fragmentIndex_; }
    void setFragmentIndex(int32_t i) { fragmentIndex_ = i; }
    double getHardShadingAngle() const { return hardShadingAngle_; }
    double getSmoothness() const { return smoothness_; }
    double getSmoothnessPreview() const { return smoothnessPreview_; }
    double getSmoothnessRender() const { return smoothnessRender_; }
    uint8_t getFlagPart() const { return flagPart_; }
    void setFlagPart(uint8_t on) { flagPart_ = on; }
    double getOpacity() const { return opacity_; }
    void setOpacity(double opacity) { opacity_ = opacity; }
    int32_t getGroupType() const { return groupType_; }
    void setGroupType(int32_t type) { groupType_ = type; }
    uint32_t getChangeStamp() const { return changeStamp_; }
    void setChangeStamp(uint32_t stamp) { changeStamp_ = stamp; }
    uint8_t usesStyleOneMaterial() const { return usesStyleOneMaterial_; }
    void setUsesStyleOneMaterial(uint8_t on) { usesStyleOneMaterial_ = on; }

    // ------------------------------------------------------------ hierarchy
    // The object is its own top-level ancestor.
    bool isTopLevel() const;
    // Whether the object is an element a track animates on its own at the top of its hierarchy:
    // never a cluster or a text-block null; with wholeObjects never a fragment, without it never
    // an object hidden by its fragments. A track's elements hang under the track's node, which
    // stands directly under the root: the object stands so many levels below that node: one;
    // two for a fragment (or object) whose fragments are animated (without wholeObjects); three
    // under a text unit's null, four when the text stands in a cluster; one more directly under
    // a text-block null. An object directly under the root (a track's node) is none.
    bool isTopLevelElement(bool wholeObjects) const;

    // ------------------------------------------------------------ material stacks
    // The saved or working stack of a part (0 to 5), made on demand: missing parts up to it are
    // appended, each holding one layer of the scene's "defaultMtl". Null for a part outside 0..5
    // or a side without stacks.
    MaterialStack* getMaterialStack(int part, int side);
    MaterialStack* getWorkingMaterialStack(int part, int side);
    // Grows the array with empty stacks up to the part (0 to 5; others change nothing), then,
    // when a stack is given, copies it into the part's stack.
    void setMaterialStack(int part, const MaterialStack* stack, int side);
    void setWorkingMaterialStack(int part, const MaterialStack* stack, int side);
    // A stack of one UV-mapped layer of the named material.
    static MaterialStack makeDefaultMaterialStack(const NameRef& material);
    // The texture size of the first layer's material of the part's saved front stack (made on
    // demand): false (both 1) without a first layer, or unless forced for a layer that is not
    // UVP-mapped; otherwise true with the size.
    bool getPartImageSize(int part, int& width, int& height, bool force);
    // The largest number of layers in any saved stack of either side, at least 1.
    int getMaxLayerCount();

    // ------------------------------------------------------------ bounds and placement
    // Boxes of the object's own geometry (computeBounds, or computeGeometryBounds for the world
    // box) at the resolved quality, carried through a matrix by their eight corners. An empty
    // own box comes back as the box from -1e20 to 1e20.
    using DAGNode::getWorldBounds;
    // In the own frame.
    Bounds3D getBounds(int quality) override;
    // In the parent's frame (through the local transform).
    void getParentSpaceBounds(Bounds3D& out, int quality);
    // The geometry's box in the world frame.
    void getWorldBounds(Bounds3D& out, int quality);
    // The own box in the world frame; a null primitive's is shifted by its pivot.
    virtual void getWorldBoundsAt(Bounds3D& out, int quality);
    // The box of the own geometry for bounds in the world frame; the box of computeBounds unless
    // a kind says otherwise.
    virtual void computeGeometryBounds(Bounds3D& out, int quality) { computeBounds(out, quality); }
    // computeBounds at Preview.
    virtual void getPreviewBounds(Bounds3D& out) { computeBounds(out, kQualityPreview); }
    // True for the null and group-null primitives, which stand for a place and have no surface.
    virtual bool isNullPrimitive() const { return false; }
    // The box of the visible hierarchy under the object as if the object had the given transform
    // matrix (or none) of its own: the visible children's world boxes (their subtrees too, unless
    // childrenOnly) and the object's own. Empty for a hidden object.
    void computeLocalSubtreeBounds(Bounds3D& out, int quality, bool childrenOnly,
                                   const Matrix4* matrix);
    // The world box of the visible hierarchy under the object (fragments by the fragment test).
    void computeSubtreeBounds(Bounds3D& out, int quality, bool childrenOnly);
    // The hierarchy's size as a box standing on y = 0 and centred on the y axis; outCentre its
    // centre. skipChildren is the extruded object's.
    virtual void getHierarchyBounds(Bounds3D& out, Vector3& outCentre, bool skipChildren);
    // Moves the pivot (transform origin) to the centre of the world boxes of the nodes (the
    // object's descendants when null, the object itself when it has none); the nodes given are
    // then put under the object. outCentre receives the centre in the object's frame.
    virtual void centerOrigin(Vector3& outCentre, const NameRefArray* nodes);
    // Whether the object stands for an element at the top of its hierarchy for the animation.
    static bool isTopElement(Object* object, bool ignoreFragments);

    // ------------------------------------------------------------ finishing
    // Binds a freshly built local mesh to the object's materials: per part of the saved front
    // stacks the supplying stack (the object's own or, with parent mapping inherited, the first
    // ancestor's with a material of its own) refreshes the working front stack, the mesh keeps a
    // copy of its incoming texture coordinates per part, a selected child's first layer is
    // fitted to the mesh; then every packed vertex is mapped by the first layer of its part, and
    // the poles and seams of wrapping mappings are repaired. A mesh without faces is left alone.
    void finishObjectGeometry(PackedObjDB& mesh);

    // ------------------------------------------------------------ warps and simulation
    const WarpInstanceArray& getWarpInstances() const { return warpInstances_; }
    // Empties the list (its storage kept).
    void clearWarpInstances();
    void addWarpInstance(const WarpInstance& warp);
    void setWarpInstances(const WarpInstanceArray& warps);
    const Matrix4& getWarpMatrix() const { return warpMatrix_; }
    void setWarpMatrix(const Matrix4& m) { warpMatrix_ = m; }
    // After the warp list changed: deformation bit 0x020 when warps are listed, then
    // updatePortSettings and connectPorts.
    void updateAfterWarps();
    AttachedSimulation* getSpringSystem() const { return springSystem_; }
    // Not owned.
    void setSpringSystem(AttachedSimulation* system) { springSystem_ = system; }

    // ------------------------------------------------------------ picking and ray tracing
    // (object_picking.cpp)
    // Picking: hitTestRayDetailed without the point outputs, against the preview geometry; true
    // when a face was hit before inOutT.
    bool hitTestRay(const Vector3& start, const Vector3& end, double& inOutT) override;
    // The face the segment from start to end (world space; the object's own frame with
    // useIdentity) meets first before the parameter inOutT, which then takes the hit's
    // parameter; outFace -1 when none. The geometry is the Preview one, or Preview2D with
    // usePreview2D. Without outPoint each face is tested as one polygon; with it as its fan
    // triangles, and the hit's point (on the given segment), texture coordinate (u, v, 0) and
    // normal (turned by the world rotation, not normalised) are filled.
    void hitTestRayDetailed(const Vector3& start, const Vector3& end, int& outFace,
                            double& inOutT, Vector3* outPoint, Vector3* outTexCoord,
                            Vector3* outNormal, bool useIdentity, bool usePreview2D);
    // Picking index: builds the index that picks of the Preview (Preview2D with usePreview2D)
    // geometry as it is now answer through, from the next pick on, instead of waiting for picks
    // to have scanned that geometry long enough (PickIndexCache). True when an index answers (an
    // index builder is installed, the geometry has faces).
    bool preparePickIndex(bool usePreview2D);
    // Marquee selection: true when the preview geometry reaches into the volume of the eight
    // world-space corners (the object's own frame with useIdentity), ordered as ConvexVolume's.
    bool intersectsVolume(const Vector3 corners[8], bool useIdentity);
    // The world matrix and its rotation for the ray data.
    void updateRenderMatrices();
    // Brings the render geometry into world space (each packed vertex once), boxes every face
    // (a hair wider than its corners, so that no box test turns away a ray through a corner on
    // its edge) and has the ray tree built over them (ObjectServices::buildRayTree); the new tree, null
    // without render geometry or without a tree builder.
    ObjectRayTree* prepareForRayTracing();
    // The tracer's face test against the prepared ray data: true when the ray of hit meets the
    // face (fan triangles, parameters from 0.001 on); hit then takes the
    // distance, object and face and, unless hit.skipDetail, the point, normal, texture
    // coordinate, gradients and per-vertex value. A face hit farther than limit (when limit is
    // not negative and below 1e6) answers false. Watertight: a ray through an edge or a corner
    // that faces (or fan triangles) share meets exactly one of them, whatever its direction, and
    // a triangle of any size is hit. Safe from many threads once prepared.
    bool intersectRayFace(int face, ObjectRayHit& hit, double limit) const;

    // ------------------------------------------------------------ render caches
    ObjectRayTree* getRayTree() const { return rayTree_.get(); }
    void setRayTree(std::unique_ptr<ObjectRayTree> tree) { rayTree_ = std::move(tree); }
    // When a ray tree exists: it is cleared and deleted, and the render dynamic geometry's ray
    // lists are emptied. The face boxes are emptied in any case.
    void dropRayTracingCaches();
    BoxArray& getFaceBoxes() { return faceBoxes_; }
    Matrix4& renderWorldMatrix() { return renderWorldMatrix_; }
    Matrix4& renderWorldRotation() { return renderWorldRotation_; }

    // ------------------------------------------------------------ ports
    BoundsPort* getBoundsPort(int quality) const;
    DisplayGeometryPort* getDisplayGeometryPort(int quality) const;
    WorldVertexPort* getWorldVertexPort(int quality) const;
    WorldNormalPort* getWorldNormalPort(int quality) const;
    GradientsPort* getGradientsPort(int quality) const;
    // The world-coordinate settings of the object now: its world matrix and crease angle.
    WorldCoordinateSettings makeWorldCoordinateSettings();
    // Hands those settings to the WorldVertex and WorldNormal ports of every quality.
    void pushWorldCoordinateSettings();
    // The dynamic-geometry settings of the object now: its simulation and the change counter,
    // the warp matrix and the warps.
    ObjectDynSettings makeObjectDynSettings(bool reseedFromResult) const;

    // ------------------------------------------------------------ keyword handlers
    // Subclasses register the older spellings ("hasFragments", ...) with the same handlers.
    static int readHasFragments(CommandIO& io, Object& object);
    static int readIsFragment(CommandIO& io, Object& object);
    static int readAnimateFragments(CommandIO& io, Object& object);
    static int readHardShadingAngle(CommandIO& io, Object& object);

  protected:
    // A new object of the scene under the name, with the defaults.
    Object(Scene* scene, const char* name);
    // A copy of the source within the scene under the name, and a copy into another scene under
    // a copy mode: the node's copy, the ports, copyObjectSettings; the fragment numbers, the
    // projection flag and the group type are the source's; no warps.
    Object(Scene* scene, const char* name, const Object& source);
    Object(Scene* target, const Object& source, int copyMode);

    // Links the "GeometryInput" of the base ports of each quality to the object's own port of
    // that name (Preview2D, Preview, Render); an object that does not own its name leaves them
    // unlinked.
    void connectStandardPorts(const char* preview2D, const char* preview, const char* render);

    // What the scene's evaluation reads or sets of every object on every frame comes first, next
    // to the node's own fields, so that a frame of a long title touches few cache lines of each
    // character.
    int32_t objectKind_ = kKindPlain;

  private:
    uint32_t stateFlags_ = kDefaultStateFlags;
    int32_t groupType_ = 0;
    double opacity_ = 1.0;
    AttachedSimulation* springSystem_ = nullptr;
    WarpInstanceArray warpInstances_{0, 10};

  protected:
    uint32_t updateFlags_ = 0;
    uint32_t changeStamp_ = 0;

  private:
    struct StandardPorts;

    void initDefaults();
    void copyConstructedFields(const Object& source);
    MaterialStackArray* stacksOf(int side, bool working);
    MaterialStack* stackOnDemand(int part, int side, bool working);
    void setStack(int part, const MaterialStack* stack, int side, bool working);

    int32_t numFragments_ = 0;
    int32_t fragmentIndex_ = 0;
    std::unique_ptr<ObjectRayTree> rayTree_;
    // The render geometry the ray data was prepared from; null while there is none.
    PackedObjDB* rayGeometry_ = nullptr;
    Matrix4 renderWorldMatrix_;
    Matrix4 renderWorldRotation_;
    BoxArray faceBoxes_{0, 10};
    // Picking index: the index of the geometry picked last, and the state it answers for
    // (object_picking.h). Shared only so that this header needs no definition; never shared.
    std::shared_ptr<PickIndexCache> pickIndex_;
    Matrix4 warpMatrix_;
    uint8_t inheritParentMapping_ = 0;
    uint8_t usesStyleOneMaterial_ = 0;
    double hardShadingAngle_ = 40.0;
    double smoothness_ = 100.0;
    double smoothnessPreview_ = 20.0;
    double smoothnessRender_ = 50.0;
    uint8_t projected2D_ = 0;
    Vector3 placementScale_{1.0, 1.0, 1.0};
    Vector3 placementOffset_{0.0, 0.0, 0.0};
    uint8_t flagPart_ = 0;
    std::unique_ptr<StandardPorts> ports_;
};

// The repairs of a face's packed texture coordinates after a wrapping mapping: a corner whose u
// is exactly 0 (a pole) takes a neighbour's u; a face whose u (or v) runs from below 0.15 to
// 0.85 or more across the seam has its values below 0.5 raised by 1.
void repairMappingPoles(PackedObjDB& mesh, const IntArray& corners);
void repairMappingSeams(PackedObjDB& mesh, const IntArray& corners);

// The node itself when it is its scene's root; otherwise the first node up its parents whose
// parent is the root; null when the chain ends before.
DAGNode* findTopLevelAncestor(DAGNode* node);
