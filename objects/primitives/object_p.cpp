#include "objects/primitives/object_p.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <initializer_list>

#include "core/change_notices.h"
#include "core/class_registration.h"
#include "core/command_io.h"
#include "core/keyword_fields.h"
#include "core/scene_x.h"
#include "objects/base/element_interp.h"
#include "objects/base/keyword_readers.h"
#include "objects/extrusion/object_x.h"
#include "objects/primitives/geometry_cmd.h"
#include "objects/primitives/object_p_ports.h"
#include "text/profile_t.h"
#include "text/text_block.h"

namespace {

constexpr int kBlockNameSize = 64;

constexpr const char* kKindNames[] = {
    "CUSTOM", "SPHERE", "PLANE",    "FLOOR",    "CUBE", "SLAB", "CYLINDER",
    "CONE",   "TORUS",  "PYRAMID3", "PYRAMID4", "DISK", "NULL", "GROUP_NULL",
};
constexpr const char* kFileTypeNames[] = {"VQO", "FACT", "C4D", "OBJ",
                                          "DXF", "LWO",  "3DS", "FBX"};

bool isPrimitiveKind(int32_t kind) {
    return kind >= kPrimitiveSphere && kind <= kPrimitiveGroupNull;
}

// The faces a kind switches (faceOn1 .. faceOn<n>).
int switchedFaces(int32_t kind) {
    switch (kind) {
        case kPrimitiveCube:
        case kPrimitiveSlab:
            return 6;
        case kPrimitiveCylinder:
            return 3;
        case kPrimitiveCone:
            return 2;
        case kPrimitivePyramid3:
            return 4;
        case kPrimitivePyramid4:
            return 5;
        default:
            return 0;
    }
}

}  // namespace

// The eight ports, built (and entered in the port table) in this order, destroyed in reverse.
struct ObjectP::Ports {
    explicit Ports(ObjectP* owner)
        : previewPrimitive(kPreviewPrimitive, owner),
          renderPrimitive(kRenderPrimitive, owner),
          customGeometry(kCustomGeometry, owner),
          previewDyn(kPreviewPrimitiveDyn, owner),
          renderDyn(kRenderPrimitiveDyn, owner),
          customDyn(kCustomGeometryDyn, owner),
          previewInterp(kPreviewElementInterp, owner, false),
          renderInterp(kRenderElementInterp, owner, false) {}

    PrimitivePort& primitive(int quality) {
        return quality == kQualityPreview ? previewPrimitive : renderPrimitive;
    }
    Object::ObjectDynPort& dyn(int quality) {
        return quality == kQualityPreview ? previewDyn : renderDyn;
    }
    MeshElementInterpPort& interp(int quality) {
        return quality == kQualityPreview ? previewInterp : renderInterp;
    }

    PrimitivePort previewPrimitive;
    PrimitivePort renderPrimitive;
    CustomGeometryPort customGeometry;
    Object::ObjectDynPort previewDyn;
    Object::ObjectDynPort renderDyn;
    Object::ObjectDynPort customDyn;
    MeshElementInterpPort previewInterp;
    MeshElementInterpPort renderInterp;
};

// ------------------------------------------------------------------------------ construction

ObjectP::ObjectP(Scene* scene, const char* name)
    : Object(scene, name), ports_(std::make_unique<Ports>(this)) {
    initNew(true);
    registerOncePerClass(this, &ObjectP::registerCommands);
    origName_ = getName();
    for (MaterialStackArray* stacks : {&savedFront_, &workingFront_}) {
        MaterialStack& first = (*stacks)[stacks->append(MaterialStack())];
        first.appendItem(MaterialStackItem(scene));
    }
    getTransform().setTransformOrder("trs");
    finish();
}

ObjectP::ObjectP(Scene* scene, const char* name, const ObjectP& source)
    : Object(scene, name, source), ports_(std::make_unique<Ports>(this)) {
    initNew(false);
    registerOncePerClass(this, &ObjectP::registerCommands);
    copyFieldsFrom(source);
    savedFront_ = source.savedFront_;
    savedBack_ = source.savedBack_;
    workingFront_ = source.workingFront_;
    workingBack_ = source.workingBack_;
    copyMeshesFrom(source, false);
    updateFlags_ = source.updateFlags_ | kUpdateShading | kUpdateGeometryReplaced | kUpdateRebuild;
    getTransform().setTransformOrder("tsr");
    finish();
}

ObjectP::ObjectP(Scene* scene, const char* name, const PackedObjDB& mesh)
    : Object(scene, name), ports_(std::make_unique<Ports>(this)) {
    initNew(true);
    registerOncePerClass(this, &ObjectP::registerCommands);
    origName_ = getName();
    ports_->customGeometry.mesh() = mesh;
    ports_->customDyn.mesh() = mesh;
    getTransform().setTransformOrder("tsr");
    finish();
}

