#include "animation/anim_element_cache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "animation/anim_globals.h"
#include "animation/anim_group.h"
#include "animation/anim_scene_lookup.h"
#include "core/command_io.h"
#include "core/keyword_fields.h"
#include "core/dag_node.h"
#include "core/scene.h"
#include "objects/base/object.h"

namespace {

constexpr double kTinyScale = 1e-5;

const char* const kGroupTypeNames[] = {nullptr, "HARD", "SOFT"};
const char* const kAnimateByNames[] = {nullptr, "BLOCK", "PARAGRAPH", "LINE", "WORD", "CHARACTER"};
const char* const kFragmentsByNames[] = {nullptr, "OBJECT", "FRAGMENT"};

template <size_t N>
int codeOf(const char* const (&names)[N], const char* text) {
    for (size_t i = 1; i < N; ++i) {
        if (std::strcmp(names[i], text) == 0) return int(i);
    }
    return 0;
}

template <size_t N>
const char* nameOf(const char* const (&names)[N], int code) {
    return code >= 1 && code < int(N) ? names[code] : nullptr;
}

// The handle takes the member's name in the member's own scene table.
void nameMember(NameRef& ref, SceneMember* member) {
    if (!member || !member->getScene()) {
        ref.clear();
        return;
    }
    NameHashTable* table = member->getScene()->getNameTable();
    // A list that follows another mostly names what it named already: no look-up by text then.
    const NameRef& own = member->getNameRef();
    if (ref.getTable() == table && !ref.isEmpty() && ref.getEntry() == own.getEntry()) return;
    // The member's own handle is the entry its name files under in that table: shared, rather
    // than found again by the text.
    if (own.getTable() == table && !own.isEmpty()) {
        ref = own;
        return;
    }
    ref.set(table, member->getName());
}

// The handle takes the text of another handle (of any scene) in this table; empty stays empty.
void nameByText(NameRef& ref, NameHashTable* table, const NameRef& other) {
    if (other.isEmpty() || !table) {
        ref.clear();
        return;
    }
    ref.set(table, other.getName());
}

// Three numbers into a vector; the vector is left as it was when one cannot be read.
bool readVector(CommandIO& io, Vector3& out) {
    Vector3 v;
    if (io.readVector3(v) != 0) return false;
    out = v;
    return true;
}

int readViewNumbers(CommandIO& io, CameraView& view) {
    Vector3 eye, target;
    double d[4];
    if (io.readVector3(eye) != 0 || io.readVector3(target) != 0) return 0;
    for (double& value : d) {
        if (io.readDouble(value) != 0) return 0;
    }
    view = {eye, target, d[0], d[1], d[2], d[3]};
    return 0;
}

int writeView(CommandIO& io, const char* keyword, const CameraView& v) {
    io.formatLine("%s  ", keyword);
    appendNumbers(io, v.eye.data(), 3);
    io.appendLine("  ");
    appendNumbers(io, v.target.data(), 3);
    io.appendLine("  ");
    appendNumbers(io, {v.distance, v.tumbleLeftRight, v.tumbleUpDown, v.roll});
    io.appendLine("\n");
    return io.writeLine();
}

int readToken(CommandIO& io, char (&token)[CommandIO::kKeywordSize]) {
    return io.readToken(token, CommandIO::kKeywordSize) < 0 ? -1 : 0;
}

}  // namespace

// The keyword table; handlers that only set a value live here.
struct ElementCacheKeywords {
    using C = AnimElementCache;
    using ES = AnimElementCache::ElementSettings;

    template <bool ES::*Field>
    static int readTrueUnlessFalse(CommandIO& io, C& cache) {
        char token[CommandIO::kKeywordSize];
        if (readToken(io, token) != 0) return -1;
        cache.settings_.*Field = std::strcmp(token, "false") != 0;
        return 0;
    }

    template <void (Transform::*Set)(const Vector3&), Transform ES::*Which>
    static int readTransformVector(CommandIO& io, C& cache) {
        Vector3 v;
        if (readVector(io, v)) ((cache.settings_.*Which).*Set)(v);
        return 0;
    }

    static int readStartRotateOrder(CommandIO& io, C& cache) {
        char token[CommandIO::kKeywordSize];
        if (readToken(io, token) != 0) return -1;
        token[7] = '\0';
        if (token[0]) cache.settings_.startTransform.setRotateOrder(token);
        return 0;
    }

