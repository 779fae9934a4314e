#pragma once
// The poses of a text's track across a rebuild of its characters: what the first character's
// element record holds in each pose is remembered before the build, and afterwards every
// character's record of each pose is re-based on it. Spreading gives every character the first
// character's placement in the pose (the whole text turns and moves as one, each character keeping
// its own pivot); without spreading every character's pose placement is cleared. A pose whose
// first record does nothing (identity) is left alone when spreading.

#include <initializer_list>
#include <vector>

#include "core/matrix4.h"
#include "core/ptr_array.h"
#include "core/vectors.h"

class AnimTrack;
class DAGNode;
class Object;

// The first character's element record in one pose: its first transform's matrix without the
// origin and that origin, its second transform's matrix without the origin, and whether each
// transform does anything. A pose without a record for the character keeps identities.
struct TextPoseRecord {
    Matrix4 first;
    Vector3 origin{0.0, 0.0, 0.0};
    Matrix4 second;
    bool firstDiffers = false;
    bool secondDiffers = false;
};

// One record per pose (transitions passed over) of the track, for the node.
std::vector<TextPoseRecord> rememberTextPoses(const AnimTrack& track, const DAGNode* firstNode);

// Every object's record in pose i of the track re-based on records[i].
void rebaseTextPoses(const AnimTrack& track, const std::vector<TextPoseRecord>& records,
                     const PtrArray<Object*>& objects, bool spread);

// The matrix of a move by the vector, and the product of the factors in order (identity for
// none): what the text build and its poses compose placements with.
Matrix4 translationMatrix(const Vector3& v);
Matrix4 matrixProduct(std::initializer_list<Matrix4> factors);
