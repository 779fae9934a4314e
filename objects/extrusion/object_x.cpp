#include "objects/extrusion/object_x.h"

#include <cmath>
#include <cstring>

#include "core/change_notices.h"
#include "core/class_registration.h"
#include "core/command_io.h"
#include "core/keyword_fields.h"
#include "core/scene_x.h"
#include "objects/base/keyword_readers.h"
#include "objects/base/object_ports.h"
#include "objects/extrusion/object_x_ports.h"
#include "objects/extrusion/object_x_style.h"
#include "objects/extrusion/object_x_style_ports.h"
#include "objects/groups/group.h"
#include "profiles/input_profile2.h"
#include "profiles/profile.h"
#include "profiles/profile_ports.h"

namespace {

constexpr int kEndTokenSize = 64;

template <typename Port>
struct QualityTriple {
    QualityTriple(ObjectXPortKind kind, ObjectX* owner)
        : preview2D(objectXPortName(kind, kQualityPreview2D), owner),
          preview(objectXPortName(kind, kQualityPreview), owner),
          render(objectXPortName(kind, kQualityRender), owner) {}
    Port& at(int quality) {
        return quality == kQualityPreview2D ? preview2D
               : quality == kQualityPreview ? preview
                                            : render;
    }
    Port preview2D;
    Port preview;
    Port render;
};

constexpr int kQualities[] = {kQualityPreview2D, kQualityPreview, kQualityRender};

// Links the input to the member's port; an empty name is no link rather than a bad one.
void linkInput(PortInput& input, const NameRef& member, const char* portName) {
    if (member.isEmpty() || member.getName()[0] == '\0')
        input.disconnect();
    else
        input.connect(member, portName);
}

}  // namespace

const char* objectXPortName(ObjectXPortKind kind, int quality) {
    static const char* const kNames[5][3] = {
        {"Preview2DFace", "PreviewFace", "RenderFace"},
        {"Preview2DFrontBackGeometry", "PreviewFrontBackGeometry", "RenderFrontBackGeometry"},
        {"Preview2DGeometry", "PreviewGeometry", "RenderGeometry"},
        {"Preview2DDynGeometry", "PreviewDynGeometry", "RenderDynGeometry"},
        {"Preview2DElementInterp", "PreviewElementInterp", "RenderElementInterp"},
    };
    const int column = quality == kQualityPreview2D ? 0 : quality == kQualityPreview ? 1 : 2;
    const int k = kind >= kObjectXFace && kind <= kObjectXElementInterp ? kind : kObjectXFace;
    return kNames[k][column];
}

// Built (and entered in the port table) in this order, destroyed in reverse.
struct ObjectX::Ports {
    explicit Ports(ObjectX* owner)
        : face(kObjectXFace, owner),
          frontBack(kObjectXFrontBack, owner),
          geometry(kObjectXGeometry, owner),
          dyn(kObjectXDyn, owner),
          interp(kObjectXElementInterp, owner) {}
    QualityTriple<FacePort> face;
    QualityTriple<FrontBackGeometryPort> frontBack;
    QualityTriple<GeometryPort> geometry;
    QualityTriple<Object::ObjectDynPort> dyn;
    QualityTriple<ElementInterpPort> interp;
};

// ------------------------------------------------------------------------------ construction

ObjectX::ObjectX(Scene* scene, const char* name)
    : Object(scene, name), ports_(std::make_unique<Ports>(this)) {
    objectKind_ = kKindExtruded;
    registerOncePerClass(this, &ObjectX::registerCommands);
    initDefaults();
    finish();
}

ObjectX::ObjectX(Scene* scene, const char* name, const ObjectX& source)
    : Object(scene, name, source), ports_(std::make_unique<Ports>(this)) {
    objectKind_ = kKindExtruded;
    registerOncePerClass(this, &ObjectX::registerCommands);
    updateFlags_ = source.updateFlags_;
    reverseSections_ = source.reverseSections_;
    face_ = source.face_;
    style_ = source.style_;
    copyMeshingFields(source);
    foldRepairMode_ = source.foldRepairMode_;
    finish();
}

