#pragma once
// ObjectX: the extruded object, the central object kind. Its face is a profile of any class (a
// drawn or imported outline, a library or animated outline, or one character of a text block); its
// extrusion style (ObjectXStyle, shared by name) says how the face becomes a solid: extruded with
// bevels, a noodle, or a lathe that revolves the style's perimeter profile. The object holds only
// references and a few meshing values; its geometry is computed lazily through a chain of ports
// per quality (object_x_ports.h): the face profile's flattening becomes the face, the face the
// front and back caps, face, caps and the style's flattened bevels the full mesh, and the full
// mesh the dynamic (warped, simulated) geometry that the Object ports read.
//
// The object has no material stacks of its own: the per-part stacks are its style's.
//
// Block "ObjectX": the node's and the Object's lines, then face, style, the two smoothness
// values, selected, meshingOn, the tile resolutions and the edge meshing values. Older keywords
// (extrusionStyle, flatPreview, flatRender and the map lines) are read and never written. A block
// read without a style line ends with the default style, as one with an empty line does.

#include <cstdint>
#include <memory>

#include "core/name_ref.h"
#include "core/transform.h"
#include "core/vectors.h"
#include "objects/base/object.h"

class ObjectXStyle;
class Profile;
class ProfileGeometry;
struct ElementInterpResult;

// One section of a noodle. No keyword or operation adds one yet, so noodles have none.
struct NoodleSection {
    double sectionParam = 0.0;
    Transform placement;
    Transform normalPlacement;
    NameRef profile;
};
using NoodleSectionArray = PtrArray<NoodleSection>;

class ObjectX : public Object {
  public:
    class FacePort;
    class FrontBackGeometryPort;
    class GeometryPort;
    class ElementInterpPort;
    using ElementInterpResult = ::ElementInterpResult;
    struct FaceSettings;
    struct FrontBackGeometrySettings;
    struct GeometrySettings;

    static constexpr const char* kClassName = "ObjectX";

    // A new object: no face, no style (its ports compute nothing until setStyle).
    ObjectX(Scene* scene, const char* name);
    // A copy within the scene under the name: the same face and style references.
    ObjectX(Scene* scene, const char* name, const ObjectX& source);
    // A copy into the target scene under a copy mode (object_x_copy.cpp): the face and the style
    // are shared, reused by name, updated or duplicated as the mode says (0 update same-named
    // members, 1, 3 and 4 use them, 2 duplicate, 5 keep the references within one scene); lathe
    // and noodle styles are always duplicated. A text character copied within its scene gets a
    // character of its own in the block.
    ObjectX(Scene* target, const ObjectX& source, int copyMode);
    ~ObjectX() override;

    static ObjectX* fromMember(SceneMember* member);

    // ---------------------------------------------------------------- member operations
    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override;
    const char* getClassName() override { return kClassName; }
    void registerCommands() override;
    void setSavable(bool on) override;
    void markInUse() override;
    void connectPorts() override;
    void updatePortSettings() override;
    void onSelectionChanged(bool selected, int flag) override;
    // The face: the text subsystem recognises a text character's object by it.
    SceneMember* getFaceProfile() override;

    // ---------------------------------------------------------------- Object operations
    // The Bounds port's box; the node's translate point as a degenerate box without one.
    void computeBounds(Bounds3D& out, int quality) override;
    // The base's copy, then a forced rebuild of the geometry.
    void syncMaterialStacks() override;
    // Hands the world placement to the element-interpolation port of the quality and fetches it
    // (elementInterpResult: null when it fails).
    void updateWorldCoordinates(int quality) override;
    void simulateToTime(double time, bool on) override;
    // Stores the angle and pushes the settings (applyNow has no effect here).
    void setHardShadingAngle(double degrees, bool applyNow) override;
    PackedObjDB* getDynamicGeometry(int quality, uint64_t* outStamp) override;
    MaterialStackArray* getStyleMaterialStacks(int side) override;
    MaterialStackArray* getMaterialStacks(int side) override;
    void restoreSmoothness(double value) override;
    // Both store and push always (equal settings rebuild nothing).
    void setSmoothnessPreview(double value) override;
    void setSmoothnessRender(double value) override;

    // True without a style, else when the style builds all four parts.
    bool hasCompleteCaps() override;
    // The quality itself when its dynamic geometry is current; for a preview request the Render
    // quality when that is current; else Preview.
    int chooseReadyQuality(int quality) override;
    // The materials the style's stacks of the side use.
    NameRefArray collectReferencedMembers(int side) override;
    // Aspect 0 same face entry, 1 same style or equal stacks; false for another object kind.
    bool isEquivalentTo(int aspect, Object& other) override;
    void resetMaterials() override;
    // The style's part material, then a rebuild of part and ports.
    void setPartMaterial(int part, const char* materialName, int side) override;
    bool isDynamicGeometryStale(int quality) override;
    // The editors' face selection (object_x_face_curves.cpp): every composite of the face's
    // outline selected, with the points of the free ones.
    void selectAllFaceCurves() override;
    // With invert: every composite's selection reversed (a newly selected one with its points).
    // Without: nothing changes unless nothing is selected, and then, unless the object is a
    // lathe, the first composite becomes selected.
    void invertFaceCurveSelection(int invert) override;