ObjectP::ObjectP(Scene* target, const ObjectP& source, int copyMode)
    : Object(target, source, copyMode), ports_(std::make_unique<Ports>(this)) {
    initNew(false);
    registerOncePerClass(this, &ObjectP::registerCommands);
    copyFieldsFrom(source);
    copyStacksToScene(savedFront_, source.savedFront_, target, copyMode);
    copyStacksToScene(savedBack_, source.savedBack_, target, copyMode);
    copyStacksToScene(workingFront_, source.workingFront_, target, copyMode);
    copyStacksToScene(workingBack_, source.workingBack_, target, copyMode);
    copyMeshesFrom(source, true);
    updateFlags_ = source.updateFlags_ | kUpdateShading | kUpdateGeometryReplaced | kUpdateRebuild;
    getTransform().setTransformOrder("trs");
    finish();
}

ObjectP::~ObjectP() {
    meshReader_.reset();
    ports_.reset();
}

void ObjectP::initNew(bool fresh) {
    objectKind_ = kKindPrimitive;
    // Hard shading starts off on a new object; a copy keeps the source's angle.
    if (fresh) Object::setHardShadingAngle(-1.0, false);
    updateFlags_ = kUpdateShading | kUpdateGeometryReplaced | kUpdateRebuild;
}

void ObjectP::finish() {
    connectPorts();
    updatePortSettings();
}

void ObjectP::copyFieldsFrom(const ObjectP& source) {
    filename_ = source.filename_;
    fileType_ = source.fileType_;
    origName_ = source.origName_;
    primitiveType_ = source.primitiveType_;
    primVal_ = source.primVal_;
    meshType_ = source.meshType_;
    nullType_ = source.nullType_;
    faceOn_ = source.faceOn_;
    gridColumns_ = 0;
    gridRows_ = 0;
}

void ObjectP::copyMeshesFrom(const ObjectP& source, bool customOnly) {
    Ports& to = *ports_;
    const Ports& from = *source.ports_;
    to.customGeometry.mesh() = const_cast<Ports&>(from).customGeometry.mesh();
    to.customDyn.mesh() = const_cast<Ports&>(from).customDyn.mesh();
    if (customOnly) return;
    to.previewPrimitive.mesh() = const_cast<Ports&>(from).previewPrimitive.mesh();
    to.renderPrimitive.mesh() = const_cast<Ports&>(from).renderPrimitive.mesh();
    to.previewDyn.mesh() = const_cast<Ports&>(from).previewDyn.mesh();
    to.renderDyn.mesh() = const_cast<Ports&>(from).renderDyn.mesh();
}

ObjectP* ObjectP::fromMember(SceneMember* member) {
    return dynamic_cast<ObjectP*>(member);
}

// ------------------------------------------------------------------------------ creation

namespace {

ObjectP* createOfKind(Scene* scene, const char* name, int32_t kind) {
    auto* o = new ObjectP(scene, name);
    o->setPrimitiveType(kind);
    return o;
}

}  // namespace

namespace {

// A new object of the kind with the sizes given applied in order through the setters (so the
// proportion rule holds), then linked and set.
ObjectP* createSized(Scene* scene, const char* name, int32_t kind,
                     std::initializer_list<double> sizes, int32_t meshType = 0) {
    ObjectP* o = createOfKind(scene, name, kind);
    void (ObjectP::*const setters[])(double) = {&ObjectP::setPrimVal1, &ObjectP::setPrimVal2,
                                                &ObjectP::setPrimVal3};
    int k = 0;
    for (double size : sizes)
        (o->*setters[k++])(size);
    o->setMeshType(meshType);
    o->connectPorts();
    return o;
}

}  // namespace

ObjectP* ObjectP::createSphereObject(Scene* scene, const char* name, double radius) {
    return createSized(scene, name, kPrimitiveSphere, {radius});
}

ObjectP* ObjectP::createCylinderObject(Scene* scene, const char* name, double radius,
                                       double height) {
    return createSized(scene, name, kPrimitiveCylinder, {radius, height});
}

ObjectP* ObjectP::createConeObject(Scene* scene, const char* name, double radius,
                                   double height) {
    return createSized(scene, name, kPrimitiveCone, {radius, height});
}

ObjectP* ObjectP::createCubeObject(Scene* scene, const char* name, double width, double height,
                                   double depth) {
    return createSized(scene, name, kPrimitiveCube, {width, height, depth});
}

// The third value of a grid is set equal to its width.
ObjectP* ObjectP::createPlaneObject(Scene* scene, const char* name, double width, double height,
                                    int32_t meshType) {
    return createSized(scene, name, kPrimitivePlane, {width, height, width}, meshType);
}

ObjectP* ObjectP::createFloorObject(Scene* scene, const char* name, double width, double depth,
                                    int32_t meshType) {
    return createSized(scene, name, kPrimitiveFloor, {width, depth, width}, meshType);
}

ObjectP* ObjectP::createNullObject(Scene* scene, const char* name, int32_t nullType) {
    ObjectP* o = new ObjectP(scene, name);
    o->becomeNull(nullType);
    return o;
}

void ObjectP::becomeNull(int32_t nullType) {
    setPrimitiveType(nullType == kNullTextBlock ? kPrimitiveGroupNull : kPrimitiveNull);
    primVal_ = {0.0, 0.0, 0.0};
    nullType_ = nullType;
    finish();
}

// ------------------------------------------------------------------------------ fields

const char* ObjectP::fileTypeText(int32_t code) {
    if (code >= kFileOwn && code <= kFileFbx) return kFileTypeNames[code];
    return "Unknown";
}

