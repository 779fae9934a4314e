#pragma once
// ObjectC: the cluster object, a scene object that stands for a group of other objects of its
// scene, its members, which it names (never points at). It has no geometry of its own: its
// bounds are the union of its members' boxes in its own frame, its materials are kept per part
// (0 to 5) and pushed down to the members, and renaming it renames the members whose names begin
// with its name (a member Sign|Pole1 of a cluster Sign that becomes Banner becomes
// Banner|Pole1). Members are children of the cluster's node, so their transforms are relative to
// it; destroying a cluster destroys the members that still exist.
//
// clusterType says which concrete kind the cluster is: 0 "None" (a plain cluster of named
// objects, the class "ObjectC" itself), 1 "Flag" (the flag cluster, which derives from this one
// and replaces the rebuild, the member parts and the block's class name).
//
// Update bits of a cluster (the Object word): 0x1 the members must be rebuilt (cleared by
// rebuildGeometry), 0x2 the cached bounds are stale (cleared by computeClusterBounds), 0x8 set by
// rebuildGeometry, 0x10 the last rebuild was for a quality other than Preview.
//
// Block "ObjectC": the node's and the Object's lines, clusterType "None"|"Flag", selected, the
// two smoothness values, each saved front stack as "begin MaterialStack n" ... "end
// MaterialStack", then one line object "<name>" per member, in order. Back and working stacks
// are not written. Older keywords (hasFragments, isFragment, animateFragments, material,
// flatPreview, flatRender and the map lines) are read and never written.
//
// Members naming each other in a ring (a cluster among its own members, directly or through
// other clusters) are damage the cluster survives: a cluster that its own bounds, staleness or
// use marking reaches again answers from what it has (its cached box, not stale, already
// marked), and one being destroyed is not destroyed again.
//
// Nested clusters are walked with a stack of their own, never by one call per level, and each
// cluster a walk reaches is visited once: a chain of thousands of clusters costs each walk time
// in proportion to its length and no depth of the program's stack (bounds, staleness, use marks,
// material pushes and destruction alike). A cluster found up to date keeps that answer while
// nothing that staleness depends on changed anywhere (stalenessEpoch, core/output_port.h), and
// its box while its members' placements stand too: the walks of the bounds and of the staleness
// stop at such a nested cluster, so asking every cluster of a chain in turn, from either end,
// costs time in proportion to the chain.

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "core/bounds3d.h"
#include "core/name_ref.h"
#include "objects/base/object.h"

class ObjectC : public Object {
  public:
    static constexpr const char* kClassName = "ObjectC";
    enum ClusterType : int32_t { kClusterNone = 0, kClusterFlag = 1 };
    // The separator between a cluster's name and its members' suffixes.
    static constexpr char kNameSeparator = '|';
    // The update bits the cluster itself uses.
    static constexpr uint32_t kUpdateMembers = 0x1;
    static constexpr uint32_t kUpdateBounds = 0x2;
    static constexpr uint32_t kUpdateRebuilt = 0x8;

    // A new cluster of the scene under the name (cleaned as setName cleans it): no members, one
    // "defaultMtl" front stack (saved and working), update bits 0x1 and 0x2, hard-shading angle
    // -1, transform order "trs".
    ObjectC(Scene* scene, const char* name);
    // A copy within the scene under the name: the settings, the angle and the four stack arrays;
    // the update word is the source's with 0x2. Members and cluster type are not copied.
    ObjectC(Scene* scene, const char* name, const ObjectC& source);
    // A copy into another scene: the stacks are copied into the target under the copy mode; the
    // update word is the source's with 0x3. Members and cluster type are not copied.
    ObjectC(Scene* target, const ObjectC& source, int copyMode);
    // Every member that still resolves is put under the scene's root and destroyed.
    ~ObjectC() override;

    static ObjectC* fromMember(SceneMember* member);

