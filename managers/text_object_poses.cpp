// The poses of a text's track re-based on its characters after a rebuild (text_object_poses.h).

#include "managers/text_object_poses.h"

#include <initializer_list>

#include "animation/anim_element_cache.h"
#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/element_cache_index.h"
#include "core/matrix_ops.h"
#include "core/transform.h"
#include "objects/base/object.h"

namespace {

// A transform that does something: a translation or rotation of squared length above 1e-4, or
// scale factors whose squares add up to more than 3 by over 1e-4.
bool differsFromIdentity(const Transform& t) {
    auto squared = [](const Vector3& v) { return v[0] * v[0] + v[1] * v[1] + v[2] * v[2]; };
    return squared(t.getTranslate()) > 0.0001 || squared(t.getRotate()) > 0.0001 ||
           squared(t.getScale()) - 3.0 > 0.0001;
}

// The transform's matrix as if its origin were (0, 0, 0).
Matrix4 matrixWithoutOrigin(const Transform& t) {
    Transform copy = t;
    copy.setOrigin({0.0, 0.0, 0.0});
    return copy.getMatrix();
}

Vector3 negated(const Vector3& v) {
    return {-v[0], -v[1], -v[2]};
}

// The remembered matrix, brought from the first character's pivot to one d away (row vectors:
// move by d, apply, move back), as the composed matrix of a transform whose origin is origin.
// Without spreading: the identity.
Matrix4 rebased(const Matrix4& remembered, const Vector3& d, const Vector3& origin, bool spread) {
    const Matrix4 moved =
        spread ? matrixProduct({translationMatrix(d), remembered, translationMatrix(negated(d))}) : Matrix4();
    return matrixProduct({translationMatrix(negated(origin)), moved, translationMatrix(origin)});
}

void rebaseRecord(AnimElementCache& cache, const TextPoseRecord& record, bool spread) {
    Transform first = cache.getStartTransform();
    const Vector3 origin = first.getOrigin();
    // The offset of this character's pivot from the first one's also carries the second
    // transform.
    const Vector3 d{origin[0] - record.origin[0], origin[1] - record.origin[1],
                    origin[2] - record.origin[2]};
    if (!spread || record.firstDiffers) {
        first.setMatrix(rebased(record.first, d, origin, spread));
        cache.setStartTransform(first);
    }
    if (!spread || record.secondDiffers) {
        Transform second = cache.getTweakTransform();
        second.setMatrix(rebased(record.second, d, second.getOrigin(), spread));
        cache.setTweakTransform(second);
    }
}

}  // namespace

std::vector<TextPoseRecord> rememberTextPoses(const AnimTrack& track, const DAGNode* firstNode) {
    std::vector<TextPoseRecord> records;
    for (int s = 0; s < track.getSegmentCount(); ++s) {
        const AnimTrackSegment* segment = track.getSegment(s);
        if (!segment || segment->isTransition()) continue;
        TextPoseRecord record;
        if (const AnimElementCache* cache = segment->findCacheOfObject(firstNode)) {
            const Transform& first = cache->getStartTransform();
            record.first = matrixWithoutOrigin(first);
            record.origin = first.getOrigin();
            record.second = matrixWithoutOrigin(cache->getTweakTransform());
            record.firstDiffers = differsFromIdentity(first);
            record.secondDiffers = differsFromIdentity(cache->getTweakTransform());
        }
        records.push_back(record);
    }
    return records;
}

void rebaseTextPoses(const AnimTrack& track, const std::vector<TextPoseRecord>& records,
                     const PtrArray<Object*>& objects, bool spread) {
    size_t pose = 0;
    for (int s = 0; s < track.getSegmentCount() && pose < records.size(); ++s) {
        const AnimTrackSegment* segment = track.getSegment(s);
        if (!segment || segment->isTransition()) continue;
        // Indexed once per pose: every character looked up in the list by a search of it would
        // make a keystroke in a long text cost the square of its length.
        const ElementCacheIndex caches(segment->getElementCaches());
        for (Object* object : objects)
            if (AnimElementCache* cache = caches.find(object))
                rebaseRecord(*cache, records[pose], spread);
        ++pose;
    }
}

Matrix4 translationMatrix(const Vector3& v) {
    return makeTranslationMatrix(v[0], v[1], v[2]);
}

Matrix4 matrixProduct(std::initializer_list<Matrix4> factors) {
    Matrix4 out;
    for (const Matrix4& m : factors)
        out = multiplyMatrices(out, m);
    return out;
}
