#include "objects/base/object.h"

#include <atomic>
#include <cmath>

#include "core/change_notices.h"
#include "core/command_io.h"
#include "core/keyword_fields.h"
#include "core/scene.h"
#include "geometry/packed_obj_db.h"
#include "materials/material_mapping.h"
#include "objects/base/object_ports.h"

namespace {

std::atomic<double> defaultHardShadingAngle{40.0};

// A port of each kind at the three quality levels, in the order Preview2D, Preview, Render.
template <typename Port>
struct QualityPorts {
    QualityPorts(Object::PortKind kind, Object* owner)
        : preview2D(Object::portName(kind, kQualityPreview2D), owner),
          preview(Object::portName(kind, kQualityPreview), owner),
          render(Object::portName(kind, kQualityRender), owner) {}

    // Quality 2 Preview2D, 0 Preview, any other value Render.
    Port& at(int quality) {
        return quality == kQualityPreview2D ? preview2D
               : quality == kQualityPreview ? preview
                                            : render;
    }

    Port preview2D;
    Port preview;
    Port render;
};

}  // namespace

double getDefaultHardShadingAngle() {
    return defaultHardShadingAngle.load();
}

void setDefaultHardShadingAngle(double degrees) {
    defaultHardShadingAngle.store(degrees);
}

// The fifteen ports, built (and entered in the port table) in this order and destroyed in
// reverse.
struct Object::StandardPorts {
    explicit StandardPorts(Object* owner)
        : bounds(kBounds, owner),
          display(kDisplayGeometryKind, owner),
          worldVertex(kWorldVertex, owner),
          worldNormal(kWorldNormal, owner),
          gradients(kGradients, owner) {}

    // Every port of a quality, in construction order.
    std::array<ObjectPortBase*, 5> of(int quality) {
        return {&bounds.at(quality), &display.at(quality), &worldVertex.at(quality),
                &worldNormal.at(quality), &gradients.at(quality)};
    }

    QualityPorts<BoundsPort> bounds;
    QualityPorts<DisplayGeometryPort> display;
    QualityPorts<WorldVertexPort> worldVertex;
    QualityPorts<WorldNormalPort> worldNormal;
    QualityPorts<GradientsPort> gradients;
};

const char* Object::portName(PortKind kind, int quality) {
    static const char* const kNames[5][3] = {
        {"Preview2DBounds", "PreviewBounds", "RenderBounds"},
        {"Preview2DDisplayGeometry", "PreviewDisplayGeometry", "RenderDisplayGeometry"},
        {"Preview2DWorldVertex", "PreviewWorldVertex", "RenderWorldVertex"},
        {"Preview2DWorldNormal", "PreviewWorldNormal", "RenderWorldNormal"},
        {"Preview2DGradients", "PreviewGradients", "RenderGradients"},
    };
    const int k = kind >= kBounds && kind <= kGradients ? kind : kBounds;
    const int column = quality == kQualityPreview2D ? 0 : quality == kQualityPreview ? 1 : 2;
    return kNames[k][column];
}

// ------------------------------------------------------------------------------ construction

Object::Object(Scene* scene, const char* name)
    : DAGNode(scene, kMemberTypeObject, name), ports_(std::make_unique<StandardPorts>(this)) {
    initDefaults();
}

Object::Object(Scene* scene, const char* name, const Object& source)
    : DAGNode(scene, name, source), ports_(std::make_unique<StandardPorts>(this)) {
    copyConstructedFields(source);
    copyObjectSettings(source);
}

Object::Object(Scene* target, const Object& source, int copyMode)
    : DAGNode(target, source, copyMode), ports_(std::make_unique<StandardPorts>(this)) {
    copyConstructedFields(source);
    copyObjectSettings(source);
}

void Object::initDefaults() {
    hardShadingAngle_ = getDefaultHardShadingAngle();
    setFlag(kLinkChildren, true);
    setFlag(kOpenHierarchy, false);
}

