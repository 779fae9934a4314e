// A hand edit at a pose flies through the transition beside it, in the program on the X display:
// the animated title in its text block under its track's node (as the program places a title it
// makes) with a pose over frames 0 to 9, a transition over 10 to 17 and a pose from 18, and a
// camera track of the same segments. The title's segments come as a user makes them, in one of
// several orders: written with the project; the two poses written and the transition added in
// the program's timeline; the first pose written and the second added in the timeline, which
// joins the two with a transition of its own. At one pose the title (a rubber band picks it) is
// moved, turned or scaled, or the camera moved, by the 3D Preview's tools stepped with the arrow
// keys. Then, in the project the program saves, evaluated here at every frame of the transition,
// each character (or the camera) stands between its placements at the two poses and nearer the
// second at every frame; the program itself puts the characters there (a frame typed into the
// timeline's time field, saved), also once it has opened the saved project again; and the movie
// it renders of frames 9 to 18 changes from every frame to the next.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "animation/anim_pose.h"
#include "animation/anim_track.h"
#include "animation/anim_transition.h"
#include "animation/current_scene_animation.h"
#include "animation/orvik_track_manager.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "document/scene_manager.h"
#include "platform/movie/movie_reader.h"
#include "tests/app/project_opened_with_cameras.h"
#include "tests/display/animated_title_project.h"
#include "tests/display/saved_placements.h"
#include "tests/display/title_view_fixture.h"

