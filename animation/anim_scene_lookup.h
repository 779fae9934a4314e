#pragma once
// The scene members the animation records name, found and made by kind: group nodes, objects
// and cameras by name, their indexes in the scene's arrays (animation presets name members by
// index), and the members a record makes when it names one that does not exist: a group node, or
// a placeholder null object for a preset's element. Members are made through the scene's member
// factory ("Group", "ObjectP"), so a scene without those classes makes none and the record keeps
// only the name.

#include "core/ptr_array.h"
#include "core/vectors.h"

class DAGNode;
class NameRef;
class Object;
class Scene;
class SceneMember;

namespace animlookup {

inline constexpr const char* kGroupClass = "Group";
inline constexpr const char* kPlaceholderObjectClass = "ObjectP";
// The primitive object class; the members made of it are turned into plain nulls.
inline constexpr const char* kNullObjectClass = "ObjectP";

// The node as an object; null for none or a node of another kind.
Object* asObject(DAGNode* node);
// The node a record names; null when the name is empty or names no node.
DAGNode* nodeOf(const NameRef& name);

// The live node of that name and kind; null when none.
DAGNode* findGroup(const Scene* scene, const char* name);
DAGNode* findObject(const Scene* scene, const char* name);
DAGNode* findCamera(const Scene* scene, const char* name);
// The camera at an index of the scene's camera array; null outside.
DAGNode* getCamera(const Scene* scene, int index);
// The member's index in the object or camera array; -1 when absent.
int objectIndex(const Scene* scene, const SceneMember* member);
int cameraIndex(const Scene* scene, const SceneMember* member);
// The object at an index of the object array; null outside.
DAGNode* getObject(const Scene* scene, int index);

// A new group node, or placeholder object, of the name in the scene; null when the scene cannot
// make one (no factory for the class, or a scene that is no SceneX).
DAGNode* makeGroup(Scene* scene, const char* name);
DAGNode* makePlaceholderObject(Scene* scene, const char* name);
// A plain null object of the name (the nulls that hold a text unit's characters); null when the
// scene cannot make one.
DAGNode* makeNullObject(Scene* scene, const char* name);

// A character object that shows nothing of its own: a blank, a return, a line feed or code 1.
bool isBlankCharacter(DAGNode* node);
// The centre of the combined world box of the nodes, blank characters left out; the origin
// when nothing has a box. Element groups are placed at it, the document centres nodes on it.
Vector3 objectsCenter(const PtrArray<DAGNode*>& nodes);

}  // namespace animlookup
