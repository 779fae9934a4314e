#pragma once
// DAGNode: a scene member that has a place in the scene graph: a Transform (its placement in its
// parent's frame), a flag word, a parent and an ordered list of children. Objects, cameras,
// lights and groups are nodes; every scene has one Root at the top.
//
// The parent is kept both as a name handle (how the file names it, and how callers name a parent
// that may not exist yet) and as the linked node; the link and the parent's list of children
// always agree, so a node never points at a deleted node. A parent named before its node exists
// (while a scene is read) is linked when the scene finishes loading (SceneX::relinkNodes).
//
// The world matrix is the node's local matrix followed by its parent's world matrix (row
// vectors), or the local matrix alone under the root or without a parent.
//
// Flags (the flag word): 0x2 hidden by solo (transient, never written), 0x10 vis, 0x20 solo,
// 0x40 solo_ghost, 0x80 locked, 0x100 editor_vis, 0x200 editor_solo, 0x400 editor_solo_ghost,
// 0x1000 open_hierarchy, 0x2000 link_children. With ancestors, the visibility flags must hold on
// the node and every ancestor below the root, as must open_hierarchy; solo, solo_ghost, locked
// and the editor solo flags count when the node or any ancestor below the root has them.
//
// Keyword lines (after the member's name line): "parent" with the parent's name and "childIndex"
// with the node's place among its parent's children (both only with a parent), "nodeFlags" with
// the flag word less its transient bits, "transformOrder" and "rotateOrder" in double quotes,
// then "origin", "translate", "rotate" and "scale" with three numbers each.

#include <algorithm>
#include <atomic>

#include "core/bounds3d.h"
#include "core/matrix4.h"
#include "core/name_ref.h"
#include "core/scene_member.h"
#include "core/transform.h"
#include "core/vectors.h"

// Declared only: the node answers whether it is one (asObject), objects/ defines it.
class Object;

class DAGNode : public SceneMember {
  public:
    enum Flag : unsigned {
        kHiddenBySolo = 0x2,
        kVisible = 0x10,
        kSolo = 0x20,
        kSoloGhost = 0x40,
        kLocked = 0x80,
        kEditorVisible = 0x100,
        kEditorSolo = 0x200,
        kEditorSoloGhost = 0x400,
        kOpenHierarchy = 0x1000,
        kLinkChildren = 0x2000,
    };
    // The flags of a new node.
    static constexpr unsigned kDefaultFlags = kVisible | kEditorVisible | kOpenHierarchy;
    // Flags that are never written.
    static constexpr unsigned kTransientFlags = kHiddenBySolo;
    // Deeper hierarchies are refused (a guard against runaway files).
    static constexpr int kMaxDepth = 10000;

    // A new node: identity transform with orders "trs" and "xyz", default flags, no parent, no
    // children.
    DAGNode(Scene* scene, int memberType, const char* name);
    // A copy of the source within the scene under the name (SceneMember's form), and a copy into
    // a target scene under a copy mode. Both copy the flags, the transform, the per-pass
    // transforms and the parent's name, and are linked under the node of that name when the
    // scene holds one; a copy has no children.
    DAGNode(Scene* scene, const char* name, const DAGNode& source);
    DAGNode(Scene* target, const DAGNode& source, int copyMode);
    // Hands the children to the node's parent (without changing their transforms) and leaves
    // the parent's children.
    ~DAGNode() override;

    // ---------------------------------------------------------------- virtual operations
    // Copies the flag word and the transform.
    virtual void copyNodeState(const DAGNode& source);
    // The node's own transform, changed in place by its users.
    virtual Transform& getTransform();
    // A copy of the transform whose matrix is the world matrix; returns out.
    virtual Transform& getWorldTransform(Transform& out);
    // The world matrix, cached until a transform or a parent link changes anywhere (see
    // Transform::changeEpoch); the reference stays valid until the next call. It writes the
    // caches of the node and its ancestors, so parallel loops read matrices taken before.
    virtual const Matrix4& getWorldMatrix();
    // Picking: true when the segment from start to end (world space) meets the node's surface
    // before the parameter inOutT, which then receives the nearer parameter. A plain node has
    // no surface and is never hit.
    virtual bool hitTestRay(const Vector3& start, const Vector3& end, double& inOutT);
    // The node's own box at a quality (computeBounds).
    virtual Bounds3D getBounds(int quality);
    // The box of the node's own geometry in its own space; a plain node has none (empty box).
    virtual void computeBounds(Bounds3D& out, int quality);
    // The box of computeBounds at quality 0 carried into the world by the world matrix.
    virtual void getWorldBounds(Bounds3D& out);
    // Registers the member's and the node's keywords in the calling class's table.
    virtual void registerCommands();
    // The node whose whole subtree a linked selection takes in place of this node
    // (Scene::extendSelectionToLinked): the parent when it links its children (kLinkChildren,
    // the fragments of an object), else none. Text characters answer their block's group node.
    virtual DAGNode* getLinkedSelectionRoot();
    // The face profile of an extruded object (a text character's is a text-character profile);
    // other nodes have none.
    virtual SceneMember* getFaceProfile() { return nullptr; }
    // True for a null object (a primitive of kind NULL or GROUP_NULL), which only groups and
    // places its children; other nodes are not.
    virtual bool isNullObject() const { return false; }
    // True for a null object that stands for a text block; other nodes are not.
    virtual bool isTextBlockNull() const { return false; }

