// A frame of an animated title stands the same whatever frame the scene came from: stepping on
// from the frame before, jumping back from past the end, or starting over from the first frame.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "animation/anim_globals.h"
#include "animation/anim_track.h"
#include "animation/animation_services.h"
#include "animation/orvik_track_manager.h"
#include "objects/primitives/object_p.h"
#include "tests/support/render_test_scene.h"
#include "tests/support/title_animation.h"
#include "tests/support/track_segments.h"

namespace {

// Twenty characters standing on the track themselves (no text-block null above them), turned
// half a right angle and scaled down; one pose at frame 0, one transition over frames 1-149 into
// a pose from frame 150 on, where the title is turned about z and its characters rippled.
class LongTransitionTitle {
  public:
    static constexpr int kTransitionStart = 1;
    static constexpr int kTransitionLength = 149;
    static constexpr int kEndPose = kTransitionStart + kTransitionLength;

    static std::unique_ptr<LongTransitionTitle> make(std::string& whyNot) {
        registerAnimGlobalsClass();
        rendertest::SceneOptions options;
        options.text = "Twenty Characters Up";
        options.bevel = 0.0;
        options.withSphere = false;
        options.withFloor = false;
        auto title = rendertest::RenderTestScene::make(options, whyNot);
        if (!title) return nullptr;
        return std::unique_ptr<LongTransitionTitle>(new LongTransitionTitle(std::move(title)));
    }

    void goToFrame(double frame) { manager_.goToTime(frame, false, false, true); }

    // Every character's world matrix, one after the other.
    std::vector<double> worldMatrices() {
        std::vector<double> values;
        for (ObjectX* c : title_->characters) {
            const Matrix4 m = c->getWorldMatrix();
            for (int k = 0; k < 16; ++k) values.push_back(m[k]);
        }
        return values;
    }

  private:
    class Services : public AnimationServices {
      public:
        SceneX* currentScene() override { return scene; }
        SceneX* scene = nullptr;
    };

    explicit LongTransitionTitle(std::unique_ptr<rendertest::RenderTestScene> title)
        : title_(std::move(title)), installed_(services_) {
        services_.scene = title_->scene.get();
        SceneX& s = *title_->scene;
        AnimGlobals* globals = getAnimGlobals(&s);
        globals->setFrameStart(0);
        globals->setFrameEnd(300);
        constexpr double kScale = 0.5, kTurn = 0.70710678118654752;
        PtrArray<DAGNode*> elements;
        for (ObjectX* c : title_->characters) {
            Transform& placing = c->getTransform();
            const double along = (placing.getTranslate()[0] - title_->textWidth * 0.5) * kScale;
            placing.setTranslate({along * kTurn, 0.0, -along * kTurn});
            placing.setRotate({0.0, 45.0, 0.0});
            placing.setScale({kScale, kScale, 1.0});
            elements.append(c);
        }
        auto* node = new ObjectP(&s, "Title");
        node->linkParent(s.getRoot());
        node->becomeNull(ObjectP::kNull3D);
        auto* track = new AnimTrack(&s, "Title_AnimTrack", AnimTrack::kObjectTrack);
        track->setTrackNode(node);
        track->setAssociatedObjects(elements);
        tracktest::appendSegment(*track, false, 0, kTransitionStart, elements);
        tracktest::appendSegment(*track, true, kTransitionStart, kTransitionLength, elements);
        for (int i = 0; i < elements.count(); ++i) {
            Transform& placing = elements[i]->getTransform();
            const Vector3 at = placing.getTranslate();
            placing.setTranslate({at[0], at[1] + 30.0 * std::sin(0.6 * i), at[2]});
            placing.setRotate({0.0, 45.0, 40.0});
        }
        tracktest::appendSegment(*track, false, kEndPose, 301 - kEndPose, elements);
        track->updateSegments(-1);
        manager_.goToTime(20.0, true, false, true);
    }

    std::unique_ptr<rendertest::RenderTestScene> title_;
    Services services_;
    ScopedService<AnimationServices> installed_;
    OrvikTrackManager manager_;
};

// Every character's world matrix of the flying title, one after the other.
std::vector<double> flyingWorldMatrices(rendertest::TitleAnimation& title) {
    std::vector<double> values;
    for (ObjectX* c : title.title().characters) {
        const Matrix4 m = c->getWorldMatrix();
        for (int k = 0; k < 16; ++k) values.push_back(m[k]);
    }
    return values;
}

double largestMatrixDifference(const std::vector<double>& a, const std::vector<double>& b) {
    double worst = a.size() == b.size() ? 0.0 : 1e9;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        worst = std::max(worst, std::fabs(a[i] - b[i]));
    return worst;
}

// Each target frame reached from the frame before, then from each start frame in turn: the
// characters stand the same every time.
template <typename Title, typename Matrices>
void expectEveryPathAgrees(Title& title, Matrices matrices, const std::vector<int>& targets,
                           const std::vector<int>& starts) {
    for (int target : targets) {
        title.goToFrame(target - 1);
        title.goToFrame(target);
        const std::vector<double> stepped = matrices(title);
        for (int from : starts) {
            SCOPED_TRACE("frame " + std::to_string(target) + " from " + std::to_string(from));
            title.goToFrame(from);
            title.goToFrame(target);
            EXPECT_LT(largestMatrixDifference(matrices(title), stepped), 1e-5);
        }
    }
}

}  // namespace

TEST(TitleFramePath, AFrameOfTheFlyingTitleIsTheSameWhateverFrameCameBefore) {
    rendertest::SceneOptions options;
    options.text = "Twenty Characters Up";
    std::string whyNot;
    auto title = rendertest::TitleAnimation::make(options, whyNot);
    if (!title) GTEST_SKIP() << whyNot;
    expectEveryPathAgrees(*title, flyingWorldMatrices, {12, 30, 75, 138},
                          {0, 5, 139, 149, 170});
}

TEST(TitleFramePath, AFrameOfALongTransitionIsTheSameWhateverFrameCameBefore) {
    std::string whyNot;
    auto title = LongTransitionTitle::make(whyNot);
    if (!title) GTEST_SKIP() << whyNot;
    expectEveryPathAgrees(
        *title, [](LongTransitionTitle& t) { return t.worldMatrices(); }, {2, 30, 37, 100, 149},
        {0, 1, 20, 150, 151, 300});
}