ObjectX::ObjectX(Scene* target, const ObjectX& source, int copyMode)
    : Object(target, source, copyMode), ports_(std::make_unique<Ports>(this)) {
    objectKind_ = kKindExtruded;
    registerOncePerClass(this, &ObjectX::registerCommands);
    copyIntoScene(source, copyMode);
}

ObjectX::~ObjectX() {
    elementInterpResult_ = nullptr;
    ports_.reset();
}

void ObjectX::initDefaults() {
    draftTileResolution_ = {25.0, 25.0};
    bestTileResolution_ = {15.0, 15.0};
    updateFlags_ = kUpdateShading | kUpdateGeometryReplaced | kUpdateRebuild;
    reverseSections_ = 0;
    meshingOn_ = 0;
    foldRepairMode_ = 2;
    draftEdgeMeshing_ = 10.0;
    bestEdgeMeshing_ = 5.0;
}

void ObjectX::finish() {
    connectPorts();
    updatePortSettings();
}

ObjectX* ObjectX::fromMember(SceneMember* member) {
    return dynamic_cast<ObjectX*>(member);
}

// ------------------------------------------------------------------------------ keywords

CommandTable* ObjectX::getCommandTable() {
    return classCommandTable<ObjectX>();
}

int ObjectX::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}

double ObjectX::smoothnessFromFlatness(double flatness, double fallback) {
    double s = 0.0;
    if (flatness < 1.0) {
        const float f = float(flatness);
        // A flatness of 0 stands for the finest outline the older files could ask for.
        if (f == 0.0f) return fallback;
        s = 15.0 + (1.0 / double(f) - 1.0) * 2.222222;
    } else if (flatness < 5.0) {
        s = 10.0;
    } else {
        s = (10.0 - flatness) * 1.1111111;
    }
    if (s < 0.0 || !std::isfinite(s)) return fallback;
    return s;
}

void ObjectX::registerCommands() {
    Object::registerCommands();
    registerShapeKeywords();
    registerSmoothnessKeywords();
    registerMeshingKeywords();
    registerDroppedTexturePlacement(this);
    registerCommand(this, "end", &readEnd);
}

// The extrusion's face and style, with the older lines read and dropped.
void ObjectX::registerShapeKeywords() {
    using X = ObjectX;
    // The kind is the style's: the older line is read and dropped.
    registerCommand(
        this, "extrusionStyle", +[](CommandIO& io, X&) {
            char token[CommandIO::kKeywordSize];
            io.readToken(token, sizeof token);
            return 0;
        });
    registerCommand(
        this, "hardShadingAngle", +[](CommandIO& io, X& o) {
            double degrees = 0.0;
            if (io.readDouble(degrees) == 0) o.setHardShadingAngle(degrees, false);
            return 0;
        });
    registerCommand(
        this, "face",
        +[](CommandIO& io, X& o) {
            char name[CommandIO::kKeywordSize];
            if (io.readToken(name, sizeof name) >= 0) o.setFace(name);
            return 0;
        },
        +[](CommandIO& io, X& o, const char* keyword) {
            return writeField(io, keyword, o.face_.getName());
        });
    registerCommand(
        this, "style",
        +[](CommandIO& io, X& o) {
            char name[CommandIO::kKeywordSize];
            if (io.readToken(name, sizeof name) < 0) return 0;
            o.styleLineRead_ = true;
            // An empty name is kept as it was written: the object has no style, as one made in
            // code has none until it is given one. Taking the default style for it would save
            // the object under another style than the file gave it.
            if (name[0] != '\0') {
                o.setStyle(name);
            } else if (!o.style_.isEmpty()) {
                o.style_.clear();
                o.invalidateFaces();
                o.connectPorts();
            }
            return 0;
        },
        +[](CommandIO& io, X& o, const char* keyword) {
            return writeField(io, keyword, o.style_.getName());
        });
}

