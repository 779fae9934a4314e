// Random runs of the commands a user runs, each through the manager or controller that runs it in
// the program and so recorded as the program records it: creations of every kind (with the faces,
// styles and materials each brings along), deletions through the Edit menu's Delete, text edits as
// the 3D text window records them, object styles and materials applied to the selection, Object
// Controls moves and timeline drags, on a project that already holds members of each such kind
// (a text, image-mapped materials, posed tracks). Every undo gives back the document as it stood
// before its command and every redo as it stood after; undoing all gives back the saved project
// byte for byte, redoing all the project saved after the run (the selection marks aside). The
// saves drop what nothing uses, so the undos after them bring such members back in their places.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "animation/anim_track.h"
#include "animation/timeline_controls.h"
#include "core/scene_x.h"
#include "core/undo_actions.h"
#include "document/scene_manager.h"
#include "document/undo_snapshots.h"
#include "managers/orvik_object_manager.h"
#include "managers/timeline_controller.h"
#include "managers/timeline_model.h"
#include "materials/image_file.h"
#include "materials/image_map.h"
#include "materials/material_channel_kinds.h"
#include "materials/material_x.h"
#include "materials/shader_block.h"
#include "materials/shader_image.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "objects/primitives/object_p.h"
#include "objects/primitives/primitive_meshes.h"
#include "profiles/profile_i.h"
#include "tests/document/undo_scene_text.h"
#include "tests/managers/manager_fixture.h"
#include "tests/support/test_folders.h"
#include "text/text_block.h"
#include "text/text_char.h"

namespace undo_user_commands_test {

// The commands, in the order a run draws them.
constexpr std::array<const char*, 7> kCommands = {"create", "delete", "text",    "style",
                                                  "material", "move", "timeline"};

// The kinds of member the creations make (the Object menu's), each with what it brings along.
struct Creation {
    const char* kind;
    std::function<void(OrvikObjectManager&)> create;
};

const std::vector<Creation>& creations() {
    static const std::vector<Creation> table = [] {
        std::vector<Creation> list;
        static const char* const primitives[] = {"sphere",   "plane",    "floor", "cube",
                                                 "slab",     "cylinder", "cone",  "torus",
                                                 "pyramid3", "pyramid4", "disk"};
        for (int type = kPrimitiveSphere; type <= kPrimitiveDisk; ++type)
            list.push_back({primitives[type - kPrimitiveSphere], [type](OrvikObjectManager& m) {
                                m.createPrimitiveObject(nullptr, true, type, false, true);
                            }});
        list.push_back({"null", [](OrvikObjectManager& m) {
                            m.createNullObject(nullptr, true, false, true);
                        }});
        list.push_back({"group null", [](OrvikObjectManager& m) {
                            m.createGroupNullObject(nullptr, true, false, true);
                        }});
        list.push_back({"flag", [](OrvikObjectManager& m) {
                            m.createFlagObject(nullptr, true, false, 10);
                        }});
        list.push_back({"vector", [](OrvikObjectManager& m) {
                            m.createExtrudedObject(false, nullptr, true, true, false, true, false,
                                                   0, 0);
                        }});
        list.push_back({"lathe", [](OrvikObjectManager& m) {
                            m.createExtrudedObject(true, nullptr, true, true, false, true, false,
                                                   0, 0);
                        }});
        list.push_back({"image plane", [](OrvikObjectManager& m) {
                            m.createExtrudedObject(false, nullptr, true, false, false, true, true,
                                                   200, 150);
                        }});
        return list;
    }();
    return table;
}

// The text without the members' selection marks: the user selects between commands (the
// commands act on the selection) and no undo step takes a selection back.
std::string withoutSelection(const std::string& text) {
    std::string out;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.find_first_not_of(' ') == std::string::npos ||
            line.compare(line.find_first_not_of(' '), 9, "selected ") != 0)
            out += line + "\n";
    return out;
}