    template <CameraView ES::*Which>
    static int readView(CommandIO& io, C& cache) {
        return readViewNumbers(io, cache.settings_.*Which);
    }

    template <bool ES::*Field>
    static int readOnOffFlag(CommandIO& io, C& cache) {
        int value = 0;
        if (io.readOnOff(value) == 0) cache.settings_.*Field = value != 0;
        return 0;
    }

    static int readBegin(CommandIO& io, C&) {
        char token[CommandIO::kKeywordSize];
        io.readToken(token, CommandIO::kKeywordSize);
        return -1;
    }

    // The written list, in the order the block keeps its lines; "begin" and "end" are read only.
    static void registerAll(CommandTable* t) {
        registerCommand(t, "isInherited", &readTrueUnlessFalse<&ES::isInherited>,
                        &writeTrueFalse<&ES::isInherited>);
        registerCommand(t, "isAnimated", &readTrueUnlessFalse<&ES::isAnimated>,
                        &writeTrueFalse<&ES::isAnimated>);
        registerCommand(t, "groupType", &readCodeOf<&ES::groupType, kGroupTypeNames>,
                        &writeCodeOf<&ES::groupType, kGroupTypeNames>);
        registerCommand(t, "animateBy", &readCodeOf<&ES::animateBy, kAnimateByNames>,
                        &writeCodeOf<&ES::animateBy, kAnimateByNames>);
        registerCommand(t, "animateFragmentsBy",
                        &readCodeOf<&ES::animateFragmentsBy, kFragmentsByNames>, &writeFragmentsBy);
        registerCommand(t, "group", &C::readGroup, &writeGroup);
        registerCommand(t, "object", &C::readObject, &writeMember<&C::getObject, false>);
        registerCommand(t, "camera", &C::readCamera, &writeMember<&C::getCamera, true>);
        registerCommand(t, "parent", &C::readParent, &writeMember<&C::getParentNode, false>);
        registerCommand(t, "startTranslate",
                        &readTransformVector<&Transform::setTranslate, &ES::startTransform>,
                        &writeTransformVector<&Transform::getTranslate, &ES::startTransform>);
        registerCommand(t, "startRotate",
                        &readTransformVector<&Transform::setRotate, &ES::startTransform>,
                        &writeTransformVector<&Transform::getRotate, &ES::startTransform>);
        registerCommand(t, "startRotateOrder", &readStartRotateOrder, &writeStartRotateOrder);
        registerCommand(t, "startScale",
                        &readTransformVector<&Transform::setScale, &ES::startTransform>,
                        &writeTransformVector<&Transform::getScale, &ES::startTransform>);
        registerCommand(t, "startOrigin", &C::readStartOrigin,
                        &writeTransformVector<&Transform::getOrigin, &ES::startTransform>);
        registerCommand(t, "tweakTranslate",
                        &readTransformVector<&Transform::setTranslate, &ES::tweakTransform>,
                        &writeTransformVector<&Transform::getTranslate, &ES::tweakTransform>);
        registerCommand(t, "tweakRotate",
                        &readTransformVector<&Transform::setRotate, &ES::tweakTransform>,
                        &writeTransformVector<&Transform::getRotate, &ES::tweakTransform>);
        registerCommand(t, "tweakScale",
                        &readTransformVector<&Transform::setScale, &ES::tweakTransform>,
                        &writeTransformVector<&Transform::getScale, &ES::tweakTransform>);
        registerCommand(t, "tweakOrigin", &C::readTweakOrigin,
                        &writeTransformVector<&Transform::getOrigin, &ES::tweakTransform>);
        registerCommand(t, "cameraCache", &readView<&ES::cameraCache>,
                        &writeViewOf<&ES::cameraCache>);
        registerCommand(t, "tweakCameraCacheUsed", &readOnOffFlag<&ES::tweakCameraCacheUsed>,
                        &writeDigit<&ES::tweakCameraCacheUsed>);
        registerCommand(t, "tweakCameraCache", &readView<&ES::tweakCameraCache>,
                        &writeViewOf<&ES::tweakCameraCache>);
        registerCommand(t, "reverseArch", &readOnOffFlag<&ES::reverseArch>,
                        &writeDigit<&ES::reverseArch>);
        registerCommand(t, "begin", &readBegin);
        registerCommand(t, "end", &readBlockEnd);
    }

    // ---- writers

