// Artwork import: a hand-written artwork file becomes one styled object per path (or per layer,
// or one layer-cycle object), coloured from the artwork when asked and centred as a whole; a file
// without usable paths leaves the document as it was; reloading and replacing keep objects tied
// to their files; the labels of artwork outlines.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "animation/anim_track.h"
#include "animation/current_scene_animation.h"
#include "app/services/app_document_dialogs.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "document/undo_snapshots.h"
#include "geometry/packed_obj_db.h"
#include "managers/artwork_labels.h"
#include "managers/orvik_object_manager.h"
#include "materials/material_stack.h"
#include "materials/material_x.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "objects/primitives/object_p.h"
#include "platform/ui/file_chooser.h"
#include "platform/ui/platform_ui.h"
#include "platform/ui/test_modal.h"
#include "profiles/input_profile2.h"
#include "profiles/profile_i.h"
#include "profiles/profile_m.h"
#include "profiles/profile_property.h"
#include "tests/managers/manager_fixture.h"
#include "tests/support/user_messages_recorder.h"
#include "toolkit/dialogs/vq_file_dialogs.h"

namespace artwork_import_test {

using manager_fixture::memberNames;
using manager_fixture::sceneText;

namespace T = platform::test;

constexpr const char* kNoUsablePaths = "\rThere were no usable vector paths in this file.";
constexpr const char* kLayerGone =
    "\rThe original layer is no longer available.\rCheck to see if it is now invisible or has "
    "been renamed.";

// An artwork file in its PostScript form: nothing before "%%EndSetup" is read.
std::string artwork(const std::string& body) {
    return "%!PS-Adobe-3.0\n%%Creator: written by hand\n%%EndComments\n%%BeginSetup\n"
           "%%EndSetup\n" +
           body + "%%PageTrailer\n%%EOF\n";
}

std::string layer(const std::string& name, const std::string& paths) {
    return "%AI5_BeginLayer\n(" + name + ") Ln\n" + paths + "%AI5_EndLayer--\n";
}

// A closed square of the size with its lower left corner at (x, y), painted with the operator.
std::string square(int x, int y, int size, const char* paint) {
    auto point = [](int px, int py, const char* op) {
        return std::to_string(px) + " " + std::to_string(py) + " " + op + "\n";
    };
    return point(x, y, "m") + point(x + size, y, "L") + point(x + size, y + size, "L") +
           point(x, y + size, "L") + point(x, y, "L") + paint + "\n";
}

// Five paths in one layer: red filled, filled without a colour of its own (inherits red), blue
// stroked only, red filled and green stroked, and a filled line that has no area. Together they
// span 0 to 300 across and 0 to 350 up.
const std::string& paintedPaths() {
    static const std::string text =
        artwork(layer("Art", "1 0 0 Xa\n" + square(0, 0, 100, "f") + square(200, 0, 100, "f") +
                                 "0 0 1 XA\n" + square(0, 300, 50, "s") + "1 0 0 Xa\n0 1 0 XA\n" +
                                 square(200, 200, 100, "b") + "10 10 m\n20 10 L\nf\n"));
    return text;
}

// Three visible layers of one filled path each.
std::string threeLayers(int shift = 0) {
    return artwork(layer("One", square(shift, 0, 100, "f")) +
                   layer("Two", square(shift + 50, 50, 100, "f")) +
                   layer("Three", square(shift + 100, 100, 100, "f")));
}

// The name of the material on the style's part (front side), or "".
std::string partMaterial(ObjectXStyle& style, int part) {
    MaterialStack* stack = style.getMaterialStack(part, 1);
    const MaterialStackItem* top = stack ? stack->getItem(0) : nullptr;
    return top ? top->getMaterialName() : "";
}

// The outline's box (anchors) as x min, x max, y min, y max.
std::vector<double> outlineBox(Profile& profile) {
    double box[4];
    profile.getOutlineBounds(box, true);
    return {box[0], box[1], box[2], box[3]};
}

// The artwork dialog's answer: the path, with the option boxes ticked or not as given (by item
// id); what the boxes showed when the dialog opened is kept in shown.
struct DialogAnswer {
    explicit DialogAnswer(std::string chosen, std::vector<std::pair<int, bool>> boxes = {})
        : path(std::move(chosen)), ticks(std::move(boxes)) {}
    std::string path;
    std::vector<std::pair<int, bool>> ticks;
    bool cancel = false;
    std::vector<std::pair<int, bool>> shown;
};

void respondToArtworkDialog(DialogAnswer& answer) {
    T::respond([&answer](const T::ModalRequest& r) {
        for (platform::ChooserItem& item : *r.answer->items) {
            if (item.kind != platform::ChooserItem::Kind::Check) continue;
            answer.shown.emplace_back(item.id, item.checked);
            for (const auto& [id, on] : answer.ticks)
                if (item.id == id) item.checked = on;
        }
        if (answer.cancel) {
            r.answer->how = T::ChooserAnswer::How::Cancel;
        } else {
            r.answer->how = T::ChooserAnswer::How::Path;
            r.answer->path = answer.path;
        }
    });
}

class ArtworkImportTest : public manager_fixture::ManagerTest {
  protected:
    ArtworkImportTest() {
        char pattern[] = "/tmp/tolbrent-artwork-import-XXXXXX";
        if (mkdtemp(pattern)) folder_ = pattern;
        setSceneUndoDepth(scene(), 20);
        // The import's refresh moves the scene to its current frame, after which the frame
        // settings are written with the document: they are so from the start here, so that the
        // saved text and the text after an undo are alike in that.
        setSceneCurrentFrame(getSceneCurrentFrame());
        // The file dialogs run headless, answered by the tests' responders; one that nobody
        // answers fails the test.
        platform::Options options;
        options.testClock = true;
        uiStarted_ = platform::init(options) == 0;
        T::onUnanswered([](const std::string& what) { ADD_FAILURE() << what; });
    }
    ~ArtworkImportTest() override {
        EXPECT_EQ(T::pendingResponders(), 0) << "an expected dialog did not come";
        T::clearResponders();
        if (uiStarted_) platform::shutdown();
        std::filesystem::remove_all(folder_);
    }

