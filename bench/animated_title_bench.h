#pragma once
// The twenty-character title of TitleSceneBench (title_scene_bench.h) animated by one object
// track, for the benchmarks that move it: the track manager's services answering the document
// scene, and the track laid over the characters.

#include <vector>

#include "animation/anim_globals.h"
#include "animation/anim_pose.h"
#include "animation/anim_track.h"
#include "animation/animation_services.h"
#include "core/scene_x.h"
#include "objects/extrusion/object_x.h"
#include "objects/primitives/object_p.h"

namespace benchfixture {

// The track manager moves the document scene.
class DocumentSceneAnimation : public AnimationServices {
  public:
    SceneX* currentScene() override { return scene; }
    SceneX* scene = nullptr;
};

// One object track "Title_AnimTrack" under the null "Title" over the characters: segments
// from frame 0, pose and transition in turn, each length frames long; before pose p (from 1
// on) place(p, elements) moves the characters where that pose holds them. The scene's last
// frame is the track's.
template <typename Place>
AnimTrack* animateCharacters(SceneX& scene, const std::vector<ObjectX*>& characters, int segments,
                             int length, Place place) {
    registerAnimGlobalsClass();
    getAnimGlobals(&scene)->setFrameEnd(segments * length - 1);
    auto* track = new AnimTrack(&scene, "Title_AnimTrack", AnimTrack::kObjectTrack);
    auto* node = new ObjectP(&scene, "Title");
    node->linkParent(scene.getRoot());
    node->becomeNull(ObjectP::kNull3D);
    track->setTrackNode(node);
    PtrArray<DAGNode*> elements;
    for (ObjectX* character : characters)
        elements.append(character);
    for (int i = 0; i < segments; ++i) {
        if (i % 2 == 0 && i > 0) place(i / 2, elements);
        if (i % 2 == 1)
            track->appendTransition();
        else
            track->appendPose();
        AnimTrackSegment* segment = track->getSegment(track->getSegmentCount() - 1);
        segment->setFrameStart(i * length);
        segment->setDuration(length);
        segment->setNeedsUpdate(true);
        segment->setObjectElements(elements);
        if (auto* pose = dynamic_cast<AnimPose*>(segment)) pose->captureStart();
    }
    track->updateSegments(-1);
    return track;
}

}  // namespace benchfixture
