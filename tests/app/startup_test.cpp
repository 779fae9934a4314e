#include "app/startup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "animation/animation_services.h"
#include "animation/object_selection_services.h"
#include "app/app_services.h"
#include "app/run_guard.h"
#include "core/busy_cursor.h"
#include "core/core_services.h"
#include "core/errors.h"
#include "core/progress.h"
#include "core/scene_x.h"
#include "document/window_geometry.h"
#include "materials/image_file.h"
#include "materials/image_file_codec.h"
#include "materials/image_map.h"
#include "materials/material_layer_shading.h"
#include "materials/material_services.h"
#include "materials/material_stack_services.h"
#include "materials/material_x.h"
#include "objects/cameras/camera.h"
#include "objects/cameras/light.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_ports.h"
#include "objects/extrusion/object_x_style.h"
#include "objects/groups/group.h"
#include "objects/groups/object_c.h"
#include "objects/primitives/object_p.h"
#include "platform/bitmap.h"
#include "profiles/profile_i.h"
#include "render/object_ray_data.h"
#include "render/render_services.h"
#include "tests/app/program_with_document.h"
#include "tests/core/scene_test_members.h"
#include "tests/support/installed_test_fonts.h"
#include "tests/support/user_messages_recorder.h"
#include "text/font_catalogue.h"
#include "text/text_block.h"
#include "text/text_services.h"
#include "toolkit/window/vq_shell_services.h"
#include "toolkit/dialogs/vq_user_messages.h"
#include "toolkit/graphics/vq_picture.h"
#include "toolkit/window/vq_window.h"
#include "tests/test_folders.h"

