// The camera manager on the real scene manager's default document: standard and saved views,
// framing, lenses, the view menu, the scene's auxiliary cameras, and the saved views kept in a
// project through the scene manager's own save and open.

#include "document/project_file_services.h"
#include "managers/orvik_camera_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/matrix_ops.h"
#include "core/scene_x.h"
#include "document/editing_state.h"
#include "document/scene_manager.h"
#include "document/standard_views.h"
#include "document/undo_snapshots.h"
#include "managers/manager_services.h"
#include "managers/orvik_camera_view.h"
#include "objects/cameras/camera.h"
#include "objects/primitives/object_p.h"
#include "tests/document/document_program.h"
#include "tests/support/change_notice_recorder.h"
#include "tests/support/keyword_blocks.h"
#include "tests/support/test_folders.h"
#include "tests/support/user_messages_recorder.h"

namespace camera_manager_test {

// The application's side as the start-up binds it for the camera views: the scene manager
// answered; the views captured, deleted, written and read through the camera manager, which
// hears of a document opened as the program's answers do.
class CameraViewsApp : public SceneManagerServices,
                       public ProjectFileServices,
                       public ChangeListener {
  public:
    CameraViewsApp(OrvikSceneManager& scene, OrvikCameraManager& cameras)
        : scene_(scene), cameras_(cameras), subscription_(scene.openings(), *this) {}
    OrvikSceneManager* sceneManager() override { return &scene_; }
    void captureCurrentCameraView() override { cameras_.captureCurrentView(); }
    void deleteNamedCameraViews() override { cameras_.reset(); }
    int writeNamedCameraViews(CommandIO& io) override { return cameras_.writeViews(io); }
    CommandEnabler* projectBlockReceiver(ProjectBlock kind, SceneX*) override {
        return kind == ProjectBlock::cameraView ? cameras_.newViewForReading() : nullptr;
    }
    void onChanges(const ChangeSet& changes) override {
        if (changes.has(ChangeKind::documentOpened))
            cameras_.documentLoaded(scene_.lastOpening().refreshViews);
    }

  private:
    OrvikSceneManager& scene_;
    OrvikCameraManager& cameras_;
    ScopedChangeSubscription subscription_;
};

// A camera pose as the standard views give it.
struct Pose {
    Vector3 eye;
    double distance;
    double tumbleLeftRight;
    double tumbleUpDown;
};

void expectPose(const Camera& camera, const Pose& pose) {
    EXPECT_EQ(camera.getEye(), pose.eye);
    EXPECT_EQ(camera.getTarget(), (Vector3{0, 0, 0}));
    EXPECT_EQ(camera.getDistance(), pose.distance);
    EXPECT_EQ(camera.getTumbleLeftRight(), pose.tumbleLeftRight);
    EXPECT_EQ(camera.getTumbleUpDown(), pose.tumbleUpDown);
    EXPECT_EQ(camera.getRoll(), 0);
}

// Every value a view keeps, for comparisons.
struct ViewValues {
    std::string name;
    std::string lensType;
    Vector3 eye;
    Vector3 target;
    double distance, tumbleLeftRight, tumbleUpDown, roll, orthoWidth, lens;
    bool operator==(const ViewValues&) const = default;
};

ViewValues valuesOf(const OrvikCameraView& view) {
    return {view.name.c_str(), view.lensType.c_str(), view.eye,         view.target,
            view.distance,     view.tumbleLeftRight,  view.tumbleUpDown, view.roll,
            view.orthoWidth,   view.lens};
}

class CameraManagerTest : public ::testing::Test {
  protected:
    void SetUp() override { scene.startNewDocument("Untitled"); }

    Camera& mainCamera() { return *getCurrentSceneCamera(); }
    Camera& sceneCamera(const char* name) {
        return *CameraX::fromMember(document().findMember(kMemberTypeCamera, name));
    }
    SceneX& document() { return *scene.getDocumentScene(); }

