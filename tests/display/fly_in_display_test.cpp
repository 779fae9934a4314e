// A hand edit at a pose flies through the transition beside it, in the program on the X display:
// the animated title in its text block under its track's node (as the program places a title it
// makes) with a pose over frames 0 to 9, a transition over 10 to 17 and a pose over 18 to 27, and
// a camera track of the same segments. At one pose the title (a rubber band picks it) is moved,
// turned or scaled, or the camera moved, by the 3D Preview's tools stepped with the arrow keys.
// Then, in the project the program saves, evaluated here at every frame of the transition, each
// character (or the camera) stands between its placements at the two poses and nearer the second
// at every frame; the program itself puts the characters there (a frame typed into the timeline's
// time field, saved); and the movie it renders of frames 9 to 18 changes from every frame to the
// next.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "animation/anim_pose.h"
#include "animation/anim_track.h"
#include "animation/anim_transition.h"
#include "animation/current_scene_animation.h"
#include "animation/orvik_track_manager.h"
#include "app/services/app_animation_services.h"
#include "app/services/app_managers.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "document/scene_manager.h"
#include "platform/movie/movie_reader.h"
#include "tests/display/animated_title_project.h"
#include "tests/display/saved_placements.h"
#include "tests/display/title_view_fixture.h"
#include "tests/document/project_opened_here.h"

namespace fly_in_display_test {

constexpr int kFirstPoseLast = 9, kTransitionFirst = 10, kTransitionLast = 17;
constexpr int kSecondPoseFirst = 18, kLastFrame = 27;
constexpr int kCharacters = 20;
// The timeline's time field, and the Output tab (frame window coordinates).
constexpr int kTimeFieldX = 165, kTimeFieldY = 698;
constexpr int kOutputTabX = 169, kOutputTabY = 91;
// A rubber band round the whole title, drawn from its lower right.
constexpr int kBandFromX = 600, kBandFromY = 387, kBandToX = 99, kBandToY = 257;
// The program and this process place the characters alike, to within the file's digits.
constexpr double kSameTolerance = 1e-6;
// A movie frame that differs from the one before it in fewer pixels than this shows nothing new.
constexpr int kMovieChangedPixels = 8;

// One edit: made at a frame of one of the poses, in a mode of the shelf with one of its tools,
// by steps of an arrow key.
struct Edit {
    const char* name;
    int frame;
    const char* mode;   // "o" objects, "c" the camera
    const char* tool;   // "m" Move, "t" Tumble, "s" Scale
    const char* arrow;  // the key stepped
    int steps;
};

void PrintTo(const Edit& e, std::ostream* out) {
    *out << e.name;
}

const Edit kEdits[] = {
    {"MoveAtTheFirstPose", 0, "o", "m", "shift+Left", 6},
    {"MoveAtTheSecondPose", 22, "o", "m", "shift+Up", 6},
    {"TurnAtTheFirstPose", 0, "o", "t", "shift+Right", 2},
    {"ScaleAtTheFirstPose", 0, "o", "s", "shift+Right", 4},
    {"CameraMoveAtTheFirstPose", 0, "c", "m", "shift+Left", 6},
};

// The placements of the moving nodes (the characters, or the camera) at a frame: each node's world
// matrix, its turn and scale weighed as lengths of the title's size beside its translation.
using Placement = std::vector<std::array<double, 12>>;

double distance(const Placement& a, const Placement& b) {
    double sum = 0.0;
    for (size_t n = 0; n < a.size() && n < b.size(); ++n)
        for (size_t k = 0; k < 12; ++k)
            sum += (a[n][k] - b[n][k]) * (a[n][k] - b[n][k]);
    return std::sqrt(sum);
}

// The distance of one node's placements.
double nodeDistance(const Placement& a, const Placement& b, size_t n) {
    double sum = 0.0;
    for (size_t k = 0; k < 12; ++k)
        sum += (a[n][k] - b[n][k]) * (a[n][k] - b[n][k]);
    return std::sqrt(sum);
}

std::array<double, 12> weighed(const Matrix4& m) {
    constexpr double kLength = 100.0;
    std::array<double, 12> out{};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            out[size_t(row * 3 + column)] = kLength * m.m[size_t(row * 4 + column)];
    for (int c = 0; c < 3; ++c)
        out[size_t(9 + c)] = m.m[size_t(12 + c)];
    return out;
}

// A project opened here, with the program's own animation services over its scene manager: its
// cameras' views are read and set as the program reads and sets them.
class OpenedWithCameras {
  public:
    explicit OpenedWithCameras(const std::string& path) : here_(path) {
        managers_.sceneManager = &here_.manager();
    }
    SceneX* scene() const { return here_.scene(); }
    OrvikSceneManager& manager() { return here_.manager(); }