namespace fly_in_display_test {

constexpr int kFirstPoseLast = 9, kTransitionFirst = 10, kTransitionLast = 17;
constexpr int kSecondPoseFirst = 18, kLastFrame = 27;
// The scene's frames reach past the pose the timeline adds at kSecondPoseFirst (a second long).
constexpr int kSceneLastFrame = 60;
// A frame of the gap between the two poses, where Add Transition joins them.
constexpr int kGapFrame = 13;
constexpr int kCharacters = 20;
// The timeline's time field, its Add Pose and Add Transition buttons, and the Output tab (frame
// window coordinates).
constexpr int kTimeFieldX = 165, kTimeFieldY = 698;
constexpr int kAddPoseX = 85, kAddTransitionX = 177, kAddButtonsY = 637;
constexpr int kOutputTabX = 169, kOutputTabY = 91;
// A rubber band round the whole title, drawn from its lower right.
constexpr int kBandFromX = 600, kBandFromY = 387, kBandToX = 99, kBandToY = 257;
// The program and this process place the characters alike, to within the file's digits.
constexpr double kSameTolerance = 1e-6;
// A movie frame that differs from the one before it in fewer pixels than this shows nothing new.
constexpr int kMovieChangedPixels = 8;

// How the title's segments come about before the edit, and what follows it.
enum class Steps {
    kWritten,              // the project holds pose, transition and pose
    kTransitionAdded,      // the project holds the two poses; Add Transition joins them
    kPoseAdded,            // the project holds the first pose; Add Pose makes the second
    kWrittenThenReopened,  // as kWritten, and the program opens the saved project again
};

// One edit: made at a frame of one of the poses, in a mode of the shelf with one of its tools,
// by presses of an arrow key, once the title's segments have come about as `steps` says.
struct Edit {
    const char* name;
    Steps steps;
    int frame;
    const char* mode;   // "o" objects, "c" the camera
    const char* tool;   // "m" Move, "t" Tumble, "s" Scale
    const char* arrow;  // the key stepped
    int presses;
};

void PrintTo(const Edit& e, std::ostream* out) {
    *out << e.name;
}

const Edit kEdits[] = {
    {"MoveAtTheFirstPose", Steps::kWritten, 0, "o", "m", "shift+Left", 6},
    {"MoveAtTheFirstPoseAfterAddTransition", Steps::kTransitionAdded, 0, "o", "m", "shift+Left", 6},
    {"MoveAtTheSecondPoseAfterAddTransition", Steps::kTransitionAdded, 22, "o", "m", "shift+Up", 6},
    {"MoveAfterAddPoseMadeTheTransition", Steps::kPoseAdded, 0, "o", "m", "shift+Left", 6},
    {"MoveAtTheFirstPoseSavedAndReopened", Steps::kWrittenThenReopened, 0, "o", "m", "shift+Left",
     6},
    {"TurnAtTheFirstPose", Steps::kWritten, 0, "o", "t", "shift+Right", 2},
    {"ScaleAtTheFirstPose", Steps::kWritten, 0, "o", "s", "shift+Right", 4},
    {"CameraMoveAtTheFirstPose", Steps::kWritten, 0, "c", "m", "shift+Left", 6},
};

// The segments of the camera's track, and of the title's when the project holds them all.
const std::vector<playbacktest::AnimatedTitleSegment> kAllSegments = {
    {0, kFirstPoseLast, false},
    {kTransitionFirst, kTransitionLast, true},
    {kSecondPoseFirst, kLastFrame, false}};

// The title's segments the project is written with, before the steps in the program.
std::vector<playbacktest::AnimatedTitleSegment> writtenSegments(Steps steps) {
    switch (steps) {
        case Steps::kTransitionAdded:
            return {kAllSegments[0], kAllSegments[2]};
        case Steps::kPoseAdded:
            return {kAllSegments[0]};
        default:
            return kAllSegments;
    }
}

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

using projecthere::OpenedWithCameras;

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
    // The title's track as saved: its segments' first frames, a transition's marked "t".
    std::string titleSegments() const {
        std::string listed;
        PtrArray<AnimTrack*> loaded;
        for (AnimTrack* track : OrvikTrackManager::collectSceneTracks(loaded)) {
            if (track->getTrackType() != AnimTrack::kObjectTrack) continue;
            for (int i = 0; i < track->getSegmentCount(); ++i) {
                const AnimTrackSegment* s = track->getSegment(i);
                listed += (listed.empty() ? "" : " ") + std::string(s->isTransition() ? "t" : "") +
                          std::to_string(s->getFrameStart());
            }
        }
        return listed;
    }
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
            auto* node = dynamic_cast<DAGNode*>(
                scene->findMemberByName(("Char" + std::to_string(c)).c_str()));
            if (node) out.push_back(weighed(node->getWorldMatrix()));
        }
        return out;
    }
    // The characters' own translates at the frame, as a saved project holds them.
    std::vector<std::array<double, 3>> translatesAt(int frame) {
        tracks_.goToTime(frame, true, false, true);
        std::vector<std::array<double, 3>> out;
        for (int c = 0; c < kCharacters; ++c) {
            auto* node = dynamic_cast<DAGNode*>(
                here_.scene()->findMemberByName(("Char" + std::to_string(c)).c_str()));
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

// The project's render settings made small and quick (a 160 by 120 picture, no antialiasing) and
// its work area set to the frames given; false with the reason in whyNot for a project that lacks
// one of the settings.
bool withRenderSettings(const std::string& path, int workFirst, int workLast, std::string& whyNot) {
    std::string text = TestFolders::readFile(path);
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"RenderSize 640 480", "RenderSize 160 120"},
          {"AntiAliasLevel \"6\"", "AntiAliasLevel \"1\""},
          {"workFrameStart 0\n", "workFrameStart " + std::to_string(workFirst) + "\n"},
          {"workFrameEnd 0\n", "workFrameEnd " + std::to_string(workLast) + "\n"}}) {
        const size_t at = text.find(from);
        if (at == std::string::npos) {
            whyNot = "the project has no " + from;
            return false;
        }
        text.replace(at, from.size(), to);
    }
    TestFolders::writeFile(path, text);
    return true;
}

