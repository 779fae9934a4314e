// The Animation Timeline panel on the X display over a real scene manager and track manager: a
// timecode typed into its time field with xdotool, as the user types it, moves the scene there,
// and so does a click on the ruler of the new document.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "animation/animation_services.h"
#include "animation/current_scene_animation.h"
#include "animation/orvik_track_manager.h"
#include "app/app_services.h"
#include "app/panels/orvik_anim_timeline_panel.h"
#include "core/scene_x.h"
#include "document/default_scene.h"
#include "document/scene_manager.h"
#include "platform/ui/window_geometry.h"
#include "tests/display/display_fixture.h"
#include "tests/display/program_process.h"
#include "tests/document/document_test_classes.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_timeline.h"
#include "toolkit/graphics/vq_picture.h"

namespace displaytest {
namespace {

// The track manager works on the document, as in the program.
class TimelineDocumentAnimation : public AnimationServices {
  public:
    SceneX* currentScene() override { return scenes ? scenes->getDocumentScene() : nullptr; }
    OrvikSceneManager* scenes = nullptr;
};

class TimelinePanelDisplayTest : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        if (IsSkipped()) return;
        registerDocumentTestClasses();
        installedShell_.emplace(shell_);
        scenes = std::make_unique<OrvikSceneManager>();
        scenes->setDocument(std::unique_ptr<SceneX>(buildDefaultScene("Untitled", nullptr)),
                            nullptr);
        animation_.scenes = scenes.get();
        installedAnimation_.emplace(animation_);
        host = window("host", vqRect(0, 100, 1200, 100 + 300));
        panel = std::make_unique<OrvikAnimTimelinePanel>(host, &tracks);
        panel->setRect(vqRect(0, 0, 1200, 300));
        panel->updatePanel();
        panel->show();
        settle();
    }
    void TearDown() override {
        panel.reset();
        freePictureCache();
        installedAnimation_.reset();
        scenes.reset();
        installedShell_.reset();
        DisplayTest::TearDown();
    }

    std::unique_ptr<OrvikSceneManager> scenes;
    OrvikTrackManager tracks;
    std::unique_ptr<OrvikAnimTimelinePanel> panel;
    vqWindow* host = nullptr;

  private:
    AppShellServices shell_;
    std::optional<ScopedService<vqShellServices>> installedShell_;
    TimelineDocumentAnimation animation_;
    std::optional<ScopedService<AnimationServices>> installedAnimation_;
};

TEST_F(TimelinePanelDisplayTest, TypingATimecodeJumpsThere) {
    const platform::Rect field = platform::windowRect(panel->getTimeField()->getNativeHandle());
    const std::string x = std::to_string((field.left + field.right) / 2);
    const std::string y = std::to_string((field.top + field.bottom) / 2);
    ASSERT_TRUE(xdo({"mousemove", x, y, "click", "1"}));
    settle();
    // 0:00:01:05 at the new document's 30 frames a second.
    ASSERT_TRUE(xdo({"key", "ctrl+a", "type", "0:00:01:05"}));
    ASSERT_TRUE(xdo({"key", "Return", "mousemove", "1270", "1010"}));
    const bool jumped = programtest::programWaitFor([&] {
        settle();
        return getSceneCurrentFrame() == 35.0;
    });
    ASSERT_TRUE(jumped) << "the scene stayed at frame " << getSceneCurrentFrame();
    EXPECT_EQ(panel->getRuler()->getCurrentFrame(), 35);
    // Moved by the track manager's go-to-time, which keeps the time in seconds.
    EXPECT_DOUBLE_EQ(tracks.getSceneTimeSeconds(), 35.0 / 30.0);
}

// A new document's work area is empty at frame 0; a click away from the markers at the ruler's
// start moves the time, not the work area.
TEST_F(TimelinePanelDisplayTest, AClickOnTheRulerOfANewDocumentJumpsThere) {
    vqTimeline& ruler = *panel->getRuler();
    ASSERT_EQ(ruler.getWorkStart(), ruler.getWorkEnd());
    const platform::Rect at = platform::windowRect(ruler.getNativeHandle());
    const std::string x = std::to_string(at.left + ruler.frameToOffset(45) + 5);
    const std::string y = std::to_string((at.top + at.bottom) / 2);
    ASSERT_TRUE(xdo({"mousemove", x, y, "click", "1", "mousemove", "1270", "1010"}));
    const bool jumped = programtest::programWaitFor([&] {
        settle();
        return getSceneCurrentFrame() == 45.0;
    });
    ASSERT_TRUE(jumped) << "the scene stayed at frame " << getSceneCurrentFrame();
    EXPECT_EQ(ruler.getCurrentFrame(), 45);
    EXPECT_EQ(ruler.getWorkEnd(), ruler.getWorkStart()) << "the work area stays as it was";
}

}  // namespace
}  // namespace displaytest