void ObjectP::setFileType(const char* text) {
    fileType_ = kFileOwn;
    if (!text) return;
    for (int32_t code = kFileFact; code <= kFileFbx; ++code) {
        if (std::strcmp(text, kFileTypeNames[code]) == 0) fileType_ = code;
    }
    // The text written for a mesh of no known format reads back as that, not as our own format.
    if (std::strcmp(text, fileTypeText(kFileUnknown)) == 0) fileType_ = kFileUnknown;
}

const char* ObjectP::primitiveTypeName(int32_t kind) {
    return isPrimitiveKind(kind) ? kKindNames[kind] : kKindNames[kPrimitiveCustom];
}

int32_t ObjectP::primitiveTypeOf(const char* name) {
    if (!name) return -1;
    for (int32_t kind = kPrimitiveCustom; kind <= kPrimitiveGroupNull; ++kind) {
        if (std::strcmp(name, kKindNames[kind]) == 0) return kind;
    }
    return -1;
}

void ObjectP::setPrimitiveType(int32_t kind) {
    primitiveType_ = kind;
    connectPorts();
    updatePortSettings();
    announceChange(ChangeKind::appearance);
}

void ObjectP::applyProportions() {
    switch (primitiveType_) {
        case kPrimitiveSphere:
            primVal_[1] = primVal_[0];
            primVal_[2] = primVal_[0];
            break;
        case kPrimitiveCylinder:
        case kPrimitiveCone:
        case kPrimitivePyramid3:
        case kPrimitivePyramid4:
            primVal_[2] = primVal_[0];
            break;
        default:
            break;
    }
    updatePortSettings();
}

void ObjectP::setPrimVal1(double value) {
    primVal_[0] = value;
    applyProportions();
    announceChange(ChangeKind::appearance);
}

void ObjectP::setPrimVal2(double value) {
    primVal_[1] = value;
    applyProportions();
    announceChange(ChangeKind::appearance);
}

void ObjectP::setPrimVal3(double value) {
    primVal_[2] = value;
    applyProportions();
    announceChange(ChangeKind::appearance);
}

void ObjectP::setMeshType(int32_t type) {
    meshType_ = type;
    updatePortSettings();
    announceChange(ChangeKind::appearance);
}

void ObjectP::setNullType(int32_t type) {
    nullType_ = type;
    updatePortSettings();
}

uint8_t ObjectP::getFaceOn(int index) const {
    if (index < 0 || index > 5) return 1;
    return faceOn_[size_t(index)];
}

void ObjectP::setFaceOn(int index, uint8_t on) {
    if (index >= 0 && index < 6) faceOn_[size_t(index)] = on;
    updatePortSettings();
    announceChange(ChangeKind::appearance);
}

void ObjectP::setGridSize(int32_t columns, int32_t rows) {
    gridColumns_ = columns;
    gridRows_ = rows;
    updatePortSettings();
    announceChange(ChangeKind::appearance);
}

bool ObjectP::isNullObject() const {
    return primitiveType_ == kPrimitiveNull || primitiveType_ == kPrimitiveGroupNull;
}

bool ObjectP::isTextBlockNull() const {
    return isNullObject() && nullType_ == kNullTextBlock;
}

// ------------------------------------------------------------------------------ member operations

void ObjectP::setName(const char* name) {
    Object::setName(name);
    // The ports link by name: an object being read has its name only now (and a file cut short
    // never reaches the block's end).
    connectPorts();
    if (!isTextBlockNull() || countChildren(false) == 0) return;
    DAGNode* first = getChild(0);
    auto* glyph = first ? dynamic_cast<ProfileT*>(first->getFaceProfile()) : nullptr;
    TextBlock* block = glyph ? glyph->getTextBlock() : nullptr;
    Scene* scene = getScene();
    if (!block || !scene) return;
    char blockName[CommandIO::kKeywordSize];
    std::snprintf(blockName, sizeof blockName, "%s Block", getName());
    if (scene->isNameHeld(blockName)) scene->makeUniqueName(blockName);
    block->setName(blockName);
    for (int i = 0; i < countChildren(false); ++i) {
        if (auto* character = dynamic_cast<ObjectX*>(getChild(i)))
            character->updateTextProfileName(getName());
    }
}

void ObjectP::markInUse() {
    SceneMember::markInUse();
    for (MaterialStackArray* stacks : {&savedFront_, &savedBack_, &workingFront_, &workingBack_}) {
        for (const MaterialStack& stack : *stacks)
            stack.markInUse();
    }
}

MaterialStackArray& ObjectP::stacks(int side, bool working) {
    if (working) return side == kFront ? workingFront_ : workingBack_;
    return side == kFront ? savedFront_ : savedBack_;
}

MaterialStackArray* ObjectP::getStyleMaterialStacks(int side) {
    return &stacks(side, true);
}

MaterialStackArray* ObjectP::getMaterialStacks(int side) {
    return &stacks(side, false);
}

NameRefArray ObjectP::collectReferencedMembers(int side) {
    NameRefArray refs;
    for (const MaterialStack& s : stacks(side, false))
        s.collectMaterialRefs(refs);
    return refs;
}