// The fields the settings copy leaves alone take the source's values in a copy, so that a copied
// fragment keeps its numbers along with its flags.
void Object::copyConstructedFields(const Object& source) {
    hardShadingAngle_ = getDefaultHardShadingAngle();
    numFragments_ = source.numFragments_;
    fragmentIndex_ = source.fragmentIndex_;
    projected2D_ = source.projected2D_;
    groupType_ = source.groupType_;
}

Object::~Object() {
    // The scene is told before the object's parts go, so its selection never holds a half-gone
    // object.
    if (Scene* scene = getScene(); scene && scene->isInSelection(this))
        scene->removeFromSelection(this, false);
    ports_.reset();
}

Object* Object::fromMember(SceneMember* member) {
    DAGNode* node = DAGNode::fromMember(member);
    return node ? node->asObject() : nullptr;
}

void Object::copyObjectSettings(const Object& source) {
    copyNodeState(source);
    renderWorldMatrix_ = source.renderWorldMatrix_;
    renderWorldRotation_ = source.renderWorldRotation_;
    faceBoxes_ = source.faceBoxes_;
    springSystem_ = source.springSystem_;
    hardShadingAngle_ = source.hardShadingAngle_;
    inheritParentMapping_ = source.inheritParentMapping_;
    smoothness_ = source.smoothness_;
    smoothnessPreview_ = source.smoothnessPreview_;
    smoothnessRender_ = source.smoothnessRender_;
    placementScale_ = source.placementScale_;
    placementOffset_ = source.placementOffset_;
    flagPart_ = source.flagPart_;
    opacity_ = source.opacity_;
    stateFlags_ = source.stateFlags_;
    rayTree_.reset();
    rayGeometry_ = nullptr;
}

// -------------------------------------------------------------------------- virtual operations

const Matrix4& Object::getWorldMatrix() {
    if (springSystem_) {
        worldMatrix_ = Matrix4();
        return worldMatrix_;
    }
    return DAGNode::getWorldMatrix();
}

void Object::syncMaterialStacks() {
    for (int side : {kFront, kBack}) {
        MaterialStackArray* saved = getMaterialStacks(side);
        if (!saved) continue;
        for (int part = 0; part < saved->count() && part < kPartCount; ++part)
            setWorkingMaterialStack(part, &(*saved)[part], side);
    }
    setUpdateFlag(kUpdateRebuild);
    setUpdateFlag(kUpdateShading);
    updatePortSettings();
    connectPorts();
}

void Object::updateWorldCoordinates(int /*argument*/) {}

void Object::simulateToTime(double time, bool on) {
    if (!springSystem_) return;
    int frame = 0;
    // Frames are whole and within the integers; a time that is not a number runs to the start.
    if (on && std::isfinite(time)) frame = int(std::fmax(-2e9, std::fmin(2e9, std::trunc(time))));
    springSystem_->simulateToFrame(frame, 0, 1, 0);
}

void Object::setHardShadingAngle(double degrees, bool applyNow) {
    hardShadingAngle_ = degrees;
    if (applyNow) {
        if (PackedObjDB* geometry = getDynamicGeometry(kQualityPreview, nullptr))
            geometry->computeVertexNormals(degrees);
    }
    updatePortSettings();
    setUpdateFlag(kUpdateShading);
    announceChange(ChangeKind::appearance);
}

uint8_t Object::setProjected2D(uint8_t on) {
    projected2D_ = on;
    return projected2D_;
}

void Object::setPlacementScale(double x, double y, double z) {
    placementScale_ = {x, y, z};
}

void Object::setPlacementOffset(double x, double y, double z) {
    placementOffset_ = {x, y, z};
}

double Object::mapPlacementX(double x) const {
    if (!projected2D_) return x;
    if (std::fabs(placementScale_[0]) >= 1e-5) x /= placementScale_[0];
    return x - placementOffset_[0];
}

