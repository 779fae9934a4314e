#pragma once
// ObjectP: the scene object whose geometry is not extruded from an outline: a generated
// primitive (sphere, plane, floor, cube, slab, cylinder, cone, torus, three- and four-sided
// pyramid), a null (an empty node that carries a transform and children, and may stand for a text
// block) or a mesh imported from a model file and kept inside the project (kind CUSTOM).
//
// Besides the fifteen Object ports it owns eight (object_p_ports.h):
//  "PreviewPrimitive", "RenderPrimitive"  the primitive mesh at each quality (primitive_meshes.h);
//  "CustomGeometry"                       the imported mesh, kept in the port's result;
//  "PreviewPrimitiveDyn", "RenderPrimitiveDyn", "CustomGeometryDyn"
//                                         the same warped and simulated (Object::ObjectDynPort);
//  "PreviewElementInterp", "RenderElementInterp"
//                                         what the renderers interpolate over a ray hit.
// The Object ports of Preview read "PreviewPrimitiveDyn", those of Render "RenderPrimitiveDyn";
// for CUSTOM both read "CustomGeometryDyn". The Preview2D ports are not wired.
//
// The object keeps its own material stacks, one per part (0 to 5): saved (edited, written) and
// working (drawn), front and back. It starts with one front stack of "defaultMtl"; a block read
// gives it the front stacks the block holds (none when it holds none).
//
// The imported mesh keeps its own texture coordinates (savedTexCoords) while mapping styles write
// theirs into it: each computation of the CustomGeometry port puts them back, and a save writes
// them in place of the mapped ones (object_p_mesh.cpp).
//
// Block "ObjectP": the node's and the Object's lines, then filename, fileType, origName, selected,
// primitiveType, nullType (GROUP_NULL only), primVal1..3, faceOn1..6, the two smoothness values,
// the saved front stacks ("begin MaterialStack n") and, for CUSTOM, the mesh block ("begin
// GeometryCmd", geometry_cmd.h). Older lines (material, backMaterial, flatPreview, flatRender,
// the map lines, hasFragments, isFragment, animateFragments) are read and never written.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/a_path.h"
#include "core/a_string.h"
#include "objects/base/object.h"
#include "objects/base/object_ports.h"
#include "objects/primitives/primitive_meshes.h"

class GeometryCmd;
class MeshElementInterpPort;
struct ElementInterpResult;

class ObjectP : public Object {
  public:
    class PrimitivePort;
    class CustomGeometryPort;
    struct PrimitiveSettings;
    struct CustomGeometrySettings;

    static constexpr const char* kClassName = "ObjectP";

    // fileType codes.
    enum FileType : int32_t {
        kFileOwn = 0,
        kFileFact = 1,
        kFileC4D = 2,
        kFileObj = 3,
        kFileDxf = 4,
        kFileLwo = 5,
        kFile3ds = 6,
        kFileFbx = 7,
        kFileUnknown = 8,
    };
    // nullType
    enum NullType : int32_t { kNull3D = 0, kNullTextBlock = 1 };

    // Port names.
    static constexpr const char* kPreviewPrimitive = "PreviewPrimitive";
    static constexpr const char* kRenderPrimitive = "RenderPrimitive";
    static constexpr const char* kCustomGeometry = "CustomGeometry";
    static constexpr const char* kPreviewPrimitiveDyn = "PreviewPrimitiveDyn";
    static constexpr const char* kRenderPrimitiveDyn = "RenderPrimitiveDyn";
    static constexpr const char* kCustomGeometryDyn = "CustomGeometryDyn";
    static constexpr const char* kPreviewElementInterp = "PreviewElementInterp";
    static constexpr const char* kRenderElementInterp = "RenderElementInterp";

    // A new object of kind CUSTOM without a mesh, one front stack of "defaultMtl".
    ObjectP(Scene* scene, const char* name);
    // A copy within the scene under the name: settings, stacks and all six meshes.
    ObjectP(Scene* scene, const char* name, const ObjectP& source);
    // A CUSTOM object holding the mesh (no material stacks).
    ObjectP(Scene* scene, const char* name, const PackedObjDB& mesh);
    // A copy into another scene: the stacks' materials follow into it under the copy mode; only
    // the imported mesh and its dynamic mesh are copied.
    ObjectP(Scene* target, const ObjectP& source, int copyMode);
    ~ObjectP() override;

    static ObjectP* fromMember(SceneMember* member);

    // ---------------------------------------------------------------- creation
    static ObjectP* createSphereObject(Scene* scene, const char* name, double radius);
    static ObjectP* createCylinderObject(Scene* scene, const char* name, double radius,
                                         double height);
    static ObjectP* createConeObject(Scene* scene, const char* name, double radius,
                                     double height);
    static ObjectP* createCubeObject(Scene* scene, const char* name, double width, double height,
                                     double depth);
    static ObjectP* createPlaneObject(Scene* scene, const char* name, double width, double height,
                                      int32_t meshType);
    static ObjectP* createFloorObject(Scene* scene, const char* name, double width, double depth,
                                      int32_t meshType);
    // Kind GROUP_NULL for a text-block null, NULL otherwise; sizes 0.
    static ObjectP* createNullObject(Scene* scene, const char* name, int32_t nullType);
    // Turns this object into such a null (a member the class registry made starts as a custom
    // mesh).
    void becomeNull(int32_t nullType);