  private:
    projecthere::ProjectOpenedHere here_;
    AppManagers managers_;
    AppAnimationServices services_{managers_};
    ScopedService<AnimationServices> installed_{services_};
};

// The saved project opened here and its segments prepared, as the program prepares a project it
// opens; its tracks evaluated at each frame asked for.
class ProjectHere {
  public:
    ProjectHere(const std::string& path, bool camera) : here_(path), camera_(camera) {
        PtrArray<AnimTrack*> loaded;
        if (opened())
            for (AnimTrack* track : OrvikTrackManager::collectSceneTracks(loaded))
                track->updateSegments(-1);
    }
    bool opened() const { return here_.scene() != nullptr; }
    Placement at(int frame) {
        tracks_.goToTime(frame, true, false, true);
        Placement out;
        SceneX* scene = here_.scene();
        if (camera_) {
            if (auto* node = DAGNode::fromMember(scene->getMember(kMemberTypeCamera, 0)))
                out.push_back(weighed(node->getWorldMatrix()));
            return out;
        }
        for (int c = 0; c < kCharacters; ++c) {
            auto* node =
                dynamic_cast<DAGNode*>(scene->findMemberByName(("Char" + std::to_string(c)).c_str()));
            if (node) out.push_back(weighed(node->getWorldMatrix()));
        }
        return out;
    }
    // The characters' own translates at the frame, as a saved project holds them.
    std::vector<std::array<double, 3>> translatesAt(int frame) {
        tracks_.goToTime(frame, true, false, true);
        std::vector<std::array<double, 3>> out;
        for (int c = 0; c < kCharacters; ++c) {
            auto* node =
                dynamic_cast<DAGNode*>(here_.scene()->findMemberByName(("Char" + std::to_string(c)).c_str()));
            if (!node) break;
            const Vector3 t = node->getTransform().getTranslate();
            out.push_back({t[0], t[1], t[2]});
        }
        return out;
    }

  private:
    OpenedWithCameras here_;
    OrvikTrackManager tracks_;
    bool camera_;
};

// The animated title's project with small quick movie frames of frames 9 to 18 (the work area),
// and a camera track over the title's segments added by this process's own track manager.
std::string writeFlyInProject(TestFolders& folders, int currentFrame, std::string& whyNot) {
    playbacktest::AnimatedTitleTimes times;
    times.frameStart = 0;
    times.frameEnd = kLastFrame;
    times.currentFrame = currentFrame;
    times.inTextBlock = true;
    times.segments = {{0, kFirstPoseLast, false},
                      {kTransitionFirst, kTransitionLast, true},
                      {kSecondPoseFirst, kLastFrame, false}};
    const std::string written =
        playbacktest::writeAnimatedTitleProject(folders, "Written.vqa", times, whyNot);
    if (written.empty()) return "";
    std::string text = TestFolders::readFile(written);
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"RenderSize 640 480", "RenderSize 160 120"},
          {"AntiAliasLevel \"6\"", "AntiAliasLevel \"1\""},
          {"workFrameStart 0\n", "workFrameStart 9\n"},
          {"workFrameEnd 0\n", "workFrameEnd 18\n"}}) {
        const size_t at = text.find(from);
        if (at == std::string::npos) {
            whyNot = "the project has no " + from;
            return "";
        }
        text.replace(at, from.size(), to);
    }
    TestFolders::writeFile(written, text);

    // The camera's poses hold its view as the project opens; its transition runs smoothly
    // through them, as the timeline makes a camera track's.
    OpenedWithCameras here(written);
    SceneX* scene = here.scene();
    if (!scene) {
        whyNot = "the written project does not open";
        return "";
    }
    OrvikTrackManager tracks;
    tracks.createTrack("Camera Track", PtrArray<DAGNode*>(0, 1), AnimTrack::kCameraTrack, true,
                       false, false, false, -1, false);
    AnimTrack* camera = nullptr;
    for (int i = 0; i < getSceneTrackCount(); ++i)
        if (getSceneTrack(i)->getTrackType() == AnimTrack::kCameraTrack) camera = getSceneTrack(i);
    PtrArray<DAGNode*> cameras(0, 1);
    if (auto* main = DAGNode::fromMember(scene->getMember(kMemberTypeCamera, 0))) cameras.append(main);
    if (!camera || camera->getTrackType() != AnimTrack::kCameraTrack || cameras.count() == 0) {
        whyNot = "no camera track";
        return "";
    }
    for (const playbacktest::AnimatedTitleSegment& s : times.segments) {
        if (s.transition) {
            camera->appendTransition();
        } else {
            camera->appendPose();
        }
        AnimTrackSegment* segment = camera->getSegment(camera->getSegmentCount() - 1);
        segment->setFrameStart(s.first);
        segment->setDuration(s.last - s.first + 1);
        segment->setNeedsUpdate(true);
        segment->setCameraElements(cameras);
        if (auto* pose = dynamic_cast<AnimPose*>(segment)) pose->captureStart();
        if (auto* transition = dynamic_cast<AnimTransition*>(segment))
            transition->setDoAutoSmooth(true);
    }
    camera->updateSegments(-1);
    const std::string path = folders.path("FlyIn.vqa");
    if (here.manager().saveProjectToPath(path.c_str(), false) != 0) {
        whyNot = "the project with its camera track was not saved";
        return "";
    }
    // A copy as it was before the edit, to tell the edit by.
    TestFolders::writeFile(folders.path("Unedited.vqa"), TestFolders::readFile(path));
    return path;
}