double Object::mapPlacementY(double y) const {
    if (!projected2D_) return y;
    if (std::fabs(placementScale_[1]) >= 1e-5) y /= placementScale_[1];
    return y - placementOffset_[1];
}

uint8_t Object::setAuxFlag(uint8_t on) {
    inheritParentMapping_ = on;
    return inheritParentMapping_;
}

Object::DisplayGeometry* Object::getDisplayGeometry(int quality,
                                                    const DisplayGeometrySettings* settings) {
    DisplayGeometryPort* port = getDisplayGeometryPort(resolveQuality(quality));
    if (settings) port->setSettings(settings);
    return static_cast<DisplayGeometry*>(port->getOutput());
}

void Object::restoreSmoothness(double /*value*/) {
    if (smoothness_ == smoothnessPreview_) return;
    smoothness_ = smoothnessPreview_;
    updatePortSettings();
}

void Object::setSmoothnessPreview(double value) {
    if (value == smoothnessPreview_) return;
    smoothnessPreview_ = value;
    smoothness_ = value;
    updatePortSettings();
    announceChange(ChangeKind::appearance);
}

void Object::setSmoothnessRender(double value) {
    if (value == smoothnessRender_) return;
    smoothnessRender_ = value;
    updatePortSettings();
    announceChange(ChangeKind::appearance);
}

// ------------------------------------------------------------------------------------ flags

void Object::setStateFlag(uint32_t mask, bool on) {
    if (on) {
        stateFlags_ |= mask;
    } else {
        stateFlags_ &= ~mask;
    }
}

bool Object::isShownGivenFragments() const {
    if (hasStateFlag(kStateIsFragment)) {
        const Object* parent = Object::fromNode(getParent());
        return parent && parent->hasStateFlag(kStateAnimateFragments);
    }
    return !(hasStateFlag(kStateHasFragments) && hasStateFlag(kStateAnimateFragments));
}

bool Object::isBuiltForOtherQuality(int quality, uint32_t updateFlags) {
    const bool builtForOther = (updateFlags & kUpdateOtherQuality) != 0;
    if (quality == kQualityRender) return !builtForOther;
    if (quality == kQualityPreview || quality == kQualityPreview2D) return builtForOther;
    return false;
}

// -------------------------------------------------------------------------------- hierarchy

DAGNode* findTopLevelAncestor(DAGNode* node) {
    if (!node) return nullptr;
    if (node->isRoot()) return node;
    for (DAGNode* n = node; n;) {
        DAGNode* parent = n->getParent();
        if (!parent) return nullptr;
        if (parent->isRoot()) return n;
        n = parent;
    }
    return nullptr;
}

bool Object::isTopLevel() const {
    return findTopLevelAncestor(const_cast<Object*>(this)) == this;
}

bool Object::isTopLevelElement(bool wholeObjects) const {
    if (objectKind_ == kKindCluster || isTextBlockNull()) return false;
    const bool fragment = hasStateFlag(kStateIsFragment);
    if (wholeObjects && fragment) return false;
    if (!wholeObjects && !isShownGivenFragments()) return false;
    DAGNode* parent = getParent();
    DAGNode* grandparent = parent ? parent->getParent() : nullptr;
    int levels = 1;
    if (!wholeObjects) {
        const auto* holder = Object::fromNode(fragment ? parent : this);
        if (holder && holder->hasStateFlag(kStateHasFragments) &&
            holder->hasStateFlag(kStateAnimateFragments)) {
            levels = 2;
        }
    }
    if (grandparent && grandparent->isTextBlockNull()) {
        levels = 3;
        const auto* above = Object::fromNode(grandparent->getParent());
        if (above && above->getObjectKind() == kKindCluster) ++levels;
    }
    if (parent && parent->isTextBlockNull()) ++levels;
    // The node that should stand directly under the root: the track's node the element hangs
    // under, so many levels up.
    const DAGNode* node = this;
    for (int i = 0; i < levels; ++i) {
        node = node->getParent();
        if (!node) return false;
    }
    const DAGNode* top = node->getParent();
    return top && top->isRoot();
}