// One run: the program, its project and the drawn commands.
class CommandRun : public manager_fixture::ManagerTest {
  public:
    CommandRun(uint64_t seed, const std::string& commands) : random_(seed) {
        for (size_t i = 0; i < kCommands.size(); ++i)
            if (commands.find(kCommands[i]) != std::string::npos) allowed_.push_back(i);
        registerAnimTrackClass();
        setSceneUndoDepth(scene(), 1);
        // The creators move the scene to its current frame, which is then written with it.
        setSceneCurrentFrame(getSceneCurrentFrame());
        fillProject();
        clearSceneUndo(scene());
        model_.bindScene(&scene());
    }
    ~CommandRun() override { model_.bindScene(nullptr); }
    void TestBody() override {}
    SceneX& document() { return scene(); }

    // One command; its name (a command that found nothing to act on records nothing).
    std::string run() {
        const size_t command = allowed_[size_t(below(int(allowed_.size())))];
        ++drawn[command];
        switch (command) {
            case 0: return create();
            case 1: return deleteOne();
            case 2: return editText();
            case 3: return applyStyle();
            case 4: return applyMaterial();
            case 5: return move();
            default: return dragSegment();
        }
    }

    // The project as a save writes it (which leaves out what nothing uses).
    std::string savedProject(const char* name) {
        const std::string path = folders_.path(name);
        EXPECT_EQ(sceneManager.saveProjectToPath(path.c_str(), true), 0);
        std::ifstream in(path, std::ios::binary);
        return withoutSelection(std::string(std::istreambuf_iterator<char>(in), {}));
    }

    std::array<int, kCommands.size()> drawn{};
    std::vector<int> created = std::vector<int>(creations().size(), 0);

  private:
    int below(int n) { return int(random_() % uint64_t(n)); }

    template <typename Class>
    std::vector<Class*> membersOf(int type) {
        std::vector<Class*> found;
        for (SceneMember* member : undotest::membersOfType(scene(), type))
            if (auto* of = dynamic_cast<Class*>(member)) found.push_back(of);
        return found;
    }
    template <typename Class>
    Class* pick(int type) {
        const std::vector<Class*> found = membersOf<Class>(type);
        return found.empty() ? nullptr : found[size_t(below(int(found.size())))];
    }
    // The user's selection: one object, or with a coin two.
    bool selectSome() {
        Object* first = pick<Object>(kMemberTypeObject);
        if (!first) return false;
        Object* second = below(2) ? pick<Object>(kMemberTypeObject) : nullptr;
        select({first});
        if (second && second != first) scene().addToSelection(second, 1, false);
        objectManager.updateSelection(true);
        return true;
    }

    // Members of every kind the commands bring along, before the run: a text of character
    // objects, an image-mapped material on a box, a style of a library scene, posed tracks.
    void fillProject() {
        for (size_t i = 0; i < creations().size(); i += 3)
            creations()[i].create(objectManager);
        Text title = addText("Title", 5, {0, 1, 2, 3, 4});
        for (int i = 0; i < 5; ++i)
            title.block->getChar(i)->Char = "Title"[i];
        auto* file = new ImageFile(&scene(), "Wood Picture");
        file->setPath("/pictures/wood.png");
        auto* map = new ImageMap(&scene(), "Wood Map");
        map->setImageFile(file->getName());
        auto* wood = new MaterialX(&scene(), "Wood");
        for (MaterialChannel* channel : {static_cast<MaterialChannel*>(wood->colorChannel()),
                                         static_cast<MaterialChannel*>(wood->reflectivityChannel())}) {
            auto image = std::make_unique<ShaderImage>();
            image->setImagePath("/pictures/wood.png");
            image->setImageMap(NameRef(scene().getNameTable(), map->getName()));
            ShaderBlock* layer = channel->addLayer();
            layer->setColorShader(std::move(image));
            layer->setUseLumForAlpha(channel == wood->colorChannel());
        }
        auto* paint = new MaterialX(&scene(), "Paint");
        const float red[4] = {0.9f, 0.1f, 0.1f, 1};
        paint->setColor(red);
        ObjectP* box = addPrimitive("Wood Box");
        box->setPartMaterial(0, "Wood", Object::kFront);
        ObjectX* letter = addExtruded("Wood Letter");
        letter->getStyle()->setPartMaterial(0, "Wood", Object::kFront);

        auto* bevel = new ProfileI(&library_, "Chisel Bevel");
        bevel->makeStandardShape(1, 30, 30);
        swatchStyle_ = new ObjectXStyle(&library_, "Chisel");
        swatchStyle_->setDepth(42.0);
        swatchStyle_->setPerimProfile("Chisel Bevel");

        posedTrack(box, {{0, 9}, {20, 29}});
        posedTrack(addPrimitive("Posed"), {{0, 9}, {40, 49}});
    }

