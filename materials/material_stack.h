#pragma once
// MaterialStack: the ordered material layers that cover one part of an object (front face, back
// face, side, bevel...), the first item being the top layer. MaterialStackItem: one layer, a
// material named in the scene's name table, how the material's textures are laid onto the surface
// (mapping style, projection placement, tiling, texture transform) and how the layer is blended
// over the layers below it.
//
// Objects and extrusion styles keep one stack per part, by value, in a MaterialStackArray.
//
// Keyword blocks. The owner writes each stack as a block ("begin MaterialStack 0" ... "end
// MaterialStack", see writeIndexedStacks); inside, one "MaterialStackItem" block per item. An item
// read from a file carries its material only as a pending name until the owner resolves the names
// against its scene (resolvePendingNames), so that the materials may be read after it.
//
// Materials are reached through the services the material class installs
// (materials/material_stack_services.h); a material is a scene member of type 8.

#include <cstdint>

#include "core/a_string.h"
#include "core/command_enabler.h"
#include "core/matrix4.h"
#include "core/name_ref.h"
#include "core/ptr_array.h"
#include "core/transform.h"
#include "core/vectors.h"
#include "materials/material_stack_services.h"

class CommandIO;
class Scene;
class SceneMember;

// Mapping styles: how a layer's texture coordinates are made. 1 and 2 take the mesh's own
// coordinates; 3 to 15 project.
enum MappingStyle : int32_t {
    kMappingUV = 1,
    kMappingUVP = 2,
    kMappingSpherical = 3,
    kMappingPlanarX = 4,
    kMappingPlanarY = 5,
    kMappingPlanarZ = 6,
    kMappingPlanarNX = 7,
    kMappingPlanarNY = 8,
    kMappingPlanarNZ = 9,
    kMappingCylindricalX = 10,
    kMappingCylindricalY = 11,
    kMappingCylindricalZ = 12,
    kMappingCubic = 13,
    kMappingCamera = 14,
    kMappingDrawing = 15,
};

// Tiling styles: what happens outside the unit texture square.
enum TilingStyle : int32_t {
    kTilingNone = 1,
    kTilingRepeat = 2,
    kTilingMirror = 3,
    kTilingNoneClip = 4
};

// The written names. A mapping code outside 2..15 is written "UV"; a tiling code outside 1..4
// "Repeat". (Blending styles are the blend modes of materials/pixel_compositing.h.)
const char* mappingStyleName(int style);
const char* tilingStyleName(int style);
// The codes of names read (exact comparison): a mapping name outside the table (the "...Local"
// forms of 3 to 9 aside) reads as UVP (2); a tiling name outside it as Repeat (2).
int mappingStyleFromName(const char* name);
int tilingStyleFromName(const char* name);

class MaterialStackItem : public CommandEnabler {
  public:
    // The default layer: no material, UVP mapping, Normal blending at full amount, Repeat tiling
    // once in each direction, a 100 x 100 projection at the origin, identity matrices.
    MaterialStackItem();
    // The default layer naming the scene's "defaultMtl" (no material when the scene has no name
    // table).
    explicit MaterialStackItem(Scene* scene);
    // Copies every field, the pending name and the start transform included.
    MaterialStackItem(const MaterialStackItem& other);
    // Copies every field except the pending name and the start transform.
    MaterialStackItem& operator=(const MaterialStackItem& other);
    // Moves every field, the pending name and the start transform included (arrays of items move
    // their items when they grow; a layer read from a file keeps its pending name).
    MaterialStackItem(MaterialStackItem&& other) noexcept;
    MaterialStackItem& operator=(MaterialStackItem&& other) noexcept;
    ~MaterialStackItem() override;

    // Same material (the member bound to each name; none counts as a value), active mark,
    // placement (applyCenter within 1e-6 per component, the rest exactly), mapping, blending,
    // texture transform and tiling. The pending name, texture matrix and start transform are not
    // compared.
    bool operator==(const MaterialStackItem& other) const;
    bool operator!=(const MaterialStackItem& other) const { return !(*this == other); }

    // ---- keyword block "MaterialStackItem"
    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override;
    const char* getClassName() override { return "MaterialStackItem"; }

