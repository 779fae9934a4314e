#pragma once
// Placing scene nodes by their pivots (the origin of their Transform): where a node's pivot is
// in the world, moving a node so that its pivot lands on a world point, centring a group of
// nodes on the world origin, and centring the pivot of an object set's object. The object
// manager applies numeric positions and centres the selection with them, the object import
// places new objects at a reference node's pivot, and the statistics show the pivot.
//
// Each operation changes only the transforms of the nodes it is given (their descendants move
// with them); none records undo or tells a panel: the calling command does.

#include <cstdint>

#include "core/ptr_array.h"
#include "core/vectors.h"

class DAGNode;
class SceneX;

// The node's pivot carried into the world by its world matrix.
Vector3 getNodeWorldPivot(DAGNode& node);

// Moves the node by changing its translate so that its world pivot lands on (x, y, z), whatever
// its parents' rotations and scales and its own transform order. When the placement above the
// node cannot be undone (a parent scaled to nothing), the world difference is added to the
// translate as it is. A target equal to the current world pivot leaves the translate exactly as
// it was. Always 0.
int32_t moveNodePivotTo(DAGNode& node, double x, double y, double z);

// Moves the given nodes together so that the centre of the combined world box of them and all
// their descendants lies on the world origin (blank text characters do not count); with keepZ
// only x and y are centred. Each node is moved in the world by the same amount, its local
// matrix taking the new placement under its parent; a node listed twice, or below another
// listed node, moves once, with the node above it. Null entries are passed over. Always 0.
int32_t centreNodesAtOrigin(const PtrArray<DAGNode*>& nodes, bool keepZ);

// Moves the pivot of the object that stands for the object set (getObjectSetName) to the centre
// of the world box of the object and its descendants, keeping them in place
// (Object::centerOrigin). 0; -1 when the index is no set's (outside 0 to 15), the scene is null
// or it has no object of the set's name.
int32_t centreObjectSetPivot(SceneX* scene, int32_t setIndex);
