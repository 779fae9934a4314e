#include "objects/extrusion/object_x_style.h"

#include <cstring>

#include "core/change_notices.h"
#include "core/class_registration.h"
#include "core/command_io.h"
#include "core/keyword_fields.h"
#include "core/scene.h"
#include "core/scene_x.h"
#include "objects/base/object.h"
#include "objects/base/object_services.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style_ports.h"
#include "profiles/input_profile2.h"
#include "profiles/profile.h"

namespace {

// The highest stack index a block may name: parts above 5 exist only through older material
// lines, and a damaged index must not make the reader allocate without bound.
constexpr int kMaxStackCount = 256;
constexpr int kBlockNameSize = 65;

const char* const kCapNames[] = {"Flat",  "Beveled",     "Pointed",    "Rounded",
                                 "Domed", "NotchedHead", "NotchedTail"};

bool latheOnly(const ObjectXStyle& s) {
    return s.isLathe();
}

// The value handlers report success whatever the reader returns: a value that cannot be read
// leaves the field as it was.
template <void (ObjectXStyle::*Setter)(double)>
int readDoubleWith(CommandIO& io, ObjectXStyle& style) {
    double value = 0.0;
    if (io.readDouble(value) == 0) (style.*Setter)(value);
    return 0;
}

template <void (ObjectXStyle::*Setter)(int32_t)>
int readIntWith(CommandIO& io, ObjectXStyle& style) {
    int value = 0;
    if (io.readOnOff(value) == 0) (style.*Setter)(value);
    return 0;
}

template <uint16_t Bit>
int readPartFlag(CommandIO& io, ObjectXStyle& style) {
    int value = 0;
    if (io.readOnOff(value) == 0) style.setPartFlag(value != 0, Bit);
    return 0;
}

template <uint16_t Bit>
int writePartFlag(CommandIO& io, ObjectXStyle& style, const char* keyword) {
    return writeField(io, keyword, (style.getPartFlags() & Bit) != 0 ? 1 : 0);
}

template <void (ObjectXStyle::*Setter)(int32_t)>
int readCapType(CommandIO& io, ObjectXStyle& style) {
    char name[kBlockNameSize];
    if (io.readToken(name, sizeof name) >= 0) (style.*Setter)(ObjectXStyle::capTypeFromName(name));
    return 0;
}

// True when the name ends in a dot and one digit (3 characters at least) or a dot and two digits
// (4 at least): the suffix a copy of a library profile takes.
size_t copySuffixLength(const char* name) {
    const size_t n = std::strlen(name);
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (n >= 4 && name[n - 3] == '.' && digit(name[n - 2]) && digit(name[n - 1])) return 3;
    if (n >= 3 && name[n - 2] == '.' && digit(name[n - 1])) return 2;
    return 0;
}

// Links the input to the member's port; an empty name is no link rather than a bad one.
void linkInput(PortInput& input, const NameRef& member, const char* portName) {
    if (member.isEmpty() || member.getName()[0] == '\0')
        input.disconnect();
    else
        input.connect(member, portName);
}

MaterialStack stackOfDefaultMaterial(Scene* scene) {
    MaterialStack stack;
    stack.appendItem(MaterialStackItem(scene));
    return stack;
}

}  // namespace

// ------------------------------------------------------------------------------ ports

struct ObjectXStyle::Ports {
    // Built (and entered in the port table) perimeter first, Preview2D, Preview, Render.
    explicit Ports(ObjectXStyle* owner)
        : ports{{port(kPerimeter, kQualityPreview2D, owner),
                 port(kPerimeter, kQualityPreview, owner), port(kPerimeter, kQualityRender, owner)},
                {port(kHole, kQualityPreview2D, owner), port(kHole, kQualityPreview, owner),
                 port(kHole, kQualityRender, owner)}} {}

    static FlattenedProfilePort port(int role, int quality, ObjectXStyle* owner) {
        return FlattenedProfilePort(flattenedStylePortName(role, quality), owner);
    }

    FlattenedProfilePort& at(int role, int quality) {
        const int column = quality == kQualityPreview2D ? 0 : quality == kQualityPreview ? 1 : 2;
        return ports[role == kHole ? 1 : 0][column];
    }

    FlattenedProfilePort ports[2][3];
};

const char* flattenedStylePortName(int role, int quality) {
    static const char* const kNames[2][3] = {
        {"Preview2DFlattenedPerimeterProfile", "PreviewFlattenedPerimeterProfile",
         "RenderFlattenedPerimeterProfile"},
        {"Preview2DFlattenedHoleProfile", "PreviewFlattenedHoleProfile",
         "RenderFlattenedHoleProfile"},
    };
    const int column = quality == kQualityPreview2D ? 0 : quality == kQualityPreview ? 1 : 2;
    return kNames[role == ObjectXStyle::kHole ? 1 : 0][column];
}