// -------------------------------------------------------------------------- material stacks

MaterialStackArray* Object::stacksOf(int side, bool working) {
    return working ? getStyleMaterialStacks(side) : getMaterialStacks(side);
}

MaterialStack* Object::stackOnDemand(int part, int side, bool working) {
    if (part < 0 || part >= kPartCount) return nullptr;
    MaterialStackArray* stacks = stacksOf(side, working);
    if (!stacks) return nullptr;
    Scene* scene = getScene();
    while (stacks->count() <= part) {
        MaterialStack& added = (*stacks)[stacks->append(MaterialStack())];
        added.appendItem(MaterialStackItem(scene));
    }
    return &(*stacks)[part];
}

MaterialStack* Object::getMaterialStack(int part, int side) {
    return stackOnDemand(part, side, false);
}

MaterialStack* Object::getWorkingMaterialStack(int part, int side) {
    return stackOnDemand(part, side, true);
}

void Object::setStack(int part, const MaterialStack* stack, int side, bool working) {
    if (part < 0 || part >= kPartCount) return;
    MaterialStackArray* stacks = stacksOf(side, working);
    if (!stacks) return;
    // The stack given may live in the array that is about to grow.
    MaterialStack copy;
    if (stack) copy = *stack;
    while (stacks->count() <= part)
        stacks->append(MaterialStack());
    if (!stack) return;
    (*stacks)[part] = copy;
    // The working stacks follow the saved ones as the mesh is built: only the saved ones are
    // news.
    if (!working) announceChange(ChangeKind::appearance);
}

void Object::setMaterialStack(int part, const MaterialStack* stack, int side) {
    setStack(part, stack, side, false);
}

void Object::setWorkingMaterialStack(int part, const MaterialStack* stack, int side) {
    setStack(part, stack, side, true);
}

MaterialStack Object::makeDefaultMaterialStack(const NameRef& material) {
    MaterialStack stack;
    MaterialStackItem* item = stack.appendItem();
    item->material = material;
    item->mappingStyle = kMappingUV;
    return stack;
}

bool Object::getPartImageSize(int part, int& width, int& height, bool force) {
    width = 1;
    height = 1;
    const MaterialStack* stack = getMaterialStack(part, kFront);
    const MaterialStackItem* first = stack ? stack->getItem(0) : nullptr;
    if (!first) return false;
    if (!force && first->mappingStyle != kMappingUVP) return false;
    int w = 0, h = 0;
    first->raiseToTextureResolution(w, h);
    // A material without textures keeps the unit size, so the aspect stays defined.
    if (w > 0) width = w;
    if (h > 0) height = h;
    return true;
}

int Object::getMaxLayerCount() {
    int most = 1;
    for (int side : {kFront, kBack}) {
        if (MaterialStackArray* stacks = getMaterialStacks(side)) {
            for (const MaterialStack& stack : *stacks)
                most = std::max(most, stack.getItemCount());
        }
    }
    return most;
}

// ------------------------------------------------------------------------------------ warps

void Object::clearWarpInstances() {
    warpInstances_.removeAll();
}

void Object::addWarpInstance(const WarpInstance& warp) {
    warpInstances_.append(warp);
}

void Object::setWarpInstances(const WarpInstanceArray& warps) {
    if (&warps == &warpInstances_) return;
    warpInstances_.removeAll();
    for (const WarpInstance& warp : warps)
        warpInstances_.append(warp);
}

void Object::updateAfterWarps() {
    if (!warpInstances_.isEmpty()) setUpdateFlag(kUpdateDeformation);
    updatePortSettings();
    connectPorts();
}

// ----------------------------------------------------------------------------- render caches

