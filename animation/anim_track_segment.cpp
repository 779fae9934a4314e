#include "animation/anim_track_segment.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "animation/anim_globals.h"
#include "animation/anim_version.h"
#include "animation/animation_services.h"
#include "core/a_file.h"
#include "core/busy_cursor.h"
#include "core/command_io.h"
#include "core/keyword_fields.h"
#include "core/dag_node.h"
#include "core/matrix_ops.h"
#include "core/parallel_chunks.h"
#include "core/scene.h"
#include "core/user_messages.h"
#include "objects/base/object.h"

namespace {

void appendf(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void appendf(std::string& out, const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    out += buffer;
}

void dumpTransform(std::string& out, const char* title, const Transform& t, bool identity) {
    if (identity) {
        appendf(out, "\t%s - Identity\n", title);
        return;
    }
    appendf(out, "\t%s\n", title);
    const Vector3 o = t.getOrigin(), tr = t.getTranslate(), r = t.getRotate(), s = t.getScale();
    appendf(out, "\t\to: %g %g %g\n", o[0], o[1], o[2]);
    appendf(out, "\t\tt: %g %g %g\n", tr[0], tr[1], tr[2]);
    appendf(out, "\t\tr: %g %g %g\n", r[0], r[1], r[2]);
    appendf(out, "\t\ts: %g %g %g\n", s[0], s[1], s[2]);
}

Matrix4 zeroMatrix() {
    Matrix4 m;
    for (int i = 0; i < 16; ++i)
        m[i] = 0.0;
    return m;
}

bool flagSet(const PtrArray<uint8_t>& flags, int i) {
    return i < flags.count() && flags[i] != 0;
}

}  // namespace

AnimTrackSegment::AnimTrackSegment(Scene* scene, int trackType)
    : scene_(scene), trackType_(trackType) {
    reset();
    scene_ = scene;
}

AnimTrackSegment::~AnimTrackSegment() {
    for (int i = groups_.count() - 1; i >= 0; --i)
        delete groups_[i];
    for (int i = elementCaches_.count() - 1; i >= 0; --i)
        delete elementCaches_[i];
}

void AnimTrackSegment::reset() {
    versionMajor_ = kVersionMajor;
    versionMinor_ = kVersionMinor;
    description_[0] = '\0';
    needsUpdate_ = false;
    parentNode_.clear();
    parentMatrix_ = zeroMatrix();
    parentFlag_ = true;
    groups_.setCount(0);
    elementCaches_.setCount(0);
}

int AnimTrackSegment::getFrameEnd() const {
    return int(std::clamp<int64_t>(int64_t(frameStart_) + duration_ - 1, INT32_MIN, INT32_MAX));
}

void AnimTrackSegment::setDescription(const char* text) {
    int n = 0;
    for (; text && text[n] && n < kDescriptionSize - 1; ++n) {
        const unsigned char c = static_cast<unsigned char>(text[n]);
        description_[n] = c == '"' ? '\'' : std::isprint(c) ? char(c) : '_';
    }
    description_[n] = '\0';
}

void AnimTrackSegment::setParent(const NameRef* parent, const Matrix4& matrix, bool flag) {
    if (parent && !parent->isEmpty() && scene_) {
        parentNode_.set(scene_->getNameTable(), parent->getName());
    } else {
        parentNode_.clear();
    }
    parentMatrix_ = matrix;
    parentFlag_ = flag;
}

void AnimTrackSegment::copyParentFrom(const AnimTrackSegment& other) {
    setParent(&other.parentNode_, other.parentMatrix_, other.parentFlag_);
}

int AnimTrackSegment::recordTransforms(int, const PtrArray<DAGNode*>&, const TransformArray*,
                                       bool) {
    return 0;
}

// ---------------------------------------------------------------- groups and caches

AnimGroup* AnimTrackSegment::addGroup(const char* name) {
    auto* group = new AnimGroup(scene_, name && *name ? name : "__grp", 0);
    groups_.append(group);
    return group;
}

AnimElementCache* AnimTrackSegment::addElementCache() {
    auto* cache = new AnimElementCache(scene_, versionMajor_, versionMinor_);
    elementCaches_.append(cache);
    return cache;
}

AnimGroup* AnimTrackSegment::findGroupOfNode(const DAGNode* node) const {
    if (!node) return nullptr;
    for (AnimGroup* group : groups_) {
        if (group->getGroupNode() == node) return group;
    }
    return nullptr;
}

AnimElementCache* AnimTrackSegment::findCacheOfObject(const DAGNode* node) const {
    if (!node) return nullptr;
    for (AnimElementCache* cache : elementCaches_) {
        if (cache->getObject() == node) return cache;
    }
    return nullptr;
}

void AnimTrackSegment::ensureGroupNodes() {
    for (AnimGroup* group : groups_) {
        if (!group->getGroupNode()) group->ensureGroupNode();
    }
}

void AnimTrackSegment::collectGroupNames(AStringArray& out) const {
    out.setCount(groups_.count());
    for (int i = 0; i < groups_.count(); ++i) {
        const DAGNode* node = groups_[i]->getGroupNode();
        out[i] = node ? node->getName() : "";
    }
}

void AnimTrackSegment::setIsInheritedRecursive(AnimElementCache& cache, bool value) {
    // Groups may hold groups; a damaged file could make them hold each other.
    PtrArray<AnimElementCache*> pending(0, 10);
    PtrArray<AnimElementCache*> done(0, 10);
    pending.append(&cache);
    while (pending.count() > 0) {
        AnimElementCache* next = pending[pending.count() - 1];
        pending.setCount(pending.count() - 1);
        if (done.indexOf(next) >= 0) continue;
        done.append(next);
        next->setIsInherited(value);
        AnimGroup* group = findGroupOfNode(next->getGroupNode());
        if (!group) continue;
        PtrArray<DAGNode*> members;
        group->getMembers(members);
        for (DAGNode* member : members) {
            if (AnimElementCache* memberCache = findCacheOfObject(member)) {
                pending.append(memberCache);
            }
        }
    }
}

// ---------------------------------------------------------------- copies

namespace {

// Handles compare by the names they hold: a segment of the clipboard's own scene names the
// nodes of the document it was copied from.
bool sameHandleName(const NameRef& a, const NameRef& b) {
    const char* x = a.getName();
    const char* y = b.getName();
    return std::strcmp(x ? x : "", y ? y : "") == 0;
}

}  // namespace

bool AnimTrackSegment::movesSameNodesAs(const AnimTrackSegment& other) const {
    const PtrArray<AnimElementCache*>& theirs = other.elementCaches_;
    if (theirs.count() != elementCaches_.count()) return false;
    for (int i = 0; i < theirs.count(); ++i) {
        const AnimElementCache* mine = elementCaches_[i];
        const AnimElementCache* their = theirs[i];
        if (!mine || !their) return false;
        if (!sameHandleName(mine->getObjectRef(), their->getObjectRef()) ||
            !sameHandleName(mine->getCameraRef(), their->getCameraRef()) ||
            !sameHandleName(mine->getGroupRef(), their->getGroupRef()))
            return false;
    }
    return true;
}

void AnimTrackSegment::copyElementStatesFrom(const AnimTrackSegment& other) {
    for (int i = 0; i < elementCaches_.count() && i < other.elementCaches_.count(); ++i)
        elementCaches_[i]->assignFrom(*other.elementCaches_[i]);
}

AnimTrackSegment& AnimTrackSegment::assign(const AnimTrackSegment& other) {
    if (this == &other) return *this;
    scene_ = other.scene_;
    needsUpdate_ = other.needsUpdate_;
    frameStart_ = other.frameStart_;
    duration_ = other.duration_;
    selected_ = other.selected_;
    current_ = other.current_;
    parentNode_ = other.parentNode_;
    parentMatrix_ = other.parentMatrix_;
    parentFlag_ = other.parentFlag_;
    fragmentationParams_ = other.fragmentationParams_;
    setDescription(other.description_);
    for (const AnimGroup* group : other.groups_)
        addGroup()->assignFrom(*group);
    for (const AnimElementCache* cache : other.elementCaches_)
        addElementCache()->assignFrom(*cache);
    return *this;
}

void AnimTrackSegment::copyFromOtherScene(const DAGNode* sourceTrackNode,
                                          const DAGNode* targetTrackNode,
                                          AnimTrackSegment& source,
                                          const PtrArray<DAGNode*>& oldNodes,
                                          const PtrArray<DAGNode*>& newNodes,
                                          const PtrArray<AnimGroup*>& oldGroups,
                                          const NameRefArray& newGroupNames) {
    setDescription(source.description_);
    if (scene_) {
        parentNode_.set(scene_->getNameTable(), source.parentNode_.getName());
    }
    parentMatrix_ = source.parentMatrix_;
    parentFlag_ = source.parentFlag_;
    fragmentationParams_ = source.fragmentationParams_;
    for (AnimGroup* group : groups_)
        group->remapReferences(oldNodes, newNodes, oldGroups, newGroupNames);
    for (AnimElementCache* cache : elementCaches_) {
        cache->remapReferences(sourceTrackNode, targetTrackNode, oldNodes, newNodes, oldGroups,
                               newGroupNames);
    }
    WarpInstance* warp = source.getAttachedBlock();
    if (warp && getAttachedBlock()) ensureWarp(*warp);
}

// ---------------------------------------------------------------- reports and paths

void AnimTrackSegment::dump(std::string& out) const {
    appendf(out, "%s -- Start Frame %d -- End Frame %d\n", isTransition() ? "TRANSITION" : "POSE",
            frameStart_, getFrameEnd());
    out += "\n";
    for (const AnimElementCache* cache : elementCaches_) {
        DAGNode* node = cache->getObject();
        if (!node) continue;
        appendf(out, "------------------------- %s\n", node->getName());
        if (SceneMember* profile = node->getFaceProfile()) {
            appendf(out, "\tProfile: %s\n", profile->getName());
        }
        const DAGNode* parent = cache->getParentNode();
        appendf(out, "\tParent: %s\n", parent ? parent->getName() : "<none>");
        const Transform& start = cache->getStartTransform();
        const Vector3 o = start.getOrigin();
        dumpTransform(out, "Start Transform", start,
                      start.getMatrix().isIdentity() && o[0] * o[0] + o[1] * o[1] + o[2] * o[2] < 0.01);
        const Transform& tweak = cache->getTweakTransform();
        dumpTransform(out, "Tweak Transform", tweak, tweak.getMatrix().isIdentity());
        const Transform& local = node->getTransform();
        dumpTransform(out, "Local Transform", local, local.getMatrix().isIdentity());
        if (const auto* object = dynamic_cast<const Object*>(node)) {
            if (object->hasStateFlag(Object::kStateHasFragments)) {
                appendf(out, "\tHas Fragments (%s)\n",
                        object->hasStateFlag(Object::kStateAnimateFragments) ? "Animate Fragments"
                                                                            : "Animate Object");
            } else if (object->hasStateFlag(Object::kStateIsFragment)) {
                out += "\t- Fragment\n";
            }
        }
        out += "\n";
    }
}

void AnimTrackSegment::dump(AFile& file) const {
    std::string text;
    dump(text);
    file.write(text.data(), int(text.size()));
}

bool AnimTrackSegment::recordMotionPaths(int frame, const PtrArray<uint8_t>& recordFlags,
                                         const PtrArray<uint8_t>& clearFlags, bool keepPaths) {
    const int count = elementCaches_.count();
    if (frame == frameStart_ && !keepPaths) {
        forEachChunk(count, ChunkPlan{10, 0, 0}, [&](int64_t first, int64_t last) {
            for (int i = int(first); i < last; ++i) {
                if (flagSet(clearFlags, i)) elementCaches_[i]->clearMotionPath();
            }
        });
    }
    const bool longRun = int64_t(duration_) * count > kLongRun;
    std::unique_ptr<BusyCursor> busy;
    if (longRun) busy = std::make_unique<BusyCursor>(true, false);
    bool cancelled = false;
    for (int i = 0; i < count && !cancelled; ++i) {
        if (!flagSet(recordFlags, i)) continue;
        if (longRun && (int64_t(duration_) * i) % 100 == 0) {
            cancelled = userMessages().isEscapeKeyDown();
            busy->advance();
        }
        AnimElementCache* cache = elementCaches_[i];
        DAGNode* node = cache->getObject();
        if (!node) node = cache->getCamera();
        if (!node) continue;  // an element without a node has no point to record
        const Vector3 origin = node->getTransform().getOrigin();
        cache->appendMotionPathPoint(transformPoint(node->getWorldMatrix(), origin));
    }
    if (cancelled) clearMotionPaths();
    return !cancelled;
}

void AnimTrackSegment::clearMotionPaths() {
    for (AnimElementCache* cache : elementCaches_)
        cache->clearMotionPath();
}

bool AnimTrackSegment::hasMotionPath(int index) const {
    if (elementCaches_.count() == 0) return true;
    if (index < 0 || index >= elementCaches_.count()) return false;
    return elementCaches_[index]->getMotionPathPoints().count() > 0;
}

// ---------------------------------------------------------------- keywords

int AnimTrackSegment::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}