// ------------------------------------------------------------------------------ construction

ObjectXStyle::ObjectXStyle(Scene* scene, const char* name, uint16_t partFlags)
    : SceneMember(scene, kMemberTypeObjectXStyle, name) {
    ports_ = std::make_unique<Ports>(this);
    registerOncePerClass(this, &ObjectXStyle::registerCommands);
    initDefaults(partFlags);
    connectPorts();
}

ObjectXStyle::ObjectXStyle(Scene* scene, const char* name, const ObjectXStyle& source)
    : SceneMember(scene, name, source) {
    ports_ = std::make_unique<Ports>(this);
    registerOncePerClass(this, &ObjectXStyle::registerCommands);
    copyFields(source);
    connectPorts();
}

ObjectXStyle::ObjectXStyle(Scene* target, const ObjectXStyle& source, int copyMode)
    : SceneMember(target, source, copyMode) {
    ports_ = std::make_unique<Ports>(this);
    registerOncePerClass(this, &ObjectXStyle::registerCommands);
    copyIntoScene(source, copyMode, CarriedProfile{});
}

ObjectXStyle::ObjectXStyle(Scene* target, const ObjectXStyle& source, int copyMode,
                           const CarriedProfile& carried)
    : SceneMember(target, source, copyMode) {
    ports_ = std::make_unique<Ports>(this);
    registerOncePerClass(this, &ObjectXStyle::registerCommands);
    copyIntoScene(source, copyMode, carried);
}

ObjectXStyle::~ObjectXStyle() {
    ports_.reset();
}

ObjectXStyle* ObjectXStyle::fromMember(SceneMember* member) {
    return dynamic_cast<ObjectXStyle*>(member);
}

ObjectXStyle* findObjectXStyle(const Scene& scene, const char* name) {
    return ObjectXStyle::fromMember(scene.findMember(kMemberTypeObjectXStyle, name));
}

void ObjectXStyle::initDefaults(uint16_t parts) {
    partFlags = parts;
    perimProperties_.reset();
    holeProperties_.reset();
    savedFront_.append(stackOfDefaultMaterial(getScene()));
    workingFront_.append(stackOfDefaultMaterial(getScene()));
}

void ObjectXStyle::copyFields(const ObjectXStyle& s) {
    settings() = s.settings();
    perimProfile_ = s.perimProfile_;
    holeProfile_ = s.holeProfile_;
    perimProperties_ = s.perimProperties_;
    holeProperties_ = s.holeProperties_;
    savedFront_ = s.savedFront_;
    savedBack_ = s.savedBack_;
    workingFront_ = s.workingFront_;
    workingBack_ = s.workingBack_;
}

void ObjectXStyle::resetToDefaults() {
    static_cast<ObjectXStyleShape&>(*this) = ObjectXStyleShape{};
    perimProperties_.reset();
    holeProperties_.reset();
    for (MaterialStackArray* stacks : {&savedFront_, &savedBack_, &workingFront_, &workingBack_}) {
        stacks->removeAll();
        for (int i = 0; i < Object::kPartCount; ++i)
            stacks->append(MaterialStack());
    }
}

// ------------------------------------------------------------------------------ names

const char* ObjectXStyle::extrusionStyleName(int32_t kind) {
    return kind == kNoodle  ? "ExtrusionNoodle"
           : kind == kLathe ? "ExtrusionOrvikLathe"
                            : "ExtrusionOrvik";
}

int32_t ObjectXStyle::extrusionStyleFromName(const char* name) {
    if (std::strcmp(name, "ExtrusionNoodle") == 0) return kNoodle;
    // The older name of the lathe.
    if (std::strcmp(name, "ExtrusionOrvikLathe") == 0 ||
        std::strcmp(name, "ExtrusionOrvikLong") == 0)
        return kLathe;
    return kVectorExtrusion;
}

const char* ObjectXStyle::capTypeName(int32_t type) {
    return type >= kCapFlat && type <= kCapNotchedTail ? kCapNames[type - kCapFlat] : "None";
}

int32_t ObjectXStyle::capTypeFromName(const char* name) {
    for (int i = 0; i < 7; ++i) {
        if (std::strcmp(name, kCapNames[i]) == 0) return kCapFlat + i;
    }
    return kCapNone;
}

// ------------------------------------------------------------------------------ keywords

CommandTable* ObjectXStyle::getCommandTable() {
    return classCommandTable<ObjectXStyle>();
}

int ObjectXStyle::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}