    // ---------------------------------------------------------------- member operations
    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override;
    const char* getClassName() override { return kClassName; }
    void registerCommands() override;
    // A text-block null with children also renames its text block ("<name> Block", made unique).
    void setName(const char* name) override;
    void markInUse() override;
    void connectPorts() override;
    void updatePortSettings() override;
    bool isNullObject() const override;
    bool isTextBlockNull() const override;
    bool isNullPrimitive() const override { return isNullObject(); }

    // ---------------------------------------------------------------- Object operations
    void computeBounds(Bounds3D& out, int quality) override;
    void computeGeometryBounds(Bounds3D& out, int quality) override { computeBounds(out, quality); }
    void updateWorldCoordinates(int quality) override;
    void simulateToTime(double time, bool on) override;
    // Stores the angle; with applyNow recomputes the preview dynamic geometry's normals with it.
    void setHardShadingAngle(double degrees, bool applyNow) override;
    bool hasCompleteCaps() override;
    int chooseReadyQuality(int quality) override;
    PackedObjDB* getDynamicGeometry(int quality, uint64_t* outStamp) override;
    NameRefArray collectReferencedMembers(int side) override;
    // Aspect 1 only: the saved stacks pairwise equal, extra stacks of the longer array starting
    // with "defaultMtl".
    bool isEquivalentTo(int aspect, Object& other) override;
    void resetMaterials() override;
    void setPartMaterial(int part, const char* materialName, int side) override;
    MaterialStackArray* getStyleMaterialStacks(int side) override;
    MaterialStackArray* getMaterialStacks(int side) override;
    bool isDynamicGeometryStale(int quality) override;
    int rebuildGeometry(int quality) override;
    // The quality itself for a primitive kind (nulls included); 0 for CUSTOM.
    int resolveQuality(int quality) override;

    // Fills the renderer's sample of a hit (element_interp.h): the stack of the hit's side and
    // part; without mesh normals the face normal in both spaces; a back-side hit negates every
    // normal. -1 before updateWorldCoordinates or without world vertices.
    int evaluateElementInterp(ElementHit& hit, ElementSample& sample) override;
    // The saved stack (of the side) of the element's part, or null.
    MaterialStack* getElementMaterial(int element, bool front, int quality) override;
    // The element's first part index (front) or second, in the finished geometry; -1 outside.
    int getElementPartIndex(int element, bool front, int quality) override;
    // The texture gradients of the resolved quality.
    const Object::GradientsPort::Gradients* getGradients(int quality);

    // ---------------------------------------------------------------- fields
    const APath& getFilename() const { return filename_; }
    void setFilename(const APath& path) { filename_ = path; }
    int32_t getFileTypeCode() const { return fileType_; }
    void setFileTypeCode(int32_t code) { fileType_ = code; }
    // Through the file-format table: exact, case-sensitive; "Unknown" (the text of kFileUnknown)
    // gives kFileUnknown, any other text 0.
    void setFileType(const char* text);
    static const char* fileTypeText(int32_t code);
    const char* getOrigName() const { return origName_.c_str(); }
    void setOrigName(const char* name) { origName_ = name ? name : ""; }
    int32_t getPrimitiveType() const { return primitiveType_; }
    void setPrimitiveType(int32_t kind);
    // The keyword name of a kind ("CUSTOM" outside 1 to 13), and the kind of a name (-1 for none).
    static const char* primitiveTypeName(int32_t kind);
    static int32_t primitiveTypeOf(const char* name);
    double getPrimVal1() const { return primVal_[0]; }
    double getPrimVal2() const { return primVal_[1]; }
    double getPrimVal3() const { return primVal_[2]; }
    // Each stores the value, keeps the sizes of round and square shapes proportional (a sphere's
    // three values follow the first; a cylinder's, cone's and pyramid's third follows the first)
    // and updates the port settings.
    void setPrimVal1(double value);
    void setPrimVal2(double value);
    void setPrimVal3(double value);
    void applyProportions();
    int32_t getMeshType() const { return meshType_; }
    void setMeshType(int32_t type);
    int32_t getNullType() const { return nullType_; }
    void setNullType(int32_t type);
    // 1 for an index above 5.
    uint8_t getFaceOn(int index) const;
    // Stores the switch for an index below 6; updates the port settings always.
    void setFaceOn(int index, uint8_t on);
    int32_t getGridColumns() const { return gridColumns_; }
    int32_t getGridRows() const { return gridRows_; }
    void setGridSize(int32_t columns, int32_t rows);