bool ObjectP::isEquivalentTo(int aspect, Object& other) {
    auto* o = dynamic_cast<ObjectP*>(&other);
    if (aspect != 1 || !o) return false;
    for (int side : {kFront, kBack}) {
        const MaterialStackArray& a = stacks(side, false);
        const MaterialStackArray& b = o->stacks(side, false);
        const int common = std::min(a.count(), b.count());
        for (int i = 0; i < common; ++i) {
            if (a[i] != b[i]) return false;
        }
        const MaterialStackArray& longer = a.count() > b.count() ? a : b;
        for (int i = common; i < longer.count(); ++i) {
            if (!longer[i].firstIsDefaultMaterial()) return false;
        }
    }
    return true;
}

void ObjectP::resetMaterials() {
    for (int side : {kFront, kBack}) {
        const int n = stacks(side, false).count();
        for (int part = 0; part < n; ++part)
            setPartMaterial(part, kDefaultMaterialName, side);
    }
}

void ObjectP::setPartMaterial(int part, const char* materialName, int side) {
    Scene* scene = getScene();
    SceneMember* material =
        scene && materialName ? scene->findMember(kMemberTypeMaterial, materialName) : nullptr;
    // Parts beyond the six an object has are not kept.
    if (material && part >= 0 && part < kPartCount) {
        getMaterialStack(part, side)->setItemMaterial(0, NameRef(scene->getNameTable(),
                                                                 materialName));
        objectServices().markTexturesStale(*material, 1);
        setWorkingMaterialStack(part, getMaterialStack(part, side), side);
    }
    setUpdateFlag(kUpdateRebuild);
    connectPorts();
    updatePortSettings();
    if (!hasStateFlag(kStateIsFragment)) setHardShadingAngle(getHardShadingAngle(), true);
}

// ------------------------------------------------------------------------------ ports

ObjectP::PrimitivePort* ObjectP::getPrimitivePort(int quality) const {
    return &ports_->primitive(quality);
}

ObjectP::CustomGeometryPort* ObjectP::getCustomGeometryPort() const {
    return &ports_->customGeometry;
}

Object::ObjectDynPort* ObjectP::getPrimitiveDynPort(int quality) const {
    return &ports_->dyn(quality);
}

Object::ObjectDynPort* ObjectP::getCustomGeometryDynPort() const {
    return &ports_->customDyn;
}

MeshElementInterpPort* ObjectP::getElementInterpPort(int quality) const {
    return &ports_->interp(quality);
}

Object::ObjectDynPort* ObjectP::getDynamicGeometryPort(bool render) {
    if (primitiveType_ == kPrimitiveCustom) return &ports_->customDyn;
    return &ports_->dyn(render ? kQualityRender : kQualityPreview);
}

PackedObjDB& ObjectP::getCustomMesh() {
    return ports_->customGeometry.mesh();
}

void ObjectP::connectPorts() {
    if (!ports_) return;
    Ports& p = *ports_;
    // An object that does not own its name would link to the ports of the member that does.
    const bool linkable = getName()[0] != '\0' && ownsName();
    const NameRef& self = getNameRef();
    auto link = [&](PortInput& input, const char* source) {
        if (linkable) {
            input.connect(self, source);
        } else {
            input.disconnect();
        }
    };
    link(p.previewDyn.input(), kPreviewPrimitive);
    link(p.renderDyn.input(), kRenderPrimitive);
    link(p.customDyn.input(), kCustomGeometry);
    const bool custom = primitiveType_ == kPrimitiveCustom;
    const char* preview = custom ? kCustomGeometryDyn : kPreviewPrimitiveDyn;
    const char* render = custom ? kCustomGeometryDyn : kRenderPrimitiveDyn;
    connectStandardPorts(nullptr, preview, render);
    for (int q : {kQualityPreview, kQualityRender}) {
        if (linkable) {
            p.interp(q).connectTo(self, q == kQualityPreview ? preview : render, q);
        } else {
            p.interp(q).disconnectAll();
        }
    }
}

int32_t ObjectP::segmentsOf(double smoothness) {
    return std::min(ObjectX::segmentsOf(smoothness), kMaxPrimitiveSegments);
}

int64_t ObjectP::primitiveVertices(double preview, double render) {
    PrimitiveSettings s = makePrimitiveSettings(kQualityPreview);
    s.shape.segments = segmentsOf(preview);
    int64_t count = primitiveVertexCount(limitPrimitiveShape(s.shape));
    s.shape.segments = segmentsOf(render);
    return count + primitiveVertexCount(limitPrimitiveShape(s.shape));
}