class FlyInDisplayTest : public titleview::TitleViewDisplayTest,
                         public testing::WithParamInterface<Edit> {
  protected:
    void SetUp() override {
        SET_UP_PROGRAM_DISPLAY_OR_SKIP(screen);
        std::string whyNot;
        project = writeFlyInProject(folders, GetParam().frame, whyNot);
        ASSERT_FALSE(project.empty()) << whyNot;
        ASSERT_TRUE(program.start({project}, folders.path("flyin.stderr")));
        frame = screen.waitForWindow(program.pid, "Tolbrent");
        ASSERT_NE(frame, 0u) << program.errors();
        ASSERT_TRUE(programtest::programWaitFor([&] { return hasDrawn(view()); }, 40000));
        chooseLayout(1);
    }

    void keys(std::vector<std::string> names) { ASSERT_TRUE(gestures().keys(std::move(names))); }
    // Ctrl+S once the view has drawn what the keys before it asked for (on a busy machine the
    // program may still be working through them), then the saved project once the program has
    // written it whole.
    std::string save() {
        refpictures::Picture last = view();
        int sameLooks = 0;
        programtest::programWaitFor(
            [&] {
                refpictures::Picture now = view();
                sameLooks = titleview::differingPixels(now, last) == 0 ? sameLooks + 1 : 0;
                last = std::move(now);
                return sameLooks >= 5;
            },
            20000);
        return programtest::removedThenWritten(project, [&] { return gestures().keys({"ctrl+s"}); });
    }
    // A drag with the left button from one point to another (frame window pixels).
    void band(int fromX, int fromY, int toX, int toY) {
        const std::string w = std::to_string(frame);
        ASSERT_TRUE(displaytest::xdo({"mousemove", "--window", w, std::to_string(fromX),
                                      std::to_string(fromY), "mousedown", "1", "mousemove",
                                      "--window", w, std::to_string((fromX + toX) / 2),
                                      std::to_string((fromY + toY) / 2), "mousemove", "--window",
                                      w, std::to_string(toX), std::to_string(toY), "mouseup",
                                      "1"}));
    }
    // The frame typed into the time field as timecode at 30 frames per second.
    void typeTime(int f) {
        char code[32];
        std::snprintf(code, sizeof code, "0:00:%02d:%02d", f / 30, f % 30);
        ASSERT_TRUE(clickAt(kTimeFieldX, kTimeFieldY));
        std::vector<std::string> typed{"End"};
        for (int i = 0; i < 16; ++i) typed.emplace_back("BackSpace");
        for (const char* c = code; *c; ++c)
            typed.emplace_back(*c == ':' ? "colon" : std::string(1, *c));
        typed.emplace_back("Return");
        keys(typed);
    }
    // The edit, made as a user makes it: the title picked by a band with the selection tool
    // (objects only), then the tool stepped by the arrow key.
    void makeEdit(const Edit& e) {
        // A click on open ground gives the view the keyboard.
        ASSERT_TRUE(clickAt(titleview::kGroundX, titleview::kGroundY));
        if (std::string(e.mode) == "o") {
            keys({"o", "v"});
            usleep(titleview::kDoubleClickMicroseconds);
            const refpictures::Picture unselected = view();
            band(kBandFromX, kBandFromY, kBandToX, kBandToY);
            ASSERT_TRUE(changesFrom(unselected)) << "the band picked nothing";
        } else {
            keys({e.mode});
        }
        const refpictures::Picture before = view();
        keys({e.tool});
        for (int i = 0; i < e.steps; ++i) keys({e.arrow});
        ASSERT_TRUE(changesFrom(before)) << "the steps changed nothing";
    }

    std::string project;
};