// The animated title's project with small quick movie frames of frames 9 to 18 (the work area),
// and a camera track over the title's segments added by this process's own track manager.
std::string writeFlyInProject(TestFolders& folders, const Edit& edit, std::string& whyNot) {
    playbacktest::AnimatedTitleTimes times;
    times.frameStart = 0;
    times.frameEnd = kSceneLastFrame;
    times.currentFrame = edit.frame;
    times.inTextBlock = true;
    times.segments = writtenSegments(edit.steps);
    const std::string written =
        playbacktest::writeAnimatedTitleProject(folders, "Written.vqa", times, whyNot);
    if (written.empty()) return "";
    if (!withRenderSettings(written, kFirstPoseLast, kSecondPoseFirst, whyNot)) return "";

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
    if (auto* main = DAGNode::fromMember(scene->getMember(kMemberTypeCamera, 0)))
        cameras.append(main);
    if (!camera || camera->getTrackType() != AnimTrack::kCameraTrack || cameras.count() == 0) {
        whyNot = "no camera track";
        return "";
    }
    for (const playbacktest::AnimatedTitleSegment& s : kAllSegments) {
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

// The program on a project of the title, with the gestures of a user's fly-in.
class FlyInProgramTest : public titleview::TitleViewDisplayTest {
  protected:
    // The program on the project, its 3D Preview drawn and looking through the main camera alone.
    // The program started on the project; the views then show the title through the main camera
    // alone (a project saved so shows it so again: oneViewSaved).
    void startProgram(bool oneViewSaved = false) {
        ASSERT_TRUE(program.start({project}, folders.path("flyin.stderr")));
        frame = screen.waitForWindow(program.pid, "Tolbrent");
        ASSERT_NE(frame, 0u) << program.errors();
        ASSERT_TRUE(programtest::programWaitFor([&] { return hasDrawn(view()); }, 40000));
        if (oneViewSaved) settledView();
        else chooseLayout(1);
    }
    // The program closed (the project is saved: it asks nothing) and started again on it.
    void reopen() {
        screen.close(frame);
        ASSERT_EQ(program.waitForExit(), 0) << program.errors();
        frame = 0;
        ASSERT_NO_FATAL_FAILURE(startProgram(true));
    }

    void keys(std::vector<std::string> names) { ASSERT_TRUE(gestures().keys(std::move(names))); }
    // Ctrl+S once the view has drawn what the keys before it asked for (on a busy machine the
    // program may still be working through them), then the saved project once the program has
    // written it whole.
    std::string save() {
        settledView();
        return programtest::removedThenWritten(project,
                                               [&] { return gestures().keys({"ctrl+s"}); });
    }
    // A drag with the left button from one point to another (frame window pixels).
    void band(int fromX, int fromY, int toX, int toY) {
        const std::string w = std::to_string(frame);
        ASSERT_TRUE(displaytest::xdo({"mousemove", "--window", w, std::to_string(fromX),
                                      std::to_string(fromY), "mousedown", "1", "mousemove",
                                      "--window", w, std::to_string((fromX + toX) / 2),
                                      std::to_string((fromY + toY) / 2), "mousemove", "--window", w,
                                      std::to_string(toX), std::to_string(toY), "mouseup", "1"}));
    }
    // The frame typed into the time field as timecode at 30 frames per second.
    void typeTime(int f) {
        char code[32];
        std::snprintf(code, sizeof code, "0:00:%02d:%02d", f / 30, f % 30);
        ASSERT_TRUE(clickAt(kTimeFieldX, kTimeFieldY));
        std::vector<std::string> typed{"End"};
        for (int i = 0; i < 16; ++i)
            typed.emplace_back("BackSpace");
        for (const char* c = code; *c; ++c)
            typed.emplace_back(*c == ':' ? "colon" : std::string(1, *c));
        typed.emplace_back("Return");
        keys(typed);
    }
    // The whole title picked as a user picks it: a click on open ground gives the view the
    // keyboard, then a band drawn with the selection tool of the object mode.
    void pickTitle() {
        ASSERT_TRUE(clickAt(titleview::kGroundX, titleview::kGroundY));
        keys({"o", "v"});
        usleep(titleview::kDoubleClickMicroseconds);
        // The click may have let go of a title picked before: the band is told by what it
        // changes once that has been drawn.
        const refpictures::Picture unselected = settledView();
        band(kBandFromX, kBandFromY, kBandToX, kBandToY);
        ASSERT_TRUE(changesFrom(unselected)) << "the band picked nothing";
    }
    // The title's segments the project lacks, added with the timeline's buttons at a time typed
    // into its field (the title picked, and with it its track); then the edit's frame again.
    void addSegments(const Edit& e) {
        if (e.steps != Steps::kTransitionAdded && e.steps != Steps::kPoseAdded) return;
        ASSERT_NO_FATAL_FAILURE(pickTitle());
        const bool transition = e.steps == Steps::kTransitionAdded;
        ASSERT_NO_FATAL_FAILURE(typeTime(transition ? kGapFrame : kSecondPoseFirst));
        ASSERT_TRUE(clickAt(transition ? kAddTransitionX : kAddPoseX, kAddButtonsY));
        ASSERT_NO_FATAL_FAILURE(typeTime(e.frame));
    }
    // The edit, made as a user makes it: the title picked (objects only), then the tool stepped
    // by the arrow key.
    void makeEdit(const Edit& e) {
        if (std::string(e.mode) == "o") {
            ASSERT_NO_FATAL_FAILURE(pickTitle());
        } else {
            // A click on open ground gives the view the keyboard.
            ASSERT_TRUE(clickAt(titleview::kGroundX, titleview::kGroundY));
            keys({e.mode});
        }
        const refpictures::Picture before = settledView();
        keys({e.tool});
        for (int i = 0; i < e.presses; ++i)
            keys({e.arrow});
        ASSERT_TRUE(changesFrom(before)) << "the steps changed nothing";
    }

    std::string project;
};

class FlyInDisplayTest : public FlyInProgramTest, public testing::WithParamInterface<Edit> {
  protected:
    void SetUp() override {
        SET_UP_PROGRAM_DISPLAY_OR_SKIP(screen);
        std::string whyNot;
        project = writeFlyInProject(folders, GetParam(), whyNot);
        ASSERT_FALSE(project.empty()) << whyNot;
        ASSERT_NO_FATAL_FAILURE(startProgram());
    }
};

TEST_P(FlyInDisplayTest, AnEditAtAPoseFliesThroughTheTransition) {
    const Edit& e = GetParam();
    ASSERT_NO_FATAL_FAILURE(addSegments(e));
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
        // The title's pose, transition and pose, however they came about.
        ASSERT_EQ(here.titleSegments(), "0 t" + std::to_string(kTransitionFirst) + " " +
                                            std::to_string(kSecondPoseFirst));
        // The edit is kept at its pose.
        ASSERT_GT(distance(here.at(e.frame), unedited), 1.0) << "the edit was not kept at its pose";
        const Placement from = here.at(kFirstPoseLast), to = here.at(kSecondPoseFirst);
        ASSERT_FALSE(from.empty());
        ASSERT_EQ(from.size(), to.size());
        ASSERT_GT(distance(from, to), 1.0);
        std::vector<double> last(from.size());
        for (size_t n = 0; n < from.size(); ++n)
            last[n] = nodeDistance(from, to, n);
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

    if (e.steps == Steps::kWrittenThenReopened) {
        ASSERT_NO_FATAL_FAILURE(reopen());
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
        [&] {
            return ::access(movie.c_str(), R_OK) == 0 && reader.open(movie) == 0 &&
                   reader.frameCount() == kSecondPoseFirst - kFirstPoseLast + 1;
        },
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

// ---------------------------------------------------------------- where the title is drawn

// The title's place in a picture: the centre and the left and right edges of its pixels. The
// title's material is a warm grey, the floor's grid, the background and the selection's marks
// are neutral greys or blue: a pixel whose red and green stand above its blue is the title's.
struct DrawnPlace {
    int pixels = 0;
    double centreX = 0.0, centreY = 0.0;
    int left = 0, right = -1;
};

bool isTitleColour(const uint8_t* rgb) {
    return int(rgb[0]) - int(rgb[2]) >= 10 && int(rgb[1]) - int(rgb[2]) >= 4;
}

DrawnPlace drawnPlace(const std::vector<uint8_t>& rgba, int width, int height) {
    DrawnPlace place;
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) return place;
    place.left = width;
    double sumX = 0.0, sumY = 0.0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!isTitleColour(&rgba[(size_t(y) * size_t(width) + size_t(x)) * 4])) continue;
            ++place.pixels;
            sumX += x;
            sumY += y;
            place.left = std::min(place.left, x);
            place.right = std::max(place.right, x);
        }
    }
    if (place.pixels > 0) {
        place.centreX = sumX / place.pixels;
        place.centreY = sumY / place.pixels;
    }
    return place;
}

