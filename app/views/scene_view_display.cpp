// The scene view's display lists (what it draws, draws as ghosts and lets the user pick) and the
// framing of its camera on what it shows.

#include <cstring>

#include "app/views/orvik_scene_view.h"
#include "core/dag_node.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "document/scene_manager.h"
#include "objects/base/object.h"
#include "objects/cameras/camera.h"
#include "objects/extrusion/object_x.h"

namespace {

// The framing leaves this fraction of the view around the objects.
constexpr double kFitMargin = 0.1;

Object* objectNamed(SceneX* scene, const AString& name) {
    return scene ? Object::fromMember(scene->findMember(kMemberTypeObject, name.c_str()))
                 : nullptr;
}

void appendNames(const std::vector<Object*>& objects, std::vector<AString>& names) {
    for (Object* object : objects)
        names.emplace_back(object->getName());
}

// -1: not in the list; else whether the list shows it.
int shownIn(const std::vector<AString>& names, const std::vector<uint8_t>& locked,
            const Object& object, bool flat) {
    for (size_t i = 0; i < names.size(); ++i) {
        if (std::strcmp(names[i].c_str(), object.getName()) != 0) continue;
        if (locked.size() == names.size() && locked[i]) return 0;
        if (flat) return object.isVisibleInTree();
        return object.isVisibleInTree() && object.getOpacity() > 0.0;
    }
    return -1;
}

void fillHandles(SceneX& scene, const std::vector<AString>& names,
                 const std::vector<uint8_t>& locked, NameRefArray& handles, ByteArray& flags) {
    handles.setCount(0);
    flags.setCount(0);
    for (const AString& name : names)
        handles.append(NameRef(scene.getNameTable(), name.c_str()));
    for (uint8_t lock : locked)
        flags.append(lock);
}

}  // namespace

void OrvikSceneView::rebuildDisplayLists() {
    lists_ = NamedDisplayLists();
    SceneX* scene = documentScene();
    if (!scene) return;
    const std::vector<LayerRow> rows = layerRows_ ? layerRows_() : std::vector<LayerRow>{};
    if (rows.empty()) {
        // Without layer rows the shown nodes are drawn as they are, and picked as before.
        lists_.drawn = shownNodes_;
    } else {
        DisplaySwitches switches = switches_;
        switches.flatDrawing = renderParams_.draw2D != 0;
        std::vector<DisplayRow> read;
        for (const LayerRow& row : rows)
            if (DisplayRow out; readDisplayRow(row, switches, out)) read.push_back(out);
        const DisplayLists lists = sortDisplayRows(read, switches_.showHidden);
        appendNames(lists.drawn, lists_.drawn);
        lists_.drawnLocked = lists.drawnLocked;
        appendNames(lists.ghosts, lists_.ghosts);
        lists_.ghostsLocked = lists.ghostsLocked;
        toolState_->setPickFilter({lists.pickable.begin(), lists.pickable.end()});
    }
    shownNodes_.clear();
    for (const AString& name : lists_.drawn)
        if (objectNamed(scene, name)) shownNodes_.push_back(name);
    refresh();
}

void OrvikSceneView::fillDisplayHandles(ViewRenderParams& params) const {
    SceneX* scene = documentScene();
    if (!scene) return;
    params.objectListMode = useShownNodes_;
    fillHandles(*scene, lists_.drawn, lists_.drawnLocked, params.objectList,
                params.objectListFlags);
    fillHandles(*scene, lists_.ghosts, lists_.ghostsLocked, params.ghostList,
                params.ghostListFlags);
    if (!backgroundMap_.isEmpty())
        params.backgroundImageMap.set(scene->getNameTable(), backgroundMap_.c_str());
    fillDocumentBackground(*scene, params);
}

void OrvikSceneView::setShownNodes(const std::vector<AString>& names, bool fit) {
    SceneX* scene = documentScene();
    shownNodes_.clear();
    for (const AString& name : names)
        shownNodes_.push_back(objectNamed(scene, name) ? name : AString());
    rebuildDisplayLists();
    editProfiles_.clear();
    std::vector<SceneMember*> pickable;
    for (const AString& name : shownNodes_) {
        Object* object = objectNamed(scene, name);
        auto* extruded = dynamic_cast<ObjectX*>(object);
        editProfiles_.push_back(extruded && isNodeShown(object) ? extruded->getOutlineProfile()
                                                                 : nullptr);
        pickable.push_back(object);
    }
    if (fit) fitView(false, false);
    toolState_->setPickFilter(pickable);
}

bool OrvikSceneView::isNodeShown(Object* object) const {
    if (!object) return false;
    const bool flat = renderParams_.draw2D != 0;
    const int drawn = shownIn(lists_.drawn, lists_.drawnLocked, *object, flat);
    if (drawn >= 0) return drawn != 0;
    return shownIn(lists_.ghosts, lists_.ghostsLocked, *object, flat) > 0;
}

bool OrvikSceneView::isNodeLocked(DAGNode* node) {
    return node && node->isLocked(true);
}

std::vector<Object*> OrvikSceneView::framedObjects(bool selectedOnly) const {
    SceneX* scene = documentScene();
    std::vector<Object*> objects;
    for (const AString& name : shownNodes_) {
        Object* object = objectNamed(scene, name);
        if (!object || (selectedOnly && !object->isSelected())) continue;
        objects.push_back(object);
        NameRefArray descendants;
        collectDescendantNodes(object, descendants, true);
        for (const NameRef& child : descendants)
            if (Object* member = Object::fromMember(child.getValueAs<SceneMember>()))
                objects.push_back(member);
    }
    return objects;
}

void OrvikSceneView::fitView(bool selectedOnly, bool decideFlat) {
    bindToolState();
    std::vector<Object*> objects = framedObjects(selectedOnly);
    const bool flat = decideFlatFraming(objects);
    if (decideFlat) flatFraming_ = flat;
    Camera* camera = toolState_->getCamera();
    if (!camera || objects.empty()) return;
    PtrArray<DAGNode*> nodes;
    for (Object* object : objects)
        nodes.append(object);
    // The objects' world boxes are framed; the flat drawing frames their flat boxes.
    camera->frameNodes(nodes, kFitMargin, false, renderParams_.draw2D != 0);
    refresh();
}