    // "true" or "false", quoted.
    template <bool ES::*Field>
    static int writeTrueFalse(CommandIO& io, C& cache, const char* keyword) {
        return writeField(io, keyword, cache.settings_.*Field ? "true" : "false");
    }

    template <bool ES::*Field>
    static int writeDigit(CommandIO& io, C& cache, const char* keyword) {
        return io.writeFormatted("%s %d\n", keyword, cache.settings_.*Field ? 1 : 0);
    }

    // The code's name, unquoted; a code without a name (0) writes no line.
    template <int32_t ES::*Field, const auto& Names>
    static int writeCodeOf(CommandIO& io, C& cache, const char* keyword) {
        const char* name = nameOf(Names, cache.settings_.*Field);
        return name ? io.writeFormatted("%s %s\n", keyword, name) : 0;
    }

    // Only an object made of fragments has a fragment mode to keep.
    static int writeFragmentsBy(CommandIO& io, C& cache, const char* keyword) {
        Object* object = animlookup::asObject(cache.getObject());
        if (!object || !object->hasStateFlag(Object::kStateHasFragments)) return 0;
        return writeCodeOf<&ES::animateFragmentsBy, kFragmentsByNames>(io, cache, keyword);
    }

    static int writeGroup(CommandIO& io, C& cache, const char* keyword) {
        DAGNode* group = cache.getGroupNode();
        return group ? writeField(io, keyword, group->getName()) : 0;
    }

    // A member by name; in a preset by its index among the scene's objects or cameras.
    template <DAGNode* (C::*Get)() const, bool Camera>
    static int writeMember(CommandIO& io, C& cache, const char* keyword) {
        DAGNode* node = (cache.*Get)();
        if (!node) return 0;
        if (!io.presetMode()) return writeField(io, keyword, node->getName());
        const int index = Camera ? animlookup::cameraIndex(cache.scene_, node)
                                 : animlookup::objectIndex(cache.scene_, node);
        return writeField(io, keyword, AString(index));
    }

    template <Vector3 (Transform::*Get)() const, Transform ES::*Which>
    static int writeTransformVector(CommandIO& io, C& cache, const char* keyword) {
        return writeField(io, keyword, ((cache.settings_.*Which).*Get)());
    }

    static int writeStartRotateOrder(CommandIO& io, C& cache, const char* keyword) {
        return io.writeFormatted("%s %s\n", keyword,
                                 cache.settings_.startTransform.getRotateOrder());
    }

    template <CameraView ES::*Which>
    static int writeViewOf(CommandIO& io, C& cache, const char* keyword) {
        return writeView(io, keyword, cache.settings_.*Which);
    }

    // An enumeration read by name; any other text is 0.
    template <int32_t ES::*Field, const auto& Names>
    static int readCodeOf(CommandIO& io, C& cache) {
        char token[CommandIO::kKeywordSize];
        if (readToken(io, token) != 0) return -1;
        cache.settings_.*Field = codeOf(Names, token);
        return 0;
    }
};

AnimElementCache::AnimElementCache(Scene* scene, int versionMajor, int versionMinor)
    : scene_(scene), versionMajor_(versionMajor), versionMinor_(versionMinor) {
    registerKeywordsOnce();
}

AnimElementCache::AnimElementCache(const AnimElementCache& other)
    : CommandEnabler(),
      scene_(other.scene_),
      versionMajor_(other.versionMajor_),
      versionMinor_(other.versionMinor_) {
    registerKeywordsOnce();
    *this = other;
    motionPathPoints_ = other.motionPathPoints_;
    parentIsTextBlock_ = other.parentIsTextBlock_;
}

void AnimElementCache::registerKeywordsOnce() {
    static const bool registered =
        (ElementCacheKeywords::registerAll(classCommandTable<AnimElementCache>()), true);
    (void)registered;
}

AnimElementCache& AnimElementCache::operator=(const AnimElementCache& other) {
    if (this == &other) return *this;
    versionMajor_ = other.versionMajor_;
    versionMinor_ = other.versionMinor_;
    parent_ = other.parent_;
    group_ = other.group_;
    object_ = other.object_;
    camera_ = other.camera_;
    copySettings(other);
    poseTransforms_ = other.poseTransforms_;
    return *this;
}