void Object::dropRayTracingCaches() {
    if (rayTree_) {
        rayTree_->clear();
        rayTree_.reset();
        if (PackedObjDB* geometry = getDynamicGeometry(kQualityRender, nullptr))
            geometry->dropRayCaches();
    }
    faceBoxes_.setCount(0);
    rayGeometry_ = nullptr;
}

// ------------------------------------------------------------------------------------ ports

Object::BoundsPort* Object::getBoundsPort(int quality) const {
    return &ports_->bounds.at(quality);
}

Object::DisplayGeometryPort* Object::getDisplayGeometryPort(int quality) const {
    return &ports_->display.at(quality);
}

Object::WorldVertexPort* Object::getWorldVertexPort(int quality) const {
    return &ports_->worldVertex.at(quality);
}

Object::WorldNormalPort* Object::getWorldNormalPort(int quality) const {
    return &ports_->worldNormal.at(quality);
}

Object::GradientsPort* Object::getGradientsPort(int quality) const {
    return &ports_->gradients.at(quality);
}

void Object::connectStandardPorts(const char* preview2D, const char* preview, const char* render) {
    const bool linkable = getName()[0] != '\0' && ownsName();
    const std::pair<int, const char*> sources[] = {
        {kQualityPreview2D, preview2D}, {kQualityPreview, preview}, {kQualityRender, render}};
    for (const auto& [quality, source] : sources) {
        for (ObjectPortBase* port : ports_->of(quality)) {
            // A member that lost its name to another would otherwise draw the other's geometry.
            if (linkable && source) {
                port->input().connect(getNameRef(), source);
            } else {
                port->input().disconnect();
            }
        }
    }
}

Object::WorldCoordinateSettings Object::makeWorldCoordinateSettings() {
    WorldCoordinateSettings s;
    s.worldMatrix = getWorldMatrix();
    s.hardShadingAngle = hardShadingAngle_;
    return s;
}

void Object::pushWorldCoordinateSettings() {
    const WorldCoordinateSettings s = makeWorldCoordinateSettings();
    for (int quality : {kQualityPreview2D, kQualityPreview, kQualityRender}) {
        getWorldVertexPort(quality)->setSettings(&s);
        getWorldNormalPort(quality)->setSettings(&s);
    }
}

Object::ObjectDynSettings Object::makeObjectDynSettings(bool reseedFromResult) const {
    ObjectDynSettings s;
    s.reseedFromResult = reseedFromResult ? 1 : 0;
    s.springSystem = springSystem_;
    s.springStamp = springSystem_ ? springSystem_->getChangeCounter() : 0;
    s.warpMatrix = warpMatrix_;
    for (const WarpInstance& warp : warpInstances_)
        s.warps.append(warp);
    return s;
}

// ---------------------------------------------------------------------------------- keywords

int Object::readHasFragments(CommandIO& io, Object& object) {
    int on = 0;
    if (io.readOnOff(on) != 0) return -1;
    object.setStateFlag(kStateHasFragments, on != 0);
    return 0;
}

int Object::readIsFragment(CommandIO& io, Object& object) {
    int on = 0;
    if (io.readOnOff(on) != 0) return -1;
    object.setStateFlag(kStateIsFragment, on != 0);
    return 0;
}

int Object::readAnimateFragments(CommandIO& io, Object& /*object*/) {
    // Whether the fragments are animated is the animation's to decide; the value is passed over.
    int on = 0;
    return io.readOnOff(on) != 0 ? -1 : 0;
}

int Object::readHardShadingAngle(CommandIO& io, Object& object) {
    double degrees = 0.0;
    if (io.readDouble(degrees) != 0) return -1;
    object.setHardShadingAngle(degrees, false);
    return 0;
}