    // The material bound to the layer's name (a member of type 8), or null.
    SceneMember* getMaterial() const;
    // The layer's material name, "" when it has none.
    const char* getMaterialName() const { return material.getName(); }
    // Makes the layer name the material of that name in the table.
    void setMaterialName(NameHashTable* table, const char* name);

    // Sets the user's texture transform and derives the texture matrix from it: the texture is
    // moved by translate (percent of its size), turned by -rotate.z about the centre of the unit
    // square and scaled by 1 / scale about that centre (a zero scale counts as 1; the z scale and
    // the x and y rotations are not used).
    void setTextureTransform(const Transform& t);
    const Transform& getTextureTransform() const { return transform; }
    const Matrix4& getTextureMatrix() const { return textureMatrix_; }
    // True exactly when the texture matrix differs from the identity (by more than 1e-5).
    bool hasTextureTransform() const { return hasTextureTransform_ != 0; }

    // Tiling Repeat or Mirror.
    bool isTiled() const { return tilingStyle == kTilingRepeat || tilingStyle == kTilingMirror; }
    // Projection styles 3 to 15.
    bool isProjected() const {
        return mappingStyle >= kMappingSpherical && mappingStyle <= kMappingDrawing;
    }
    // Raises width and height to the material's largest texture size over its channels (nothing
    // without a material).
    void raiseToTextureResolution(int& width, int& height) const;

    // Fields, in the order the layer keeps them.
    AString pendingMaterialName;  // a name read from a file, until resolvePendingNames
    NameRef material;
    uint8_t active = 1;  // inactive layers are skipped by shading and the marked queries
    uint8_t applySpread = 0;
    double applyWidth = 100.0;
    double applyHeight = 100.0;
    Vector3 applyCenter{0.0, 0.0, 0.0};  // the Camera mapping reads (scale, vertical, perspective)
    Matrix4 applyObjectMatrix;
    int32_t mappingStyle = kMappingUVP;
    int32_t blendingStyle = 1;
    double blendingAmount = 1.0;
    Transform transform;  // change through setTextureTransform
    int32_t tilingStyle = kTilingRepeat;
    double tilingX = 1.0;
    double tilingY = 1.0;
    Transform startTransform;  // a snapshot of transform taken before a mapping edit

    // Keyword handlers and writers of the layer's lines.
    static int readMaterial(CommandIO& io, MaterialStackItem& item);
    static int readTransform(CommandIO& io, MaterialStackItem& item);

  private:
    static void registerKeywords(CommandTable* table);
    void copyFields(const MaterialStackItem& other);

    uint8_t hasTextureTransform_ = 0;
    Matrix4 textureMatrix_;
};

class MaterialStack : public CommandEnabler {
  public:
    // An empty stack.
    MaterialStack();
    // Copies flags and items (item assignment: the pending names stay behind).
    MaterialStack(const MaterialStack& other);
    MaterialStack& operator=(const MaterialStack& other);
    // Moves flags and items whole.
    MaterialStack(MaterialStack&& other) noexcept;
    MaterialStack& operator=(MaterialStack&& other) noexcept;
    ~MaterialStack() override;

    // Same number of items, pairwise equal.
    bool operator==(const MaterialStack& other) const;
    bool operator!=(const MaterialStack& other) const { return !(*this == other); }

    // ---- keyword block "MaterialStack": one "MaterialStackItem" block per item, nothing else
    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override;
    const char* getClassName() override { return "MaterialStack"; }

    // ---- items
    int getItemCount() const { return items_.count(); }
    // The item at the index, or null outside.
    MaterialStackItem* getItem(int index);
    const MaterialStackItem* getItem(int index) const;
    // Appends a default item and returns it.
    MaterialStackItem* appendItem();
    // Appends a copy of the item (item assignment) and returns it.
    MaterialStackItem* appendItem(const MaterialStackItem& item);
    // Removes every item.
    void clear();
    // Appends default items until the index exists, then makes that item name the entry. Nothing
    // for a negative index.
    void setItemMaterial(int index, const NameRef& material);
    // The first item's material, or null.
    SceneMember* getFirstMaterial() const;