void AnimElementCache::assignFrom(const AnimElementCache& other) {
    if (this == &other) return;
    versionMajor_ = other.versionMajor_;
    versionMinor_ = other.versionMinor_;
    NameHashTable* table = scene_ ? scene_->getNameTable() : nullptr;
    nameByText(parent_, table, other.parent_);
    nameByText(group_, table, other.group_);
    nameByText(object_, table, other.object_);
    nameByText(camera_, table, other.camera_);
    copySettings(other);
    poseTransforms_ = other.poseTransforms_;
}

void AnimElementCache::copySettings(const AnimElementCache& other) {
    settings_ = other.settings_;
}

// ---------------------------------------------------------------- handles

void AnimElementCache::setGroup(SceneMember* group) {
    nameMember(group_, group);
}
void AnimElementCache::setObject(SceneMember* object) {
    nameMember(object_, object);
}
void AnimElementCache::setCamera(SceneMember* camera) {
    nameMember(camera_, camera);
}

bool AnimElementCache::setParent(DAGNode* node) {
    return setParent(node, getObject());
}

bool AnimElementCache::setParent(DAGNode* node, const DAGNode* object) {
    parentIsTextBlock_ = false;
    if (object && object == node) {
        DAGNode* root = scene_ ? scene_->getRoot() : nullptr;
        nameMember(parent_, root);
        return false;
    }
    if (!node) {
        parent_.clear();
        return false;
    }
    nameMember(parent_, node);
    parentIsTextBlock_ = node->isTextBlockNull();
    return parentIsTextBlock_;
}

DAGNode* AnimElementCache::getObject() const {
    return animlookup::nodeOf(object_);
}
DAGNode* AnimElementCache::getCamera() const {
    return animlookup::nodeOf(camera_);
}
DAGNode* AnimElementCache::getGroupNode() const {
    return animlookup::nodeOf(group_);
}
DAGNode* AnimElementCache::getParentNode() const {
    return animlookup::nodeOf(parent_);
}

bool AnimElementCache::isTopLevelElement(bool wholeObjects) const {
    const Object* object = animlookup::asObject(getObject());
    return object && object->isTopLevelElement(wholeObjects);
}

DAGNode* AnimElementCache::getElementNode() const {
    if (DAGNode* object = getObject()) return object;
    if (DAGNode* camera = getCamera()) return camera;
    return getGroupNode();
}

void AnimElementCache::remapReferences(const DAGNode* oldTrackNode, const DAGNode* newTrackNode,
                                       const PtrArray<DAGNode*>& oldNodes,
                                       const PtrArray<DAGNode*>& newNodes,
                                       const PtrArray<AnimGroup*>& oldGroups,
                                       const NameRefArray& newGroupNames) {
    NameHashTable* table = scene_ ? scene_->getNameTable() : nullptr;
    auto sameEntry = [](const NameRef& ref, const SceneMember* member) {
        return member && !ref.isEmpty() && ref.getEntry() == member->getNameRef().getEntry();
    };
    auto indexOfNode = [&](const NameRef& ref) {
        const int n = std::min(oldNodes.count(), newNodes.count());
        for (int i = 0; i < n; ++i) {
            if (sameEntry(ref, oldNodes[i])) return i;
        }
        return -1;
    };
    if (getObject()) {
        const int i = indexOfNode(object_);
        if (i >= 0 && newNodes[i]) object_.set(table, newNodes[i]->getName());
    } else if (getGroupNode()) {
        const int n = std::min(oldGroups.count(), newGroupNames.count());
        for (int k = 0; k < n; ++k) {
            if (oldGroups[k] && oldGroups[k]->getGroupName() == group_) {
                group_.set(table, newGroupNames[k].getName());
                break;
            }
        }
    }
    if (!getParentNode()) {
        parent_.clear();
    } else if (oldTrackNode && sameEntry(parent_, oldTrackNode)) {
        if (newTrackNode) {
            parent_.set(table, newTrackNode->getName());
        } else {
            parent_.clear();
        }
    } else {
        const int i = indexOfNode(parent_);
        if (i >= 0 && newNodes[i]) parent_.set(table, newNodes[i]->getName());
    }
}

// ---------------------------------------------------------------- transforms

Transform& AnimElementCache::getNodeTransform() const {
    if (DAGNode* node = getElementNode()) return node->getTransform();
    // Scratch made the identity again on every call, one per thread (renders run on many).
    thread_local Transform identity;
    identity = Transform();
    return identity;
}

