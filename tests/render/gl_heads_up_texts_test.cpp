// The heads-up texts: which lines the parameters ask for (the wind display's time, frame and wind
// speed; the title's order of precedence; the selection's title), and the lines drawn in the
// made-up label font where the pads put them, dark over a light background and white over a dark
// one, compared with a reference picture; nothing, no GL state touched, without a line.

// The fixture comes first: it asks the OpenGL headers for the entry-point prototypes.
#include "tests/render/render_gl_fixture.h"

#include "render/gl/gl_heads_up_texts.h"

#include <memory>
#include <string>

#include "animation/anim_globals.h"
#include "animation/animation_services.h"
#include "core/scene_x.h"
#include "core/timeline_playback.h"
#include "objects/primitives/object_p.h"
#include "render/view_render_params.h"
#include "tests/render/gl_frame_target.h"
#include "tests/render/made_up_label_font.h"
#include "tests/render/gl_state_snapshot.h"
#include "tests/render/reference_images.h"
#include "tests/support/gl_driver_pin.h"

namespace {

[[maybe_unused]] auto* const kGLHeadsUpTextsDriverPin =
    ::testing::AddGlobalTestEnvironment(new test_support::GLDriverPin);

class SwitchedTimeline : public TimelinePlayback {
  public:
    bool isPlaying() override { return playing; }
    bool playing = false;
};

// The scene whose animation the texts report, at a frame between two.
class HeadsUpScene {
  protected:
    class Animation : public AnimationServices {
      public:
        SceneX* currentScene() override { return scene; }
        SceneX* scene = nullptr;
    };
    class Frames : public FakeRenderHost {
      public:
        double sceneCurrentFrame() override { return 12.7; }
    };

    HeadsUpScene() {
        animation.scene = &scene;
        getAnimGlobals(&scene)->setFrameEnd(100);
    }
    ObjectP* object(const char* name, ObjectP* parent) {
        ObjectP* o = ObjectP::createCubeObject(&scene, name, 1, 1, 1);
        if (parent) o->linkParent(parent);
        params.objectList.append(NameRef(scene.getNameTable(), name));
        return o;
    }

