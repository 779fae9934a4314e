#include "profiles/profile.h"

#include <cstring>

#include "core/command_io.h"
#include "core/scene.h"
#include "core/scene_x.h"
#include "profiles/block_end.h"
#include "profiles/profile_i.h"
#include "profiles/profile_l.h"
#include "profiles/profile_m.h"
#include "profiles/profile_ports.h"
#include "profiles/standard_shapes.h"

// The seven ports, built and entered in the port table in this order and destroyed in reverse.
struct Profile::StandardPorts {
    explicit StandardPorts(Profile* owner)
        : profile(kProfilePortName, owner),
          preview2D(flattenedPortName(kQualityPreview2D), owner),
          preview(flattenedPortName(kQualityPreview), owner),
          render(flattenedPortName(kQualityRender), owner),
          preview2DBounds(boundsPortName(kQualityPreview2D), owner),
          previewBounds(boundsPortName(kQualityPreview), owner),
          renderBounds(boundsPortName(kQualityRender), owner) {}

    FlattenedProfilePort& flattened(int quality) {
        return quality == kQualityPreview2D ? preview2D
               : quality == kQualityPreview ? preview
                                            : render;
    }
    BoundsPort& bounds(int quality) {
        return quality == kQualityPreview2D ? preview2DBounds
               : quality == kQualityPreview ? previewBounds
                                            : renderBounds;
    }

    ProfilePort profile;
    FlattenedProfilePort preview2D;
    FlattenedProfilePort preview;
    FlattenedProfilePort render;
    BoundsPort preview2DBounds;
    BoundsPort previewBounds;
    BoundsPort renderBounds;
};

const char* Profile::flattenedPortName(int quality) {
    switch (quality) {
        case kQualityPreview2D:
            return "Preview2DFlattenedProfile";
        case kQualityPreview:
            return "PreviewFlattenedProfile";
        default:
            return "RenderFlattenedProfile";
    }
}

const char* Profile::boundsPortName(int quality) {
    switch (quality) {
        case kQualityPreview2D:
            return "Preview2DBounds";
        case kQualityPreview:
            return "PreviewBounds";
        default:
            return "RenderBounds";
    }
}

// ---------------------------------------------------------------------------- construction

Profile::Profile(Scene* scene, const char* name, int32_t kind, bool standardPorts)
    : SceneMember(scene, kMemberTypeProfile, name),
      ports_(standardPorts ? std::make_unique<StandardPorts>(this) : nullptr),
      profileKind_(kind) {}

Profile::Profile(Scene* scene, const char* name, const Profile& source, bool standardPorts)
    : SceneMember(scene, name, source),
      ports_(standardPorts ? std::make_unique<StandardPorts>(this) : nullptr),
      profileKind_(source.profileKind_) {}

Profile::Profile(Scene* target, const Profile& source, int copyMode, bool standardPorts)
    : SceneMember(target, source, copyMode),
      ports_(standardPorts ? std::make_unique<StandardPorts>(this) : nullptr),
      profileKind_(source.profileKind_) {}

Profile::~Profile() = default;

void Profile::setDefaultPortSettings() {
    if (!ports_) return;
    FlattenedProfileSettings s;
    s.angleLimit = 30.0;
    s.applyPointModification = 1;
    s.segmentCount = 0;
    s.chordTolerance = 0.1;
    s.addBoundsMarkers = 1;
    ports_->preview2D.setSettings(&s);
    s.chordTolerance = 1.5;
    s.addBoundsMarkers = 0;
    ports_->preview.setSettings(&s);
    ports_->render.setSettings(&s);
}

// ---------------------------------------------------------------------------- names and links

void Profile::setName(const char* name) {
    SceneMember::setName(name);
    // A member that bound itself to another name entry would otherwise keep its inputs on the old
    // entry, whose next bearer is another member.
    if (ports_) Profile::connectPorts();
}

void Profile::connectPorts() {
    if (!ports_) return;
    StandardPorts& p = *ports_;
    FlattenedProfilePort* flattened[] = {&p.render, &p.preview, &p.preview2D};
    BoundsPort* bounds[] = {&p.renderBounds, &p.previewBounds, &p.preview2DBounds};
    const char* boundsSources[] = {flattenedPortName(kQualityRender),
                                   flattenedPortName(kQualityPreview),
                                   flattenedPortName(kQualityPreview2D)};
    if (getName()[0] == '\0' || !ownsName()) {
        for (FlattenedProfilePort* port : flattened)
            port->input().disconnect();
        for (BoundsPort* port : bounds)
            port->input().disconnect();
        return;
    }
    for (FlattenedProfilePort* port : flattened)
        port->input().connect(getNameRef(), kProfilePortName);
    for (int i = 0; i < 3; ++i)
        bounds[i]->input().connect(getNameRef(), boundsSources[i]);
}

Profile::ProfilePort* Profile::getProfilePort() const {
    return ports_ ? &ports_->profile : nullptr;
}

Profile::FlattenedProfilePort* Profile::getFlattenedPort(int quality) const {
    return ports_ ? &ports_->flattened(quality) : nullptr;
}

Profile::BoundsPort* Profile::getBoundsPort(int quality) const {
    return ports_ ? &ports_->bounds(quality) : nullptr;
}

// --------------------------------------------------------------------- profile operations

uint64_t Profile::getStamp() {
    return ports_ ? ports_->profile.getStamp() : 0;
}

bool Profile::refresh() {
    InputProfile2* outline = getOutline();
    return outline && outline->applyAutoHandles();
}

InputProfile2* Profile::getOutline() {
    return ports_ ? static_cast<InputProfile2*>(ports_->profile.getOutput()) : nullptr;
}