    void posedTrack(DAGNode* node, std::initializer_list<std::array<int, 2>> poses) {
        auto* track = new AnimTrack(&scene(), (std::string(node->getName()) + "_AnimTrack").c_str(),
                                    AnimTrack::kObjectTrack);
        track->setTrackNode(node);
        PtrArray<DAGNode*> elements, cameras;
        elements.append(node);
        track->setAssociatedObjects(elements);
        for (const std::array<int, 2>& pose : poses)
            track->insertSegment(elements, cameras, AnimTrack::kPoseKind, pose[0], pose[1]);
        track->updateSegments(-1);
    }

    std::string create() {
        const size_t kind = size_t(below(int(creations().size())));
        ++created[kind];
        creations()[kind].create(objectManager);
        return std::string("create ") + creations()[kind].kind;
    }

    std::string deleteOne() {
        Object* doomed = pick<Object>(kMemberTypeObject);
        if (!doomed) return "nothing to delete";
        const std::string name = doomed->getName();
        select({doomed});
        objectManager.updateSelection(true);
        objectManager.deleteSelection(OrvikObjectManager::EmptiedTracks::askFirst, true, true);
        return "delete " + name;
    }

    std::string editText() {
        // The block itself: its editor companion is the window's working copy.
        auto* block = pick<TextBlock>(kMemberTypeTextBlock);
        if (!block || block->findObjectBlock()) return "no text";
        recordUndoForMember(block, false, undoactions::kEditText);
        if (block->getCharCount() > 1 && below(2))
            block->removeChar(below(block->getCharCount()));
        else
            block->addChar()->Char = 'a' + below(26);
        return std::string("text ") + block->getName();
    }

    std::string applyStyle() {
        if (!selectSome()) return "nothing to style";
        objectManager.applyObjectStyle(swatchStyle_, below(2) == 0);
        return "style";
    }

    std::string applyMaterial() {
        MaterialX* material = pick<MaterialX>(kMemberTypeMaterial);
        if (!material || !selectSome()) return "nothing to paint";
        objectManager.applyMaterialToSelectedParts(
            below(3), NameRef(scene().getNameTable(), material->getName()), true, false);
        return std::string("material ") + material->getName();
    }

    std::string move() {
        if (!selectSome()) return "nothing to move";
        const UndoMergeKey drag(this, 1);
        objectManager.recordUndoForSelection(undoactions::kMove, drag);
        // The objects the controls edit, which the recorded state holds: a flag's pole or cap
        // selected alone stands for no object of its own.
        for (Object* object : objectManager.collectSelectedObjects())
            object->getTransform().setTranslate({double(below(200)) - 100, 0, 1});
        endUndoMerge(scene(), drag);
        return "move";
    }

    std::string dragSegment() {
        model_.rebuild();
        if (model_.rowCount() == 0) return "no timeline row";
        const int row = below(model_.rowCount());
        if (model_.segmentCount(row) == 0) return "no segment";
        const int index = below(model_.segmentCount(row));
        controller_.selectSegment(row, index, false);
        using Target = TimelineController::DragTarget;
        const Target target = std::array{Target::selectedRun, Target::start, Target::end}
            [size_t(below(3))];
        controller_.drag(target, row, index, below(9) - 4, vqChangePhase::begins);
        controller_.drag(target, row, index, below(21) - 10, vqChangePhase::ends);
        return "timeline drag";
    }