void ObjectP::holdToTheLoadsBudget(CommandIO& io) {
    if (!isPrimitiveKind(primitiveType_)) return;
    const double preview = getSmoothnessPreview(), render = getSmoothnessRender();
    const double most = std::max(preview, render);
    if (most > kMaxPrimitiveSegments) {
        io.recordError("ObjectP \"%s\": a smoothness of %g builds %d segments, the most a "
                       "primitive takes",
                       getName(), most, kMaxPrimitiveSegments);
    }
    // The vertices both meshes will hold come out of what the whole load may build. Past it,
    // the smoothness comes down to the most the rest allows.
    if (io.chargeReadItems(primitiveVertices(preview, render))) return;
    const int64_t left = CommandIO::kMaxReadItems - io.readItemsCharged();
    int32_t lo = 1, hi = kMaxPrimitiveSegments;
    while (lo < hi) {
        const int32_t mid = lo + (hi - lo + 1) / 2;
        if (primitiveVertices(std::min(preview, double(mid)), std::min(render, double(mid))) <=
            left) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    setSmoothnessPreview(std::min(preview, double(lo)));
    setSmoothnessRender(std::min(render, double(lo)));
    (void)io.chargeReadItems(primitiveVertices(getSmoothnessPreview(), getSmoothnessRender()));
    io.recordError("ObjectP \"%s\": the scene asks for more geometry than one load may build; "
                   "its smoothness is lowered to %d",
                   getName(), lo);
}

ObjectP::PrimitiveSettings ObjectP::makePrimitiveSettings(int quality) {
    PrimitiveSettings s;
    s.shape.kind = primitiveType_;
    s.shape.p1 = primVal_[0];
    s.shape.p2 = primVal_[1];
    s.shape.p3 = primVal_[2];
    s.shape.segments = segmentsOf(quality == kQualityPreview ? getSmoothnessPreview()
                                                             : getSmoothnessRender());
    s.shape.gridColumns = gridColumns_;
    s.shape.gridRows = gridRows_;
    s.shape.flagPart = getFlagPart();
    s.shape.meshType = meshType_;
    s.shape.faceOn = faceOn_;
    s.hardShadingAngle = getHardShadingAngle();
    s.forceRebuild = hasUpdateFlag(kUpdateRebuild) ? 1 : 0;
    return s;
}

void ObjectP::updatePortSettings() {
    if (!ports_) return;
    Ports& p = *ports_;
    ObjectDynSettings dyn = makeObjectDynSettings(false);
    p.previewDyn.setSettings(&dyn);
    p.renderDyn.setSettings(&dyn);
    dyn.reseedFromResult = 1;
    p.customDyn.setSettings(&dyn);

    if (isPrimitiveKind(primitiveType_)) {
        for (int q : {kQualityPreview, kQualityRender}) {
            const PrimitiveSettings s = makePrimitiveSettings(q);
            p.primitive(q).setSettings(&s);
        }
    } else {
        PackedObjDB& mesh = p.customGeometry.mesh();
        CustomGeometrySettings s;
        s.forceRebuild = hasUpdateFlag(kUpdateRebuild) ||
                                 (getSpringSystem() && p.customDyn.mesh().vertices.isEmpty()) ||
                                 p.customDyn.mesh().getVertexCount() == 0
                             ? 1
                             : 0;
        if (savedTexCoords_.empty()) {
            savedTexCoords_.reserve(size_t(mesh.getVertexCount()));
            for (const PackedVertex& v : mesh.vertices)
                savedTexCoords_.push_back({v.u, v.v});
        }
        if (!savedTexCoords_.empty() && needsMappingCoordinates()) s.forceRebuild = 1;
        s.hardShadingAngle = getHardShadingAngle();
        p.customGeometry.setSettings(&s);
    }
    pushWorldCoordinateSettings();
}

// ------------------------------------------------------------------------------ Object operations

void ObjectP::computeBounds(Bounds3D& out, int quality) {
    const auto* box =
        static_cast<const Bounds3D*>(getBoundsPort(resolveQuality(quality))->getOutput());
    if (box) {
        out = *box;
        return;
    }
    const Vector3 t = getTransform().getTranslate();
    out = Bounds3D(t, t);
}

const Object::GradientsPort::Gradients* ObjectP::getGradients(int quality) {
    return static_cast<const Object::GradientsPort::Gradients*>(
        getGradientsPort(resolveQuality(quality))->getOutput());
}

void ObjectP::updateWorldCoordinates(int quality) {
    MeshElementInterpPort& port = ports_->interp(resolveQuality(quality));
    port.setWorldCoordinateSettings(makeWorldCoordinateSettings());
    elementInterpResult_ = static_cast<const ElementInterpResult*>(port.getOutput());
}

int ObjectP::evaluateElementInterp(ElementHit& hit, ElementSample& sample) {
    if (!elementInterpResult_) return -1;
    const bool front = hit.backSide == 0;
    MaterialStackArray* stacks = chooseSideStacks(&workingFront_, &workingBack_, front);
    MaterialStack* stack = stackAtPart(stacks, getElementPartIndex(hit.element, front,
                                                                    kQualityRender));
    ElementSampleRules rules;
    rules.localFaceNormalWithoutNormals = true;
    rules.backSideNegatesLocalNormals = true;
    return fillElementSample(*elementInterpResult_, hit, stack, rules, sample);
}

void ObjectP::simulateToTime(double time, bool on) {
    Object::simulateToTime(time, on);
    updatePortSettings();
}

void ObjectP::setHardShadingAngle(double degrees, bool applyNow) {
    Object::setHardShadingAngle(degrees, false);
    // A negative angle turns hard shading off: the normals are left as they are rather than
    // smoothed at the default crease. Only a mesh already built is touched.
    if (!applyNow || !(degrees >= 0.0) || isNullObject()) return;
    Object::ObjectDynPort* port = getDynamicGeometryPort(false);
    if (!port->isDirty()) port->mesh().computeVertexNormals(degrees);
}

bool ObjectP::hasCompleteCaps() {
    const int n = switchedFaces(primitiveType_);
    for (int i = 0; i < n; ++i) {
        if (!faceOn_[size_t(i)]) return false;
    }
    return true;
}

int ObjectP::resolveQuality(int quality) {
    if (primitiveType_ == kPrimitiveCustom) return kQualityPreview;
    return quality == kQualityPreview || quality == kQualityPreview2D ? kQualityPreview
                                                                      : kQualityRender;
}

bool ObjectP::isDynamicGeometryStale(int quality) {
    if (primitiveType_ == kPrimitiveCustom) return false;
    return !ports_->dyn(resolveQuality(quality)).isUpToDate();
}

int ObjectP::chooseReadyQuality(int quality) {
    if (!isDynamicGeometryStale(quality)) return quality;
    if (quality != kQualityRender && !isDynamicGeometryStale(kQualityRender)) return kQualityRender;
    return kQualityPreview;
}

PackedObjDB* ObjectP::getDynamicGeometry(int quality, uint64_t* outStamp) {
    if (isNullObject()) return nullptr;
    Object::ObjectDynPort& port = primitiveType_ == kPrimitiveCustom
                                      ? ports_->customDyn
                                      : ports_->dyn(resolveQuality(quality));
    auto* mesh = static_cast<PackedObjDB*>(port.getOutput());
    if (outStamp) *outStamp = port.getStamp();
    return mesh;
}

int ObjectP::rebuildGeometry(int quality) {
    if (primitiveType_ == kPrimitiveCustom) {
        ports_->customDyn.getOutput();
    } else {
        ports_->dyn(resolveQuality(quality)).getOutput();
    }
    return 0;
}

MaterialStack* ObjectP::getElementMaterial(int element, bool front, int quality) {
    return stackAtPart(&stacks(front ? kFront : kBack, false),
                       getElementPartIndex(element, front, quality));
}

int ObjectP::getElementPartIndex(int element, bool front, int quality) {
    return elementPartIndex(getDynamicGeometry(quality, nullptr), element, front);
}

bool ObjectP::partImageAspect(int part, double& aspect) {
    int width = 1, height = 1;
    if (!getPartImageSize(part, width, height, false)) return false;
    aspect = double(width) / double(height);
    return true;
}

// ------------------------------------------------------------------------------ copies

void ObjectP::copyGeometryFrom(ObjectP& other) {
    setUpdateFlag(kUpdateGeometryReplaced);
    copyMeshesFrom(other, false);
    meshReader_.reset();
    setHardShadingAngle(other.getHardShadingAngle() == -1.0 ? -1.0 : getHardShadingAngle(), true);
    connectPorts();
    updatePortSettings();
}

int ObjectP::storeDynamicGeometry() {
    ports_->customGeometry.mesh() = ports_->customDyn.mesh();
    ports_->customGeometry.restamp();
    return 0;
}

void ObjectP::assignFrom(const ObjectP& source) {
    if (&source == this) return;
    copyObjectSettings(source);
    copyFieldsFrom(source);
    gridColumns_ = source.gridColumns_;
    gridRows_ = source.gridRows_;
    updateFlags_ = source.updateFlags_ | kUpdateShading | kUpdateGeometryReplaced | kUpdateRebuild;
    Scene* scene = getScene();
    copyStacksToScene(savedFront_, source.savedFront_, scene, 1);
    copyStacksToScene(savedBack_, source.savedBack_, scene, 1);
    copyStacksToScene(workingFront_, source.workingFront_, scene, 1);
    copyStacksToScene(workingBack_, source.workingBack_, scene, 1);
    copyMeshesFrom(source, false);
    meshReader_.reset();
    finish();
}

void ObjectP::assignCustomFrom(const ObjectP& source) {
    if (&source == this) return;
    copyObjectSettings(source);
    copyFieldsFrom(source);
    updateFlags_ = source.updateFlags_ | kUpdateShading | kUpdateGeometryReplaced | kUpdateRebuild;
    Scene* scene = getScene();
    copyStacksToScene(savedFront_, source.savedFront_, scene, 2);
    copyStacksToScene(savedBack_, source.savedBack_, scene, 2);
    copyStacksToScene(workingFront_, source.workingFront_, scene, 1);
    copyStacksToScene(workingBack_, source.workingBack_, scene, 1);
    copyMeshesFrom(source, true);
    meshReader_.reset();
    finish();
}

// ------------------------------------------------------------------------------ keywords

CommandTable* ObjectP::getCommandTable() {
    return classCommandTable<ObjectP>();
}

int ObjectP::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}

