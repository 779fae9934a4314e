#pragma once
// Group: the scene-graph node that only groups (member type 5). It has a transform, a parent and
// children like every node and nothing else: no geometry, material or port. A scene keeps its
// groups in their own typed array.
//
// Block "Group": the node's lines, closed by "end Group"; an "end" naming any other class fails
// and leaves the group the stream's target.
//
// Groups the member factory makes while a file is read are first named "|ORVIK_GROUP" and the
// next value of a program-wide counter (the block's name line then names them); the leading '|'
// marks a reserved internal name, which other code recognises by its first twelve characters.

#include "core/dag_node.h"

class Group : public DAGNode {
  public:
    static constexpr const char* kClassName = "Group";
    // The reserved prefix of internal group names, and its length.
    static constexpr const char* kInternalPrefix = "|ORVIK_GROUP";
    static constexpr int kInternalPrefixLength = 12;

    // A new group of the scene under the name (transform order "trs").
    Group(Scene* scene, const char* name);
    // A copy of the source node's node data within the scene under the name.
    Group(Scene* scene, const char* name, const DAGNode& source);
    // A copy into another scene under a copy mode (the node's rules).
    Group(Scene* target, const DAGNode& source, int copyMode);
    ~Group() override;

    static Group* fromMember(SceneMember* member);

    CommandTable* getCommandTable() override;
    const char* getClassName() override { return kClassName; }
    int getMemberType() const override { return kMemberTypeGroup; }
    // A group refers to no other member: only its own mark is set.
    void markInUse() override;
    // The node's keywords and "end".
    void registerCommands() override;

    // True when the name begins with the reserved prefix (names shorter than it never match).
    static bool isInternalGroupName(const char* name);
    // The number after the reserved prefix ("%d"), 0 when there is none or the name is not an
    // internal group name.
    static int internalGroupNumber(const char* name);
    // The next internal name, "|ORVIK_GROUP<n>" with n from the program-wide counter, into a
    // buffer of at least 32 bytes.
    static void makeInternalGroupName(char* buffer, int size);
};

// Registers "Group" with the scene's member factory; the application calls it once at start-up.
void registerGroupClass();