int AnimTrackSegment::writeChildBlocks(CommandIO& io) {
    int r = 0;
    auto keep = [&r](int result) {
        if (r == 0 && result < 0) r = -1;
    };
    keep(writeBlock(&fragmentationParams_, io));
    for (AnimGroup* group : groups_)
        keep(writeBlock(group, io));
    for (AnimElementCache* cache : elementCaches_)
        keep(writeBlock(cache, io));
    return r;
}

void AnimTrackSegment::registerSharedLines(CommandTable* table) {
    using S = AnimTrackSegment;
    registerCommand(
        table, "animVersion", &readAnimVersion,
        +[](CommandIO& io, S& segment, const char* keyword) {
            return io.writeFormatted("%s \"%d.%d\"\n", keyword, segment.versionMajor_,
                                     segment.versionMinor_);
        });
    // Frames are whole numbers: written as such, read as any number.
    registerCommand(
        table, "frameStart", &readFrameStart, +[](CommandIO& io, S& segment, const char* keyword) {
            return writeField(io, keyword, segment.frameStart_);
        });
    registerCommand(
        table, "frameEnd", &readFrameEnd, +[](CommandIO& io, S& segment, const char* keyword) {
            return writeField(io, keyword, segment.getFrameEnd());
        });
    registerCommand(
        table, "parentNode", &readParentNode, +[](CommandIO& io, S& segment, const char* keyword) {
            return io.writeFormatted("%s %s %d\n", keyword,
                                     QuotedText(segment.parentNode_.getName()).c_str(),
                                     segment.parentFlag_ ? 1 : 0);
        });
    // The keyword on a line of its own, then the four rows.
    registerCommand(
        table, "parentMatrix", &readParentMatrix,
        +[](CommandIO& io, S& segment, const char* keyword) {
            int r = 0;
            auto keep = [&r](int result) {
                if (r == 0 && result < 0) r = -1;
            };
            keep(io.writeFormatted("%s ", keyword));
            keep(io.writeFormatted("\n"));
            for (int row = 0; row < 4; ++row) {
                keep(io.writeFormatted("  "));
                for (int column = 0; column < 4; ++column) {
                    const double value = segment.parentMatrix_.at(row, column);
                    keep(io.writeFormatted("%s ", ShortestText(value).c_str()));
                }
                keep(io.writeFormatted("\n"));
            }
            return r;
        });
    registerCommand(
        table, "description", &readDescription,
        +[](CommandIO& io, S& segment, const char* keyword) {
            return writeField(io, keyword, static_cast<const char*>(segment.description_));
        });
    registerCommand(table, "end", &readBlockEnd);
}