// The smoothness of the preview and of the render, older files' flatness among them.
void ObjectX::registerSmoothnessKeywords() {
    using X = ObjectX;
    registerCommand(
        this, "flatPreview", +[](CommandIO& io, X& o) {
            double f = 0.0;
            if (io.readDouble(f) == 0) o.setSmoothnessPreview(smoothnessFromFlatness(f, 20.0));
            return 0;
        });
    registerCommand(
        this, "flatRender", +[](CommandIO& io, X& o) {
            double f = 0.0;
            if (io.readDouble(f) == 0) o.setSmoothnessRender(smoothnessFromFlatness(f, 50.0));
            return 0;
        });
    registerCommand(
        this, "smoothnessPreview",
        +[](CommandIO& io, X& o) {
            double s = 0.0;
            if (io.readDouble(s) == 0) o.setSmoothnessPreview(s);
            return 0;
        },
        +[](CommandIO& io, X& o, const char* keyword) {
            return writeField(io, keyword, o.getSmoothnessPreview());
        });
    registerCommand(
        this, "smoothnessRender",
        +[](CommandIO& io, X& o) {
            double s = 0.0;
            if (io.readDouble(s) == 0) o.setSmoothnessRender(s);
            return 0;
        },
        +[](CommandIO& io, X& o, const char* keyword) {
            return writeField(io, keyword, o.getSmoothnessRender());
        });
}

// The selection, and how the object is meshed for draft and best renders.
void ObjectX::registerMeshingKeywords() {
    using X = ObjectX;
    registerCommand(
        this, "selected",
        +[](CommandIO& io, X& o) {
            int on = 0;
            if (io.readOnOff(on) == 0 && on != 0 && o.getScene())
                o.getScene()->addToSelection(&o, 1, true, true);
            return 0;
        },
        +[](CommandIO& io, X& o, const char* keyword) {
            return writeField(io, keyword, o.isSelected() ? 1 : 0);
        });
    registerCommand(
        this, "meshingOn",
        +[](CommandIO& io, X& o) {
            int on = 0;
            if (io.readOnOff(on) == 0) o.setMeshingOn(on != 0);
            return 0;
        },
        +[](CommandIO& io, X& o, const char* keyword) {
            return writeField(io, keyword, o.meshingOn_ ? 1 : 0);
        });
    registerField<&X::draftTileResolution_>(
        this, "draftTileResolution", +[](CommandIO& io, X& o) {
            Vector2 v{};
            if (io.readVector2(v) == 0) o.setDraftTileResolution(v);
            return 0;
        });
    registerField<&X::bestTileResolution_>(
        this, "bestTileResolution", +[](CommandIO& io, X& o) {
            Vector2 v{};
            if (io.readVector2(v) == 0) o.setBestTileResolution(v);
            return 0;
        });
    registerField<&X::draftEdgeMeshing_>(
        this, "draftEdgeMeshing", +[](CommandIO& io, X& o) {
            double v = 0.0;
            if (io.readDouble(v) == 0) o.setDraftEdgeMeshing(v);
            return 0;
        });
    registerField<&X::bestEdgeMeshing_>(
        this, "bestEdgeMeshing", +[](CommandIO& io, X& o) {
            double v = 0.0;
            if (io.readDouble(v) == 0) o.setBestEdgeMeshing(v);
            return 0;
        });
}

int ObjectX::readEnd(CommandIO& io, ObjectX& object) {
    char name[kEndTokenSize];
    if (io.readToken(name, sizeof name) < 0 || std::strcmp(name, kClassName) != 0) return -1;
    io.popTarget();
    // A block without a "style" line (a damaged or hand-written file) takes the default style:
    // it is saved with the name it then holds, so that the object reads back the same. A "style"
    // line naming nothing was kept as it stands.
    if (object.style_.isEmpty() && !object.styleLineRead_) object.setStyle("");
    if (MaterialStackArray* stacks = object.getMaterialStacks(kFront))
        resolvePendingNames(*stacks, object.getScene());
    return 0;
}

// ------------------------------------------------------------------------------ references

Profile* ObjectX::getFace() const {
    return dynamic_cast<Profile*>(static_cast<SceneMember*>(face_.getValue()));
}

SceneMember* ObjectX::getFaceProfile() {
    return getFace();
}

ObjectXStyle* ObjectX::getStyle() const {
    return dynamic_cast<ObjectXStyle*>(static_cast<SceneMember*>(style_.getValue()));
}