void ObjectXStyle::registerCommands() {
    SceneMember::registerCommands();
    registerShapeKeywords();
    registerPartKeywords();
    registerLatheKeywords();
    registerBlockKeywords();
}

// The extrusion style, what follows the profiles, the profiles and the shape's sizes.
void ObjectXStyle::registerShapeKeywords() {
    using S = ObjectXStyle;
    registerCommand(
        this, "extrusionStyle",
        +[](CommandIO& io, S& s) {
            char name[kBlockNameSize];
            if (io.readToken(name, sizeof name) >= 0)
                s.extrusionStyle = extrusionStyleFromName(name);
            return 0;
        },
        +[](CommandIO& io, S& s, const char* keyword) {
            return writeField(io, keyword, extrusionStyleName(s.extrusionStyle));
        });
    registerField<&S::trackProfile, S>(
        this, "trackProfile", +[](CommandIO& io, S& s) {
            int value = 0;
            if (io.readOnOff(value) == 0) {
                s.setTrackProfile(value != 0);
                s.updatePortSettings();
            }
            return 0;
        });
    registerField<&S::trackProperties, S>(
        this, "trackProperties", +[](CommandIO& io, S& s) {
            int value = 0;
            if (io.readOnOff(value) == 0) {
                s.setTrackProperties(value != 0);
                s.updatePortSettings();
            }
            return 0;
        });
    registerField<&S::trackXScale, S>(
        this, "trackXScale", +[](CommandIO& io, S& s) {
            int value = 0;
            if (io.readOnOff(value) == 0) s.setTrackXScale(value != 0);
            return 0;
        });
    registerCommand(
        this, "perim",
        +[](CommandIO& io, S& s) {
            char name[kNameBufferSize + 1];
            if (readProfileName(io, s, name) == 0) s.setPerimProfile(name);
            return 0;
        },
        +[](CommandIO& io, S& s, const char* keyword) {
            return writeField(io, keyword, s.perimProfile_.getName());
        });
    registerCommand(
        this, "hole",
        +[](CommandIO& io, S& s) {
            char name[kNameBufferSize + 1];
            if (readProfileName(io, s, name) == 0) s.setHoleProfile(name);
            return 0;
        },
        +[](CommandIO& io, S& s, const char* keyword) {
            return s.trackProfile ? 0 : writeField(io, keyword, s.holeProfile_.getName());
        });
    registerField<&S::perimXScale, S>(this, "perimXScale", &readDoubleWith<&S::setPerimXScale>);
    registerField<&S::holeXScale, S>(
        this, "holeXScale", &readDoubleWith<&S::setHoleXScale>, {},
        +[](const S& s) { return s.trackXScale == 0; });
    registerField<&S::frontFaceOffset, S>(this, "frontFaceOffset",
                                          &readDoubleWith<&S::setFrontFaceOffset>);
    registerField<&S::spikeAngle, S>(this, "spikeAngle", &readDoubleWith<&S::setSpikeAngle>);
    registerField<&S::pullBackDistance, S>(this, "pullBackDistance",
                                           &readDoubleWith<&S::setPullBackDistance>);
    registerField<&S::depth, S>(this, "depth", &readDoubleWith<&S::setDepth>);
}

// The parts and their material indices.
void ObjectXStyle::registerPartKeywords() {
    using S = ObjectXStyle;
    registerCommand(this, "frontPart", &readPartFlag<kFrontPart>, &writePartFlag<kFrontPart>);
    registerCommand(this, "backPart", &readPartFlag<kBackPart>, &writePartFlag<kBackPart>);
    registerCommand(this, "perimPart", &readPartFlag<kPerimPart>, &writePartFlag<kPerimPart>);
    registerCommand(this, "holePart", &readPartFlag<kHolePart>, &writePartFlag<kHolePart>);
    registerField<&S::frontMtlidx, S>(this, "frontMtlidx", &readIntWith<&S::setFrontMtlIdx>);
    registerField<&S::backMtlidx, S>(this, "backMtlidx", &readIntWith<&S::setBackMtlIdx>);
}