    int writeCommands(CommandIO& io) override;

    // ---------------------------------------------------------------- hierarchy
    DAGNode* getParent() const { return parent_; }
    // The name of the parent, as linked or as named ("" when none).
    const char* getParentName() const;
    // The child at an index, null outside.
    DAGNode* getChild(int index) const;
    // The number of direct children, or with recursive of all descendants.
    int countChildren(bool recursive) const;
    int indexOfChild(const DAGNode* child) const;
    // True when node is this node's parent, grandparent...
    bool isDescendantOf(const DAGNode* node) const;
    bool isRoot() const { return getMemberType() == kMemberTypeRoot; }

    // Re-parents the node under the node the handle names, keeping the node's world matrix (its
    // transform takes the matrix that gives the same world placement under the new parent).
    // Nothing when the handle names no node, the node itself, a descendant of the node, a node of
    // another scene, or the current parent; nothing either when the hierarchy would grow deeper
    // than kMaxDepth.
    void setParent(const NameRef& parent);
    // The same by name; the name is entered in the scene's table when absent.
    void setParentByName(const char* name);
    // Links the node under the parent without touching its transform, appended to the children
    // (or at childIndex when that is within the list); null unlinks. false (nothing changes) for
    // the refusals of setParent.
    bool linkParent(DAGNode* parent, int childIndex = -1);

    // ---------------------------------------------------------------- flags
    unsigned getFlags() const { return flags_; }
    void setFlags(unsigned flags) { flags_ = flags; }
    // Sets or clears the bits.
    void setFlag(unsigned bits, bool on);
    // True when any of the bits is set.
    bool hasFlag(unsigned bits) const { return (flags_ & bits) != 0; }
    void setVisible(bool on) { setFlag(kVisible, on); }
    void setSolo(bool on) { setFlag(kSolo, on); }
    void setSoloGhost(bool on) { setFlag(kSoloGhost, on); }
    void setLocked(bool on) { setFlag(kLocked, on); }
    void setOpenHierarchy(bool on) { setFlag(kOpenHierarchy, on); }
    bool isVisible(bool withAncestors) const { return allHave(kVisible, withAncestors); }
    bool isEditorVisible(bool withAncestors) const {
        return allHave(kEditorVisible, withAncestors);
    }
    bool isOpenHierarchy(bool withAncestors) const {
        return allHave(kOpenHierarchy, withAncestors);
    }
    bool isSolo(bool withAncestors) const { return anyHas(kSolo, withAncestors); }
    bool isSoloGhost(bool withAncestors) const { return anyHas(kSoloGhost, withAncestors); }
    bool isLocked(bool withAncestors) const { return anyHas(kLocked, withAncestors); }
    bool isEditorSolo(bool withAncestors) const { return anyHas(kEditorSolo, withAncestors); }
    bool isEditorSoloGhost(bool withAncestors) const {
        return anyHas(kEditorSoloGhost, withAncestors);
    }
    // Visible with every ancestor below the root.
    bool isVisibleInTree() const { return isVisible(true); }
    // Visible, not hidden by solo, and every ancestor visible.
    bool isDisplayed() const { return isVisible(true) && !hasFlag(kHiddenBySolo); }

    // ---------------------------------------------------------------- per-pass transforms
    // The transforms a node carries for the passes of a motion-blurred frame; when there are
    // any, the renderer places the node by the transform of the pass's index.
    TransformArray& getPassTransforms() { return passTransforms_; }
    const TransformArray& getPassTransforms() const { return passTransforms_; }
    int getPassTransformCount() const { return passTransforms_.count(); }