int ObjectX::setFace(const char* name) {
    Scene* scene = getScene();
    const void* had = face_.getValue();
    face_.set(scene ? scene->getNameTable() : nullptr, name ? name : "");
    if (Profile* face = getFace()) {
        if (InputProfile2* outline = face->getOutline()) outline->normalizeBezierPoints();
    }
    connectPorts();
    // Another face is another shape (an undo's merge hands a character the face it had).
    if (face_.getValue() != had) announceChange(ChangeKind::appearance);
    return 0;
}

int ObjectX::setStyle(const char* name) {
    Scene* scene = getScene();
    NameHashTable* table = scene ? scene->getNameTable() : nullptr;
    NameRef wanted(table, name ? name : "");
    const void* had = style_.getValue();
    if (wanted.getValue() != style_.getValue() || style_.isEmpty()) {
        style_ = wanted;
        invalidateFaces();
    }
    if (!getStyle()) style_.set(table, ObjectXStyle::kDefaultStyleName);
    connectPorts();
    updatePortSettings();
    if (style_.getValue() != had) announceChange(ChangeKind::appearance);
    return 0;
}

bool ObjectX::isVectorExtrusion() const {
    const ObjectXStyle* s = getStyle();
    return s && s->isVectorExtrusion();
}

bool ObjectX::isNoodle() const {
    const ObjectXStyle* s = getStyle();
    return s && s->isNoodle();
}

bool ObjectX::isLathe() const {
    const ObjectXStyle* s = getStyle();
    return s && s->isLathe();
}

void ObjectX::invalidateLatheGeometry() {
    if (!isLathe()) return;
    for (int q : kQualities)
        ports_->geometry.at(q).markDirty();
}

void ObjectX::setExtrusionKind(int32_t kind) {
    if (ObjectXStyle* s = getStyle()) s->setExtrusionStyle(kind);
    invalidateFaces();
}

Profile* ObjectX::getOutlineProfile() const {
    if (isLathe()) return getStyle()->getPerimProfile();
    return getFace();
}

Profile* ObjectX::getSectionProfile() const {
    if (isLathe()) return getFace();
    const ObjectXStyle* s = getStyle();
    return s ? s->getPerimProfile() : nullptr;
}

void ObjectX::invalidateFaces() {
    for (int q : kQualities)
        ports_->face.at(q).markDirty();
}

int ObjectX::getParentGroupNumber() {
    DAGNode* parent = getParent();
    return parent ? Group::internalGroupNumber(parent->getName()) : 0;
}

// ------------------------------------------------------------------------------ member operations

void ObjectX::setSavable(bool on) {
    SceneMember::setSavable(on);
    if (Profile* face = getFace(); face && !face->isPermanent()) face->setSavable(on);
    if (ObjectXStyle* style = getStyle(); style && !style->isPermanent()) style->setSavable(on);
}

void ObjectX::markInUse() {
    SceneMember::markInUse();
    if (Profile* face = getFace()) face->markInUse();
    if (ObjectXStyle* style = getStyle()) style->markInUse();
}

void ObjectX::onSelectionChanged(bool selected, int flag) {
    Object::onSelectionChanged(selected, flag);
    if (!selected) {
        if (Profile* face = getFace()) {
            if (InputProfile2* outline = face->getOutline()) outline->deselectAllPoints();
        }
    }
}

void ObjectX::computeBounds(Bounds3D& out, int quality) {
    const auto* box = static_cast<const Bounds3D*>(getBoundsPort(quality)->getOutput());
    if (box) {
        out = *box;
        return;
    }
    const Vector3 t = getTransform().getTranslate();
    out = Bounds3D(t, t);
}

void ObjectX::syncMaterialStacks() {
    Object::syncMaterialStacks();
    ObjectXStyle* style = getStyle();
    if (!style) return;
    // An impossible index in between makes every geometry port see new settings.
    const int32_t saved = style->getFrontMtlIdx();
    style->setFrontMtlIdx(-1);
    updatePortSettings();
    style->setFrontMtlIdx(saved);
    updatePortSettings();
}