// The lathe's caps, axis and angles, written for lathes only.
void ObjectXStyle::registerLatheKeywords() {
    using S = ObjectXStyle;
    registerCommand(
        this, "headCapType", &readCapType<&S::setHeadCapType>,
        +[](CommandIO& io, S& s, const char* keyword) {
            return s.isLathe() ? io.writeFormatted("%s %s\n", keyword, capTypeName(s.headCapType))
                               : 0;
        });
    registerField<&S::headCapScale, S>(this, "headCapScale", &readDoubleWith<&S::setHeadCapScale>,
                                       {}, &latheOnly);
    registerField<&S::headCapOffset, S>(this, "headCapOffset",
                                        &readDoubleWith<&S::setHeadCapOffset>, {}, &latheOnly);
    registerCommand(
        this, "tailCapType", &readCapType<&S::setTailCapType>,
        +[](CommandIO& io, S& s, const char* keyword) {
            return s.isLathe() ? io.writeFormatted("%s %s\n", keyword, capTypeName(s.tailCapType))
                               : 0;
        });
    registerField<&S::tailCapScale, S>(this, "tailCapScale", &readDoubleWith<&S::setTailCapScale>,
                                       {}, &latheOnly);
    registerField<&S::tailCapOffset, S>(this, "tailCapOffset",
                                        &readDoubleWith<&S::setTailCapOffset>, {}, &latheOnly);
    registerCommand(
        this, "buildAxis",
        +[](CommandIO& io, S& s) {
            char name[kBlockNameSize];
            if (io.readToken(name, sizeof name) >= 0) {
                s.setBuildAxis(std::strcmp(name, "X") == 0   ? kAxisX
                               : std::strcmp(name, "Z") == 0 ? kAxisZ
                                                             : kAxisY);
            }
            return 0;
        },
        +[](CommandIO& io, S& s, const char* keyword) {
            if (!s.isLathe() || s.buildAxis < kAxisX || s.buildAxis > kAxisZ) return 0;
            static const char* const kAxisNames[] = {"X", "Y", "Z"};
            return io.writeFormatted("%s %s\n", keyword, kAxisNames[s.buildAxis - kAxisX]);
        });
    registerField<&S::buildAngleStart, S>(this, "buildAngleStart",
                                          &readDoubleWith<&S::setBuildAngleStart>, {}, &latheOnly);
    registerField<&S::buildAngleEnd, S>(this, "buildAngleEnd",
                                        &readDoubleWith<&S::setBuildAngleEnd>, {}, &latheOnly);
}

// The nested blocks, the mitre method, the older part-material lines and the end.
void ObjectXStyle::registerBlockKeywords() {
    using S = ObjectXStyle;
    registerCommand(this, "begin", &readBegin, &writeNestedBlocks);
    registerCommand(
        this, "mitreMethod",
        +[](CommandIO& io, S& s) {
            char name[kBlockNameSize];
            if (io.readToken(name, sizeof name) >= 0)
                s.setMitreMethod(std::strcmp(name, "complex") == 0 ? kMitreComplex : kMitreFast);
            return 0;
        },
        +[](CommandIO& io, S& s, const char* keyword) {
            if (s.mitreMethod == kMitreFast) return io.writeFormatted("%s fast\n", keyword);
            if (s.mitreMethod == kMitreComplex) return io.writeFormatted("%s complex\n", keyword);
            return 0;
        });
    // Older files name the part materials directly.
    registerCommand(
        this, "material", +[](CommandIO& io, S& s) { return readPartMaterial(io, s, 1); });
    registerCommand(
        this, "backMaterial", +[](CommandIO& io, S& s) { return readPartMaterial(io, s, 0); });
    registerCommand(this, "end", &readEnd);
}

int ObjectXStyle::readProfileName(CommandIO& io, ObjectXStyle& style, char* name) {
    if (io.readToken(name, kNameBufferSize) < 0) return -1;
    // A copy of a library profile refers to the library profile itself.
    const size_t suffix = copySuffixLength(name);
    if (suffix != 0 && style.getScene()) {
        char base[kNameBufferSize];
        const size_t n = std::strlen(name) - suffix;
        std::memcpy(base, name, n);
        base[n] = '\0';
        const Profile* profile = findProfile(*style.getScene(), base);
        if (profile && profile->getProfileKind() == Profile::kKindLibrary) name[n] = '\0';
    }
    return 0;
}

int ObjectXStyle::readPartMaterial(CommandIO& io, ObjectXStyle& style, int side) {
    int part = 0;
    char name[kNameBufferSize];
    if (io.readOnOff(part) != 0 || io.readToken(name, sizeof name) < 0) return 0;
    if (part < 0 || part >= kMaxStackCount) return 0;
    style.setPartMaterial(part, name, side);
    Scene* scene = style.getScene();
    if (scene && scene->findMember(kMemberTypeMaterial, name)) {
        MaterialStackArray& saved = style.getSavedStacks(side);
        while (saved.count() <= part)
            saved.append(MaterialStack());
        saved[part] = Object::makeDefaultMaterialStack(NameRef(scene->getNameTable(), name));
    }
    return 0;
}