    // ---------------------------------------------------------------- element interpolation
    // (object_x_interpolation.cpp)
    // evaluateElementSample with the result last fetched; -1 before any.
    int evaluateElementInterp(ElementHit& hit, ElementSample& sample) override;
    int getElementPartIndex(int element, bool front, int quality) override;
    // The style's saved stack of the element's part on that side; null without one.
    MaterialStack* getElementMaterial(int element, bool front, int quality) override;
    ElementInterpPort* getElementInterpPort(int quality) const;
    const ElementInterpResult* getElementInterpResult() const { return elementInterpResult_; }
    // The sample of a hit: 0, or -1 when the result has no world vertices (or the hit names no
    // triangle of its mesh).
    static int evaluateElementSample(const ElementInterpResult& result, ElementHit& hit,
                                     ElementSample& sample);
    // The style's stack for an element: the working or saved arrays, the side's (the back falls
    // back on the front when it has none), at the element's first part index (the first stack
    // for an element beyond the mesh); null without a style, for an empty array or a part outside.
    static MaterialStack* getElementMaterialStack(const ElementInterpResult& result, int element,
                                                  bool front, bool working);
    // The element's first part index in the result's mesh; 0 beyond it.
    static int getInterpElementPart(const ElementInterpResult& result, int element);

    // ---------------------------------------------------------------- copying and conversion
    // (object_x_copy.cpp, object_x_conversion.cpp)
    // Make the object equal to the source, which may be of another scene (merging scenes): its
    // settings, and its face and style carried into this scene; assignFrom updates same-named
    // members (duplicates made with copy mode 0), assignFromReusingNames uses them as they are.
    void assignFrom(const ObjectX& source);
    void assignFromReusingNames(const ObjectX& source);
    // A vector object becomes a lathe revolving its old face, with a new rectangular face
    // "<name>-faceProfile"; a lathe becomes a vector object whose new face "<name>-faceProfile"
    // is its old lathe path, with the bevel profile as both bevels. A noodle is left alone.
    void toggleLatheExtrusion(const char* bevelProfile);
    // A text character becomes an ordinary outline object: the face becomes a copy of the
    // character's outline named "Converted <face>", and the object "Converted <name>" (both made
    // unique). Nothing for other objects.
    virtual void convertToVectorProfile();
    // A text character's block takes the official name, and the object the name of the
    // character's profile composed from it (made unique). Nothing for other objects.
    virtual void updateTextProfileName(const char* name);
    // A text character showing white space is never empty; otherwise an object without an
    // outline, or whose first composite's first curve has no point, is.
    bool isEmptyText() override;
    // (object_x_text_bounds.cpp) The Preview box; a character's x range is its advance, from 0.
    void getPreviewBounds(Bounds3D& out) override;
    // A character's box follows the layout: its advance wide from the left of the geometry, from
    // its baseline, as deep as the geometry and centred in z (a fixed box 1 by 0.5 by 1 for a
    // character without advance). Other objects, or with skipChildren, as every object.
    void getHierarchyBounds(Bounds3D& out, Vector3& outCentre, bool skipChildren) override;
    // The pivot moves to the box's centre (not for a character, nor without a box) and the
    // transform order becomes "trs", the placement unchanged. Nothing without a face.
    void centreOriginOnBox(const Bounds3D* box);

    // ---------------------------------------------------------------- references
    Profile* getFace() const;
    ObjectXStyle* getStyle() const;
    const NameRef& getFaceRef() const { return face_; }
    const NameRef& getStyleRef() const { return style_; }
    // Names the face (the entry made when absent); a profile found gets its Bezier points
    // normalised. Re-links the ports. 0.
    int setFace(const char* name);
    // Names the style; "defaultObjXStyle" when the name names no member. A change of style makes
    // the faces stale. Re-links and pushes. 0.
    int setStyle(const char* name);
    bool isVectorExtrusion() const;
    bool isNoodle() const;
    bool isLathe() const;
    // A lathe builds its revolved geometry anew at every quality at the next request; nothing for
    // any other kind of object.
    void invalidateLatheGeometry();
    // The style's kind; the faces become stale.
    void setExtrusionKind(int32_t kind);
    // Drawn in the 2D views: the face (the lathe path for a lathe).
    Profile* getOutlineProfile() const;
    // The cross-section: the style's perimeter profile (the face for a lathe).
    Profile* getSectionProfile() const;
    // Marks the three face ports stale and clears their results.
    void invalidateFaces();
    // The number after "|ORVIK_GROUP" in the parent's name, else 0.
    int getParentGroupNumber();