namespace {

// The flattening of the port with the settings in place of its own, and the port's stamp.
ProfileGeometry* fetchFlattened(Profile::FlattenedProfilePort& port,
                                const Profile::FlattenedProfileSettings& s, uint64_t* outStamp) {
    auto* geometry = static_cast<ProfileGeometry*>(port.getOutputFor(&s));
    if (outStamp) *outStamp = port.getStamp();
    return geometry;
}

double* writeBox(const Bounds2D& box, double out[4]) {
    out[0] = box.minX;
    out[1] = box.maxX;
    out[2] = box.minY;
    out[3] = box.maxY;
    return out;
}

}  // namespace

ProfileGeometry* Profile::getFlattenedWith(bool applyPointModification, bool applyMirror,
                                           bool orientUpward, double chordTolerance,
                                           double angleLimit, uint64_t* outStamp) {
    if (!ports_) return nullptr;
    FlattenedProfileSettings s;
    s.chordTolerance = chordTolerance;
    s.angleLimit = angleLimit;
    s.applyPointModification = applyPointModification ? 1 : 0;
    s.applyMirror = applyMirror ? 1 : 0;
    s.orientUpward = orientUpward ? 1 : 0;
    s.segmentCount = 20;
    return fetchFlattened(ports_->preview, s, outStamp);
}

ProfileGeometry* Profile::getFlattenedForRender(bool applyPointModification, bool applyMirror,
                                                int segmentCount, double angleLimit,
                                                bool smoothJoin, uint64_t* outStamp) {
    if (!ports_) return nullptr;
    FlattenedProfileSettings s;
    s.angleLimit = angleLimit;
    s.applyPointModification = applyPointModification ? 1 : 0;
    s.applyMirror = applyMirror ? 1 : 0;
    s.fixedSegmentMode = 1;
    s.segmentCount = segmentCount;
    s.smoothJoinFlag = smoothJoin ? 1 : 0;
    return fetchFlattened(ports_->preview, s, outStamp);
}

double* Profile::get2DBounds(double out[4]) {
    Bounds2D box;
    if (ports_) {
        if (const auto* b = static_cast<const Bounds2D*>(ports_->previewBounds.getOutput())) box = *b;
    }
    return writeBox(box, out);
}

ProfileGeometry* Profile::getFlattenedProfile(int quality) {
    if (!ports_) return nullptr;
    return static_cast<ProfileGeometry*>(ports_->flattened(quality).getOutput());
}

// --------------------------------------------------------------------- outline operations

void Profile::markOutlineChanged() {
    if (ports_) ports_->profile.markDirty();
}

void Profile::transformOutline(const Matrix4& m, bool addRotation, bool mirror) {
    InputProfile2* outline = getOutline();
    if (!outline) return;
    outline->transform(m, addRotation, mirror);
    markOutlineChanged();
}

double* Profile::getOutlineBounds(double out[4], bool anchorsOnly) {
    Bounds2D box;
    if (const InputProfile2* outline = getOutline()) box = outline->getPointBounds(anchorsOnly);
    return writeBox(box, out);
}

void Profile::setAutoHandle(bool on) {
    InputProfile2* outline = getOutline();
    if (!outline) return;
    outline->autoHandle = on ? 1 : 0;
    outline->applyAutoHandles();
    markOutlineChanged();
}

int Profile::makeStandardShape(int kind, int width, int height) {
    InputProfile2* outline = getOutline();
    if (!outline) return 0;
    ::makeStandardShape(*outline, kind, width, height, &familyCode_);
    markOutlineChanged();
    return 0;
}

int Profile::setShapeHandles(int compositeIndex, const double values[5]) {
    InputProfile2* outline = getOutline();
    CompositeCurve2* composite = outline ? outline->getComposite(compositeIndex) : nullptr;
    if (!composite || !composite->isParametric()) return -1;
    composite->setShapeHandles(values);
    markOutlineChanged();
    return 0;
}

// ---------------------------------------------------------------------------- reading

void Profile::finishReading() {
    if (InputProfile2* outline = getOutline()) outline->normalizeBezierPoints();
    markOutlineChanged();
}

int Profile::readEnd(CommandIO& io, Profile& profile) {
    return readProfileBlockEnd(io, profile);
}

// ---------------------------------------------------------------------------- scene access

int getProfileCount(const Scene& scene) {
    return scene.getMemberCount(kMemberTypeProfile);
}

Profile* getProfile(const Scene& scene, int index) {
    return dynamic_cast<Profile*>(scene.getMember(kMemberTypeProfile, index));
}

Profile* findProfile(const Scene& scene, const char* name) {
    return dynamic_cast<Profile*>(scene.findMember(kMemberTypeProfile, name));
}

void refreshProfiles(Scene& scene) {
    for (int i = 0; i < getProfileCount(scene); ++i) {
        Profile* profile = getProfile(scene, i);
        if (!profile) continue;
        const int32_t kind = profile->getProfileKind();
        if (kind == Profile::kKindFile || kind == Profile::kKindLibrary ||
            kind == Profile::kKindText)
            continue;
        profile->refresh();
    }
}

void registerProfileClasses() {
    registerMemberClass("ProfileI", [](SceneX& scene, const char*) -> SceneMember* {
        return new ProfileI(&scene, nullptr);
    });
    registerMemberClass("ProfileL", [](SceneX& scene, const char*) -> SceneMember* {
        return new ProfileL(&scene, nullptr);
    });
    registerMemberClass("ProfileM", [](SceneX& scene, const char*) -> SceneMember* {
        return new ProfileM(&scene, nullptr);
    });
}