int ObjectXStyle::writeNestedBlocks(CommandIO& io, ObjectXStyle& s, const char* /*keyword*/) {
    int first = 0;
    auto note = [&first](int result) {
        if (result != 0 && first == 0) first = result;
    };
    auto writeProperties = [&](const char* blockName, ProfileProperty& property) {
        note(io.writeFormatted("begin %s\n", blockName));
        // Pushed while its lines are written, so they are indented as a nested block's.
        const bool pushed = io.pushTarget(&property) == 0;
        note(property.writeCommands(io));
        if (pushed) io.popTarget();
        note(io.writeFormatted("end %s\n", blockName));
    };
    writeProperties("perimProperties", s.perimProperties_);
    if (!s.trackProperties) writeProperties("holeProperties", s.holeProperties_);
    note(writeIndexedStacks(io, s.savedFront_));
    return first;
}

int ObjectXStyle::readBegin(CommandIO& io, ObjectXStyle& style) {
    char name[kBlockNameSize];
    const int r = io.readToken(name, sizeof name);
    if (r < 0) return r;
    if (std::strcmp(name, "perimProperties") == 0) return io.pushTarget(&style.perimProperties_);
    if (std::strcmp(name, "holeProperties") == 0) return io.pushTarget(&style.holeProperties_);
    return readIndexedStackBegin(io, name, style.savedFront_, kMaxStackCount, kClassName);
}

int ObjectXStyle::readEnd(CommandIO& io, ObjectXStyle& style) {
    char name[kBlockNameSize];
    if (io.readToken(name, sizeof name) < 0 || std::strcmp(name, kClassName) != 0) return -1;
    io.popTarget();
    resolvePendingNames(style.savedFront_, style.getScene());
    style.connectPorts();
    return 0;
}

// ------------------------------------------------------------------------------ member operations

bool ObjectXStyle::isEqual(const SceneMember& member) {
    const auto* o = dynamic_cast<const ObjectXStyle*>(&member);
    if (!o) return false;
    if (std::strcmp(perimProfile_.getName(), o->perimProfile_.getName()) != 0 ||
        std::strcmp(holeProfile_.getName(), o->holeProfile_.getName()) != 0)
        return false;
    if (frontMtlidx != o->frontMtlidx || backMtlidx != o->backMtlidx || partFlags != o->partFlags ||
        depth != o->depth || spikeAngle != o->spikeAngle || frontFaceOffset != o->frontFaceOffset ||
        perimXScale != o->perimXScale || holeXScale != o->holeXScale ||
        headCapType != o->headCapType || headCapScale != o->headCapScale ||
        headCapOffset != o->headCapOffset || tailCapType != o->tailCapType ||
        tailCapScale != o->tailCapScale || tailCapOffset != o->tailCapOffset ||
        buildAxis != o->buildAxis)
        return false;
    if (savedFront_.count() != o->savedFront_.count() ||
        savedBack_.count() != o->savedBack_.count())
        return false;
    for (int i = 0; i < savedFront_.count(); ++i) {
        if (!savedFront_[i].sameMaterialNames(o->savedFront_[i])) return false;
    }
    for (int i = 0; i < savedBack_.count(); ++i) {
        if (!savedBack_[i].sameMaterialNames(o->savedBack_[i])) return false;
    }
    return true;
}

bool ObjectXStyle::isEquivalentTo(int aspect, ObjectXStyle& other) {
    auto effectiveHole = [](const ObjectXStyle& s) -> const NameRef& {
        return s.trackProfile ? s.perimProfile_ : s.holeProfile_;
    };
    auto effectiveHoleSplit = [](const ObjectXStyle& s) -> const ProfileProperty& {
        return s.trackProperties ? s.perimProperties_ : s.holeProperties_;
    };
    auto sameStacks = [](const MaterialStackArray& a, const MaterialStackArray& b) {
        const int n = a.count() > b.count() ? a.count() : b.count();
        for (int i = 0; i < n; ++i) {
            if (i < a.count() && i < b.count()) {
                if (a[i] != b[i]) return false;
            } else if (!(i < a.count() ? a[i] : b[i]).firstIsDefaultMaterial()) {
                return false;
            }
        }
        return true;
    };
    switch (aspect) {
        case 0:
            return perimProfile_ == other.perimProfile_;
        case 1:
            return effectiveHole(*this) == effectiveHole(other);
        case 2:
            return perimProperties_.isEquivalent(other.perimProperties_);
        case 3:
            return effectiveHoleSplit(*this).isEquivalent(effectiveHoleSplit(other));
        case 4:
            return sameStacks(savedFront_, other.savedFront_) &&
                   sameStacks(savedBack_, other.savedBack_);
        default:
            return false;
    }
}

void ObjectXStyle::markInUse() {
    SceneMember::markInUse();
    if (Profile* p = getPerimProfile()) p->markInUse();
    if (Profile* p = profileOf(holeProfile_)) p->markInUse();
    for (MaterialStackArray* stacks : {&savedFront_, &savedBack_, &workingFront_, &workingBack_}) {
        for (const MaterialStack& s : *stacks)
            s.markInUse();
    }
}