void ObjectX::updateWorldCoordinates(int quality) {
    pushWorldCoordinateSettings();
    ElementInterpPort& port = ports_->interp.at(quality);
    port.setWorldCoordinateSettings(makeWorldCoordinateSettings());
    elementInterpResult_ = static_cast<const ElementInterpResult*>(port.getOutput());
}

void ObjectX::simulateToTime(double time, bool on) {
    Object::simulateToTime(time, on);
    updatePortSettings();
}

void ObjectX::setHardShadingAngle(double degrees, bool /*applyNow*/) {
    Object::setHardShadingAngle(degrees, false);
}

PackedObjDB* ObjectX::getDynamicGeometry(int quality, uint64_t* outStamp) {
    Object::ObjectDynPort& port = ports_->dyn.at(quality);
    auto* mesh = static_cast<PackedObjDB*>(port.getOutput());
    if (outStamp) *outStamp = port.getStamp();
    return mesh;
}

PackedObjDB* ObjectX::fetchDynamicGeometry(int quality) {
    return getDynamicGeometry(quality, nullptr);
}

MaterialStackArray* ObjectX::getStyleMaterialStacks(int side) {
    ObjectXStyle* s = getStyle();
    return s ? &s->getWorkingStacks(side) : nullptr;
}

MaterialStackArray* ObjectX::getMaterialStacks(int side) {
    ObjectXStyle* s = getStyle();
    return s ? &s->getSavedStacks(side) : nullptr;
}

void ObjectX::restoreSmoothness(double value) {
    Object::restoreSmoothness(value);
    updatePortSettings();
}

void ObjectX::setSmoothnessPreview(double value) {
    Object::setSmoothnessPreview(value);
    updatePortSettings();
}

void ObjectX::setSmoothnessRender(double value) {
    Object::setSmoothnessRender(value);
    updatePortSettings();
}

bool ObjectX::hasCompleteCaps() {
    const ObjectXStyle* s = getStyle();
    return !s || (s->getPartFlags() & ObjectXStyle::kAllParts) == ObjectXStyle::kAllParts;
}

int ObjectX::chooseReadyQuality(int quality) {
    if (!isDynamicGeometryStale(quality)) return quality;
    if ((quality == kQualityPreview || quality == kQualityPreview2D) &&
        !isDynamicGeometryStale(kQualityRender))
        return kQualityRender;
    return kQualityPreview;
}

bool ObjectX::isDynamicGeometryStale(int quality) {
    return !ports_->dyn.at(quality).isUpToDate();
}

NameRefArray ObjectX::collectReferencedMembers(int side) {
    ObjectXStyle* s = getStyle();
    return s ? s->collectMaterialRefs(side) : NameRefArray();
}

bool ObjectX::isEquivalentTo(int aspect, Object& other) {
    auto* o = dynamic_cast<ObjectX*>(&other);
    if (!o || other.getObjectKind() != kKindExtruded) return false;
    if (aspect == 0) return face_.getTable() == o->face_.getTable() && face_ == o->face_;
    if (aspect != 1) return false;
    ObjectXStyle* mine = getStyle();
    ObjectXStyle* theirs = o->getStyle();
    if (mine == theirs) return true;
    return mine && theirs && mine->isEquivalentTo(4, *theirs);
}

void ObjectX::resetMaterials() {
    if (ObjectXStyle* s = getStyle()) s->resetMaterials();
}

void ObjectX::setPartMaterial(int part, const char* materialName, int side) {
    if (ObjectXStyle* s = getStyle()) s->setPartMaterial(part, materialName, side);
    setWorkingMaterialStack(part, getMaterialStack(part, kFront), kFront);
    setUpdateFlag(kUpdateRebuild);
    connectPorts();
    updatePortSettings();
}

// ------------------------------------------------------------------------------ fields

void ObjectX::setMeshingOn(bool on) {
    meshingOn_ = on ? 1 : 0;
    updatePortSettings();
    announceChange(ChangeKind::appearance);
}

void ObjectX::setDraftTileResolution(const Vector2& size) {
    draftTileResolution_ = size;
    updatePortSettings();
    announceChange(ChangeKind::appearance);
}

void ObjectX::setBestTileResolution(const Vector2& size) {
    bestTileResolution_ = size;
    updatePortSettings();
    announceChange(ChangeKind::appearance);
}