    std::string write(const std::string& name, const std::string& bytes) {
        const std::string path = folder_ + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // buildObjectsFromArtwork on the file's text: its result and the objects made.
    struct Built {
        int result = 0;
        std::vector<ObjectX*> objects;
    };
    Built build(const std::string& path, bool layers, bool cycle, bool colors, bool dismantle,
                bool centre) {
        PtrArray<DAGNode*> made(0, 10);
        Built built;
        built.result = objectManager.buildObjectsFromArtwork(path.c_str(), layers, cycle, colors,
                                                             dismantle, centre, &made);
        for (DAGNode* node : made) built.objects.push_back(ObjectX::fromMember(node));
        return built;
    }

    std::vector<std::string> objectNames(const std::vector<ObjectX*>& objects) {
        std::vector<std::string> names;
        for (ObjectX* object : objects) names.emplace_back(object->getName());
        return names;
    }

    int members(int type) { return scene().getMemberCount(type); }

    UserMessagesRecorder messages;
    std::string folder_;
    bool uiStarted_ = false;
    // The file dialogs are the application's (the toolkit's), as the program runs them.
    AppManagers noApplication_;
    AppDocumentDialogs fileDialogs_{noApplication_};
    ScopedService<DocumentDialogs> installedDialogs_{fileDialogs_};
};

// ---------------------------------------------------------------- building the objects

TEST_F(ArtworkImportTest, PathsBecomeStyledObjectsColouredAndCentredTogether) {
    // The template style's bevel: an outline of two contours, whose sides the stroke colours.
    auto* bevel = new ProfileI(&scene(), "Two Contours");
    bevel->makeStandardShape(1, 20, 100);
    bevel->getOutline()->appendComposite(*bevel->getOutline()->getComposite(0));
    findObjectXStyle(scene(), kDefaultStyleName)->setPerimProfile(bevel->getName());
    const std::string path = write("painted.ai", paintedPaths());
    const int materialsBefore = members(kMemberTypeMaterial);
    const int profilesBefore = members(kMemberTypeProfile);
    const Built built = build(path, false, false, true, false, true);
    ASSERT_EQ(built.result, 0);
    EXPECT_TRUE(messages.messages.empty());
    // The line without area makes no object: nothing of it stays, not even its outline.
    ASSERT_EQ(built.objects.size(), 4u);
    EXPECT_EQ(members(kMemberTypeProfile), profilesBefore + 4);
    EXPECT_EQ(selectedNames(), objectNames(built.objects));

    // Red, blue and green: one material per colour, shared by the paths of that colour.
    EXPECT_EQ(members(kMemberTypeMaterial), materialsBefore + 3);
    std::vector<ObjectXStyle*> styles;
    for (ObjectX* object : built.objects) {
        SCOPED_TRACE(object->getName());
        ObjectXStyle* style = object->getStyle();
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(std::string(style->getName()), std::string(object->getName()) + "-style");
        styles.push_back(style);
        auto* face = dynamic_cast<ProfileI*>(object->getFace());
        ASSERT_NE(face, nullptr);
        EXPECT_STREQ(face->getFilename().c_str(), path.c_str());
        EXPECT_GT(object->getDynamicGeometry(0, nullptr)->getFaceCount(), 0);
    }
    const std::string red = partMaterial(*styles[0], 0);
    ASSERT_NE(red, "");
    auto* redMaterial = dynamic_cast<MaterialX*>(scene().findMember(kMemberTypeMaterial, red.c_str()));
    ASSERT_NE(redMaterial, nullptr);
    EXPECT_EQ(partMaterial(*styles[1], 0), red);  // inherited fill
    EXPECT_EQ(partMaterial(*styles[3], 0), red);  // same colour again
    const std::string blue = partMaterial(*styles[2], 0);
    const std::string green = partMaterial(*styles[3], 1);
    EXPECT_NE(blue, red);
    EXPECT_NE(green, red);
    EXPECT_NE(green, blue);

    // Filled: caps on, front and back from the first material slot. Stroked only: no caps, the
    // sides carry the stroke over the whole perimeter. Filled and stroked: the sides take the
    // stroke from the second slot.
    const uint16_t caps = ObjectXStyle::kFrontPart | ObjectXStyle::kBackPart;
    const uint16_t sides = ObjectXStyle::kPerimPart | ObjectXStyle::kHolePart;
    EXPECT_EQ(styles[0]->getPartFlags() & caps, caps);
    EXPECT_EQ(styles[0]->getFrontMtlIdx(), 0);
    EXPECT_EQ(styles[0]->getBackMtlIdx(), 0);
    EXPECT_EQ(styles[2]->getPartFlags() & (caps | sides), sides);
    struct Stroke {
        ObjectXStyle* style;
        int material;
    };
    for (const Stroke& s : {Stroke{styles[2], 0}, Stroke{styles[3], 1}})
        for (int contour : {0, 1}) {
            ProfilePropertyPart* part = s.style->findPerimProperty(contour);
            ASSERT_NE(part, nullptr);
            ASSERT_EQ(part->intervals.count(), 1);
            EXPECT_EQ(part->intervals[0], MtlInterval(0.0, 1.0, s.material));
        }
    // A filled path's sides keep the template's split.
    EXPECT_EQ(styles[0]->findPerimProperty(1), nullptr);

    // One offset for all: the paths' common box (0..300 by 0..350) is centred on the origin, and
    // each object's pivot is the centre of its own box.
    const std::vector<std::vector<double>> boxes = {{-150, -50, -175, -75},
                                                    {50, 150, -175, -75},
                                                    {-150, -100, 125, 175},
                                                    {50, 150, 25, 125}};
    for (size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(i);
        Profile& face = *built.objects[i]->getFace();
        const std::vector<double> box = outlineBox(face);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(box[k], boxes[i][k], 1e-9);
        EXPECT_EQ(face.getOutline()->originalOffset, (Vector2{-150, -175}));
        const Vector3 pivot = built.objects[i]->getTransform().getOrigin();
        EXPECT_NEAR(pivot[0], (boxes[i][0] + boxes[i][1]) / 2, 1e-4);  // float mesh
        EXPECT_NEAR(pivot[1], (boxes[i][2] + boxes[i][3]) / 2, 1e-4);
    }
}

TEST_F(ArtworkImportTest, OptionsChooseWhatBecomesAnObject) {
    // A layer holding a group of two paths and a path, and a second layer with one path.
    const std::string path = write(
        "grouped.ai",
        artwork(layer("Front", "u\n" + square(0, 0, 10, "f") + square(20, 0, 10, "f") + "U\n" +
                                   square(40, 0, 10, "f")) +
                layer("Back", square(0, 40, 10, "f"))));
    struct Case {
        const char* what;
        bool layers, dismantle;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"one object per group or path", false, false,
         {"Illustrator Group 1", "Illustrator Object 1", "Illustrator Object 2"}},
        {"groups dismantled", false, true,
         {"Illustrator Object 1", "Illustrator Object 2", "Illustrator Object 3",
          "Illustrator Object 4"}},
        {"one object per layer", true, false, {"Front", "Back"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = sceneText(scene());
        const int materials = members(kMemberTypeMaterial);
        const Built built = build(path, c.layers, false, false, c.dismantle, false);
        ASSERT_EQ(built.result, 0);
        EXPECT_EQ(objectNames(built.objects), c.names);
        // Without colours the styles keep the default style's materials; without centring the
        // outlines stay where the file put them.
        EXPECT_EQ(members(kMemberTypeMaterial), materials);
        Profile& face = *built.objects[0]->getFace();
        EXPECT_EQ(face.getOutline()->originalOffset, (Vector2{0, 0}));
        EXPECT_NEAR(outlineBox(face)[0], 0, 1e-9);
        for (ObjectX* object : built.objects) {
            delete object->getFace();
            delete object->getStyle();
            delete object;
        }
        EXPECT_EQ(sceneText(scene()), before);
    }
}

TEST_F(ArtworkImportTest, TakenNamesAreMadeUniqueAndStylesFollowTheObjects) {
    // Two layers of one name; the style name the first object would take is taken.
    new ObjectXStyle(&scene(), "Art-style",
                     *findObjectXStyle(scene(), kDefaultStyleName));
    const std::string path = write(
        "twice.ai", artwork(layer("Art", square(0, 0, 10, "f")) + layer("Art", square(0, 20, 10, "f"))));
    const Built built = build(path, true, false, false, false, false);
    ASSERT_EQ(built.result, 0);
    EXPECT_EQ(objectNames(built.objects), (std::vector<std::string>{"Art", "Art.1"}));
    ASSERT_EQ(built.objects.size(), 2u);
    EXPECT_STREQ(built.objects[0]->getStyle()->getName(), "Art-style.1");
    EXPECT_STREQ(built.objects[1]->getStyle()->getName(), "Art.1-style");
}

TEST_F(ArtworkImportTest, LayerCycleIsOneObjectFacingEveryLayer) {
    const std::string path = write("layers.ai", threeLayers());
    std::set<std::string> cycles;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const int objects = members(kMemberTypeObject);
        const Built built = build(path, true, true, false, false, true);
        ASSERT_EQ(built.result, 0);
        ASSERT_EQ(built.objects.size(), 1u);
        EXPECT_EQ(members(kMemberTypeObject), objects + 1);
        EXPECT_EQ(selectedNames(), objectNames(built.objects));
        auto* cycle = dynamic_cast<ProfileM*>(built.objects[0]->getFace());
        ASSERT_NE(cycle, nullptr);
        EXPECT_EQ(std::string(cycle->getName()).rfind("Layer Cycle ", 0), 0u);
        cycles.insert(cycle->getName());
        std::vector<std::string> layers;
        for (int i = 0; i < cycle->getProfileNameCount(); ++i) {
            auto* listed = dynamic_cast<ProfileI*>(cycle->getListedProfile(i));
            ASSERT_NE(listed, nullptr);
            layers.emplace_back(listed->getLayer());
        }
        EXPECT_EQ(layers, (std::vector<std::string>{"One", "Two", "Three"}));
        // It shows the first layer's outline.
        const PackedObjDB* mesh = built.objects[0]->getDynamicGeometry(0, nullptr);
        ASSERT_NE(mesh, nullptr);
        EXPECT_GT(mesh->getFaceCount(), 0);
    }
    // Each import makes a cycle of its own.
    EXPECT_EQ(cycles.size(), 2u);
}

TEST_F(ArtworkImportTest, FileWithoutUsablePathsLeavesTheDocumentAsItWas) {
    // A layer cycle takes its layers' outlines as they are, so a layer of a line without area
    // is shown; a layer without any path is not.
    struct Case {
        const char* what;
        std::string path;
        bool cycleToo;
    };
    const Case cases[] = {
        {"missing file", folder_ + "/missing.ai", true},
        {"not artwork", write("text.ai", "just some text\n"), true},
        {"nothing painted", write("unpainted.ai", artwork(layer("L", "0 0 m\n5 0 L\nN\n"))),
         true},
        {"nothing with area",
         write("flat.ai", artwork(layer("L", "0 0 m\n5 0 L\nN\n1 0 0 Xa\n0 0 m\n9 0 L\nf\n"))),
         false},
    };
    for (const Case& c : cases)
        for (bool cycle : {false, c.cycleToo}) {
            SCOPED_TRACE(std::string(c.what) + (cycle ? " as a layer cycle" : ""));
            messages.messages.clear();
            const std::string before = sceneText(scene());
            const Built built = build(c.path, cycle, cycle, true, false, true);
            EXPECT_EQ(built.result, -1);
            EXPECT_TRUE(built.objects.empty());
            EXPECT_EQ(messages.messages, std::vector<std::string>{kNoUsablePaths});
            EXPECT_EQ(sceneText(scene()), before);
        }
}

// ---------------------------------------------------------------- reloading

TEST_F(ArtworkImportTest, OutlineReloadTakesTheLayerAgainAtTheSameOffset) {
    const std::string path = write("reload.ai", threeLayers());
    const Built built = build(path, true, false, false, false, true);
    ASSERT_EQ(built.result, 0);
    ASSERT_EQ(built.objects.size(), 3u);
    ObjectX& two = *built.objects[1];
    ASSERT_STREQ(static_cast<ProfileI*>(two.getFace())->getLayer(), "Two");
    const std::vector<double> before = outlineBox(*two.getFace());

    // The file changed: every layer moved 40 to the right.
    write("reload.ai", threeLayers(40));
    EXPECT_EQ(objectManager.reloadIllustratorOutline(path.c_str(), &two, "Two"), 0);
    const std::vector<double> after = outlineBox(*two.getFace());
    EXPECT_NEAR(after[0], before[0] + 40, 1e-9);
    EXPECT_NEAR(after[2], before[2], 1e-9);
    EXPECT_EQ(two.getFace()->getOutline()->originalOffset, (Vector2{-100, -100}));
    EXPECT_GT(two.getDynamicGeometry(0, nullptr)->getFaceCount(), 0);
    EXPECT_TRUE(messages.messages.empty());

    // One undo brings the outline back as it was, and redo the reloaded one.
    EXPECT_TRUE(applyUndoSnapshot(scene()));
    EXPECT_EQ(outlineBox(*two.getFace()), before);
    EXPECT_TRUE(applyRedoSnapshot(scene()));
    EXPECT_EQ(outlineBox(*two.getFace()), after);

    // A layer that is gone, or a file that is gone: the outline stays.
    struct Case {
        const char* what;
        std::string path;
        const char* layerName;
    };
    const Case gone[] = {{"renamed layer", path, "Deux"},
                         {"missing file", folder_ + "/elsewhere.ai", "Two"}};
    for (const Case& c : gone) {
        SCOPED_TRACE(c.what);
        messages.messages.clear();
        EXPECT_EQ(objectManager.reloadIllustratorOutline(c.path.c_str(), &two, c.layerName), 205);
        EXPECT_EQ(messages.messages, std::vector<std::string>{kLayerGone});
        EXPECT_EQ(outlineBox(*two.getFace()), after);
    }
}

TEST_F(ArtworkImportTest, LayerCycleReloadListsTheFilesLayersAgain) {
    const std::string path = write("cycle.ai", threeLayers());
    const Built built = build(path, true, true, false, false, false);
    ASSERT_EQ(built.result, 0);
    auto* cycle = dynamic_cast<ProfileM*>(built.objects.at(0)->getFace());
    ASSERT_NE(cycle, nullptr);
    const std::string other = write("two.ai", artwork(layer("A", square(0, 0, 10, "f")) +
                                                      layer("B", square(0, 0, 20, "f"))));
    EXPECT_EQ(objectManager.reloadLayerCycle(other.c_str(), cycle), 0);
    ASSERT_EQ(cycle->getProfileNameCount(), 2);
    EXPECT_STREQ(static_cast<ProfileI*>(cycle->getListedProfile(1))->getLayer(), "B");
    EXPECT_STREQ(cycle->getCurrentFilename(), other.c_str());

    const std::string before = sceneText(scene());
    const std::string empty = write("empty.ai", artwork("(L) Ln\n0 0 m\n1 0 L\nN\n"));
    EXPECT_EQ(objectManager.reloadLayerCycle(empty.c_str(), cycle), 205);
    EXPECT_EQ(messages.messages, std::vector<std::string>{kNoUsablePaths});
    EXPECT_EQ(sceneText(scene()), before);
}

TEST_F(ArtworkImportTest, ReloadFromSourceFilesResults) {
    // Nothing selected; a primary object that came from no file.
    EXPECT_EQ(objectManager.reloadFromSourceFiles(), 203);
    ObjectX* faceless = addExtruded("Faceless");
    select({faceless});
    objectManager.updateSelection(false);
    EXPECT_EQ(objectManager.reloadFromSourceFiles(), 204);
    // A primitive was read from no file: nobody is asked to find one for it.
    select({addPrimitive("Cube")});
    objectManager.updateSelection(false);
    EXPECT_EQ(objectManager.reloadFromSourceFiles(), 204);

    const std::string path = write("source.ai", threeLayers());
    const Built layered = build(path, true, false, false, false, false);
    const Built plain = build(path, false, false, false, false, false);
    ASSERT_EQ(layered.result, 0);
    ASSERT_EQ(plain.result, 0);

    // An outline without a layer name is not reloaded.
    select({plain.objects[0]});
    objectManager.updateSelection(false);
    EXPECT_EQ(objectManager.reloadFromSourceFiles(), 204);

    // A layer outline whose file moved: the user is asked for it; cancelling skips the object.
    const std::string moved = folder_ + "/moved.ai";
    std::filesystem::rename(path, moved);
    ObjectX& one = *layered.objects[0];
    select({&one});
    objectManager.updateSelection(false);
    T::respond(T::answerCancel());
    EXPECT_EQ(objectManager.reloadFromSourceFiles(), 204);
    EXPECT_EQ(T::pendingResponders(), 0);

    // Located: the outline is read from the new place, which it keeps.
    std::string prompt;
    T::respond([&](const T::ModalRequest& r) {
        prompt = r.file ? r.file->prompt : "";
        r.answer->how = T::ChooserAnswer::How::Path;
        r.answer->path = moved;
    });
    EXPECT_EQ(objectManager.reloadFromSourceFiles(), 0);
    EXPECT_EQ(prompt, "\rPlease locate Adobe Illustrator file: source.ai");
    EXPECT_STREQ(static_cast<ProfileI*>(one.getFace())->getFilename().c_str(), moved.c_str());
    EXPECT_TRUE(has(announced(), ChangeKind::appearance));

    // An imported mesh and another layer outline, both files gone: each is asked for in turn and
    // read again from where the user found it; the mesh keeps its stored path.
    const std::string obj = write("ship.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\ng Hull\nf 1 2 3\n");
    char tag[OrvikObjectManager::kImportTagSize];
    PtrArray<Object*> created(0, 4);
    ASSERT_EQ(objectManager.readObjectFile(3, tag, APath(obj.c_str()), scene().getRoot(), created),
              0);
    ObjectP* hull = ObjectP::fromMember(created[0]);
    ASSERT_NE(hull, nullptr);
    const std::string movedObj =
        write("moved.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 0 1\ng Hull\nf 1 2 3\nf 1 2 4\n");
    std::filesystem::remove(obj);
    ObjectX& two = *layered.objects[1];
    select({hull, &two});
    objectManager.updateSelection(false);
    std::vector<std::string> prompts;
    for (const std::string& answer : {movedObj, moved})
        T::respond([&prompts, answer](const T::ModalRequest& r) {
            prompts.push_back(r.file ? r.file->prompt : "");
            r.answer->how = T::ChooserAnswer::How::Path;
            r.answer->path = answer;
        });
    EXPECT_EQ(objectManager.reloadFromSourceFiles(), 0);
    EXPECT_EQ(prompts, (std::vector<std::string>{"\rPlease locate the file: ship.obj",
                                                 "\rPlease locate Adobe Illustrator file: source.ai"}));
    EXPECT_EQ(hull->getCustomMesh().getFaceCount(), 2);
    EXPECT_STREQ(hull->getFilename().c_str(), obj.c_str());
    EXPECT_STREQ(static_cast<ProfileI*>(two.getFace())->getFilename().c_str(), moved.c_str());
    EXPECT_TRUE(has(announced(), ChangeKind::appearance));
}

// ---------------------------------------------------------------- replacing

TEST_F(ArtworkImportTest, FaceReplacementReadsTheWholeFileAsOneOutline) {
    const std::string layered = write("layers.ai", threeLayers());
    const Built built = build(layered, true, false, false, false, false);
    ASSERT_EQ(built.result, 0);
    ObjectX& object = *built.objects[0];
    Profile* oldFace = object.getFace();
    const int profiles = members(kMemberTypeProfile);

    const std::string empty = write("empty.ai", artwork("(L) Ln\n0 0 m\n1 0 L\nN\n"));
    EXPECT_EQ(objectManager.replaceFaceFromIllustratorFile(empty.c_str(), &object), 207);
    EXPECT_EQ(messages.messages, std::vector<std::string>{kNoUsablePaths});
    EXPECT_EQ(object.getFace(), oldFace);
    EXPECT_EQ(members(kMemberTypeProfile), profiles);

    const std::string whole = write("whole.ai", paintedPaths());
    EXPECT_EQ(objectManager.replaceFaceFromIllustratorFile(whole.c_str(), &object), 0);
    auto* face = dynamic_cast<ProfileI*>(object.getFace());
    ASSERT_NE(face, nullptr);
    EXPECT_NE(face, oldFace);
    EXPECT_STREQ(face->getLayer(), "One");  // the old face's layer
    EXPECT_EQ(face->getOutline()->getCompositeCount(), 5);
    EXPECT_EQ(members(kMemberTypeProfile), profiles + 1);
}

TEST_F(ArtworkImportTest, ReplacingTheFileRefusesWhatItCannotReplace) {
    EXPECT_EQ(objectManager.replaceIllustratorFile(), 203);
    const std::string path = write("layers.ai", threeLayers());
    const Built built = build(path, true, false, false, false, false);
    ASSERT_EQ(built.result, 0);
    select({built.objects[0], built.objects[1]});
    objectManager.updateSelection(false);
    EXPECT_EQ(objectManager.replaceIllustratorFile(), 202);
    ObjectP* cube = addPrimitive("Cube");
    select({cube});
    objectManager.updateSelection(false);
    EXPECT_EQ(objectManager.replaceIllustratorFile(), 204);
    EXPECT_EQ(T::pendingResponders(), 0);
}

// ---------------------------------------------------------------- the import

TEST_F(ArtworkImportTest, ImportPutsTheObjectsOnATrackSelectedAndOneUndoTakesThemBack) {
    const std::string saved = sceneText(scene());
    const std::set<std::string> savedNames = memberNames(scene());
    DialogAnswer answer{write("painted.ai", paintedPaths()),
                        {{vqFileSpec::kIllustratorColorsItem, true}}};
    respondToArtworkDialog(answer);
    ASSERT_EQ(objectManager.importIllustratorObject(false, false, nullptr, false), 0);
    EXPECT_EQ(T::pendingResponders(), 0);

    const std::vector<std::string> names = selectedNames();
    ASSERT_EQ(names.size(), 4u);
    ASSERT_EQ(getSceneTrackCount(), 1);
    AnimTrack* track = getSceneTrack(0);
    for (const std::string& name : names) {
        auto* node = DAGNode::fromMember(scene().findMember(kMemberTypeObject, name.c_str()));
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(trackManager.findTrackOfNode(node), track) << name;
    }
    ASSERT_NE(objectManager.primary(), nullptr);
    EXPECT_EQ(objectManager.primary()->getName(), names[0]);
    EXPECT_GT(members(kMemberTypeMaterial), 0);

    // Undo takes the track, the selection and the members made back: the document is byte for
    // byte the saved one.
    EXPECT_EQ(applyUndoSnapshot(scene()).what, UndoRestored::wholeScene);
    EXPECT_EQ(getSceneTrackCount(), 0);
    EXPECT_EQ(scene().getSelectionCount(), 0);
    EXPECT_EQ(memberNames(scene()), savedNames);
    EXPECT_EQ(sceneText(scene()), saved);
}

TEST_F(ArtworkImportTest, ImportDialogStartsFromTheCallAndItsChoicesAreUsed) {
    const std::string path = write("layers.ai", threeLayers());
    using F = vqFileSpec;
    struct Case {
        const char* what;
        bool presetLayers, forceCentre;
        std::vector<std::pair<int, bool>> ticks;
        size_t objects;
        bool cycle;
        Vector2 offset;
    };
    const Case cases[] = {
        {"as the menu opens it", false, false, {}, 3, false, {-100, -100}},
        {"layers preset: one layer cycle", true, false, {}, 1, true, {-100, -100}},
        {"layers ticked, cycle not", false, false, {{F::kOpenAsLayersItem, true}}, 3, false,
         {-100, -100}},
        {"centring unticked", false, false, {{F::kCenterItem, false}}, 3, false, {0, 0}},
        {"centring forced", false, true, {{F::kCenterItem, false}}, 3, false, {-100, -100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DialogAnswer answer{path, c.ticks};
        respondToArtworkDialog(answer);
        ASSERT_EQ(objectManager.importIllustratorObject(c.presetLayers, c.forceCentre, nullptr,
                                                        false),
                  0);
        const std::vector<std::pair<int, bool>> start = {
            {F::kOpenAsLayersItem, c.presetLayers},
            {F::kLayerCycleItem, c.presetLayers},
            {F::kIllustratorColorsItem, false},
            {F::kDismantleGroupsItem, false},
            {F::kCenterItem, true}};
        for (const auto& item : start)
            EXPECT_NE(std::find(answer.shown.begin(), answer.shown.end(), item),
                      answer.shown.end())
                << item.first;
        const std::vector<std::string> names = selectedNames();
        ASSERT_EQ(names.size(), c.objects);
        auto* first = ObjectX::fromMember(scene().findMember(kMemberTypeObject, names[0].c_str()));
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(dynamic_cast<ProfileM*>(first->getFace()) != nullptr, c.cycle);
        EXPECT_EQ(first->getFace()->getOutline()->originalOffset, c.offset);
    }
}

TEST_F(ArtworkImportTest, CancelledOrFailedImportAddsNothing) {
    const std::string empty = write("empty.ai", artwork("(L) Ln\n0 0 m\n1 0 L\nN\n"));
    struct Case {
        const char* what;
        bool cancel;
        int result;
        std::vector<std::string> said;
    };
    const Case cases[] = {{"cancelled", true, 209, {}},
                          {"no usable path", false, -1, {kNoUsablePaths}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.messages.clear();
        const std::string before = sceneText(scene());
        DialogAnswer answer{empty};
        answer.cancel = c.cancel;
        respondToArtworkDialog(answer);
        EXPECT_EQ(objectManager.importIllustratorObject(false, false, nullptr, false), c.result);
        EXPECT_EQ(messages.messages, c.said);
        EXPECT_EQ(sceneText(scene()), before);
        EXPECT_EQ(getSceneTrackCount(), 0);
    }
}

// A new track asked for (the layer list's choice) is one track holding the new objects, even
// when the timeline offered a row: no empty track is left beside it.
TEST_F(ArtworkImportTest, ForcedNewTrackHoldsTheObjects) {
    const std::string path = write("layers.ai", threeLayers());
    for (bool forced : {false, true}) {
        SCOPED_TRACE(forced);
        const int tracks = getSceneTrackCount();
        DialogAnswer answer{path};
        respondToArtworkDialog(answer);
        ASSERT_EQ(objectManager.importIllustratorObject(false, false, nullptr, forced), 0);
        ASSERT_EQ(getSceneTrackCount(), tracks + 1);
        AnimTrack* track = getSceneTrack(tracks);
        for (const std::string& name : selectedNames())
            EXPECT_EQ(trackManager.findTrackOfNode(DAGNode::fromMember(
                          scene().findMember(kMemberTypeObject, name.c_str()))),
                      track)
                << name;
    }
}

TEST_F(ArtworkImportTest, ReplacingTheFileOfALayerCycleOrAnOutline) {
    const std::string path = write("layers.ai", threeLayers());
    const Built cycleBuilt = build(path, true, true, false, false, false);
    const Built outlineBuilt = build(path, true, false, false, false, false);
    ASSERT_EQ(cycleBuilt.result, 0);
    ASSERT_EQ(outlineBuilt.result, 0);
    const std::string other = write("other.ai", artwork(layer("A", square(0, 0, 10, "f")) +
                                                        layer("B", square(0, 0, 20, "f"))));
    const std::string empty = write("empty.ai", artwork("(L) Ln\n0 0 m\n1 0 L\nN\n"));

    // The dialog shows no options for a replacement: its boxes are disabled.
    ObjectX& cycleObject = *cycleBuilt.objects[0];
    select({&cycleObject});
    objectManager.updateSelection(false);
    DialogAnswer cancel{other};
    cancel.cancel = true;
    respondToArtworkDialog(cancel);
    EXPECT_EQ(objectManager.replaceIllustratorFile(), 209);
    DialogAnswer answer{other};
    respondToArtworkDialog(answer);
    EXPECT_EQ(objectManager.replaceIllustratorFile(), 0);
    auto* cycle = static_cast<ProfileM*>(cycleObject.getFace());
    EXPECT_EQ(cycle->getProfileNameCount(), 2);

    // An outline object's face is replaced by the whole file, keeping its name.
    ObjectX& outlineObject = *outlineBuilt.objects[0];
    const std::string faceName = outlineObject.getFace()->getName();
    select({&outlineObject});
    objectManager.updateSelection(false);
    DialogAnswer unusable{empty};
    respondToArtworkDialog(unusable);
    EXPECT_EQ(objectManager.replaceIllustratorFile(), 207);
    DialogAnswer whole{other};
    respondToArtworkDialog(whole);
    EXPECT_EQ(objectManager.replaceIllustratorFile(), 0);
    EXPECT_EQ(outlineObject.getFace()->getName(), faceName);
    EXPECT_EQ(outlineObject.getFace()->getOutline()->getCompositeCount(), 2);
    EXPECT_STREQ(static_cast<ProfileI*>(outlineObject.getFace())->getFilename().c_str(),
                 other.c_str());
}

// ---------------------------------------------------------------- labels

TEST(ArtworkLabels, FileNameColonLayer) {
    SceneX scene;
    struct Case {
        const char* file;
        const char* layer;
        int size;
        const char* label;
        const char* layerCopy;
    };
    const Case cases[] = {
        {"/art/logo.ai", "Layer 2", kArtworkLabelSize, "logo.ai:Layer 2", "Layer 2"},
        {"logo.ai", "", kArtworkLabelSize, "logo.ai:", ""},
        {"", "Only", kArtworkLabelSize, ":Only", "Only"},
        {"/art/logo.ai", "Layer 2", 6, "logo.", "Layer"},  // cut to the buffer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ProfileI profile(&scene, "Outline");
        profile.setFilename(c.file);
        profile.setLayer(c.layer);
        char buffer[kArtworkLabelSize];
        std::fill(buffer, buffer + sizeof buffer, 'x');
        formatIllustratorSourceLabel(&profile, buffer, c.size);
        EXPECT_STREQ(buffer, c.label);
        copyProfileLayerName(&profile, buffer, c.size);
        EXPECT_STREQ(buffer, c.layerCopy);
    }
    char buffer[8] = "old";
    formatIllustratorSourceLabel(nullptr, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "");
}

}  // namespace artwork_import_test