    // The main camera put somewhere no standard view puts it, with a lens of its own.
    void moveMainCamera(double x) {
        Camera& camera = mainCamera();
        camera.setEye({x, 20, 300});
        camera.setTarget({x, 5, 0});
        camera.setDistance(301);
        camera.setTumbleLeftRight(x / 10);
        camera.setTumbleUpDown(-7);
        camera.setRoll(3);
        camera.setOrthoWidth(250 + x);
        cameras.setLensLength(int(40 + x), false);
    }

    std::vector<std::string> viewNames() const {
        std::vector<std::string> names;
        for (int i = 0; i < cameras.viewCount(); ++i)
            names.emplace_back(cameras.viewAt(i)->name.c_str());
        return names;
    }

    DocumentProgram program;
    UserMessagesRecorder messages;
    OrvikSceneManager scene;
    OrvikCameraManager cameras;
    CameraViewsApp app{scene, cameras};
    ScopedService<SceneManagerServices> installedApp{app};
    ScopedService<ProjectFileServices> installedAppProjectFile{app};
};

// ------------------------------------------------------------------------------ standard views

TEST_F(CameraManagerTest, StandardViewsPlaceTheCameraAndTheReservedViewFollows) {
    const Pose poses[kStandardViewCount] = {
        {{0, 0, 500}, 500, 0, 0},           // 0 front
        {{0, 0, -500}, 500, 180, 0},        // 1 back
        {{500, 0, 0}, 500, 90, 0},          // 2 right
        {{-500, 0, 0}, 500, -90, 0},        // 3 left
        {{0, 500, 0}, 500, 0, -90},         // 4 top
        {{300, 500, 500}, 768, 30, -20},    // 5 high right
        {{300, -500, 500}, 768, 30, 20},    // 6 low right
        {{-300, 500, 500}, 768, -30, -20},  // 7 high left
        {{-300, -500, 500}, 768, -30, 20},  // 8 low left
        {{0, 0, 9}, 9, 0, 0},               // 9 close
        {{0, -500, 0}, 500, 0, 90},         // 10 bottom
    };
    for (int index = 0; index < kStandardViewCount; ++index) {
        SCOPED_TRACE(index);
        moveMainCamera(index);
        const std::string lensType = mainCamera().getLensType();
        cameras.setStandardView(index, false);
        expectPose(mainCamera(), poses[index]);
        EXPECT_EQ(mainCamera().getLensType(), lensType) << "the lens stays";
        ASSERT_EQ(viewNames(), std::vector<std::string>{OrvikCameraManager::kCurrentViewName});
        OrvikCameraView expected(&mainCamera(), OrvikCameraManager::kCurrentViewName);
        EXPECT_EQ(valuesOf(*cameras.viewAt(0)), valuesOf(expected));
    }
}

// A camera other than the main one is placed; the reserved view keeps the main camera.
TEST_F(CameraManagerTest, AGivenCameraIsPlacedAndTheMainCameraCaptured) {
    Camera& other = sceneCamera("profile_cam");
    moveMainCamera(12);
    cameras.setStandardView(2, false, &other);
    expectPose(other, {{500, 0, 0}, 500, 90, 0});
    EXPECT_EQ(mainCamera().getEye(), (Vector3{12, 20, 300}));
    EXPECT_EQ(cameras.viewAt(0)->eye, (Vector3{12, 20, 300}));
}

TEST_F(CameraManagerTest, SavedViewsAreChosenFromIndexTwelve) {
    moveMainCamera(10);
    const ViewValues first = valuesOf(*cameras.addView("First"));
    moveMainCamera(20);
    cameras.addView("Second");
    moveMainCamera(30);
    // The reserved view, made by setLensLength, then the two saved views.
    ASSERT_EQ(viewNames(), (std::vector<std::string>{OrvikCameraManager::kCurrentViewName,
                                                     "First", "Second"}));

    const std::string before = blockText(mainCamera());
    for (int index : {11, 14, 15, 1000}) {
        SCOPED_TRACE(index);
        cameras.setStandardView(index, false);
        EXPECT_EQ(blockText(mainCamera()), before) << "the camera stays where it was";
    }

    cameras.setStandardView(12, false);
    OrvikCameraView now(&mainCamera(), "First");
    EXPECT_EQ(valuesOf(now), first) << "every value and the lens back as saved";
    EXPECT_EQ(mainCamera().getLens(), 50);
    EXPECT_EQ(valuesOf(*cameras.viewAt(0)).eye, first.eye) << "the reserved view follows";

    cameras.setStandardView(13, false);
    EXPECT_EQ(mainCamera().getEye(), (Vector3{20, 20, 300}));
    EXPECT_EQ(mainCamera().getLens(), 60);
}

TEST_F(CameraManagerTest, StandardViewsFrameEveryObjectWhenAsked) {
    // Primitives away from the origin, of different sizes, all selected.
    struct Box {
        const char* name;
        Vector3 at;
        double side;
    };
    // Far enough apart that no standard view sees them all unframed.
    const Box boxes[] = {{"Left", {-900, 40, 10}, 30}, {"Right", {750, -60, -40}, 60},
                         {"High", {20, 700, 90}, 20}};
    std::vector<ObjectP*> objects;
    for (const Box& box : boxes) {
        ObjectP* object = ObjectP::createCubeObject(&document(), box.name, box.side, box.side,
                                                    box.side);
        object->getTransform().setTranslate(box.at);
        document().addToSelection(object);
        objects.push_back(object);
    }
    for (int index = 0; index < kStandardViewCount; ++index) {
        SCOPED_TRACE(index);
        cameras.setStandardView(index, false, nullptr, true);
        Camera& camera = mainCamera();
        if (index == 9) {
            expectPose(camera, {{0, 0, 9}, 9, 0, 0});  // the close view is never framed
            continue;
        }
        // Each corner of each object's world box within the view's half-angle, the outermost
        // at the margin of 0.1 (the framing moves in as close as that allows).
        const Matrix4 toCamera = invertMatrix(camera.getWorldMatrix());
        const double halfTan = camera.getAperture() / (2.0 * camera.getLens());
        double outermost = 0;
        for (ObjectP* object : objects) {
            Bounds3D box;
            object->getWorldBounds(box);
            ASSERT_FALSE(box.isEmpty());
            for (double x : {box.minX, box.maxX})
                for (double y : {box.minY, box.maxY})
                    for (double z : {box.minZ, box.maxZ}) {
                        const Vector3 q = transformPoint(toCamera, {x, y, z});
                        ASSERT_LT(q[2], 0.0) << object->getName() << " in front of the camera";
                        const double extent =
                            std::max(std::fabs(q[0]), std::fabs(q[1]) * camera.getAspect());
                        EXPECT_LE(extent / -q[2], halfTan * (1 + 1e-9)) << object->getName();
                        outermost = std::max(outermost, extent / -q[2]);
                    }
        }
        EXPECT_NEAR(outermost * (1 + kStandardViewFrameMargin), halfTan, 1e-9);
    }
}

// ------------------------------------------------------------------------------------- lenses

TEST_F(CameraManagerTest, LensPresetsAndLengths) {
    struct Lens {
        int preset;
        const char* lensType;
        int projection;
        double aperture;
        double lens;  // 0: the camera's own stays
    };
    const Lens presets[] = {
        {0, "0", Camera::ORTHOGRAPHIC, 200, 0}, {1, "1", Camera::PERSPECTIVE, 35, 12},
        {2, "2", Camera::PERSPECTIVE, 35, 28},  {3, "3", Camera::PERSPECTIVE, 35, 50},
        {4, "4", Camera::PERSPECTIVE, 35, 85},  {5, "5", Camera::PERSPECTIVE, 35, 200},
        {6, "6", Camera::PERSPECTIVE, 35, 1000},
    };
    for (const Lens& row : presets) {
        SCOPED_TRACE(row.preset);
        cameras.setLensLength(77, false);
        cameras.setLensPreset(row.preset, false);
        EXPECT_STREQ(mainCamera().getLensType(), row.lensType);
        EXPECT_EQ(mainCamera().getProjection(), row.projection);
        EXPECT_EQ(mainCamera().getAperture(), row.aperture);
        EXPECT_EQ(mainCamera().getLens(), row.lens ? row.lens : 77);
        EXPECT_STREQ(cameras.viewAt(0)->lensType.c_str(), row.lensType);
        EXPECT_EQ(getCameraLens(nullptr), mainCamera().getLens());
    }

    cameras.setLensPreset(0, false);
    cameras.setLensLength(135, false);
    EXPECT_STREQ(mainCamera().getLensType(), "#135");
    EXPECT_EQ(mainCamera().getProjection(), Camera::PERSPECTIVE);
    EXPECT_EQ(mainCamera().getAperture(), 35);
    EXPECT_EQ(mainCamera().getLens(), 135);
    EXPECT_STREQ(cameras.viewAt(0)->lensType.c_str(), "#135");
    EXPECT_EQ(cameras.viewAt(0)->lens, 135);

    // Presets outside 0..6 change nothing.
    const std::string before = blockText(mainCamera());
    for (int preset : {-1, 7, 100}) {
        cameras.setLensPreset(preset, false);
        EXPECT_EQ(blockText(mainCamera()), before) << preset;
    }

    Camera& profile = sceneCamera("profile_cam");
    cameras.setLensLength(24, false, &profile);
    EXPECT_EQ(getCameraLens(&profile), 24);
    EXPECT_EQ(getCameraLens(nullptr), 135);
}

// With record-undo each change is one undo step that gives the camera back as it was.
TEST_F(CameraManagerTest, RecordedChangesUndoToTheCameraAsItWas) {
    setSceneUndoDepth(document(), 8);
    moveMainCamera(5);
    cameras.addView("Saved");
    moveMainCamera(15);
    struct Change {
        const char* what;
        void (*run)(OrvikCameraManager&);
    };
    const Change changes[] = {
        {"standard view", [](OrvikCameraManager& c) { c.setStandardView(6, true); }},
        {"saved view", [](OrvikCameraManager& c) { c.setStandardView(12, true); }},
        {"lens preset", [](OrvikCameraManager& c) { c.setLensPreset(0, true); }},
        {"lens length", [](OrvikCameraManager& c) { c.setLensLength(300, true); }},
        {"apply view", [](OrvikCameraManager& c) { c.applyView(*c.findView("Saved")); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        const std::string before = blockText(mainCamera());
        change.run(cameras);
        ASSERT_NE(blockText(mainCamera()), before);
        EXPECT_EQ(applyUndoSnapshot(document()).firstType(), kMemberTypeCamera);
        EXPECT_EQ(blockText(mainCamera()), before);
    }
    // Without record-undo nothing is recorded.
    int undo = 0, redo = 0;
    getSceneUndoCounts(document(), undo, redo);
    cameras.setStandardView(3, false);
    cameras.setLensPreset(2, false);
    int undoAfter = 0;
    getSceneUndoCounts(document(), undoAfter, redo);
    EXPECT_EQ(undoAfter, undo);
}

TEST_F(CameraManagerTest, ResetAndSyncCurrentView) {
    moveMainCamera(8);
    cameras.addView("Saved");
    // The camera's lens moved away from what its lens type says: syncing applies the text again.
    mainCamera().setLens(20);
    cameras.syncCurrentView();
    EXPECT_EQ(mainCamera().getLens(), 48);
    EXPECT_EQ(cameras.viewAt(0)->lens, 48);

    cameras.reset();
    EXPECT_EQ(cameras.viewCount(), 0);
    EXPECT_STREQ(mainCamera().getLensType(), "3");
    EXPECT_EQ(mainCamera().getLens(), 50);
    EXPECT_EQ(mainCamera().getEye(), (Vector3{8, 20, 300})) << "the placement stays";
}

// ---------------------------------------------------------------------------------- the list

TEST_F(CameraManagerTest, TheListFindsAndRemovesTheFirstOfAName) {
    // A view added to an empty list is entry 0 and serves as the current view.
    moveMainCamera(1);
    cameras.reset();
    OrvikCameraView* first = cameras.addView("Twin");
    moveMainCamera(2);
    EXPECT_EQ(cameras.viewAt(0), first);
    EXPECT_EQ(first->eye, (Vector3{2, 20, 300})) << "captured as the current view";
    EXPECT_EQ(cameras.viewMenuEntries(true).size(), 14u)
        << "the standard views, a separator and three commands";

    OrvikCameraView* second = cameras.addView("Twin");
    cameras.addView(nullptr);
    EXPECT_EQ(cameras.findView("Twin"), first);
    EXPECT_EQ(cameras.findView("tempname"), cameras.viewAt(2));
    EXPECT_EQ(cameras.findView("twin"), nullptr) << "exact names only";

    cameras.removeView("Twin");
    EXPECT_EQ(viewNames(), (std::vector<std::string>{"Twin", "tempname"}));
    EXPECT_EQ(cameras.findView("Twin"), second);
    cameras.removeView("Missing");
    EXPECT_EQ(cameras.viewCount(), 2);

    // A view of another camera, and a name longer than the field.
    const std::string longName(300, 'n');
    OrvikCameraView* profile = cameras.addView(longName.c_str(), &sceneCamera("profile_cam"));
    EXPECT_EQ(profile->name.length(), OrvikCameraView::kMaxNameLength);
    EXPECT_STREQ(profile->lensType.c_str(), sceneCamera("profile_cam").getLensType());
}

// -------------------------------------------------------------------------------- the menu

// The menu's lines: the standard views by their interface strings, the saved views by name
// under a separator of their own (the full form only), then the fit and save items.
TEST_F(CameraManagerTest, TheViewMenuInFullAndShortForms) {
    auto item = [](int stringId, int value) {
        return ViewMenuEntry{.separator = false, .stringId = stringId, .name = {}, .value = value};
    };
    auto saved = [](const char* name, int value) {
        return ViewMenuEntry{.separator = false, .stringId = 0, .name = name, .value = value};
    };
    const ViewMenuEntry separator{.separator = true, .stringId = 0, .name = {}, .value = 0};
    const std::vector<ViewMenuEntry> standard = {
        item(79, 10512), item(80, 10513), item(81, 10514), item(82, 10515), item(83, 10516),
        item(84, 10517), item(85, 10518), item(86, 10519), item(87, 10520), item(88, 10521)};
    const std::vector<ViewMenuEntry> fullFit = {item(89, 10522), item(90, 10523),
                                                item(91, 10524)};
    auto joined = [](std::initializer_list<std::vector<ViewMenuEntry>> parts) {
        std::vector<ViewMenuEntry> all;
        for (const auto& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };

    // Only the reserved view: no separator for saved views.
    cameras.captureCurrentView();
    EXPECT_EQ(cameras.viewMenuEntries(true), joined({standard, {separator}, fullFit}));

    cameras.addView("Wide");
    cameras.addView("Close");
    struct Case {
        bool full;
        std::vector<ViewMenuEntry> expected;
    };
    const Case cases[] = {
        {true, joined({standard, {separator, saved("Wide", 10526), saved("Close", 10527)},
                       {separator}, fullFit})},
        // The short form leaves the saved views out and has one fit item, which fits
        // everything.
        {false, joined({standard, {separator, item(89, 10522)}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.full ? "full" : "short");
        EXPECT_EQ(cameras.viewMenuEntries(c.full), c.expected);
    }
}

// Each item's value leads to the view its label names.
TEST_F(CameraManagerTest, MenuValuesLeadToTheViewsTheyName) {
    struct Item {
        int value;
        Vector3 eye;
    };
    const Item items[] = {
        {10512, {0, 0, 500}},       {10513, {0, 0, -500}},     {10514, {300, 500, 500}},
        {10515, {-300, 500, 500}},  {10516, {300, -500, 500}}, {10517, {-300, -500, 500}},
        {10518, {500, 0, 0}},       {10519, {-500, 0, 0}},     {10520, {0, 500, 0}},
        {10521, {0, -500, 0}},
    };
    for (const Item& item : items) {
        SCOPED_TRACE(item.value);
        cameras.setStandardView(OrvikCameraManager::standardViewIndexForMenuValue(item.value),
                                false);
        EXPECT_EQ(mainCamera().getEye(), item.eye);
    }
    moveMainCamera(4);
    cameras.addView("Saved");
    cameras.setStandardView(0, false);
    cameras.setStandardView(OrvikCameraManager::standardViewIndexForMenuValue(10526), false);
    EXPECT_EQ(mainCamera().getEye(), (Vector3{4, 20, 300}));
    for (int value : {10522, 10523, 10524, 10525, 0})
        EXPECT_EQ(OrvikCameraManager::standardViewIndexForMenuValue(value), -1) << value;
}

// ------------------------------------------------------------------------------ project files

TEST_F(CameraManagerTest, AProjectKeepsItsSavedViewsAfterTheReservedView) {
    TestFolders folders;
    const std::string path = folders.path("views.vqa");
    moveMainCamera(10);
    cameras.addView("Wide \"angle\"");
    moveMainCamera(25);
    cameras.setLensPreset(0, false);
    cameras.addView("Flat");
    moveMainCamera(33.125);
    std::vector<ViewValues> saved;
    for (int i = 0; i < cameras.viewCount(); ++i)
        saved.push_back(valuesOf(*cameras.viewAt(i)));
    ASSERT_EQ(scene.saveProjectToPath(path.c_str(), false), 0);

    // Opened by another manager, and again over views of its own: the file's views, in order.
    for (bool withViewsBefore : {false, true}) {
        SCOPED_TRACE(withViewsBefore);
        if (withViewsBefore) cameras.addView("Left over");
        else cameras.reset();
        ASSERT_EQ(scene.openProject(path.c_str(), ProjectOpenOptions{}), 0);
        EXPECT_TRUE(messages.messages.empty());
        ASSERT_EQ(viewNames(), (std::vector<std::string>{OrvikCameraManager::kCurrentViewName,
                                                         "Wide \"angle\"", "Flat"}));
        // The reserved view is synced with the camera read; the saved views keep the focal
        // length of a view made without camera, since no line carries it.
        EXPECT_EQ(valuesOf(*cameras.viewAt(0)), saved[0]);
        for (int i = 1; i < cameras.viewCount(); ++i) {
            ViewValues read = valuesOf(*cameras.viewAt(i));
            EXPECT_EQ(read.lens, 0);
            read.lens = saved[size_t(i)].lens;
            EXPECT_EQ(read, saved[size_t(i)]) << i;
        }
        const std::vector<ViewMenuEntry> menu = cameras.viewMenuEntries(true);
        ASSERT_GT(menu.size(), 12u);
        EXPECT_EQ(menu[11].value, 10526);
        EXPECT_EQ(menu[12].value, 10527);
    }

    // A project that fails after its views (read whole, then found without its main camera)
    // leaves the open document's views as they were.
    cameras.removeView("Flat");
    const std::vector<std::string> before = viewNames();
    std::string withoutMainCamera = TestFolders::readFile(path);
    const size_t mainCamera = withoutMainCamera.find(std::string("\"") + kMainCameraName + "\"");
    ASSERT_NE(mainCamera, std::string::npos);
    withoutMainCamera.replace(mainCamera + 1, std::strlen(kMainCameraName), "side_cam");
    TestFolders::writeFile(path, withoutMainCamera);
    EXPECT_NE(scene.openProject(path.c_str(), ProjectOpenOptions{}), 0);
    EXPECT_EQ(viewNames(), before);
    cameras.reset();
    EXPECT_EQ(cameras.viewCount(), 0) << "nothing of the failed read is left to take";
}

TEST_F(CameraManagerTest, ReadingViewBlocks) {
    struct Case {
        const char* what;
        std::string text;
        int failures;
        std::vector<std::string> listed;
        const char* lensType;
    };
    const Case cases[] = {
        {"whole", "begin OrvikCameraView\nName \"One\"\nLens-type \"#85\"\nEye 1 2 3\n"
                  "end OrvikCameraView\n", 0, {"One"}, "#85"},
        {"named twice: listed once",
         "begin OrvikCameraView\nName \"A\"\nName \"B\"\nend OrvikCameraView\n", 0, {"B"}, ""},
        {"without a name: not listed", "begin OrvikCameraView\nEye 1 2 3\nend OrvikCameraView\n",
         0, {}, ""},
        {"a long lens type is cut",
         "begin OrvikCameraView\nName N\nLens-type \"#12345678901234\"\nend OrvikCameraView\n",
         0, {"N"}, "#1234567890"},
        {"end of another class", "begin OrvikCameraView\nName N\nend OrvikCameraViews\n", 1,
         {"N"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cameras.reset();
        OrvikCameraView* view = cameras.newViewForReading();
        const LoadResult result = readBlockInto(c.text, *view);
        EXPECT_EQ(result.failures, c.failures) << result.errors;
        EXPECT_STREQ(view->lensType.c_str(), c.lensType);
        EXPECT_EQ(cameras.viewCount(), 0) << "listed when the open document is closed";
        cameras.reset();
        EXPECT_EQ(viewNames(), c.listed);
    }
    // The reading view's values.
    cameras.documentLoaded(false);
    OrvikCameraView* view = cameras.newViewForReading();
    readBlockInto("begin OrvikCameraView\nName \"x\"\nTarget 4 5 6\nDistance 7\n"
                  "Tumble-left-right 8\nTumble-up-down 9\nRoll 10\nOrthoWidth 11\n"
                  "end OrvikCameraView\n",
                  *view);
    EXPECT_EQ(valuesOf(*view), (ViewValues{"x", "", {0, 0, 0}, {4, 5, 6}, 7, 8, 9, 10, 11, 0}));
}

TEST_F(CameraManagerTest, ViewsAreWrittenAsTheirBlocks) {
    OrvikCameraView& view = *cameras.addView("Say \"cheese\"");
    view.lensType = "#135";
    view.eye = {1.5, -2, 0.1};
    view.target = {0, 0, 0};
    view.distance = 250;
    view.tumbleLeftRight = -30;
    view.tumbleUpDown = 12.25;
    view.roll = 0;
    view.orthoWidth = 400;
    cameras.addView("Second");
    GlobalMemBlock block;
    MemCmdIO io(nullptr);
    io.setOutputBlock(&block);
    ASSERT_EQ(cameras.writeViews(io), 0);
    const std::string text(static_cast<const char*>(block.data()), size_t(io.outputEnd()));
    const std::string first =
        "begin OrvikCameraView\n"
        " Name \"Say \\\"cheese\\\"\"\n"
        " Lens-type \"#135\"\n"
        " Eye 1.5 -2 0.1\n"
        " Target 0 0 0\n"
        " Distance 250\n"
        " Tumble-left-right -30\n"
        " Tumble-up-down 12.25\n"
        " Roll 0\n"
        " OrthoWidth 400\n"
        "end OrvikCameraView\n";
    EXPECT_EQ(text, first + blockText(*cameras.viewAt(1)));
}

// ------------------------------------------------------------------------ the scene's cameras

TEST_F(CameraManagerTest, SceneCamerasTakeTheViewsAspect) {
    setupSceneCameras(640, 480);
    EXPECT_DOUBLE_EQ(sceneCamera("dflt_cam").getAspect(), 640.0 / 480.0);
    Camera& lighting = sceneCamera("lighting_cam");
    lighting.setEye({1, 2, 3});
    lighting.setLens(300);
    setupSceneCameras(300, 100);
    EXPECT_DOUBLE_EQ(sceneCamera("dflt_cam").getAspect(), 3.0);
    expectPose(lighting, {{0, 0, 9}, 9, 0, 0});
    EXPECT_STREQ(lighting.getLensType(), "4");
    EXPECT_EQ(lighting.getLens(), 85);
    // A window without area leaves the aspect as it was.
    setupSceneCameras(300, 0);
    EXPECT_DOUBLE_EQ(sceneCamera("dflt_cam").getAspect(), 3.0);
}

TEST_F(CameraManagerTest, TheProfileCameraFitsItsViewer) {
    struct Case {
        double width, height;
        bool panel;
        double expected;
    };
    const Case cases[] = {
        {200, 100, false, 2.0},  {200, 100, true, 2.0},  {0, 0, false, 1.0},
        {0, 0, true, 3.0},       {0, 80, true, 1.0},     {50, 0, false, 1.0},
    };
    // The Material Splits panel's viewer says its size in the editing state.
    EditingState& editing = scene.editingState();
    editing.setProfileViewerSize(300, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " panel " << c.panel);
        editing.setOpen(EditingPanel::materialSplits, c.panel);
        sceneCamera("profile_cam").setAspect(0.5);
        fitProfileCamera(c.width, c.height, false);
        EXPECT_DOUBLE_EQ(sceneCamera("profile_cam").getAspect(), c.expected);
    }
    // A viewer of no height gives the square's aspect.
    editing.setOpen(EditingPanel::materialSplits, true);
    editing.setProfileViewerSize(300, 0);
    fitProfileCamera(0, 0, false);
    EXPECT_DOUBLE_EQ(sceneCamera("profile_cam").getAspect(), 1.0);
    // The viewer is asked to zoom only when the caller asks and the panel is open; the ask is
    // announced.
    EXPECT_EQ(editing.profileFitRequests(), 0);
    scene.changes().deliver();
    ChangeNoticeRecorder heard(scene.changes());
    fitProfileCamera(10, 10, true);
    EXPECT_EQ(editing.profileFitRequests(), 1);
    scene.changes().deliver();
    EXPECT_EQ(heard.kinds(), std::vector<ChangeKind>{ChangeKind::editingState});
    editing.setOpen(EditingPanel::materialSplits, false);
    fitProfileCamera(10, 10, true);
    EXPECT_EQ(editing.profileFitRequests(), 1);
}

TEST_F(CameraManagerTest, TheViewFlagOfTheSceneManager) {
    setSceneManagerViewFlag(true);
    EXPECT_TRUE(scene.viewOffline);
    setSceneManagerViewFlag(false);
    EXPECT_FALSE(scene.viewOffline);
}

// Without a document (or without its cameras) nothing moves and nothing is captured.
TEST(CameraManagerWithoutDocument, OperationsNeedingTheMainCameraDoNothing) {
    DocumentProgram program;
    OrvikCameraManager cameras;
    EXPECT_EQ(getCurrentSceneCamera(), nullptr);
    EXPECT_FALSE(cameras.captureCurrentView());
    cameras.setStandardView(0, true);
    cameras.setLensPreset(3, true);
    cameras.setLensLength(50, true);
    cameras.reset();
    EXPECT_EQ(getCameraLens(nullptr), 0);
    setupSceneCameras(4, 3);
    fitProfileCamera(0, 0, true);
    setSceneManagerViewFlag(true);

    OrvikCameraView view(nullptr, "Kept");
    view.eye = {1, 2, 3};
    EXPECT_FALSE(captureCurrentCamera(view));
    EXPECT_EQ(view.eye, (Vector3{1, 2, 3}));
    cameras.applyView(view);
    EXPECT_EQ(cameras.viewCount(), 0);
}

}  // namespace camera_manager_test