std::string described(const DrawnPlace& p) {
    char text[96];
    std::snprintf(text, sizeof text, "%d pixels, centre (%.1f, %.1f), x %d..%d", p.pixels,
                  p.centreX, p.centreY, p.left, p.right);
    return text;
}

// A new user's fly-in at the program's own pace: a pose a second long from frame 0, the second
// pose from frame 60 (a pose added at 1:00 and dragged to 2:00), a transition joining them added
// in the gap, and at frame 0 the whole title moved off to the left with the Move tool.
constexpr int kLongFirstPoseLast = 29, kLongSecondPoseFirst = 60, kLongSecondPoseLast = 89;
constexpr int kLongGapFrame = 45, kLongMoviesLastFrame = 62;
// The frames looked at: the first pose, inside the transition, and the second pose.
constexpr int kLookedAtFrames[] = {0, 32, 40, 50, 56, 58, 62};

class FlyInPlacesDisplayTest : public FlyInProgramTest {
  protected:
    void SetUp() override {
        SET_UP_PROGRAM_DISPLAY_OR_SKIP(screen);
        playbacktest::AnimatedTitleTimes times;
        times.frameStart = 0;
        times.frameEnd = 120;
        times.currentFrame = 0;
        times.inTextBlock = true;
        times.segments = {{0, kLongFirstPoseLast, false},
                          {kLongSecondPoseFirst, kLongSecondPoseLast, false}};
        std::string whyNot;
        project =
            playbacktest::writeAnimatedTitleProject(folders, "FlyInPlaces.vqa", times, whyNot);
        ASSERT_FALSE(project.empty()) << whyNot;
        ASSERT_TRUE(withRenderSettings(project, 0, kLongMoviesLastFrame, whyNot)) << whyNot;
        ASSERT_NO_FATAL_FAILURE(startProgram());
    }
    // The 3D Preview at the frame, once it has drawn it.
    refpictures::Picture viewAt(int f) {
        typeTime(f);
        return settledView();
    }
};