void ObjectX::setDraftEdgeMeshing(double value) {
    draftEdgeMeshing_ = value;
    updatePortSettings();
    announceChange(ChangeKind::appearance);
}

void ObjectX::setBestEdgeMeshing(double value) {
    bestEdgeMeshing_ = value;
    updatePortSettings();
    announceChange(ChangeKind::appearance);
}

// ------------------------------------------------------------------------------ ports

ObjectX::FacePort* ObjectX::getFacePort(int quality) const {
    return &ports_->face.at(quality);
}

ObjectX::FrontBackGeometryPort* ObjectX::getFrontBackPort(int quality) const {
    return &ports_->frontBack.at(quality);
}

ObjectX::GeometryPort* ObjectX::getGeometryPort(int quality) const {
    return &ports_->geometry.at(quality);
}

Object::ObjectDynPort* ObjectX::getDynPort(int quality) const {
    return &ports_->dyn.at(quality);
}

ObjectX::ElementInterpPort* ObjectX::getElementInterpPort(int quality) const {
    return &ports_->interp.at(quality);
}

void ObjectX::connectPorts() {
    if (!ports_) return;
    const NameRef& self = getNameRef();
    ObjectXStyle* style = getStyle();
    for (int q : kQualities) {
        // An object that does not own its name would link to the ports of the member that does.
        if (!ownsName()) {
            ports_->dyn.at(q).input().disconnect();
            ports_->frontBack.at(q).faceInput().disconnect();
            ports_->geometry.at(q).faceInput().disconnect();
            ports_->geometry.at(q).capsInput().disconnect();
            ports_->interp.at(q).disconnectAll();
            continue;
        }
        ports_->interp.at(q).connectTo(self, objectXPortName(kObjectXDyn, q), q);
        ports_->dyn.at(q).input().connect(self, objectXPortName(kObjectXGeometry, q));
        // At Preview2D a lathe shows the silhouette of its path instead of its section.
        const NameRef& faceSource = q == kQualityPreview2D && style && style->isLathe()
                                        ? style->getPerimProfileRef()
                                        : face_;
        linkInput(ports_->face.at(q).profileInput(), faceSource, Profile::flattenedPortName(q));
        ports_->frontBack.at(q).faceInput().connect(self, objectXPortName(kObjectXFace, q));
        GeometryPort& geometry = ports_->geometry.at(q);
        geometry.capsInput().connect(self, objectXPortName(kObjectXFrontBack, q));
        geometry.faceInput().connect(self, objectXPortName(kObjectXFace, q));
        linkInput(geometry.perimeterInput(), style_,
                  flattenedStylePortName(ObjectXStyle::kPerimeter, q));
        linkInput(geometry.holeInput(), style_, flattenedStylePortName(ObjectXStyle::kHole, q));
    }
    connectStandardPorts(objectXPortName(kObjectXDyn, kQualityPreview2D),
                         objectXPortName(kObjectXDyn, kQualityPreview),
                         objectXPortName(kObjectXDyn, kQualityRender));
}

double ObjectX::toleranceOf(double smoothness) {
    return smoothness > 0.0 ? 10.0 / smoothness : 10.0;
}

int32_t ObjectX::segmentsOf(double smoothness) {
    // Truncated, at least 1 (a value that is not a number, or beyond the integers, gives 1 or the
    // largest count).
    if (!(smoothness >= 1.0)) return 1;
    if (smoothness >= 2147483647.0) return 2147483647;
    return int32_t(smoothness);
}

int ObjectX::capMask(const ObjectXStyle& style) {
    int mask = 3;
    if (style.getHeadCapType() != ObjectXStyle::kCapFlat) mask = 1;
    if (style.getTailCapType() != ObjectXStyle::kCapFlat) mask -= 1;
    return mask;
}

double ObjectX::smoothnessAt(int quality) const {
    if (quality == kQualityPreview2D) return getSmoothness();
    return quality == kQualityPreview ? getSmoothnessPreview() : getSmoothnessRender();
}