void ObjectXStyle::connectPorts() {
    if (!ports_) return;
    // The profiles a style read from a file names may come later in that file: linked now, the
    // inputs would find no port and take no source.
    if (const auto* scene = dynamic_cast<const SceneX*>(getScene());
        scene && scene->awaitsFinishLoad(this))
        return;
    linkProfiles();
}

void ObjectXStyle::linkProfiles() {
    if (!ports_) return;
    for (int q : {kQualityPreview2D, kQualityPreview, kQualityRender}) {
        linkInput(ports_->at(kPerimeter, q).input(), perimProfile_, Profile::kProfilePortName);
        linkInput(ports_->at(kHole, q).input(), holeProfile_, Profile::kProfilePortName);
    }
    // A lathe revolves the whole of its path: the perimeter outline is mirrored.
    if (isLathe()) {
        if (Profile* profile = getPerimProfile()) {
            InputProfile2* outline = profile->getOutline();
            if (outline && !outline->mirror) {
                outline->mirror = 1;
                profile->markOutlineChanged();
            }
        }
    }
}

void ObjectXStyle::finishLoad() {
    linkProfiles();
}

void ObjectXStyle::updatePortSettings() {
    Scene* scene = getScene();
    if (!scene) return;
    const int n = scene->getMemberCount(kMemberTypeObject);
    for (int i = 0; i < n; ++i) {
        auto* object = dynamic_cast<ObjectX*>(scene->getMember(kMemberTypeObject, i));
        if (object && object->getStyle() == this) object->updatePortSettings();
    }
}

// ------------------------------------------------------------------------------ profiles

Profile* ObjectXStyle::profileOf(const NameRef& ref) {
    return dynamic_cast<Profile*>(static_cast<SceneMember*>(ref.getValue()));
}

Profile* ObjectXStyle::getPerimProfile() const {
    return profileOf(perimProfile_);
}

Profile* ObjectXStyle::getHoleProfile() const {
    return profileOf(trackProfile ? perimProfile_ : holeProfile_);
}

// A setter's edit reaches the objects of the style through its ports, and the views and panels
// that show them through the announcement.
void ObjectXStyle::pushChangedSettings() {
    updatePortSettings();
    announceChange(ChangeKind::appearance);
}

int ObjectXStyle::setPerimProfile(const char* name) {
    Scene* scene = getScene();
    perimProfile_.set(scene ? scene->getNameTable() : nullptr, name ? name : "");
    if (trackProfile) holeProfile_ = perimProfile_;
    connectPorts();
    pushChangedSettings();
    return 0;
}

int ObjectXStyle::setHoleProfile(const char* name) {
    if (!trackProfile) {
        Scene* scene = getScene();
        holeProfile_.set(scene ? scene->getNameTable() : nullptr, name ? name : "");
    }
    connectPorts();
    pushChangedSettings();
    return 0;
}

void ObjectXStyle::setTrackProfile(bool on) {
    trackProfile = on ? 1 : 0;
    holeProfile_ = perimProfile_;
    if (!on && trackProperties) setTrackProperties(false);
    // The hole ports follow the hole name.
    connectPorts();
    announceChange(ChangeKind::appearance);
}

void ObjectXStyle::setTrackProperties(bool on) {
    trackProperties = on ? 1 : 0;
    holeProperties_ = perimProperties_;
    announceChange(ChangeKind::appearance);
}

void ObjectXStyle::setTrackXScale(bool on) {
    holeXScale = perimXScale;
    trackXScale = on ? 1 : 0;
    pushChangedSettings();
}

// ------------------------------------------------------------------------------ material splits

ProfilePropertyPart* ObjectXStyle::findPerimProperty(int32_t key) {
    return perimProperties_.findPart(key);
}

ProfilePropertyPart* ObjectXStyle::findHoleProperty(int32_t key) {
    return (trackProperties ? perimProperties_ : holeProperties_).findPart(key);
}

namespace {

int outlineContourCount(Profile* profile) {
    InputProfile2* outline = profile ? profile->getOutline() : nullptr;
    return outline ? outline->getCompositeCount() : 0;
}

void storeIntervals(ProfileProperty& property, int key, const MtlIntervalArray& intervals) {
    property.addPart(key);
    if (ProfilePropertyPart* part = property.findPart(key)) part->intervals = intervals;
}

void storeIntervals(ProfileProperty& property, int index, int contourCount,
                    const MtlIntervalArray& intervals) {
    if (index >= 0) {
        storeIntervals(property, index, intervals);
        return;
    }
    for (int key = 0; key < contourCount; ++key)
        storeIntervals(property, key, intervals);
}

}  // namespace