// A value that cannot be read leaves its setting as it was and the line is passed over (a load
// stops at a failing line); only wrong block names and impossible part indices fail.
void ObjectP::registerCommands() {
    Object::registerCommands();
    registerSourceKeywords();
    registerShapeKeywords();
    registerFaceSwitches();
    registerSmoothnessKeywords();
    registerCommand(this, "begin", &readBegin, &writeNestedBlocks);
    registerOlderKeywords();
    registerDroppedTexturePlacement(this);
    registerCommand(this, "end", &readEnd);
}

// Fragments, the file the object was made from, its original name and its selection.
void ObjectP::registerSourceKeywords() {
    using P = ObjectP;
    registerCommand(this, "hasFragments", &Object::readHasFragments);
    registerCommand(this, "isFragment", &Object::readIsFragment);
    registerCommand(this, "animateFragments", &Object::readAnimateFragments);
    registerCommand(
        this, "filename",
        +[](CommandIO& io, P& o) {
            char text[APath::kBufferSize];
            if (io.readToken(text, sizeof text) < 0) return 0;
            o.filename_.setFromText(text);
            return 0;
        },
        +[](CommandIO& io, P& o, const char* keyword) {
            return writeField(io, keyword, o.filename_.c_str());
        });
    registerCommand(
        this, "fileType",
        +[](CommandIO& io, P& o) {
            char text[APath::kBufferSize];
            if (io.readToken(text, sizeof text) < 0) return 0;
            o.setFileType(text);
            return 0;
        },
        +[](CommandIO& io, P& o, const char* keyword) {
            return writeField(io, keyword, fileTypeText(o.fileType_));
        });
    registerField<&P::origName_>(this, "origName");
    registerCommand(
        this, "selected",
        +[](CommandIO& io, P& o) {
            int on = 0;
            if (io.readOnOff(on) != 0) return 0;
            if (on != 0 && o.getScene()) o.getScene()->addToSelection(&o, 1, true, true);
            return 0;
        },
        +[](CommandIO& io, P& o, const char* keyword) {
            return writeField(io, keyword, o.isSelected() ? 1 : 0);
        });
}