int AnimTrackSegment::readSharedChildBlock(CommandIO& io, const char* className) {
    CommandEnabler* child = nullptr;
    if (std::strcmp(className, "FragmentationParams") == 0) {
        child = &fragmentationParams_;
    } else if (std::strcmp(className, AnimGroup::kClassName) == 0) {
        child = addGroup();
    } else if (std::strcmp(className, AnimElementCache::kClassName) == 0) {
        child = addElementCache();
    } else {
        return 1;
    }
    needsUpdate_ = true;
    return io.pushTarget(child);
}

int AnimTrackSegment::readAnimVersion(CommandIO& io, AnimTrackSegment& segment) {
    int major = 0, minor = 0;
    if (::readAnimVersion(io, &major, &minor) != 0) return -1;
    segment.versionMajor_ = major;
    segment.versionMinor_ = minor;
    return 0;
}

int AnimTrackSegment::readFrameStart(CommandIO& io, AnimTrackSegment& segment) {
    double v = 0.0;
    if (io.readDouble(v) == 0) segment.frameStart_ = truncateToInt32(v);
    segment.needsUpdate_ = true;
    return 0;
}

int AnimTrackSegment::readFrameEnd(CommandIO& io, AnimTrackSegment& segment) {
    double v = 0.0;
    if (io.readDouble(v) == 0) {
        const int64_t duration = int64_t(truncateToInt32(v)) - segment.frameStart_ + 1;
        segment.duration_ = int32_t(std::clamp<int64_t>(duration, INT32_MIN, INT32_MAX));
    }
    segment.needsUpdate_ = true;
    return 0;
}

int AnimTrackSegment::readParentNode(CommandIO& io, AnimTrackSegment& segment) {
    char name[CommandIO::kKeywordSize];
    if (io.readToken(name, sizeof name) < 0) return -1;
    if (segment.scene_) segment.parentNode_.set(segment.scene_->getNameTable(), name);
    int flag = 1;
    if (io.readOnOff(flag) == 0) segment.parentFlag_ = flag != 0;
    return 0;
}

int AnimTrackSegment::readParentMatrix(CommandIO& io, AnimTrackSegment& segment) {
    Matrix4 m;
    if (io.readMatrix(m) == 0) segment.parentMatrix_ = m;
    return 0;
}

int AnimTrackSegment::readDescription(CommandIO& io, AnimTrackSegment& segment) {
    char text[CommandIO::kKeywordSize];
    if (io.readToken(text, sizeof text) < 0) return -1;
    segment.setDescription(text);
    return 0;
}
