#include "animation/current_scene_animation.h"

#include "animation/anim_globals.h"
#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/animation_services.h"
#include "core/scene_x.h"

namespace {

// The globals of a fresh scene: what the getters answer without a current scene.
const AnimGlobals& defaults() {
    static const AnimGlobals globals(nullptr, nullptr);
    return globals;
}

const AnimGlobals& readable() {
    const AnimGlobals* globals = getSceneAnimGlobals();
    return globals ? *globals : defaults();
}

template <typename Value>
int store(int (AnimGlobals::*set)(Value), Value value) {
    AnimGlobals* globals = getSceneAnimGlobals();
    return globals ? (globals->*set)(value) : -1;
}

}  // namespace

AnimGlobals* getSceneAnimGlobals() {
    return getAnimGlobals(animationServices().currentScene());
}

int getSceneFrameStart() {
    return readable().getFrameStart();
}
int setSceneFrameStart(int frame) {
    return store(&AnimGlobals::setFrameStart, frame);
}
int getSceneFrameEnd() {
    return readable().getFrameEnd();
}
int setSceneFrameEnd(int frame) {
    return store(&AnimGlobals::setFrameEnd, frame);
}
double getSceneCurrentFrame() {
    return readable().getCurrFrame();
}
int setSceneCurrentFrame(double frame) {
    return store(&AnimGlobals::setCurrFrame, frame);
}
int getSceneWorkFrameStart() {
    return readable().getWorkFrameStart();
}
int setSceneWorkFrameStart(int frame) {
    return store(&AnimGlobals::setWorkFrameStart, frame);
}
int getSceneWorkFrameEnd() {
    return readable().getWorkFrameEnd();
}
int setSceneWorkFrameEnd(int frame) {
    return store(&AnimGlobals::setWorkFrameEnd, frame);
}
int getSceneVisibleFrameStart() {
    return readable().getVisibleFrameStart();
}
int setSceneVisibleFrameStart(int frame) {
    return store(&AnimGlobals::setVisibleFrameStart, frame);
}
int getSceneVisibleFrameEnd() {
    return readable().getVisibleFrameEnd();
}
int setSceneVisibleFrameEnd(int frame) {
    return store(&AnimGlobals::setVisibleFrameEnd, frame);
}
float getSceneFramesPerSecond() {
    return readable().getFramesPerSecond();
}
int setSceneFramesPerSecond(double fps) {
    return store(&AnimGlobals::setFramesPerSecond, float(fps));
}
bool getSceneDisplayAsFrames() {
    return readable().getDisplayAsFrames();
}
int setSceneDisplayAsFrames(bool on) {
    return store(&AnimGlobals::setDisplayAsFrames, on);
}
int getSceneMotionBlurPasses() {
    return readable().getMotionBlurPasses();
}
int setSceneMotionBlurPasses(int passes) {
    return store(&AnimGlobals::setMotionBlurPasses, passes);
}
double getSceneMotionBlurShutter() {
    return readable().getMotionBlurShutter();
}
int setSceneMotionBlurShutter(double degrees) {
    return store(&AnimGlobals::setMotionBlurShutter, degrees);
}

// ------------------------------------------------------------------------ timecode

int parseSceneTimecode(const char* text) {
    return readable().parseTimecode(text);
}
int formatSceneTimecode(int frame, char* buffer, bool fullForm) {
    readable().formatTimecode(frame, buffer, fullForm);
    return 0;
}
double parseSceneTimecodeSeconds(const char* text) {
    return readable().parseTimecodeSeconds(text);
}
int formatSceneTimecodeSeconds(double seconds, char* buffer, bool fullForm) {
    readable().formatTimecodeSeconds(seconds, buffer, fullForm);
    return 0;
}

// ------------------------------------------------------------------------ tracks

int getTrackCount(const SceneX* scene) {
    return scene ? scene->getMemberCount(kMemberTypeTrack) : 0;
}

AnimTrack* getTrack(const SceneX* scene, int index) {
    return scene ? asTrack(scene->getMember(kMemberTypeTrack, index)) : nullptr;
}

int getSceneTrackCount() {
    return getTrackCount(animationServices().currentScene());
}

AnimTrack* getSceneTrack(int index) {
    return getTrack(animationServices().currentScene(), index);
}

AnimTrack* getSceneCameraTrack() {
    AnimTrack* first = getSceneTrack(0);
    return first && first->getTrackType() == AnimTrack::kCameraTrack ? first : nullptr;
}

bool isSceneCameraTrackLocked() {
    const AnimTrack* camera = getSceneCameraTrack();
    return camera && camera->getLockState() != AnimTrack::kStateOff;
}

// ------------------------------------------------------------------------ rows

PtrArray<DAGNode*>& getRowTrackElements(const AnimTrack* row, PtrArray<DAGNode*>& out,
                                        double time) {
    out.setCount(0);
    if (row) row->collectElements(out, time);
    return out;
}

AnimTrackSegment* getRowSegment(const AnimTrack* row, int index) {
    return row ? row->getSegment(index) : nullptr;
}

int showFirstPoseOfRow(const AnimTrack* row, int frame) {
    const AnimTrack* track = row;
    if (!track || track->getTrackType() != AnimTrack::kObjectTrack) return 0;
    AnimTrackSegment* segment = track->findSegmentAtFrame(frame, false);
    // Each step moves past a transition to the segment after it; the list is finite and ordered,
    // but damaged frames could lead back, so the walk is bounded by the list's length.
    for (int step = 0; segment && step <= track->getSegmentCount(); ++step) {
        if (!segment->isTransition()) {
            segment->evaluateAt(double(segment->getFrameStart()), true, false);
            return 0;
        }
        const int64_t after = int64_t(segment->getFrameStart()) + segment->getDuration();
        if (after > INT32_MAX) break;
        segment = track->findSegmentAtFrame(int(after), false);
    }
    return 0;
}