    // ---------------------------------------------------------------- member operations
    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override;
    const char* getClassName() override { return kClassName; }
    void registerCommands() override;
    // Renames the cluster and the members whose names begin with its current name. The new name
    // is cleaned (bytes outside 32..126, backslash and double quote become '_'); a name that
    // cleans to the current one changes nothing. A member whose name does not begin with the
    // cluster's is reported in the message box and keeps its name; the others still change.
    void setName(const char* name) override;
    // The cluster's mark, the materials of all four stack arrays, and the members.
    void markInUse() override;

    // ---------------------------------------------------------------- Object operations
    // The cached box of the members, recomputed first when stale (bit 0x2).
    void computeBounds(Bounds3D& out, int quality) override;
    bool hasCompleteCaps() override { return true; }
    // The quality when it is not stale; else the other of Preview and Render when that one is
    // not; else Preview.
    int chooseReadyQuality(int quality) override;
    // Rebuilds when stale; a failed rebuild leaves the stamp untouched, otherwise the stamp is
    // the change stamp. Always null: a cluster has no geometry of its own.
    PackedObjDB* getDynamicGeometry(int quality, uint64_t* outStamp) override;
    // The materials of the front (side 1) or back stacks.
    NameRefArray collectReferencedMembers(int side) override;
    // Aspect 1 against another cluster: equal stacks where both have one, default stacks where
    // only one has. False otherwise.
    bool isEquivalentTo(int aspect, Object& other) override;
    void resetMaterials() override;
    // The named material of the scene becomes the part's saved stack (one layer) on that side;
    // a name the scene does not know, or a part outside 0..5, changes nothing.
    void setPartMaterial(int part, const char* materialName, int side) override;
    MaterialStackArray* getStyleMaterialStacks(int side) override;
    MaterialStackArray* getMaterialStacks(int side) override;
    // Stale for bit 0x1, for a last build of the other quality, or for a member that no longer
    // resolves to an object or is stale itself.
    bool isDynamicGeometryStale(int quality) override;
    // What the cluster's own state says, its members not asked: bit 0x1, or a last build of the
    // other quality. Concrete kinds add their own bits.
    virtual bool ownGeometryStale(int quality);
    // The bookkeeping of a rebuild: clears 0x1, sets 0x2 and 0x8, sets 0x10 unless the quality is
    // Preview (clears it then), and advances the change stamp. 0. Concrete kinds rebuild their
    // members first, then call it.
    int rebuildGeometry(int quality) override;
    // The union of the members' boxes, each carried by the member's own transform, into the
    // cached box; nested clusters are brought up to date first. A failed rebuild is returned and
    // leaves the cached box as it was. 0.
    int computeClusterBounds(int quality) override;
    // True when an earlier walk found the cluster and everything below it up to date at the
    // quality, and nothing that staleness depends on has changed since.
    bool isKnownUpToDate(int quality) const;
    // The bits the staleness questions read change what earlier walks found.
    void setUpdateFlag(uint32_t mask) override;
    void clearUpdateFlag(uint32_t mask) override;
    // The working stacks follow the saved ones (Object's), then the members take the cluster's
    // stacks (pushMaterialsToMembers).
    void syncMaterialStacks() override;

    // ---------------------------------------------------------------- members
    NameRefArray& getMembers() { return members_; }
    const NameRefArray& getMembers() const { return members_; }
    // Appends a handle to the name (entered in the scene's table when absent; an empty handle
    // without a table). No duplicate check.
    void addMember(const char* name);
    // The member list becomes the other cluster's, name for name (entered in this scene's table):
    // copies and assignments leave the list for the rebuild to make, but a stored state of the
    // cluster (an undo record) must give back the list it was written with.
    void setMembersLike(const ObjectC& other);
    // Empties out and appends, per member in order, the object it resolves to, or null.
    void getMemberObjects(PtrArray<Object*>& out) const;
    // Every member part i (0 to 5) that the member has a saved front stack for takes a copy of
    // the cluster's saved front stack of part getMemberPartIndex(member, i) (made on demand);
    // each member then syncs its working stacks.
    void pushMaterialsToMembers();

    // ---------------------------------------------------------------- fields
    int32_t getClusterType() const { return clusterType_; }
    void setClusterType(int32_t type) { clusterType_ = type; }
    const Bounds3D& getClusterBounds() const { return clusterBounds_; }
    void markBoundsStale() { setUpdateFlag(kUpdateBounds); }