void ObjectX::forceMeshingForWarps() {
    if (meshingOn_ || getWarpInstances().count() == 0) return;
    meshingOn_ = 1;
    draftTileResolution_ = {std::fmin(draftTileResolution_[0], 10.0),
                            std::fmin(draftTileResolution_[1], 10.0)};
    draftEdgeMeshing_ = std::fmin(draftEdgeMeshing_, 5.0);
    bestTileResolution_ = {std::fmin(bestTileResolution_[0], 5.0),
                           std::fmin(bestTileResolution_[1], 5.0)};
    bestEdgeMeshing_ = std::fmin(bestEdgeMeshing_, 2.0);
}

void ObjectX::updatePortSettings() {
    if (!ports_) return;
    ObjectXStyle* style = getStyle();
    if (!style) return;
    forceMeshingForWarps();
    pushSettings(*style);
}

void ObjectX::pushSettings(ObjectXStyle& S) {
    const bool lathe = S.isLathe();
    const bool noodle = S.isNoodle();
    const bool hasDepth = lathe || noodle || S.getDepth() > 0.0;
    const int mask = capMask(S);
    const bool forceRebuild = hasUpdateFlag(kUpdateRebuild);
    for (int q : kQualities) {
        const bool flat2D = q == kQualityPreview2D;
        const bool render = q == kQualityRender;
        const double s = render ? getSmoothnessRender() : getSmoothnessPreview();
        const double tolerance = flat2D ? 0.1 : toleranceOf(s);
        const NoodleSectionArray* sections = render ? &renderSections_ : &previewSections_;
        const Vector2 tiles = render ? bestTileResolution_ : draftTileResolution_;

        FaceSettings face;
        face.hardShadingAngle = getHardShadingAngle();
        face.chordTolerance = tolerance;
        face.spikeAngle = S.getSpikeAngle();
        face.pullBackDistance = S.getPullBackDistance();
        face.frontFaceOffset = flat2D ? 0.0 : S.getFrontFaceOffset();
        face.foldRepairMode = foldRepairMode_;
        face.isNoodle = noodle ? 1 : 0;
        face.segmentsPerCurve = segmentsOf(s);
        face.reverseSections = reverseSections_;
        face.noodleSections = sections;
        ports_->face.at(q).setSettings(&face);

        Profile::FlattenedProfileSettings flattening;
        flattening.chordTolerance = tolerance;
        flattening.angleLimit = getHardShadingAngle();
        flattening.applyPointModification = 1;
        flattening.applyMirror = flat2D && lathe ? 1 : 0;
        flattening.orientUpward = 0;
        flattening.minContourArea = 0.0;
        flattening.fixedSegmentMode = noodle ? 1 : 0;
        flattening.segmentCount = segmentsOf(s);
        flattening.smoothJoinFlag = 0;
        flattening.addBoundsMarkers = 0;
        ports_->face.at(q).profileInput().setSettings(&flattening);

        FrontBackGeometrySettings caps;
        caps.meshingOn = meshingOn_;
        caps.tileResolutionX = tiles[0];
        caps.tileResolutionY = tiles[1];
        caps.capParts = flat2D ? 1 : (S.getPartFlags() & mask);
        caps.hasDepth = !flat2D && hasDepth ? 1 : 0;
        caps.depth = flat2D ? 0.0 : S.getDepth();
        caps.frontMtlidx = S.getFrontMtlIdx();
        caps.backMtlidx = S.getBackMtlIdx();
        caps.headCapOffset = S.getHeadCapOffset();
        caps.tailCapOffset = S.getTailCapOffset();
        caps.reverseSections = reverseSections_;
        caps.buildAngleStart = flat2D ? 0.0 : S.getBuildAngleStart();
        caps.buildAngleEnd = flat2D ? 360.0 : S.getBuildAngleEnd();
        caps.buildAxis = flat2D ? ObjectXStyle::kAxisZ : S.getBuildAxis();
        caps.noodleSections = sections;
        ports_->frontBack.at(q).setSettings(&caps);

        GeometrySettings g;
        g.forceRebuild = !flat2D && forceRebuild ? 1 : 0;
        g.tileResolutionX = tiles[0];
        g.tileResolutionY = tiles[1];
        g.edgeMeshing = render ? bestEdgeMeshing_ : draftEdgeMeshing_;
        g.meshingOn = meshingOn_;
        g.foldRepairMode = foldRepairMode_;
        g.hardShadingAngle = getHardShadingAngle();
        g.partFlags = flat2D ? 1 : S.getPartFlags();
        g.addOutlineBounds = flat2D ? 1 : 0;
        g.buildCaps = caps.hasDepth;
        g.depth = caps.depth;
        g.perimXScale = S.getPerimXScale();
        g.holeXScale = S.getHoleXScale();
        g.mitreMethod = S.getMitreMethod();
        g.flattenTolerance = tolerance;
        g.headCapType = S.getHeadCapType();
        g.headCapScale = S.getHeadCapScale();
        g.headCapOffset = S.getHeadCapOffset();
        g.tailCapType = S.getTailCapType();
        g.tailCapScale = S.getTailCapScale();
        g.tailCapOffset = S.getTailCapOffset();
        g.reverseSections = reverseSections_;
        g.faceClosed = 1;
        g.buildAxis = flat2D ? ObjectXStyle::kAxisZ : S.getBuildAxis();
        g.buildAngleStart = S.getBuildAngleStart();
        g.buildAngleEnd = S.getBuildAngleEnd();
        g.frontMtlidx = S.getFrontMtlIdx();
        g.backMtlidx = S.getBackMtlIdx();
        g.noodleSections = sections;
        ports_->geometry.at(q).setSettings(&g);
    }

    ObjectDynSettings dyn = makeObjectDynSettings(false);
    ports_->dyn.at(kQualityPreview).setSettings(&dyn);
    ports_->dyn.at(kQualityRender).setSettings(&dyn);
    // The 2D preview is never warped.
    dyn.warps.removeAll();
    ports_->dyn.at(kQualityPreview2D).setSettings(&dyn);
    pushWorldCoordinateSettings();
}