    // ---------------------------------------------------------------- geometry
    // Takes the other object's six meshes (and its angle when that is off), drops the mesh reader.
    void copyGeometryFrom(ObjectP& other);
    void markGeometryChanged() { setUpdateFlag(kUpdateGeometryReplaced); }
    // The imported mesh becomes the current result of "CustomGeometryDyn" (the importers fill
    // the mesh getDynamicGeometry returns, then call this). 0.
    int storeDynamicGeometry();
    // "CustomGeometryDyn" for CUSTOM, else the render or preview "PrimitiveDyn".
    Object::ObjectDynPort* getDynamicGeometryPort(bool render);
    // The scene-copy assignments: everything (assignFrom) or the imported mesh only
    // (assignCustomFrom, the saved stacks copied into this scene).
    void assignFrom(const ObjectP& source);
    void assignCustomFrom(const ObjectP& source);

    // The imported mesh, its own texture coordinates, and the spherical coordinates given to a
    // mesh that has none (object_p_mesh.cpp).
    PackedObjDB& getCustomMesh();
    const std::vector<std::array<float, 2>>& getSavedTexCoords() const { return savedTexCoords_; }
    void generateSphericalTexCoords();
    // Around writing: before, the saved coordinates go into the mesh and the mesh's into
    // `held`; after, `held` goes back (the saved ones when `held` does not fit the mesh).
    void swapSavedTexCoords(std::vector<std::array<float, 2>>& held, bool before);

    // ---------------------------------------------------------------- ports
    PrimitivePort* getPrimitivePort(int quality) const;
    CustomGeometryPort* getCustomGeometryPort() const;
    Object::ObjectDynPort* getPrimitiveDynPort(int quality) const;
    Object::ObjectDynPort* getCustomGeometryDynPort() const;
    MeshElementInterpPort* getElementInterpPort(int quality) const;
    // The image aspect of the part for fitting texture coordinates (primitive_meshes.h).
    bool partImageAspect(int part, double& aspect);
    // The mesh reader of a load in progress, or null.
    GeometryCmd* getMeshReader() const { return meshReader_.get(); }

    // The primitive-port settings of a quality from the object now.
    PrimitiveSettings makePrimitiveSettings(int quality);
    // The smoothness as a segment count: raised to 1, truncated, at most kMaxPrimitiveSegments.
    static int32_t segmentsOf(double smoothness);
    // The vertices the preview and render meshes hold at these smoothness values.
    int64_t primitiveVertices(double preview, double render);
    // At the end of the object's block: a smoothness beyond what a primitive is built with is
    // reported, and the vertices of both meshes are charged to the load's budget (the stream's
    // read items), the smoothness lowered (and reported) where the rest of it does not allow them.
    void holdToTheLoadsBudget(CommandIO& io);

  private:
    struct Ports;
    friend class CustomGeometryPort;

    void initNew(bool fresh);
    void registerFaceSwitches();
    void finish();
    void copyFieldsFrom(const ObjectP& source);
    void copyMeshesFrom(const ObjectP& source, bool customOnly);
    MaterialStackArray& stacks(int side, bool working);

    // The phases of registerCommands, in the order the keywords are written.
    void registerSourceKeywords();
    void registerShapeKeywords();
    void registerSmoothnessKeywords();
    void registerOlderKeywords();
    static int readBegin(CommandIO& io, ObjectP& object);
    static int readEnd(CommandIO& io, ObjectP& object);
    static int finishBlock(CommandIO& io, CommandEnabler& object);
    static int readPartMaterial(CommandIO& io, ObjectP& object, int side);
    static int writeNestedBlocks(CommandIO& io, ObjectP& object, const char* keyword);

    // Asked of every element on every frame (isTextBlockNull): first among the fields.
    int32_t primitiveType_ = kPrimitiveCustom;
    int32_t nullType_ = kNull3D;
    APath filename_;
    int32_t fileType_ = kFileUnknown;
    AString origName_;
    std::array<double, 3> primVal_{200.0, 0.0, 0.0};
    int32_t meshType_ = 0;
    std::array<uint8_t, 6> faceOn_{1, 1, 1, 1, 1, 1};
    int32_t gridColumns_ = 0;
    int32_t gridRows_ = 0;
    std::unique_ptr<GeometryCmd> meshReader_;
    // While a block is read: whether it gave the front stacks (a "MaterialStack" block or an
    // older "material" line). A block that gave none stores an object without stacks (a mesh made
    // from an imported file has none), so the default stack a new object starts with goes.
    bool frontStacksRead_ = false;
    MaterialStackArray savedFront_;
    MaterialStackArray savedBack_;
    MaterialStackArray workingFront_;
    MaterialStackArray workingBack_;
    std::vector<std::array<float, 2>> savedTexCoords_;
    std::unique_ptr<Ports> ports_;
    const ElementInterpResult* elementInterpResult_ = nullptr;
};

// Registers "ObjectP" with the scene's member factory; the application calls it once at start-up.
void registerObjectPClass();