namespace {

const std::string kPicture = testDataFolder() + "/images/pattern.png";

// A scene holding a member of each class the start-up registers, as keyword text.
std::string sceneOfEveryClass() {
    SceneX scene;
    new ProfileI(&scene, "Square");
    new TextBlock(&scene, "Title Block");
    new ImageFile(&scene, "Marble");
    new ImageMap(&scene, "Marble Map");
    new CameraX(&scene, "Render Camera");
    LightX* spot = new LightX(&scene, "Key Light");
    spot->setType(ShadingLight::kSpot);
    new ObjectXStyle(&scene, "Bevelled");
    auto* slab = new ObjectX(&scene, "Slab");
    slab->setFace("Square");
    slab->setStyle("Bevelled");
    auto* letters = new Group(&scene, "Letters");
    auto* sign = new ObjectC(&scene, "Sign");
    sign->setParentByName("Letters");
    slab->setParentByName("Sign");
    sign->addMember("Slab");
    (void)letters;
    return writeSceneText(scene);
}

TEST(Startup, WiresEveryServiceAndStartAndUndoesThem) {
    ASSERT_FALSE(isTolbrentStarted());
    EXPECT_FALSE(Service<CoreServices>::isInstalled());
    EXPECT_FALSE(Service<TextServices>::isInstalled());
    EXPECT_FALSE(Service<RenderServices>::isInstalled());
    EXPECT_FALSE(Service<MaterialServices>::isInstalled());
    EXPECT_FALSE(Service<ObjectServices>::isInstalled());
    EXPECT_FALSE(canReadImageFile(kPicture.c_str()));
    {
        StartedProgram program;
        EXPECT_TRUE(isTolbrentStarted());
        EXPECT_TRUE(Service<CoreServices>::isInstalled());
        EXPECT_TRUE(Service<TextServices>::isInstalled());
        EXPECT_TRUE(Service<RenderServices>::isInstalled());
        EXPECT_TRUE(Service<MaterialServices>::isInstalled());
        EXPECT_TRUE(Service<ObjectServices>::isInstalled());
        EXPECT_TRUE(canReadImageFile(kPicture.c_str()));
        AppTextServices* text = startedTextServices();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(&textServices(), text);

        // A second start changes nothing; the first stop undoes it all.
        startTolbrent();
        EXPECT_EQ(startedTextServices(), text);
    }
    EXPECT_FALSE(isTolbrentStarted());
    EXPECT_EQ(startedTextServices(), nullptr);
    EXPECT_FALSE(Service<CoreServices>::isInstalled());
    EXPECT_FALSE(Service<TextServices>::isInstalled());
    EXPECT_FALSE(Service<RenderServices>::isInstalled());
    EXPECT_FALSE(Service<MaterialServices>::isInstalled());
    EXPECT_FALSE(Service<ObjectServices>::isInstalled());
    EXPECT_FALSE(canReadImageFile(kPicture.c_str()));
    stopTolbrent();  // not started: nothing
}

// The services a lower layer asks inside its own subsystem (the material class's answers to
// stacks and layers, the extrusion builders) are installed by the start-up too, and their
// defaults are back once the program stops.
TEST(Startup, InstallsTheInnerServicesAndRestoresTheirDefaults) {
    const std::pair<const char*, bool (*)()> kServices[] = {
        {"AnimationServices", &Service<AnimationServices>::isInstalled},
        {"MaterialStackServices", &Service<MaterialStackServices>::isInstalled},
        {"LayerMaterialShading", &Service<LayerMaterialShading>::isInstalled},
        {"ObjectXGeometryBuilders", &Service<ObjectXGeometryBuilders>::isInstalled},
        {"UserMessages", &Service<UserMessages>::isInstalled},
        {"vqShellServices", &Service<vqShellServices>::isInstalled},
        {"WarpDeformer", &Service<WarpDeformer>::isInstalled},
        {"ObjectSelectionServices", &Service<ObjectSelectionServices>::isInstalled},
        {"WindowGeometry", &Service<WindowGeometry>::isInstalled},
    };
    for (const auto& [name, isInstalled] : kServices)
        EXPECT_FALSE(isInstalled()) << name;
    {
        StartedProgram program;
        for (const auto& [name, isInstalled] : kServices)
            EXPECT_TRUE(isInstalled()) << name;
        EXPECT_EQ(&materialStackServices(), &materialXStackServices());
    }
    for (const auto& [name, isInstalled] : kServices)
        EXPECT_FALSE(isInstalled()) << name;
}

TEST(Startup, PutsBackTheServicesATestInstalledBefore) {
    TextServices fake;
    ScopedService<TextServices> installed(fake);
    {
        StartedProgram program;
        EXPECT_NE(&textServices(), &fake);
    }
    EXPECT_EQ(&textServices(), &fake);
}

TEST(Startup, SceneReaderMakesEveryRegisteredClass) {
    const std::string text = sceneOfEveryClass();
    StartedProgram program;
    SceneX back;
    std::string error;
    ASSERT_EQ(loadSceneText(text, back, &error), 0) << error;
    EXPECT_EQ(error, "");
    EXPECT_NE(back.findMember(kMemberTypeProfile, "Square"), nullptr);
    EXPECT_NE(back.findMember(kMemberTypeTextBlock, "Title Block"), nullptr);
    EXPECT_NE(back.findMember(kMemberTypeImageFile, "Marble"), nullptr);
    EXPECT_NE(back.findMember(kMemberTypeImageMap, "Marble Map"), nullptr);
    EXPECT_NE(CameraX::fromMember(back.findMember(kMemberTypeCamera, "Render Camera")), nullptr);
    LightX* spot = LightX::fromMember(back.findMember(kMemberTypeLight, "Key Light"));
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(spot->getLightType(), ShadingLight::kSpot);
    EXPECT_NE(back.findMember(kMemberTypeObjectXStyle, "Bevelled"), nullptr);
    EXPECT_NE(back.findMember(kMemberTypeObject, "Slab"), nullptr);
    EXPECT_NE(Group::fromMember(back.findMember(kMemberTypeGroup, "Letters")), nullptr);
    auto* sign = ObjectC::fromMember(back.findMember(kMemberTypeObject, "Sign"));
    ASSERT_NE(sign, nullptr);
    PtrArray<Object*> members;
    sign->getMemberObjects(members);
    ASSERT_EQ(members.count(), 1);
    EXPECT_EQ(members[0], back.findMember(kMemberTypeObject, "Slab"));
    EXPECT_EQ(writeSceneText(back), text);
}

TEST(Startup, ImageFileThumbnailsRoundTripAsJpegInBothForms) {
    StartedProgram program;
    for (bool asText : {true, false}) {
        SceneX scene;
        auto* file = new ImageFile(&scene, "Marble");
        auto picture = std::make_unique<platform::Bitmap>(37, 32, 24, true);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 37; ++x)
                picture->setPixel(x, y, {uint8_t(x * 6), uint8_t(y * 7), 128});
        }
        const platform::Bitmap original = *picture;
        file->setThumbnail(std::move(picture));
        const std::string text = writeSceneText(scene, asText);
        EXPECT_NE(text.find(asText ? "JPEGThumbnail" : "JPEGBinaryThumbnail"), std::string::npos);