TEST_P(FlyInDisplayTest, AnEditAtAPoseFliesThroughTheTransition) {
    const Edit& e = GetParam();
    ASSERT_NO_FATAL_FAILURE(makeEdit(e));
    ASSERT_FALSE(save().empty()) << "the program saved no project";

    // The saved project evaluated here: at every frame of the transition each moving node stands
    // between its two poses, nearer the second than at the frame before.
    const bool camera = std::string(e.mode) == "c";
    std::vector<std::array<double, 3>> expectedMiddle;
    constexpr int kMiddle = (kTransitionFirst + kTransitionLast) / 2;
    {
        Placement unedited;
        {
            ProjectHere before(folders.path("Unedited.vqa"), camera);
            ASSERT_TRUE(before.opened());
            unedited = before.at(e.frame);
        }
        ProjectHere here(project, camera);
        ASSERT_TRUE(here.opened());
        // The edit is kept at its pose.
        ASSERT_GT(distance(here.at(e.frame), unedited), 1.0) << "the edit was not kept at its pose";
        const Placement from = here.at(kFirstPoseLast), to = here.at(kSecondPoseFirst);
        ASSERT_FALSE(from.empty());
        ASSERT_EQ(from.size(), to.size());
        ASSERT_GT(distance(from, to), 1.0);
        std::vector<double> last(from.size());
        for (size_t n = 0; n < from.size(); ++n) last[n] = nodeDistance(from, to, n);
        for (int f = kTransitionFirst; f <= kTransitionLast; ++f) {
            const Placement now = here.at(f);
            ASSERT_EQ(now.size(), from.size());
            for (size_t n = 0; n < now.size(); ++n) {
                const double whole = nodeDistance(from, to, n);
                if (whole < 1e-6) continue;  // a node the edit left alone
                const double left = nodeDistance(now, to, n);
                EXPECT_LT(left, last[n]) << "frame " << f << ", node " << n;
                EXPECT_GT(left, 0.0) << "frame " << f << ", node " << n;
                EXPECT_LT(nodeDistance(now, from, n), whole) << "frame " << f << ", node " << n;
                last[n] = left;
            }
        }
        if (!camera) expectedMiddle = here.translatesAt(kMiddle);
    }

    // The program puts the characters where this process does, inside the transition.
    if (!camera) {
        ASSERT_NO_FATAL_FAILURE(typeTime(kMiddle));
        std::vector<std::array<double, 3>> shown;
        const savedplacements::Placements saved = savedplacements::readPlacements(save());
        for (int c = 0; c < kCharacters; ++c) {
            const auto found = saved.translates.find("Char" + std::to_string(c));
            if (found != saved.translates.end()) shown.push_back(found->second);
        }
        ASSERT_EQ(shown.size(), expectedMiddle.size());
        for (size_t c = 0; c < shown.size(); ++c)
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(shown[c][k], expectedMiddle[c][k], kSameTolerance) << "Char" << c;
    }

    // The movie of frames 9 to 18 the program renders: no frame repeats the one before it.
    ASSERT_TRUE(clickAt(kOutputTabX, kOutputTabY));
    const std::string movie = folders.path("flyin.mov");
    ASSERT_TRUE(gestures().answerFileDialog({"ctrl+m"}, movie, false));
    platform::movie::MovieReader reader;
    ASSERT_TRUE(programtest::programWaitFor(
        [&] { return ::access(movie.c_str(), R_OK) == 0 && reader.open(movie) == 0 &&
                     reader.frameCount() == kSecondPoseFirst - kFirstPoseLast + 1; },
        30000))
        << "no movie of " << kSecondPoseFirst - kFirstPoseLast + 1 << " frames";
    std::vector<uint8_t> previous, current;
    ASSERT_EQ(reader.readFrame(0, previous), 0) << reader.error();
    for (int i = 1; i < reader.frameCount(); ++i) {
        ASSERT_EQ(reader.readFrame(i, current), 0) << reader.error();
        int changed = 0;
        for (size_t at = 0; at + 3 < current.size() && at + 3 < previous.size(); at += 4) {
            for (size_t c = 0; c < 3; ++c) {
                if (std::abs(int(current[at + c]) - int(previous[at + c])) > 24) {
                    ++changed;
                    break;
                }
            }
        }
        EXPECT_GE(changed, kMovieChangedPixels) << "movie frame " << i << " (frame "
                                                << kFirstPoseLast + i << ") repeats the one before";
        previous.swap(current);
    }
    closesCleanly = false;
}

INSTANTIATE_TEST_SUITE_P(Edits, FlyInDisplayTest, testing::ValuesIn(kEdits),
                         [](const testing::TestParamInfo<Edit>& info) { return info.param.name; });

}  // namespace fly_in_display_test
