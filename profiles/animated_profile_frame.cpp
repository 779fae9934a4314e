#include "profiles/animated_profile_frame.h"

#include "profiles/profile.h"

namespace {

int animatedProfileFrame = 0;
int animatedProfileFrameCount = 30;

}  // namespace

int getAnimatedProfileFrame() {
    return animatedProfileFrame;
}

int getAnimatedProfileFrameCount() {
    return animatedProfileFrameCount;
}

void setAnimatedProfileFrameCount(int count) {
    animatedProfileFrameCount = count;
    if (animatedProfileFrame > count) animatedProfileFrame = count;
}

int setAnimatedProfileFrame(Scene* scene, int frame) {
    if (frame >= 0)
        animatedProfileFrame =
            frame > animatedProfileFrameCount ? animatedProfileFrameCount : frame;
    if (!scene) return 0;
    // Switching runs no code that adds or removes profiles, but the count is read afresh anyway.
    for (int i = 0; i < getProfileCount(*scene); ++i) {
        Profile* profile = getProfile(*scene, i);
        if (profile && profile->getProfileKind() == Profile::kKindCycle) profile->connectPorts();
    }
    return getProfileCount(*scene);
}