    uint32_t flags = 0;  // carried by assignment; read by no operation here

    // ---- queries (the "active" ones skip inactive items)
    // Same count and, pairwise, the same material names once each is cut at its last '.'.
    bool sameMaterialNames(const MaterialStack& other) const;
    // Empty: false; two or more items: true; one item: true when it has a material other than the
    // one its scene holds under "defaultMtl".
    bool hasOwnMaterial() const;
    // The first item's material is named exactly "defaultMtl".
    bool firstIsDefaultMaterial() const;
    // Active: some item names exactly that material.
    bool usesMaterial(const SceneMember* material) const;
    // Active: some item's material has that style; the first such material.
    bool usesMaterialStyle(int style) const;
    SceneMember* findMaterialWithStyle(int style) const;
    // Active: some item's material asks for a blend pass, or its amount is below 1.
    bool needsBlendPass(int flag, uint8_t* out) const;
    // Every material whose style is not 0 gets 0; true when one changed.
    bool resetMaterialStyles();
    // Active items with a material: bit 1 for mapping styles 1 and 2, 2 for 3, 4 for 4 to 9 and
    // 15, 8 for 10 to 12, 16 for 13, 32 for 14.
    int getMappingStyleFlags() const;
    // Clears the request's first byte and bits, then, for each item with a material, adds the
    // projection bit for a projected mapping and the material's own needs.
    void requiredAttributes(AttributeRequest& request) const;
    // Both start at 0 and are raised to each material's texture size for the channel.
    void getResolution(int channel, int& width, int& height) const;
    // Appends the reference of every item that has a material.
    void collectMaterialRefs(NameRefArray& refs) const;
    bool hasMovie() const;
    void collectMovies(PtrArray<SceneMember*>& out) const;
    // Marks every item's material in use.
    void markInUse() const;

    // ---- names and scenes
    // Every item with a pending name takes that name's entry in the scene's name table (made
    // when missing, so a material read later still binds); the pending name is emptied.
    void resolvePendingNames(Scene* scene);
    // The stack becomes copies of the source's items whose materials belong to the target scene
    // (resolveMaterialInScene under the copy mode).
    void copyToScene(Scene* target, const MaterialStack& source, int copyMode);

    // Keyword handlers.
    static int readBegin(CommandIO& io, MaterialStack& stack);

  private:
    static void registerKeywords(CommandTable* table);

    PtrArray<MaterialStackItem> items_;
};

using MaterialStackArray = PtrArray<MaterialStack>;

// The reference a layer of another scene (or of the same) takes in the target scene under a copy
// mode: 5 keeps the name unresolved; a reference naming no member gives the target's
// "defaultMtl"; otherwise the material of that name in the target is used (mode 0 first copies
// the source's settings into it, unless the target is the source's own scene), except that mode
// 2, or a name the target does not hold, makes a copy of the source material in the target
// ("defaultMtl" is never duplicated). A member that is not a material, or a copy that cannot be
// made, gives the target's "defaultMtl".
NameRef resolveMaterialInScene(Scene* target, const NameRef& ref, int copyMode);

// Makes out the stacks of source copied into the target scene (copyToScene for each).
void copyStacksToScene(MaterialStackArray& out, const MaterialStackArray& source, Scene* target,
                       int copyMode);
// resolvePendingNames on every stack.
void resolvePendingNames(MaterialStackArray& stacks, Scene* scene);

// Writes each stack as "begin MaterialStack <index>" ... "end MaterialStack". 0, or the first
// failure.
int writeIndexedStacks(CommandIO& io, MaterialStackArray& stacks);
// The "begin" line of an owner block that holds indexed stacks, once its block name has been read:
// for "MaterialStack" and an index from 0 below maxCount, the array is extended with empty stacks
// up to the index, that stack is emptied and pushed as the read target. Any other block, or an
// index outside the range, is passed over whole and recorded as the stream's error naming the
// owner: -1 (-3 when the input ends inside it).
int readIndexedStackBegin(CommandIO& io, const char* blockName, MaterialStackArray& stacks,
                          int maxCount, const char* owner);