void AnimElementCache::setStartTransform(const Transform& t) {
    settings_.startTransform = t;
    poseTransforms_.setCount(0);
}

const Transform& AnimElementCache::getFirstPoseTransform() const {
    return poseTransforms_.count() > 0 ? poseTransforms_[0] : settings_.startTransform;
}

const Transform* AnimElementCache::getLastPoseTransform() const {
    const int n = poseTransforms_.count();
    return n > 0 ? &poseTransforms_[n - 1] : nullptr;
}

const Transform* AnimElementCache::getPoseTransform(int i) const {
    return i >= 0 && i < poseTransforms_.count() ? &poseTransforms_[i] : nullptr;
}

namespace {

Vector3 add(const Vector3& a, const Vector3& b) {
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}
Vector3 sub(const Vector3& a, const Vector3& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
bool scaleDivides(const Vector3& s) {
    return std::fabs(s[0]) >= kTinyScale && std::fabs(s[1]) >= kTinyScale &&
           std::fabs(s[2]) >= kTinyScale;
}
Vector3 divide(const Vector3& a, const Vector3& b) {
    return {a[0] / b[0], a[1] / b[1], a[2] / b[2]};
}

}  // namespace

Transform& AnimElementCache::applyTweak(Transform& t) const {
    const Transform& w = settings_.tweakTransform;
    if (versionMajor_ >= 5) t.setOrigin(add(t.getOrigin(), w.getOrigin()));
    t.setTranslate(add(t.getTranslate(), w.getTranslate()));
    t.setRotate(add(t.getRotate(), w.getRotate()));
    const Vector3 s = t.getScale(), k = w.getScale();
    t.setScale({s[0] * k[0], s[1] * k[1], s[2] * k[2]});
    return t;
}

Transform& AnimElementCache::removeTweak(Transform& t) const {
    const Transform& w = settings_.tweakTransform;
    t.setOrigin(sub(t.getOrigin(), w.getOrigin()));
    t.setTranslate(sub(t.getTranslate(), w.getTranslate()));
    t.setRotate(sub(t.getRotate(), w.getRotate()));
    if (scaleDivides(w.getScale())) t.setScale(divide(t.getScale(), w.getScale()));
    return t;
}

Transform& subtractTransform(Transform& a, const Transform& b) {
    a.setOrigin(sub(a.getOrigin(), b.getOrigin()));
    a.setTranslate(sub(a.getTranslate(), b.getTranslate()));
    a.setRotate(sub(a.getRotate(), b.getRotate()));
    if (scaleDivides(b.getScale())) a.setScale(divide(a.getScale(), b.getScale()));
    return a;
}

void AnimElementCache::captureState(Vector3Array& out) const {
    if (DAGNode* camera = getCamera()) {
        CameraView view;
        if (animationServices().getCameraView(camera, view)) {
            out.append(view.eye);
            out.append(view.target);
            out.append(Vector3{view.distance, 0.0, 0.0});
            out.append(Vector3{view.tumbleLeftRight, 0.0, 0.0});
            out.append(Vector3{view.tumbleUpDown, 0.0, 0.0});
            out.append(Vector3{view.roll, 0.0, 0.0});
            return;
        }
    }
    const Transform& t = getNodeTransform();
    out.append(t.getOrigin());
    out.append(t.getTranslate());
    out.append(t.getRotate());
    out.append(t.getScale());
}

void AnimElementCache::applyState(const Vector3Array& in) const {
    if (DAGNode* camera = getCamera()) {
        CameraView view;
        if (animationServices().getCameraView(camera, view)) {
            if (in.count() < 6) return;
            view = {in[0], in[1], in[2][0], in[3][0], in[4][0], in[5][0]};
            animationServices().setCameraView(camera, view);
            return;
        }
    }
    DAGNode* object = getObject();
    if (!object || in.count() < 4) return;
    Transform& t = object->getTransform();
    t.setOrigin(in[0]);
    t.setTranslate(in[1]);
    t.setRotate(in[2]);
    t.setScale(in[3]);
}

void AnimElementCache::copyStartOriginToNode(const AnimElementCache& other) const {
    if (!getElementNode()) return;
    getNodeTransform().setOrigin(other.settings_.startTransform.getOrigin());
}

// ---------------------------------------------------------------- settings on the scene

const Transform& AnimElementCache::applyToNode(int index) const {
    if (DAGNode* node = getObject()) {
        const bool textBlock =
            node->isTextBlockNull() &&
            animationServices().setTextBlockAnimateBy(scene_, node->getName(), settings_.animateBy);
        Object* object = animlookup::asObject(node);
        if (!textBlock && object) {
            applyFragmentMode();
            object->setGroupType(settings_.groupType);
        }
        if (object) object->setStateFlag(Object::kStateAnimated, settings_.isAnimated);
    }
    return segmentTransform(index);
}

const Transform& AnimElementCache::segmentTransform(int index) const {
    const int n = poseTransforms_.count();
    if (index < 0 || n == 0) return settings_.startTransform;
    return poseTransforms_[std::min(index, n - 1)];
}

void AnimElementCache::applyFragmentMode() const {
    if (Object* object = animlookup::asObject(getObject())) {
        object->setStateFlag(Object::kStateAnimateFragments,
                             settings_.animateFragmentsBy == kFragmentsByFragment);
    }
}

bool AnimElementCache::takeIsAnimated(const AnimElementCache& other) {
    const bool changed = settings_.isAnimated != other.settings_.isAnimated;
    settings_.isAnimated = other.settings_.isAnimated;
    return changed;
}

// ---------------------------------------------------------------- motion path

const Vector3& AnimElementCache::appendMotionPathPoint(const Vector3& p) {
    return motionPathPoints_[motionPathPoints_.append(p)];
}

const Vector3* AnimElementCache::getMotionPathPoint(int i) const {
    return i >= 0 && i < motionPathPoints_.count() ? &motionPathPoints_[i] : nullptr;
}

// ---------------------------------------------------------------- keywords

int AnimElementCache::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}