    // The other's settings, type, update word with 0x2, and the four stack arrays copied into
    // this cluster's scene (copy mode 0); the change stamp advances. Members are not copied.
    void assign(const ObjectC& other);

    // "Flag" for 1, "None" for any other value.
    static const char* clusterTypeName(int32_t type);
    // True for exactly "Flag".
    static bool isFlagTypeName(const char* text);
    // The index of the last '|' in the text, -1 when there is none.
    static int findLastNameSeparator(const char* text);
    // Bytes outside 32..126, backslashes and double quotes become '_', in place.
    static void cleanClusterName(char* name);

  protected:
    // Advances the change stamp, the largest value wrapping to 1 (never 0).
    void advanceChangeStamp();

  private:
    void initStacks();
    Object* memberObject(const NameRef& member) const;
    // This cluster and every cluster below it through members that `enters` accepts (all without
    // it), each once, members before the clusters that hold them (this one last); a member
    // closing a ring is not entered again, nor one refused (with what lies below it).
    std::vector<ObjectC*> clustersBelow(const std::function<bool(ObjectC&)>& enters);
    // What a walk found of one cluster: whether it is stale, and whether that answer took in
    // every cluster below it (a member closing a ring back to a cluster being asked is not
    // followed: an answer without it holds for that walk only, and is not kept).
    struct StalenessFound {
        bool stale = false;
        bool complete = true;
    };
    using StalenessMap = std::unordered_map<const ObjectC*, StalenessFound>;
    // A cluster's staleness from its own state and its members, its nested clusters' answers
    // taken from those kept from earlier walks or found in this one.
    static StalenessFound findStaleness(ObjectC& cluster, int quality, const StalenessMap& nested);
    // The answers for the clusters of a walk (members before holders); those found up to date
    // with everything below them are kept.
    StalenessMap findStalenessOf(const std::vector<ObjectC*>& below, int quality);
    void keepUpToDate(int quality, uint64_t epoch);
    // The cached box was gathered at the quality, with the placements of now, and is not stale.
    bool hasCurrentBox(int quality) const;
    // The handles of every object below this cluster, members before their clusters; the nested
    // clusters among them are marked as destroyed by this one.
    NameRefArray doomedMembers();
    // The members take this cluster's stacks; a nested cluster passes them on in its own turn.
    void pushMaterialsToOwnMembers();
    // The union of the members' boxes into the cached box; nested clusters give their cached box.
    void gatherMemberBounds(int quality);

    // The phases of registerCommands, in the order the keywords are written.
    void registerKindKeywords();
    void registerSmoothnessKeywords();
    void registerMemberKeywords();
    static int readBegin(CommandIO& io, ObjectC& cluster);
    static int readEnd(CommandIO& io, ObjectC& cluster);

    Bounds3D clusterBounds_;
    NameRefArray members_{0, 10};
    int32_t clusterType_ = kClusterNone;
    MaterialStackArray frontStacks_{0, 10};
    MaterialStackArray backStacks_{0, 10};
    MaterialStackArray styleFrontStacks_{0, 10};
    MaterialStackArray styleBackStacks_{0, 10};
    // One bit per kind of walk over the members (bounds, staleness, marks, materials) while it
    // runs, and the mark of a cluster being destroyed, so that a ring of members ends where it
    // started.
    uint8_t walks_ = 0;
    bool destroying_ = false;
    // Set on a nested cluster whose members the cluster destroying it destroys.
    bool membersTaken_ = false;
    // Per quality (Preview, Render, Preview2D), the staleness epoch at which the cluster was last
    // found up to date with everything below it (0: never); the quality and the placement epoch
    // (Transform::changeEpoch) the cached box was gathered at.
    static constexpr int kKeptQualities = 3;
    uint64_t upToDateAt_[kKeptQualities] = {};
    int boxQuality_ = -1;
    uint64_t boxPlacements_ = 0;
};

// Registers "ObjectC" with the scene's member factory; the application calls it once at start-up.
void registerObjectCClass();