// ------------------------------------------------------------------------------ port outputs

ProfileGeometry* ObjectX::getFlattenedFace(int quality) {
    return ports_->face.at(quality).profileInput().fetchAs<ProfileGeometry>();
}

ProfileGeometry* ObjectX::requestStyleProfile(int quality, bool hole, bool applyPointModification,
                                              bool applyMirror, double smoothness) {
    GeometryPort& port = ports_->geometry.at(quality);
    PortInput& input = hole ? port.holeInput() : port.perimeterInput();
    if (!input.getSourcePort()) return nullptr;
    const ObjectXStyle::FlattenedProfileSettings settings(
        toleranceOf(smoothness), getHardShadingAngle(), hole ? 0 : applyPointModification,
        hole ? 0 : applyMirror, 1);
    input.setSettings(&settings);
    return input.fetchAs<ProfileGeometry>();
}

ProfileGeometry* ObjectX::getFlattenedPerimeter(int quality, bool applyPointModification,
                                                bool applyMirror) {
    return requestStyleProfile(quality, false, applyPointModification, applyMirror,
                               smoothnessAt(quality));
}

ProfileGeometry* ObjectX::getFlattenedHole(int quality) {
    return requestStyleProfile(quality, true, false, false, smoothnessAt(quality));
}

ProfileGeometry* ObjectX::getFlattenedOutline(bool applyPointModification, bool applyMirror) {
    if (isLathe())
        return requestStyleProfile(kQualityPreview2D, false, applyPointModification, applyMirror,
                                   getSmoothness());
    return getFlattenedFace(kQualityPreview2D);
}

ProfileGeometry* ObjectX::getFlattenedSection() {
    if (isLathe()) return getFlattenedFace(kQualityPreview);
    return requestStyleProfile(kQualityPreview, false, true, false, getSmoothnessPreview());
}

// ------------------------------------------------------------------------------ factory

void registerObjectXClasses() {
    registerMemberClass(ObjectX::kClassName, [](SceneX& scene, const char*) -> SceneMember* {
        return new ObjectX(&scene, nullptr);
    });
    registerMemberClass(ObjectXStyle::kClassName, [](SceneX& scene, const char*) -> SceneMember* {
        return new ObjectXStyle(&scene, nullptr);
    });
}