    // A new scene makes its animation globals through the registered class.
    const bool globalsRegistered = (registerAnimGlobalsClass(), true);
    SceneX scene;
    Animation animation;
    ScopedService<AnimationServices> installedAnimation{animation};
    SwitchedTimeline timeline;
    ScopedService<TimelinePlayback> installedTimeline{timeline};
    ViewRenderParams params;
};

class HeadsUpLinesTest : public HeadsUpScene, public ::testing::Test {
  protected:
    Frames frames;
    ScopedService<RenderServices> installedFrames{frames};
};

TEST_F(HeadsUpLinesTest, WindDisplayShowsTimeFrameOfTheLastAndTwoDecimals) {
    EXPECT_TRUE(headsUpLines(params).isEmpty());
    params.showDirectionArrow = 1;
    params.hudValue = 3.5;
    const HeadsUpLines lines = headsUpLines(params);
    EXPECT_STREQ(lines.frame.c_str(), "Frame: 12 of 100");
    EXPECT_STREQ(lines.wind.c_str(), "Wind Speed: 3.50");
    EXPECT_STREQ(lines.time.c_str(), "Time: 0:00:00:12");
    EXPECT_TRUE(lines.title.isEmpty());
}

TEST_F(HeadsUpLinesTest, TitleTakesTheFirstOfTextPlayingNoticeViewNameAndSelection) {
    ObjectP* a = object("Alpha", nullptr);
    ObjectP* b = object("Beta", nullptr);
    ObjectP* c = object("Gamma", nullptr);
    ObjectP* part = object("Part", a);
    params.name = "Front";
    struct Case {
        const char* what;
        const char* text;
        bool playingFlag, playing, viewName, selectionName;
        std::vector<ObjectP*> selected;
        const char* title;
    };
    const Case cases[] = {
        {"a title text over the playing notice", "Caption", true, true, true, true, {a}, "Caption"},
        {"the playing notice", "", true, true, true, true, {a}, "Animation Playing..."},
        {"no notice while stopped", "", true, false, true, true, {a}, "Front"},
        {"the view's name", "", false, true, true, true, {a}, "Front"},
        {"the one selected", "", false, false, false, true, {b}, "Beta"},
        {"two tops", "", false, false, false, true, {c, b}, "multiple selected (2)"},
        {"three tops", "", false, false, false, true, {a, b, c}, "multiple selected (3)"},
        // A part below its selected whole is no top of its own.
        {"one top and its part", "", false, false, false, true, {part, a}, "Alpha"},
        {"nothing asked", "", false, false, false, false, {a}, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        params.hudText2 = k.text;
        params.hudFlag3 = k.playingFlag;
        timeline.playing = k.playing;
        params.hudFlag2 = k.viewName;
        params.hudFlag1 = k.selectionName;
        scene.clearSelection(false);
        for (ObjectP* o : k.selected) scene.addToSelection(o, 0, false);
        EXPECT_STREQ(headsUpLines(params).title.c_str(), k.title);
    }
}

class HeadsUpDrawing : public HeadsUpScene, public RenderGL {
  protected:
    static constexpr int kWidth = 200, kHeight = 120;
    void SetUp() override {
        RenderGL::SetUp();
        useContext2();
        resources[kHudFontResource] = labelfont::madeUpFont();
        target = std::make_unique<GLFrameTarget>(kWidth, kHeight);
        ASSERT_TRUE(target->isComplete());
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, kWidth, 0, kHeight, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    void TearDown() override {
        target.reset();
        RenderGL::TearDown();
    }
    void clearTo(const ColorF& background) {
        params.backgroundColor = background;
        glClearColor(background[0], background[1], background[2], 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Whether the pixel in column x, yFromTop rows below the viewport's top, shows the colour.
    bool litNear(int x, int yFromTop, const ColorF& colour) const {
        const auto p = target->pixel(x, kHeight - 1 - yFromTop);
        return std::abs(p[0] - colour[0]) < 0.02f && std::abs(p[1] - colour[1]) < 0.02f;
    }

    std::unique_ptr<GLFrameTarget> target;
};

TEST_F(HeadsUpDrawing, LinesStandInsideThePadsInAColourAgainstTheBackground) {
    params.showDirectionArrow = 1;
    params.hudValue = 3.5;
    params.hudText2 = "Title";
    params.hudText = "Custom";
    params.letterboxPadX = 10;
    params.letterboxPadY = 4;
    const ColorF dark{0.15f, 0.15f, 0.15f, 1}, white{1, 1, 1, 1};
    clearTo({0.9f, 0.9f, 0.9f, 1});
    drawHeadsUpTexts(&scene, params);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // Each line's first cell starts 15 right of the edge; its lit rows 2 to 13 below its top.
    struct Line {
        int top;
    };
    for (const Line& l : {Line{4 + 5}, Line{4 + 30}, Line{kHeight - 4 - 50},
                          Line{kHeight - 4 - 35}, Line{kHeight - 4 - 20}}) {
        EXPECT_TRUE(litNear(15, l.top + 3, dark)) << l.top;
        EXPECT_FALSE(litNear(15, l.top, dark)) << l.top;
        EXPECT_FALSE(litNear(14, l.top + 3, dark)) << l.top;
    }
    EXPECT_TRUE(rendertest::matchesReference(target->picture(), "heads_up_texts", 2, 4));
    clearTo({0.1f, 0.1f, 0.3f, 1});
    drawHeadsUpTexts(&scene, params);
    EXPECT_TRUE(litNear(15, 4 + 5 + 3, white));
}

TEST_F(HeadsUpDrawing, NoLineTouchesNoState) {
    clearTo({0.9f, 0.9f, 0.9f, 1});
    setUnusualGLState();
    const GLStateSnapshot before = GLStateSnapshot::take();
    drawHeadsUpTexts(&scene, params);
    EXPECT_TRUE(sameGLState(before, GLStateSnapshot::take()));
}

}  // namespace