int ObjectXStyle::setPerimProperty(int index, const MtlIntervalArray& intervals) {
    storeIntervals(perimProperties_, index, outlineContourCount(getPerimProfile()), intervals);
    markProfilePortsChanged(kPerimeter);
    pushChangedSettings();
    return 0;
}

int ObjectXStyle::setHoleProperty(int index, const MtlIntervalArray& intervals) {
    if (!trackProperties)
        storeIntervals(holeProperties_, index, outlineContourCount(getHoleProfile()), intervals);
    markProfilePortsChanged(kHole);
    pushChangedSettings();
    return 0;
}

void ObjectXStyle::syncPerimProperties() {
    const int contours = outlineContourCount(getPerimProfile());
    for (int key = perimProperties_.getPartCount(); key < contours; ++key)
        perimProperties_.addPart(key);
}

void ObjectXStyle::syncHoleProperties() {
    const int contours = outlineContourCount(getHoleProfile());
    for (int key = holeProperties_.getPartCount(); key < contours; ++key) {
        const ProfilePropertyPart* previous = holeProperties_.getPart(key - 1);
        const MtlIntervalArray intervals = previous ? previous->intervals : MtlIntervalArray();
        holeProperties_.addPart(key);
        if (previous) holeProperties_.findPart(key)->intervals = intervals;
    }
}

void ObjectXStyle::markProfilePortsChanged(int role) {
    for (int q : {kQualityPreview2D, kQualityPreview, kQualityRender})
        ports_->at(role, q).markChanged();
}

// ------------------------------------------------------------------------------ numbers

void ObjectXStyle::setPartFlag(bool on, uint16_t bits) {
    partFlags = on ? uint16_t(partFlags | bits) : uint16_t(partFlags & ~bits);
    pushChangedSettings();
}

void ObjectXStyle::setMitreMethod(int32_t method) {
    if (method == mitreMethod) return;
    mitreMethod = method;
    pushChangedSettings();
}

#define OBJECT_X_STYLE_SETTER(Name, Type, field) \
    void ObjectXStyle::Name(Type value) {        \
        field = value;                           \
        pushChangedSettings();                   \
    }

OBJECT_X_STYLE_SETTER(setFrontMtlIdx, int32_t, frontMtlidx)
OBJECT_X_STYLE_SETTER(setBackMtlIdx, int32_t, backMtlidx)
OBJECT_X_STYLE_SETTER(setSpikeAngle, double, spikeAngle)
OBJECT_X_STYLE_SETTER(setPullBackDistance, double, pullBackDistance)
OBJECT_X_STYLE_SETTER(setFrontFaceOffset, double, frontFaceOffset)
OBJECT_X_STYLE_SETTER(setDepth, double, depth)
OBJECT_X_STYLE_SETTER(setHeadCapType, int32_t, headCapType)
OBJECT_X_STYLE_SETTER(setHeadCapScale, double, headCapScale)
OBJECT_X_STYLE_SETTER(setHeadCapOffset, double, headCapOffset)
OBJECT_X_STYLE_SETTER(setTailCapType, int32_t, tailCapType)
OBJECT_X_STYLE_SETTER(setTailCapScale, double, tailCapScale)
OBJECT_X_STYLE_SETTER(setTailCapOffset, double, tailCapOffset)
OBJECT_X_STYLE_SETTER(setBuildAxis, int32_t, buildAxis)
OBJECT_X_STYLE_SETTER(setBuildAngleStart, double, buildAngleStart)
OBJECT_X_STYLE_SETTER(setBuildAngleEnd, double, buildAngleEnd)

#undef OBJECT_X_STYLE_SETTER

void ObjectXStyle::setPerimXScale(double scale) {
    perimXScale = scale;
    if (trackXScale) holeXScale = scale;
    pushChangedSettings();
}

void ObjectXStyle::setHoleXScale(double scale) {
    if (!trackXScale) holeXScale = scale;
    pushChangedSettings();
}

// ------------------------------------------------------------------------------ material stacks

MaterialStack* ObjectXStyle::stackOnDemand(int part, int side, bool working) {
    if (part < 0 || part >= Object::kPartCount) return nullptr;
    MaterialStackArray& stacks = working ? getWorkingStacks(side) : getSavedStacks(side);
    while (stacks.count() <= part)
        stacks.append(stackOfDefaultMaterial(getScene()));
    return &stacks[part];
}

MaterialStack* ObjectXStyle::getMaterialStack(int part, int side) {
    return stackOnDemand(part, side, false);
}