int AnimElementCache::readStartOrigin(CommandIO& io, AnimElementCache& cache) {
    Vector3 origin;
    if (!readVector(io, origin)) return 0;
    cache.settings_.startTransform.setOrigin(origin);
    if (cache.versionMajor_ > 3) return 0;
    // Older files kept an extruded object's pivot on its front face; it now sits half the
    // style's depth further in, and the object's own placement moves into the start origin.
    DAGNode* object = cache.getObject();
    double depth = 0.0;
    if (!object || !animationServices().getExtrusionDepth(object, depth)) return 0;
    object->getTransform().setOrigin({0.0, 0.0, 0.0});
    object->getTransform().setTranslate({0.0, 0.0, 0.0});
    cache.settings_.startTransform.setOrigin(
        {origin[0], origin[1], origin[2] + double(truncateToInt32(depth)) * 0.5});
    return 0;
}

int AnimElementCache::readTweakOrigin(CommandIO& io, AnimElementCache& cache) {
    Vector3 origin;
    if (!readVector(io, origin)) return 0;
    cache.settings_.tweakTransform.setOrigin(cache.versionMajor_ <= 4 ? Vector3{0.0, 0.0, 0.0}
                                                                      : origin);
    return 0;
}

int AnimElementCache::readGroup(CommandIO& io, AnimElementCache& cache) {
    char token[CommandIO::kKeywordSize];
    if (readToken(io, token) != 0) return -1;
    if (DAGNode* group = animlookup::findGroup(cache.scene_, token)) cache.setGroup(group);
    return 0;
}

int AnimElementCache::readObject(CommandIO& io, AnimElementCache& cache) {
    char token[CommandIO::kKeywordSize];
    if (readToken(io, token) != 0) return -1;
    DAGNode* object = animlookup::findObject(cache.scene_, token);
    if (!object && io.presetMode()) object = animlookup::makePlaceholderObject(cache.scene_, token);
    if (object) cache.setObject(object);
    return 0;
}

int AnimElementCache::readCamera(CommandIO& io, AnimElementCache& cache) {
    char token[CommandIO::kKeywordSize];
    if (readToken(io, token) != 0) return -1;
    DAGNode* camera = animlookup::findCamera(cache.scene_, token);
    if (!camera && io.presetMode()) camera = animlookup::getCamera(cache.scene_, 0);
    if (camera) cache.setCamera(camera);
    return 0;
}

int AnimElementCache::readParent(CommandIO& io, AnimElementCache& cache) {
    char token[CommandIO::kKeywordSize];
    if (readToken(io, token) != 0) return -1;
    if (DAGNode* parent = animlookup::findObject(cache.scene_, token)) cache.setParent(parent);
    return 0;
}
