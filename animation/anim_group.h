#pragma once
// AnimGroup: a named group of the elements of one segment. It names a group node of the scene,
// under which the member objects are placed while the group is applied, and lists the members by
// name; it is hard or soft, and marked automatic when the grouping operations made it. Each
// segment owns its own groups; segments that group the same nodes hold separate records naming
// the same group node. Deleting a record leaves its node in the scene.
//
// Block "AnimGroup": groupName "<node>", groupType "hard"/"soft", autoGroup 1/0, then one
// groupObject line per member (the member's object index in preset mode). Reading: any groupType
// but "hard" is soft; a groupName or groupObject naming no member is skipped, except in preset
// mode, where a group node, or a placeholder null object, of that name is made; a member is never
// listed twice by the reader.

#include <cstdint>

#include "core/command_enabler.h"
#include "core/name_ref.h"
#include "core/ptr_array.h"

class CommandIO;
class DAGNode;
class Scene;

class AnimGroup : public CommandEnabler {
  public:
    static constexpr const char* kClassName = "AnimGroup";

    // A group of the scene named name: the scene's group node of that name, made when there is
    // none (when the scene can make one).
    AnimGroup(Scene* scene, const char* name, int groupType);
    ~AnimGroup() override = default;
    AnimGroup(const AnimGroup&) = delete;
    AnimGroup& operator=(const AnimGroup&) = delete;

    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override { return classCommandTable<AnimGroup>(); }
    const char* getClassName() override { return kClassName; }

    Scene* getScene() const { return scene_; }
    const NameRef& getGroupName() const { return groupName_; }
    int getGroupType() const { return groupType_; }
    void setGroupType(int type) { groupType_ = type; }
    bool getAutoGroup() const { return autoGroup_; }
    void setAutoGroup(bool on) { autoGroup_ = on; }
    const NameRefArray& getMemberNames() const { return members_; }

    // The group node, or null.
    DAGNode* getGroupNode() const;
    // The name handle names the node (empty for null).
    void setGroupNode(DAGNode* node);
    // Makes a group node of the handle's name when none bears it.
    void ensureGroupNode();

    // Whether a member resolves to node; index (when given) receives its place or -1.
    bool isMember(const DAGNode* node, int* index = nullptr) const;
    // out becomes the members' nodes in order (null for a name that names no node); returns out.
    PtrArray<DAGNode*>& getMembers(PtrArray<DAGNode*>& out) const;
    // The member list becomes the nodes' names.
    void setMembers(const PtrArray<DAGNode*>& nodes);
    // -1 when node is a member already, else appends it and returns 0.
    int addMember(DAGNode* node);
    // Appends every node's name (no test for duplicates).
    void appendMembers(const PtrArray<DAGNode*>& nodes);
    // Re-parents every node of the list under the scene's root and takes the members among them
    // out of the list.
    void removeMembers(const PtrArray<DAGNode*>& nodes);
    // Takes the members that are among the nodes out of the list; nothing is re-parented.
    void removeMembersKeepParents(const PtrArray<DAGNode*>& nodes);
    // Re-parents every member that resolves under the scene's root.
    void unparentMembers();
    // Moves the group node to the centre of the members' combined world box: with reset the node
    // transform becomes the identity with its origin there; without, its translate moves so that
    // translate plus origin is there.
    void placeGroupNode(bool reset);
    // For a group read from an animation preset, whose member names are object indexes: out
    // becomes the scene's objects at those indexes (indexes outside are skipped).
    void resolveIndexMembers(const Scene* scene, PtrArray<DAGNode*>& out) const;

    // The other may belong to another scene (see the comment in the source); autoGroup is kept.
    void assignFrom(const AnimGroup& other);
    // Re-points the names after a track was copied into another scene under new names.
    void remapReferences(const PtrArray<DAGNode*>& oldNodes, const PtrArray<DAGNode*>& newNodes,
                         const PtrArray<AnimGroup*>& oldGroups, const NameRefArray& newGroupNames);

    static int readGroupName(CommandIO& io, AnimGroup& group);
    static int readGroupType(CommandIO& io, AnimGroup& group);
    static int readAutoGroup(CommandIO& io, AnimGroup& group);
    static int readGroupObject(CommandIO& io, AnimGroup& group);

  private:
    static void registerKeywords(CommandTable* table);
    static int writeMembers(CommandIO& io, AnimGroup& group, const char* keyword);
    NameHashTable* table() const;

    Scene* scene_;
    NameRef groupName_;
    NameRefArray members_{0, 10};
    int32_t groupType_ = 0;
    bool autoGroup_ = false;
};