    std::mt19937_64 random_;
    std::vector<size_t> allowed_;  // the commands drawn from, by index
    TestFolders folders_;
    SceneX library_{"Style Library"};
    ObjectXStyle* swatchStyle_ = nullptr;
    TimelineModel model_;
    TimelineController controller_{model_, trackManager};
};

// The commands drawn unless UNDO_COMMANDS names others (names from kCommands, e.g. "create
// delete"): all of them.
constexpr const char* kDefaultCommands = "create delete text style material move timeline";

// A count the environment may raise for a larger run (UNDO_SEEDS, UNDO_COMMANDS_A_RUN) or a seed
// to start from, to run again one that failed (UNDO_FIRST_SEED); the default otherwise.
int countFromEnvironment(const char* name, int fallback) {
    const char* text = std::getenv(name);
    const int value = text ? std::atoi(text) : 0;
    return value > 0 ? value : fallback;
}

// Seeds x commands (4 x 40 unless the environment asks for more): each undo and redo gives back
// its neighbouring state, undo-all the saved project, redo-all the project saved after the run.
// The figures (states, commands drawn, kinds created) are printed for the record.
TEST(UndoUserCommands, UndoAllGivesBackTheSavedProjectAndRedoAllTheEditedOne) {
    const char* chosen = std::getenv("UNDO_COMMANDS");
    const std::string commands = chosen && *chosen ? chosen : kDefaultCommands;
    ASSERT_TRUE(std::any_of(kCommands.begin(), kCommands.end(), [&](const char* name) {
        return commands.find(name) != std::string::npos;
    })) << "no command named in \"" << commands << "\"";
    const int seeds = countFromEnvironment("UNDO_SEEDS", 4);
    const int commandsARun = countFromEnvironment("UNDO_COMMANDS_A_RUN", 40);
    int states = 0;
    std::array<int, kCommands.size()> drawn{};
    std::vector<int> created(creations().size(), 0);
    const int firstSeed = countFromEnvironment("UNDO_FIRST_SEED", 1);
    for (uint64_t seed = uint64_t(firstSeed); seed < uint64_t(firstSeed + seeds); ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        CommandRun run(seed, commands);
        const std::string original = run.savedProject("original.vqa");
        // Announcements are not checked here: a restore gives the members their selection marks
        // back without announcing them, and selection is announced by its commands.
        states += undotest::expectStepwiseUndoRedo(
            run.document(), commandsARun, [&run] { return run.run(); }, -1, false,
            [](SceneX& scene) { return withoutSelection(undotest::undoSceneText(scene)); });
        const std::string edited = run.savedProject("edited.vqa");
        while (applyUndoSnapshot(run.document())) {
        }
        const std::string undone = run.savedProject("undone.vqa");
        EXPECT_TRUE(undone == original) << undotest::firstDifference(original, undone);
        while (applyRedoSnapshot(run.document())) {
        }
        const std::string redone = run.savedProject("redone.vqa");
        EXPECT_TRUE(redone == edited) << undotest::firstDifference(edited, redone);
        for (size_t i = 0; i < drawn.size(); ++i)
            drawn[i] += run.drawn[i];
        for (size_t i = 0; i < created.size(); ++i)
            created[i] += run.created[i];
    }
    std::ostringstream figures;
    figures << "(" << commands << ") " << seeds << " seeds x " << commandsARun << " commands, "
            << states << " states;";
    for (size_t i = 0; i < drawn.size(); ++i)
        figures << " " << kCommands[i] << " " << drawn[i];
    figures << "; created:";
    for (size_t i = 0; i < created.size(); ++i)
        figures << " " << creations()[i].kind << " " << created[i];
    RecordProperty("figures", figures.str());
    std::printf("%s\n", figures.str().c_str());
    EXPECT_GT(states, seeds * commandsARun / 2);
}

}  // namespace undo_user_commands_test