MaterialStack* ObjectXStyle::getWorkingMaterialStack(int part, int side) {
    return stackOnDemand(part, side, true);
}

void ObjectXStyle::setMaterialStack(int part, const MaterialStack& stack, int side) {
    if (part < 0 || part >= kMaxStackCount) return;
    MaterialStackArray& stacks = getSavedStacks(side);
    while (stacks.count() <= part)
        stacks.append(MaterialStack());
    stacks[part] = stack;
    announceChange(ChangeKind::appearance);
}

void ObjectXStyle::setWorkingMaterialStack(int part, const MaterialStack& stack, int side) {
    if (part < 0 || part >= kMaxStackCount) return;
    MaterialStackArray& stacks = getWorkingStacks(side);
    while (stacks.count() <= part)
        stacks.append(MaterialStack());
    stacks[part] = stack;
}

void ObjectXStyle::setPartMaterial(int part, const char* materialName, int side) {
    Scene* scene = getScene();
    SceneMember* material =
        scene && materialName ? scene->findMember(kMemberTypeMaterial, materialName) : nullptr;
    if (material && part >= 0) {
        const NameRef ref(scene->getNameTable(), materialName);
        if (part < Object::kPartCount) {
            getMaterialStack(part, side)->setItemMaterial(0, ref);
            getWorkingMaterialStack(part, side)->setItemMaterial(0, ref);
        } else if (part < kMaxStackCount) {
            const MaterialStack stack = Object::makeDefaultMaterialStack(ref);
            setMaterialStack(part, stack, side);
            setWorkingMaterialStack(part, stack, side);
        }
        objectServices().markTexturesStale(*material, 1);
        announceChange(ChangeKind::appearance);
    }
    updatePortSettings();
}

void ObjectXStyle::resetMaterials() {
    for (int i = 0; i < savedFront_.count(); ++i)
        setPartMaterial(i, Object::kDefaultMaterialName, 1);
    for (int i = 0; i < savedBack_.count(); ++i)
        setPartMaterial(i, Object::kDefaultMaterialName, 0);
    updatePortSettings();
}

NameRefArray ObjectXStyle::collectMaterialRefs(int side) {
    NameRefArray refs;
    for (const MaterialStack& s : getSavedStacks(side))
        s.collectMaterialRefs(refs);
    return refs;
}

void ObjectXStyle::markTexturesStale(int value) {
    for (const MaterialStack& s : savedFront_) {
        for (int i = 0; i < s.getItemCount(); ++i) {
            if (SceneMember* m = s.getItem(i)->getMaterial())
                objectServices().markTexturesStale(*m, value);
        }
    }
}

void ObjectXStyle::rebuildRayTables() {
    for (const MaterialStack& s : savedFront_) {
        for (int i = 0; i < s.getItemCount(); ++i) {
            if (SceneMember* m = s.getItem(i)->getMaterial())
                objectServices().rebuildRayTables(*m);
        }
    }
}

bool ObjectXStyle::hasMovie() {
    for (MaterialStackArray* stacks : {&savedFront_, &savedBack_}) {
        for (const MaterialStack& s : *stacks) {
            if (s.hasMovie()) return true;
        }
    }
    return false;
}

void ObjectXStyle::collectMovies(PtrArray<SceneMember*>& out) {
    for (MaterialStackArray* stacks : {&savedFront_, &savedBack_}) {
        for (const MaterialStack& s : *stacks)
            s.collectMovies(out);
    }
}

// ------------------------------------------------------------------------------ flattened profiles

ObjectXStyle::FlattenedProfilePort* ObjectXStyle::getFlattenedPort(int role, int quality) const {
    return ports_ ? &ports_->at(role, quality) : nullptr;
}

ProfileGeometry* ObjectXStyle::getFlattened(int role, double chordTolerance,
                                            double angleTolerance) {
    const FlattenedProfileSettings wanted(chordTolerance, angleTolerance, 1, 0, 1);
    for (int q : {kQualityPreview, kQualityRender, kQualityPreview2D}) {
        FlattenedProfilePort& port = ports_->at(role, q);
        if (port.getSettings() && !wanted.differs(*port.getSettings()))
            return static_cast<ProfileGeometry*>(port.getOutput());
    }
    return static_cast<ProfileGeometry*>(ports_->at(role, kQualityPreview).getOutputFor(&wanted));
}

ProfileGeometry* ObjectXStyle::getFlattenedPerimeter(double chordTolerance, double angleTolerance) {
    return getFlattened(kPerimeter, chordTolerance, angleTolerance);
}

ProfileGeometry* ObjectXStyle::getFlattenedHole(double chordTolerance, double angleTolerance) {
    return getFlattened(kHole, chordTolerance, angleTolerance);
}