    // ---------------------------------------------------------------- port outputs
    FacePort* getFacePort(int quality) const;
    FrontBackGeometryPort* getFrontBackPort(int quality) const;
    GeometryPort* getGeometryPort(int quality) const;
    Object::ObjectDynPort* getDynPort(int quality) const;
    PackedObjDB* fetchDynamicGeometry(int quality);
    // The face profile's flattening of the quality, with the settings the face port asks for.
    ProfileGeometry* getFlattenedFace(int quality);
    // The style's flattened bevels through the geometry port's inputs of the quality.
    ProfileGeometry* getFlattenedPerimeter(int quality, bool applyPointModification,
                                           bool applyMirror);
    ProfileGeometry* getFlattenedHole(int quality);
    ProfileGeometry* getFlattenedOutline(bool applyPointModification, bool applyMirror);
    ProfileGeometry* getFlattenedSection();

    // ---------------------------------------------------------------- fields
    bool isMeshingOn() const { return meshingOn_ != 0; }
    void setMeshingOn(bool on);
    Vector2 getDraftTileResolution() const { return draftTileResolution_; }
    Vector2 getBestTileResolution() const { return bestTileResolution_; }
    void setDraftTileResolution(const Vector2& size);
    void setBestTileResolution(const Vector2& size);
    double getDraftEdgeMeshing() const { return draftEdgeMeshing_; }
    double getBestEdgeMeshing() const { return bestEdgeMeshing_; }
    void setDraftEdgeMeshing(double value);
    void setBestEdgeMeshing(double value);
    int32_t getFoldRepairMode() const { return foldRepairMode_; }
    uint8_t getReverseSections() const { return reverseSections_; }
    // Whether the user has been told that the object's bevel is narrowed where it does not fit:
    // the geometry build says so once when its walls first give way, not at every rebuild, and
    // says it again only after a build that kept the whole bevel (extrusion_mesh.cpp).
    bool isBevelNarrowingNoted() const { return bevelNarrowingNoted_; }
    void setBevelNarrowingNoted(bool noted) { bevelNarrowingNoted_ = noted; }
    const NoodleSectionArray& getSections(int quality) const {
        return quality == kQualityRender ? renderSections_ : previewSections_;
    }

    // The smoothness a flatness value of an older file stands for (fallback when negative).
    static double smoothnessFromFlatness(double flatness, double fallback);
    // The chord tolerance of a smoothness: 10 / s, or 10 when s is not positive.
    static double toleranceOf(double smoothness);
    // The smoothness as a whole number of segments per curve, at least 1.
    static int32_t segmentsOf(double smoothness);
    // The cap mask of a style: bit 1 needs a flat tail, bit 2 a flat head.
    static int capMask(const ObjectXStyle& style);

  private:
    struct Ports;

    void initDefaults();
    void finish();
    // The steps of the copy into a scene after the Object copy.
    void copyIntoScene(const ObjectX& source, int copyMode);
    void assignFromScene(const ObjectX& source, bool reuseNames);
    void copyMeshingFields(const ObjectX& source);
    Bounds3D geometryBoxKeepingTransform();
    // The warps force the tile grid on: the values are clamped and kept.
    void forceMeshingForWarps();
    // Pushes the settings of every port from the object and its style.
    void pushSettings(ObjectXStyle& style);
    ProfileGeometry* requestStyleProfile(int quality, bool hole, bool applyPointModification,
                                         bool applyMirror, double smoothness);
    double smoothnessAt(int quality) const;

    // The phases of registerCommands, in the order the keywords are written.
    void registerShapeKeywords();
    void registerSmoothnessKeywords();
    void registerMeshingKeywords();
    static int readEnd(CommandIO& io, ObjectX& object);

    uint8_t reverseSections_ = 0;
    uint8_t meshingOn_ = 0;
    Vector2 draftTileResolution_{25.0, 25.0};
    Vector2 bestTileResolution_{15.0, 15.0};
    double draftEdgeMeshing_ = 10.0;
    double bestEdgeMeshing_ = 5.0;
    NameRef face_;
    NameRef style_;
    // Set by the reader at a "style" line, an empty one included.
    bool styleLineRead_ = false;
    NoodleSectionArray previewSections_{0, 10};
    NoodleSectionArray renderSections_{0, 10};
    int32_t foldRepairMode_ = 2;
    bool bevelNarrowingNoted_ = false;
    std::unique_ptr<Ports> ports_;
    const ElementInterpResult* elementInterpResult_ = nullptr;
};

// Registers "ObjectX" and "ObjectXStyle" with the scene's member factory; the application calls
// it once at start-up.
void registerObjectXClasses();
