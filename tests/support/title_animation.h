#pragma once
// A title that flies in: the extruded, bevelled characters of a text in a real font (the render
// test scene: a sphere and a floor, a directional and a point light casting shadows, a glossy
// gold material) on one object track, carried from a scattered start by a transition into their
// line. Frames 0-9 hold the start pose, the transition runs over frames 10-139 and frames
// 140-149 hold the line: five seconds at 30 frames a second. goToFrame moves the scene through
// the track manager, as the renderers do between frames.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "animation/anim_globals.h"
#include "animation/anim_pose.h"
#include "animation/anim_track.h"
#include "animation/animation_services.h"
#include "animation/orvik_track_manager.h"
#include "render/view_render_params.h"
#include "tests/support/render_test_scene.h"
#include "tests/support/track_segments.h"

namespace rendertest {

class TitleAnimation {
  public:
    static constexpr int kFrames = 150;
    static constexpr int kTransitionStart = 10;
    static constexpr int kTransitionEnd = 140;

    // The animated title, or null with the reason in whyNot when the font is missing.
    static std::unique_ptr<TitleAnimation> make(const SceneOptions& options, std::string& whyNot) {
        // The scene makes its animation globals through the registered class.
        registerAnimGlobalsClass();
        std::unique_ptr<RenderTestScene> title = RenderTestScene::make(options, whyNot);
        if (!title) return nullptr;
        return std::unique_ptr<TitleAnimation>(new TitleAnimation(std::move(title)));
    }

    ~TitleAnimation() { title_.reset(); }
    TitleAnimation(const TitleAnimation&) = delete;
    TitleAnimation& operator=(const TitleAnimation&) = delete;

    RenderTestScene& title() { return *title_; }
    SceneX& scene() { return *title_->scene; }
    OrvikTrackManager& manager() { return manager_; }

    void goToFrame(double frame) { manager_.goToTime(frame, false, false, true); }

    // The frames the benchmarks render: 12 spread evenly over the five seconds, or all of them
    // when TOLBRENT_TITLE_ALL_FRAMES is 1.
    static std::vector<int> benchmarkFrames() {
        const char* all = std::getenv("TOLBRENT_TITLE_ALL_FRAMES");
        const int count = all && std::string(all) == "1" ? kFrames : 12;
        std::vector<int> frames;
        for (int i = 0; i < count; ++i)
            frames.push_back(i * (kFrames - 1) / std::max(1, count - 1));
        return frames;
    }

    // The settings a frame of the title renders with in the benchmarks: the method, the size,
    // the camera's aspect, final quality, shadows from 1024-texel maps, no ground grid.
    static ViewRenderParams frameParams(int method, int width, int height) {
        ViewRenderParams params;
        params.renderMethod = method;
        params.cameraName = "Camera";
        params.outputWidth = params.frameWidth = width;
        params.outputHeight = params.frameHeight = height;
        params.fitToCameraAspect = 1;
        params.finalQuality = 1;
        params.castShadows = 1;
        params.shadowMapSize = 1024;
        params.showGroundGrid = 0;
        return params;
    }

    // Where character i stands before the transition: scattered up, back and to the sides,
    // turned about its upright axis.
    static Vector3 startPlace(int i, double lineX) {
        const double a = 0.9 * i;
        return {lineX + 160.0 * std::cos(a), 120.0 + 60.0 * std::sin(2.0 * a), -400.0 - 25.0 * i};
    }

  private:
    // The scene the track manager works on, as the document would hand it.
    class Services : public AnimationServices {
      public:
        SceneX* currentScene() override { return scene; }
        SceneX* scene = nullptr;
    };

    explicit TitleAnimation(std::unique_ptr<RenderTestScene> title)
        : title_(std::move(title)), installed_(services_) {
        services_.scene = title_->scene.get();
        SceneX& s = *title_->scene;
        getAnimGlobals(&s)->setFrameEnd(kFrames - 1);
        orbitAsLookingAt(*title_->camera);

        // The track's node, and the text-block null the characters stand under: its characters
        // are the elements that move, each on its own path.
        auto* node = new ObjectP(&s, "Title");
        node->linkParent(s.getRoot());
        node->becomeNull(ObjectP::kNull3D);
        auto* text = new ObjectP(&s, "Title Text");
        text->linkParent(s.getRoot());
        text->becomeNull(ObjectP::kNullTextBlock);
        auto* track = new AnimTrack(&s, "Title_AnimTrack", AnimTrack::kObjectTrack);
        track->setTrackNode(node);
        PtrArray<DAGNode*> elements;
        elements.append(text);
        for (ObjectX* c : title_->characters) {
            c->linkParent(text);
            elements.append(c);
        }

        std::vector<Vector3> line;
        for (ObjectX* c : title_->characters)
            line.push_back(c->getTransform().getTranslate());
        auto place = [&](bool start) {
            for (size_t i = 0; i < line.size(); ++i) {
                Transform& t = title_->characters[i]->getTransform();
                t.setTranslate(start ? startPlace(int(i), line[i][0]) : line[i]);
                t.setRotate({0.0, start ? 90.0 + 20.0 * double(i) : 0.0, 0.0});
            }
        };
        place(true);
        tracktest::appendSegment(*track, false, 0, kTransitionStart, elements);
        tracktest::appendSegment(*track, true, kTransitionStart, kTransitionEnd - kTransitionStart,
                                 elements);
        place(false);
        tracktest::appendSegment(*track, false, kTransitionEnd, kFrames - kTransitionEnd, elements);
        track->updateSegments(-1);
        manager_.goToTime(0.0, true, false, true);
    }

    // Going to a time puts the main camera in orbit mode: its distance and tumble angles are
    // set to see what it sees looking from its eye at its target.
    static void orbitAsLookingAt(Camera& camera) {
        const Vector3 eye = camera.getEye(), target = camera.getTarget();
        const double dx = eye[0] - target[0], dy = eye[1] - target[1], dz = eye[2] - target[2];
        const double distance = std::sqrt(dx * dx + dy * dy + dz * dz);
        constexpr double kDegrees = 180.0 / 3.14159265358979323846;
        camera.setDistance(distance);
        camera.setTumbleLeftRight(std::atan2(dx, dz) * kDegrees);
        camera.setTumbleUpDown(-std::asin(dy / distance) * kDegrees);
        camera.setMode(Camera::ORBIT);
    }

    std::unique_ptr<RenderTestScene> title_;
    Services services_;
    ScopedService<AnimationServices> installed_;
    OrvikTrackManager manager_;
};

}  // namespace rendertest