    // The node of a member, or null when the member is no node.
    static DAGNode* fromMember(SceneMember* member) {
        return member ? member->asDAGNode() : nullptr;
    }
    DAGNode* asDAGNode() override { return this; }
    // The node as an object (objects/base/object.h), or null: a plain node, a group, a camera
    // or a light is none. Asked for every element of every frame, so it is one virtual call where
    // a dynamic cast would walk the class's ancestry comparing type names.
    virtual Object* asObject() { return nullptr; }
    virtual const Object* asObject() const { return nullptr; }

    // Keyword handlers.
    static int readParent(CommandIO& io, DAGNode& node);
    static int readChildIndex(CommandIO& io, DAGNode& node);
    static int readNodeFlags(CommandIO& io, DAGNode& node);
    static int readTransformOrder(CommandIO& io, DAGNode& node);
    static int readRotateOrder(CommandIO& io, DAGNode& node);
    // "origin", "translate", "rotate" and "scale": a vector handed to the transform's setter.
    template <void (Transform::*Set)(const Vector3&)>
    static int readTransformVector(CommandIO& io, DAGNode& node);
    template <Vector3 (Transform::*Get)() const>
    static int writeTransformVector(CommandIO& io, DAGNode& node, const char* keyword);

  private:
    friend class SceneX;

    bool allHave(unsigned bits, bool withAncestors) const;
    bool anyHas(unsigned bits, bool withAncestors) const;
    // The number of ancestors above the node, and the depth of its deepest descendant below it.
    int depth() const;
    int subtreeHeight() const;
    void copyFrom(const DAGNode& source);
    // Takes the node out of its parent's children.
    void unlinkFromParent();
    // Every change of a parent link, anywhere: every kept depth is stale from here.
    static void noteLinkChange() { linkEpoch_.fetch_add(1, std::memory_order_relaxed); }
    void keepDepth(int depth) const {
        keptDepth_ = depth;
        keptDepthEpoch_ = linkEpoch_.load(std::memory_order_relaxed);
    }

    // The children in order. Taking a child out leaves a hole where it stood, and the next
    // reader of the list closes every hole at once: a node whose children leave one after
    // another (regrouped under word or line nulls, say) pays once for its list, not once per
    // child. Readers may run on many threads; the writers below run on one.
    const PtrArray<DAGNode*>& children() const;
    bool hasChildren() const;
    void appendChild(DAGNode* child);
    // At index (within the list), else appended.
    void insertChild(DAGNode* child, int index);
    void removeChild(DAGNode* child);
    void clearChildren();
    // Sorts the children (settled first) and renumbers them.
    template <typename Less>
    void sortChildren(Less less) {
        children();
        std::stable_sort(children_.begin(), children_.end(), less);
        numberChildren(0);
    }
    void numberChildren(int from) const;

    // What every frame reads of every node (the flags, the links, the transform) comes first,
    // so that a walk over thousands of nodes touches few cache lines of each.
    unsigned flags_ = kDefaultFlags;
    mutable std::atomic<int> childHoles_{0};
    DAGNode* parent_ = nullptr;  // the parent as linked
    mutable PtrArray<DAGNode*> children_;  // with holes (null) while childHoles_ is not 0
    mutable int childSlot_ = -1;  // where the node stands in its parent's children_
    Transform transform_;
    NameRef parentName_;  // the parent as named
    TransformArray passTransforms_;
    int loadChildIndex_ = -1;  // the "childIndex" read, until the scene links its nodes
    // The depth found last, kept while no parent link changes anywhere (keptDepthEpoch_ equal
    // to linkEpoch_): every new link checks the depth limit, and a chain nested one level at a
    // time would otherwise walk the whole chain above each new level. Links change, and
    // depths are asked, on the editing thread only.
    mutable int keptDepth_ = -1;
    mutable uint64_t keptDepthEpoch_ = 0;
    static inline std::atomic<uint64_t> linkEpoch_{1};

  protected:
    // The world matrix last computed (subclasses that place themselves otherwise store theirs),
    // valid while Transform::changeEpoch () is still worldEpoch_ (0: never computed).
    Matrix4 worldMatrix_;
    uint64_t worldEpoch_ = 0;
};

// The scene's top node: member type 10, named "root", class "Root"; never written.
class Root : public DAGNode {
  public:
    static constexpr const char* kName = "root";
    explicit Root(Scene* scene);
    ~Root() override;

    CommandTable* getCommandTable() override;
    const char* getClassName() override { return "Root"; }
};

// Appends to out a handle to every descendant of the node (not the node itself), each child's
// subtree in the children's order, a node before its children or, with childrenFirst, after
// them.
void collectDescendantNodes(const DAGNode* node, NameRefArray& out, bool childrenFirst = false);