        SceneX back;
        std::string error;
        ASSERT_EQ(loadSceneText(text, back, &error), 0) << error;
        EXPECT_EQ(error, "");
        auto* read = static_cast<ImageFile*>(back.findMember(kMemberTypeImageFile, "Marble"));
        ASSERT_NE(read, nullptr);
        ASSERT_NE(read->getThumbnail(), nullptr);
        int worst = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 37; ++x) {
                platform::Rgb a = original.pixel(x, y), b = read->getThumbnail()->pixel(x, y);
                worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g),
                                  std::abs(a.b - b.b)});
            }
        }
        EXPECT_LE(worst, 6) << asText;
        // Written again, the thumbnail is the JPEG it was read from.
        EXPECT_EQ(writeSceneText(back, asText), text) << asText;
    }
}

TEST(Startup, TheApplicationsTextManagerBuildsAnEmptyFontCatalogue) {
    REQUIRE_TEST_FONT_PACKAGES();
    getFontList().deleteAll();
    {
        // Without the application there is no text manager to build it.
        StartedProgram program;
        textServices().ensureFontCatalogue();
        EXPECT_EQ(getFontList().count(), 0);
    }
    {
        apptest::InitialisedApp program;
        textServices().ensureFontCatalogue();
        ASSERT_GT(getFontList().count(), 0);
        EXPECT_TRUE(program.app.textManager()->isListBuilt());
        // A catalogue that is there stays as it is.
        const InstalledFont* first = getFontList()[0];
        textServices().ensureFontCatalogue();
        EXPECT_EQ(getFontList()[0], first);
    }
    getFontList().deleteAll();
}

TEST(Startup, HiddenGLWindowsCountAsToolkitWindows) {
    StartedProgram program;
    const int created = vqWindow::createdWindowCount();
    const int destroyed = vqWindow::destroyedWindowCount();
    renderServices().hiddenWindowCreated();
    renderServices().hiddenWindowDestroyed();
    EXPECT_EQ(vqWindow::createdWindowCount(), created + 1);
    EXPECT_EQ(vqWindow::destroyedWindowCount(), destroyed + 1);
}

TEST(Startup, TheRendererAnswersRayTreesAndTheShadingsCancelPoll) {
    StartedProgram program;
    SceneX scene;
    ObjectP* ball = ObjectP::createSphereObject(&scene, "Ball", 1.0);
    ball->prepareForRayTracing();
    EXPECT_NE(ObjectRayData::of(ball), nullptr) << "the renderer's ray data";
    setCancelState(true, 0);
    EXPECT_TRUE(Service<MaterialServices>::get().pollCancelled());
    setCancelState(false, 0);
    EXPECT_FALSE(Service<MaterialServices>::get().pollCancelled());
}

TEST(Startup, ResourceImagesAreWhiteWithTheBitmapsRedAsAlpha) {
    StartedProgram program;  // the product's bitmaps reach the window layer at start-up
    constexpr int kTabClose = 22010;
    const vqPicture picture(kTabClose);
    ASSERT_FALSE(picture.isEmpty()) << "the bitmap resource is missing";
    const AppManagers none{};
    AppRenderServices services(none);
    FloatImage image;
    ASSERT_TRUE(services.resourceAlphaImage(kTabClose, image));
    ASSERT_EQ(image.width, picture.getWidth());
    ASSERT_EQ(image.height, picture.getHeight());
    ASSERT_EQ(image.rgba.size(), size_t(image.width) * size_t(image.height) * 4);
    bool sawPartAlpha = false;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const float* p = &image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
            EXPECT_EQ(p[0], 1.0f);
            EXPECT_EQ(p[1], 1.0f);
            EXPECT_EQ(p[2], 1.0f);
            EXPECT_FLOAT_EQ(p[3], float((picture.pixel(x, y) >> 16) & 0xFF) / 255.0f)
                << x << ", " << y;
            sawPartAlpha = sawPartAlpha || (p[3] > 0.0f && p[3] < 1.0f);
        }
    }
    EXPECT_TRUE(sawPartAlpha) << "a test of the red channel needs more than black and white";
    EXPECT_FALSE(services.resourceAlphaImage(1, image));  // no such bitmap
}

// ------------------------------------------------------------------------------- run guard