namespace {

bool isFragmented(const Object& o) {
    return o.hasStateFlag(Object::kStateHasFragments);
}

bool isFragmentOnly(const Object& o) {
    return !o.hasStateFlag(Object::kStateHasFragments) && o.hasStateFlag(Object::kStateIsFragment);
}

int writeOne(CommandIO& io, const char* keyword) {
    return writeField(io, keyword, 1);
}

}  // namespace

void Object::registerCommands() {
    DAGNode::registerCommands();
    // An object both fragmented and a fragment writes only the fragmented pair.
    registerCommand(
        this, "has_fragments", &readHasFragments,
        +[](CommandIO& io, Object& o, const char* keyword) {
            return isFragmented(o) ? writeOne(io, keyword) : 0;
        });
    registerCommand(
        this, "num_fragments",
        +[](CommandIO& io, Object& o) { return readField(io, o.numFragments_); },
        +[](CommandIO& io, Object& o, const char* keyword) {
            return isFragmented(o) ? writeField(io, keyword, o.numFragments_) : 0;
        });
    registerCommand(
        this, "is_fragment", &readIsFragment, +[](CommandIO& io, Object& o, const char* keyword) {
            return isFragmentOnly(o) ? writeOne(io, keyword) : 0;
        });
    registerCommand(
        this, "fragment_index",
        +[](CommandIO& io, Object& o) { return readField(io, o.fragmentIndex_); },
        +[](CommandIO& io, Object& o, const char* keyword) {
            return isFragmentOnly(o) ? writeField(io, keyword, o.fragmentIndex_) : 0;
        });
    registerCommand(
        this, "hardShadingAngle", &readHardShadingAngle,
        +[](CommandIO& io, Object& o, const char* keyword) {
            // Every negative angle (and one that is not a number) is written -1.0.
            if (o.hardShadingAngle_ >= 0.0) return writeField(io, keyword, o.hardShadingAngle_);
            io.formatLine("%s -1.0\n", keyword);
            return io.writeLine();
        });
    registerCommand(this, "animate_fragments", &readAnimateFragments);
}

int Object::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}

// ------------------------------------------------------------------------------ mapping

void Object::resetMappingTransforms() {
    MaterialStackArray* saved = getMaterialStacks(kFront);
    if (!saved) return;
    for (MaterialStack& stack : *saved) {
        if (MaterialStackItem* first = stack.getItem(0)) first->startTransform = first->transform;
    }
}

void Object::computeMappingBounds() {
    Bounds3D box;
    if (!isNullPrimitive() && isShownGivenFragments()) getWorldBounds(box, kQualityPreview);
    const Vector3 centre{(box.minX + box.maxX) / 2, (box.minY + box.maxY) / 2,
                         (box.minZ + box.maxZ) / 2};
    const double sides[6] = {box.minX, box.maxX, box.minY, box.maxY, box.minZ, box.maxZ};
    MaterialStackArray* saved = getMaterialStacks(kFront);
    if (!saved) return;
    const Matrix4 world = getWorldMatrix();
    for (MaterialStack& stack : *saved) {
        MaterialStackItem* first = stack.getItem(0);
        if (!first) continue;
        int w = 0, h = 0;
        getMappingExtent(first->mappingStyle, sides, w, h);
        first->applySpread = 1;
        if (first->mappingStyle != kMappingCamera) first->applyObjectMatrix = world;
        first->applyWidth = w;
        first->applyHeight = h;
        first->applyCenter = centre;
    }
    if (MaterialStackArray* working = getStyleMaterialStacks(kFront)) *working = *saved;
    syncMaterialStacks();
}

bool Object::needsMappingCoordinates() {
    MaterialStackArray* saved = getMaterialStacks(kFront);
    if (!saved) return false;
    for (const MaterialStack& stack : *saved) {
        const MaterialStackItem* first = stack.getItem(0);
        if (!first) continue;
        if ((first->mappingStyle != kMappingUV && first->mappingStyle != kMappingUVP) ||
            first->hasTextureTransform() || first->isTiled())
            return true;
    }
    return false;
}