// The title's centre in the 3D Preview and in the movie moves on at every frame looked at inside
// the transition, from where the move put it at the first pose towards its place at the second.
// The places are printed, for the record of how the fly-in looks.
TEST_F(FlyInPlacesDisplayTest, TheTitleFliesInInThePreviewAndTheMovie) {
    ASSERT_NO_FATAL_FAILURE(pickTitle());
    ASSERT_NO_FATAL_FAILURE(typeTime(kLongGapFrame));
    ASSERT_TRUE(clickAt(kAddTransitionX, kAddButtonsY));
    ASSERT_NO_FATAL_FAILURE(typeTime(0));
    ASSERT_NO_FATAL_FAILURE(pickTitle());
    const refpictures::Picture before = settledView();
    keys({"m"});
    for (int i = 0; i < 12; ++i)
        keys({"shift+Left"});
    ASSERT_TRUE(changesFrom(before)) << "the move changed nothing";

    std::vector<DrawnPlace> shown;
    for (int f : kLookedAtFrames) {
        const refpictures::Picture p = viewAt(f);
        shown.push_back(drawnPlace(p.rgba, p.width, p.height));
        std::printf("3D Preview, frame %d: %s\n", f, described(shown.back()).c_str());
    }

    ASSERT_TRUE(clickAt(kOutputTabX, kOutputTabY));
    const std::string movie = folders.path("flyin-places.mov");
    ASSERT_TRUE(gestures().answerFileDialog({"ctrl+m"}, movie, false));
    platform::movie::MovieReader reader;
    ASSERT_TRUE(programtest::programWaitFor(
        [&] {
            return ::access(movie.c_str(), R_OK) == 0 && reader.open(movie) == 0 &&
                   reader.frameCount() == kLongMoviesLastFrame + 1;
        },
        60000))
        << "no movie of " << kLongMoviesLastFrame + 1 << " frames";
    std::vector<DrawnPlace> rendered;
    for (int f : kLookedAtFrames) {
        std::vector<uint8_t> rgba;
        ASSERT_EQ(reader.readFrame(f, rgba), 0) << reader.error();
        rendered.push_back(drawnPlace(rgba, reader.width(), reader.height()));
        std::printf("movie, frame %d: %s\n", f, described(rendered.back()).c_str());
    }

    // Inside the transition (the looked-at frames but the first and the last) the title's centre
    // lies strictly between its places at the two poses and goes on towards the second.
    for (const std::vector<DrawnPlace>* places : {&shown, &rendered}) {
        const char* what = places == &shown ? "3D Preview" : "movie";
        const DrawnPlace& end = places->back();
        ASSERT_GT(end.pixels, 0) << what << ": no title at the second pose";
        double lastX = places->front().pixels > 0 ? places->front().centreX : -1e9;
        for (size_t i = 1; i + 1 < places->size(); ++i) {
            const DrawnPlace& now = (*places)[i];
            if (now.pixels == 0) continue;  // still wholly off the picture
            EXPECT_GT(now.centreX, lastX) << what << ", frame " << kLookedAtFrames[i];
            EXPECT_LT(now.centreX, end.centreX) << what << ", frame " << kLookedAtFrames[i];
            lastX = now.centreX;
        }
        EXPECT_GT(places->at(places->size() - 2).pixels, 0)
            << what << ": the title is not in sight by frame "
            << kLookedAtFrames[places->size() - 2];
    }
    closesCleanly = false;
}

INSTANTIATE_TEST_SUITE_P(Edits, FlyInDisplayTest, testing::ValuesIn(kEdits),
                         [](const testing::TestParamInfo<Edit>& info) { return info.param.name; });

}  // namespace fly_in_display_test