// The primitive's kind, the null's kind and the three values of its shape.
void ObjectP::registerShapeKeywords() {
    using P = ObjectP;
    registerCommand(
        this, "primitiveType",
        +[](CommandIO& io, P& o) {
            char name[CommandIO::kKeywordSize];
            if (io.readToken(name, sizeof name) < 0) return 0;
            const int32_t kind = primitiveTypeOf(name);
            // "CUSTOM" and unknown names keep the kind. The kind's proportions hold whatever
            // the order of the lines: sizes read before a cylinder's kind line leave a depth
            // that the next load, reading the kind first, would make the width.
            if (kind > kPrimitiveCustom) o.setPrimitiveType(kind);
            o.applyProportions();
            return 0;
        },
        +[](CommandIO& io, P& o, const char* keyword) {
            return io.writeFormatted("%s %s\n", keyword, primitiveTypeName(o.primitiveType_));
        });
    registerCommand(
        this, "nullType",
        +[](CommandIO& io, P& o) {
            char name[CommandIO::kKeywordSize];
            if (io.readToken(name, sizeof name) < 0) return 0;
            if (std::strcmp(name, "3D") == 0) o.nullType_ = kNull3D;
            if (std::strcmp(name, "TEXTBLOCK") == 0) o.nullType_ = kNullTextBlock;
            o.updatePortSettings();
            return 0;
        },
        +[](CommandIO& io, P& o, const char* keyword) {
            if (o.primitiveType_ != kPrimitiveGroupNull) return 0;
            if (o.nullType_ != kNull3D && o.nullType_ != kNullTextBlock) return 0;
            return io.writeFormatted("%s %s\n", keyword,
                                     o.nullType_ == kNull3D ? "3D" : "TEXTBLOCK");
        });
    registerCommand(
        this, "primVal1", &readNumberInto<&P::setPrimVal1>,
        +[](CommandIO& io, P& o, const char* k) { return writeField(io, k, o.primVal_[0]); });
    registerCommand(
        this, "primVal2", &readNumberInto<&P::setPrimVal2>,
        +[](CommandIO& io, P& o, const char* k) { return writeField(io, k, o.primVal_[1]); });
    registerCommand(
        this, "primVal3", &readNumberInto<&P::setPrimVal3>,
        +[](CommandIO& io, P& o, const char* k) { return writeField(io, k, o.primVal_[2]); });
}

// The smoothness of the preview and of the render.
void ObjectP::registerSmoothnessKeywords() {
    using P = ObjectP;
    registerCommand(
        this, "smoothnessPreview",
        +[](CommandIO& io, P& o) {
            double value = 0.0;
            if (io.readDouble(value) != 0) return 0;
            o.setSmoothnessPreview(value);
            return 0;
        },
        +[](CommandIO& io, P& o, const char* keyword) {
            return writeField(io, keyword, o.getSmoothnessPreview());
        });
    registerCommand(
        this, "smoothnessRender",
        +[](CommandIO& io, P& o) {
            double value = 0.0;
            if (io.readDouble(value) != 0) return 0;
            o.setSmoothnessRender(value);
            return 0;
        },
        +[](CommandIO& io, P& o, const char* keyword) {
            return writeField(io, keyword, o.getSmoothnessRender());
        });
}

