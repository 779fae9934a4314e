#include "animation/anim_scene_lookup.h"

#include "core/dag_node.h"
#include "core/scene_x.h"
#include "objects/primitives/object_p.h"

namespace animlookup {

namespace {

DAGNode* findNode(const Scene* scene, int type, const char* name) {
    if (!scene || !name) return nullptr;
    return DAGNode::fromMember(scene->findMember(type, name));
}

DAGNode* makeNode(Scene* scene, const char* className, const char* name) {
    auto* sceneX = dynamic_cast<SceneX*>(scene);
    if (!sceneX) return nullptr;
    SceneMember* member = sceneX->createMember(className);
    DAGNode* node = DAGNode::fromMember(member);
    if (!node) {
        if (member) deleteSceneMember(member);
        return nullptr;
    }
    node->setName(name ? name : "");
    return node;
}

}  // namespace

DAGNode* findGroup(const Scene* scene, const char* name) {
    return findNode(scene, kMemberTypeGroup, name);
}
DAGNode* findObject(const Scene* scene, const char* name) {
    return findNode(scene, kMemberTypeObject, name);
}
DAGNode* findCamera(const Scene* scene, const char* name) {
    return findNode(scene, kMemberTypeCamera, name);
}
DAGNode* getCamera(const Scene* scene, int index) {
    return scene ? DAGNode::fromMember(scene->getMember(kMemberTypeCamera, index)) : nullptr;
}
DAGNode* getObject(const Scene* scene, int index) {
    return scene ? DAGNode::fromMember(scene->getMember(kMemberTypeObject, index)) : nullptr;
}
int objectIndex(const Scene* scene, const SceneMember* member) {
    return scene && member ? scene->indexOfMember(member, kMemberTypeObject) : -1;
}
int cameraIndex(const Scene* scene, const SceneMember* member) {
    return scene && member ? scene->indexOfMember(member, kMemberTypeCamera) : -1;
}

DAGNode* makeGroup(Scene* scene, const char* name) {
    return makeNode(scene, kGroupClass, name);
}
// The primitive class's new member is a custom mesh: the records want a plain null.
DAGNode* makeNull(Scene* scene, const char* className, const char* name) {
    DAGNode* node = makeNode(scene, className, name);
    if (auto* primitive = dynamic_cast<ObjectP*>(node)) primitive->becomeNull(ObjectP::kNull3D);
    return node;
}

DAGNode* makePlaceholderObject(Scene* scene, const char* name) {
    return makeNull(scene, kPlaceholderObjectClass, name);
}
DAGNode* makeNullObject(Scene* scene, const char* name) {
    return makeNull(scene, kNullObjectClass, name);
}

Object* asObject(DAGNode* node) {
    return Object::fromNode(node);
}

DAGNode* nodeOf(const NameRef& name) {
    return DAGNode::fromMember(name.getValueAs<SceneMember>());
}

}  // namespace animlookup