TEST(RunGuard, ReportsWhateverEscapesAndEndsTheRunWith100) {
    struct Case {
        const char* name;
        std::function<int()> body;
        int result;
        const char* what;  // null: nothing reported
    };
    const Case cases[] = {
        {"normal end", [] { return 0; }, 0, nullptr},
        {"failed run", [] { return -1; }, -1, nullptr},
        {"allocation failure", [] () -> int { throwAllocationFailure(); }, 100,
         "allocation failure"},
        {"plain bad_alloc", [] () -> int { throw std::bad_alloc(); }, 100, "allocation failure"},
        {"library error", [] () -> int { throw std::runtime_error("broken"); }, 100, "broken"},
        {"anything", [] () -> int { throw 7; }, 100, "unknown"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> reports;
        const int result = runGuarded(c.body, [&](const char* text, const char* what) {
            reports.push_back(std::string(text) + "|" + what);
        });
        EXPECT_EQ(result, c.result) << c.name;
        if (c.what) {
            EXPECT_EQ(reports, std::vector<std::string>{std::string(kRunFailedText) + "|" + c.what})
                << c.name;
        } else {
            EXPECT_TRUE(reports.empty()) << c.name;
        }
    }
}

TEST(Startup, OperatorNewRaisesTheProgramsAllocationFailure) {
    std::new_handler before = std::get_new_handler();
    {
        StartedProgram program;
        std::new_handler handler = std::get_new_handler();
        ASSERT_NE(handler, nullptr);
        EXPECT_THROW(handler(), AllocationFailure);
    }
    std::set_new_handler(before);
}

}  // namespace

TEST(Startup, MaterialPicturesAreTheProgramsBitmapResources) {
    StartedProgram program;
    constexpr int kTabClose = 22010;
    const vqPicture resource(kTabClose);
    ASSERT_FALSE(resource.isEmpty()) << "the bitmap resource is missing";
    platform::Bitmap picture;
    ASSERT_TRUE(Service<MaterialServices>::get().pictureResource(kTabClose, picture));
    ASSERT_EQ(picture.width(), resource.getWidth());
    ASSERT_EQ(picture.height(), resource.getHeight());
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const int64_t rgb = resource.pixel(x, y);
            const platform::Rgb got = picture.pixel(x, y);
            EXPECT_EQ(got, (platform::Rgb{uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)}))
                << x << ", " << y;
        }
    }
    EXPECT_FALSE(Service<MaterialServices>::get().pictureResource(1, picture));
}

TEST(Startup, AnimationReachesCamerasAndExtrusionStyles) {
    StartedProgram program;
    ASSERT_TRUE(Service<AnimationServices>::isInstalled());
    AnimationServices& services = animationServices();
    SceneX scene;
    CameraX* camera = new CameraX(&scene, "Shot");
    CameraView view;
    view.eye = {1, 2, 3};
    view.target = {4, 5, 6};
    view.distance = 7;
    view.tumbleLeftRight = 8;
    view.tumbleUpDown = 9;
    view.roll = 10;
    ASSERT_TRUE(services.setCameraView(camera, view));
    CameraView back;
    ASSERT_TRUE(services.getCameraView(camera, back));
    EXPECT_EQ(back, view);

    auto* style = new ObjectXStyle(&scene, "Deep");
    style->setDepth(12.5);
    auto* slab = new ObjectX(&scene, "Slab");
    slab->setStyle("Deep");
    double depth = 0.0;
    ASSERT_TRUE(services.getExtrusionDepth(slab, depth));
    EXPECT_EQ(depth, 12.5);

    // Members of other kinds answer no.
    EXPECT_FALSE(services.getCameraView(slab, back));
    EXPECT_FALSE(services.getExtrusionDepth(camera, depth));

    // A text block's animate-by unit, by the text its null is named after.
    auto* block = new TextBlock(&scene, "Title Block");
    block->setOfficialName("Title");
    EXPECT_TRUE(services.setTextBlockAnimateBy(&scene, "Title", 3));
    EXPECT_EQ(block->AnimateBy, 3);
    EXPECT_FALSE(services.setTextBlockAnimateBy(&scene, "Nothing", 3));
}

TEST(Startup, ClusterRenameErrorsReachTheProgramsMessageBox) {
    StartedProgram program;
    // The program's messages are the toolkit's box; a recorder stands in for it here.
    EXPECT_NE(dynamic_cast<vqUserMessages*>(&userMessages()), nullptr);
    UserMessagesRecorder shell;
    SceneX scene;
    auto* sign = new ObjectC(&scene, "Sign");
    new ObjectX(&scene, "Elsewhere");
    sign->addMember("Elsewhere");
    sign->setName("Banner");
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0],
              "\rSerious error during object rename:\r\rCurr: 'Elsewhere'\rNew Prefix: 'Banner'");
    EXPECT_EQ(shell.owners[0], nullptr);
}