// Lines older files carry, read and never written: flatness for smoothness, the mesh type and
// the part materials named directly.
void ObjectP::registerOlderKeywords() {
    using P = ObjectP;
    registerCommand(
        this, "flatPreview", +[](CommandIO& io, P& o) {
            double f = 0.0;
            if (io.readDouble(f) != 0) return 0;
            o.setSmoothnessPreview(ObjectX::smoothnessFromFlatness(f, 20.0));
            o.updatePortSettings();
            return 0;
        });
    registerCommand(
        this, "flatRender", +[](CommandIO& io, P& o) {
            double f = 0.0;
            if (io.readDouble(f) != 0) return 0;
            o.setSmoothnessRender(ObjectX::smoothnessFromFlatness(f, 50.0));
            o.updatePortSettings();
            return 0;
        });
    registerCommand(
        this, "meshType", +[](CommandIO& io, P& o) {
            int type = 0;
            if (io.readOnOff(type) != 0) return 0;
            o.setMeshType(type);
            return 0;
        });
    registerCommand(
        this, "material", +[](CommandIO& io, P& o) { return readPartMaterial(io, o, kFront); });
    registerCommand(
        this, "backMaterial", +[](CommandIO& io, P& o) { return readPartMaterial(io, o, kBack); });
}

namespace {

template <int index>
int readFaceOn(CommandIO& io, ObjectP& o) {
    int on = 0;
    if (io.readOnOff(on) != 0) return 0;
    o.setFaceOn(index, on != 0 ? 1 : 0);
    return 0;
}

template <int index>
int writeFaceOn(CommandIO& io, ObjectP& o, const char* keyword) {
    return io.writeFormatted("%s %d\n", keyword, o.getFaceOn(index) ? 1 : 0);
}

}  // namespace

void ObjectP::registerFaceSwitches() {
    registerCommand(this, "faceOn1", &readFaceOn<0>, &writeFaceOn<0>);
    registerCommand(this, "faceOn2", &readFaceOn<1>, &writeFaceOn<1>);
    registerCommand(this, "faceOn3", &readFaceOn<2>, &writeFaceOn<2>);
    registerCommand(this, "faceOn4", &readFaceOn<3>, &writeFaceOn<3>);
    registerCommand(this, "faceOn5", &readFaceOn<4>, &writeFaceOn<4>);
    registerCommand(this, "faceOn6", &readFaceOn<5>, &writeFaceOn<5>);
}

int ObjectP::readPartMaterial(CommandIO& io, ObjectP& object, int side) {
    int part = 0;
    char name[CommandIO::kKeywordSize];
    if (io.readOnOff(part) != 0 || io.readToken(name, sizeof name) < 0) return 0;
    if (part < 0 || part >= kPartCount) {
        io.recordError("Scene error: material of part %d of \"%s\".", part, object.getName());
        return -1;
    }
    SceneMember::cleanName(name);
    if (side == kFront) object.frontStacksRead_ = true;
    object.setPartMaterial(part, name, side);
    Scene* scene = object.getScene();
    if (scene && scene->findMember(kMemberTypeMaterial, name)) {
        MaterialStackArray& saved = object.stacks(side, false);
        while (saved.count() <= part)
            saved.append(MaterialStack());
        saved[part] = makeDefaultMaterialStack(NameRef(scene->getNameTable(), name));
    }
    return 0;
}

int ObjectP::writeNestedBlocks(CommandIO& io, ObjectP& o, const char* /*keyword*/) {
    int first = writeIndexedStacks(io, o.savedFront_);
    if (o.primitiveType_ != kPrimitiveCustom) return first;
    // The project keeps the mesh with its own texture coordinates, not the mapped ones.
    std::vector<std::array<float, 2>> held;
    o.swapSavedTexCoords(held, true);
    GeometryCmd writer(&o.getCustomMesh());
    const int r = writeBlock(&writer, io);
    o.swapSavedTexCoords(held, false);
    return first != 0 ? first : r;
}

int ObjectP::readBegin(CommandIO& io, ObjectP& object) {
    char name[kBlockNameSize];
    const int r = io.readToken(name, sizeof name);
    if (r < 0) return r;
    if (std::strcmp(name, GeometryCmd::kClassName) == 0) {
        // The block holds the whole mesh; its indices count from its own first vertex.
        object.getCustomMesh().clear();
        object.getCustomMesh().endBuild();
        object.savedTexCoords_.clear();
        object.meshReader_ =
            std::make_unique<GeometryCmd>(&object.getCustomMesh(), &object, &finishBlock);
        return io.pushTarget(object.meshReader_.get());
    }
    object.frontStacksRead_ = true;
    return readIndexedStackBegin(io, name, object.savedFront_, kPartCount, kClassName);
}

int ObjectP::readEnd(CommandIO& io, ObjectP& object) {
    char name[kBlockNameSize];
    if (io.readToken(name, sizeof name) < 0 || std::strcmp(name, kClassName) != 0) return -1;
    return finishBlock(io, object);
}

int ObjectP::finishBlock(CommandIO& io, CommandEnabler& target) {
    auto& object = static_cast<ObjectP&>(target);
    object.meshReader_.reset();
    io.popTarget();
    object.ports_->customGeometry.restamp();
    if (!std::exchange(object.frontStacksRead_, false)) {
        object.savedFront_.removeAll();
        object.workingFront_.removeAll();
    }
    resolvePendingNames(object.savedFront_, object.getScene());
    object.holdToTheLoadsBudget(io);
    // The ports link by the object's name, which a loaded object has only now.
    object.connectPorts();
    object.updatePortSettings();
    return 0;
}

// ------------------------------------------------------------------------------ factory

void registerObjectPClass() {
    registerMemberClass(ObjectP::kClassName, [](SceneX& scene, const char*) -> SceneMember* {
        return new ObjectP(&scene, nullptr);
    });
}
