#pragma once
// The managers' test program: a scene manager holding a new default document, the application's
// services that answer it and its track manager, the object and camera managers, and a
// ManagerServices that records every panel call the managers make, and what they announce (the panels do not exist in the
// tests; which ones "exist" is the test's choice). Helpers add objects to the document, select
// them and write the document as keyword text (to compare a scene before an edit and after its
// undo).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "animation/animation_services.h"
#include "animation/orvik_track_manager.h"
#include "core/scene_x.h"
#include "document/default_scene.h"
#include "document/document_dialogs.h"
#include "document/editing_state.h"
#include "document/scene_manager.h"
#include "managers/manager_services.h"
#include "managers/orvik_camera_manager.h"
#include "managers/orvik_object_manager.h"
#include "managers/swatch_library_manager.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "objects/groups/group.h"
#include "objects/primitives/object_p.h"
#include "tests/document/document_program.h"
#include "tests/support/change_notice_recorder.h"
#include "tests/support/keyword_blocks.h"
#include "text/profile_t.h"
#include "text/text_block.h"

namespace manager_fixture {

// The managers' services as a program without an interface answers them: no clipboard, no
// dialog. What the panels edit is the document's editing state (ManagerTest::editing()).
class RecordingManagerServices : public ManagerServices {};

// The scene manager's services: the fixture's scene manager and (unless a test takes it away)
// its track manager.
class FixtureSceneManagerServices : public SceneManagerServices {
  public:
    OrvikSceneManager* sceneManager() override { return manager; }
    OrvikTrackManager* trackManager() override { return tracks; }

    OrvikSceneManager* manager = nullptr;
    OrvikTrackManager* tracks = nullptr;
};

// The document layer's swatch services bound to the managers' lists as the application binds
// them (the managers the panels' services answer); keepLists leaves the lists alone when the
// document asks for them emptied.
class FixtureSwatchLibraries : public SwatchManagerLibraries {
  public:
    FixtureSwatchLibraries()
        : SwatchManagerLibraries(
              [this](SwatchKind kind) { return peers ? peers->swatchManager(kind) : nullptr; }) {}
    void emptySwatchList(SwatchKind kind) override {
        if (!keepLists) SwatchManagerLibraries::emptySwatchList(kind);
    }
    bool keepLists = false;
    // The managers whose lists these are (null: none).
    const ManagerSet* peers = nullptr;
};

// The scene manager's services with the swatch libraries bound, and the three-button question
// of a library load answered with the chosen button (every question asked is kept). Both are
// installed for the object's life.
class SwatchSceneServices : public FixtureSceneManagerServices, public DocumentDialogs {
  public:
    int askThreeButtonQuestion(const char* text, const char*, const char*, const char*,
                               const char*) override {
        questions.emplace_back(text ? text : "");
        return answer;
    }

    FixtureSwatchLibraries libraries;
    int answer = 3;
    std::vector<std::string> questions;

  private:
    ScopedService<SwatchLibraryServices> installedLibraries_{libraries};
    ScopedService<DocumentDialogs> installedDialogs_{*this};
};

// The track manager works on the document scene.
class FixtureAnimationServices : public AnimationServices {
  public:
    SceneX* currentScene() override { return manager ? manager->getDocumentScene() : nullptr; }
    OrvikSceneManager* manager = nullptr;
};

// The document written as keyword text.
// The names of every member of the scene.
inline std::set<std::string> memberNames(SceneX& scene) {
    std::set<std::string> names;
    for (int type = 0; type < kMemberTypeCount; ++type)
        for (int i = 0; i < scene.getMemberCount(type); ++i)
            names.insert(scene.getMember(type, i)->getName());
    return names;
}

// Deletes the members whose names are not among the kept ones, children before their parents
// (an undo of a whole-scene state keeps the members made after it).
inline void deleteMembersNotIn(SceneX& scene, const std::set<std::string>& kept) {
    for (bool deleted = true; deleted;) {
        deleted = false;
        for (int type = 0; type < kMemberTypeCount && !deleted; ++type)
            for (int i = scene.getMemberCount(type) - 1; i >= 0 && !deleted; --i) {
                SceneMember* member = scene.getMember(type, i);
                DAGNode* node = DAGNode::fromMember(member);
                if (kept.count(member->getName()) || (node && node->countChildren(false) > 0))
                    continue;
                delete member;
                deleted = true;
            }
    }
}

inline std::string sceneText(SceneX& scene) {
    return blockText(scene);
}

// The scene text as a restore leaves it: a pose's seed of 0 asks for a new seed, and copying the
// pose's settings back gives it the tick count of the moment, so each "shuffleSeed 0",
// "distributeSeed 0" and "randomizeSeed 0" line reads the clock's ticks. The number of seeds so
// drawn goes to drawn.
inline std::string withDrawnSeeds(const std::string& text, uint32_t ticks, int& drawn) {
    std::string out;
    drawn = 0;
    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find('\n', from);
        end = end == std::string::npos ? text.size() : end + 1;
        std::string line = text.substr(from, end - from);
        const size_t word = line.find_first_not_of(' ');
        for (const char* seed : {"shuffleSeed 0\n", "distributeSeed 0\n", "randomizeSeed 0\n"}) {
            if (word == std::string::npos || line.compare(word, std::string::npos, seed) != 0)
                continue;
            line = line.substr(0, line.size() - 2) + std::to_string(int32_t(ticks)) + "\n";
            ++drawn;
        }
        out += line;
        from = end;
    }
    return out;
}

class ManagerTest : public ::testing::Test {
  protected:
    ManagerTest() {
        sceneManager.setDocument(std::unique_ptr<SceneX>(buildDefaultScene("Untitled", nullptr)),
                                 nullptr);
        sceneServices.manager = &sceneManager;
        sceneServices.tracks = &trackManager;
        animationServices.manager = &sceneManager;
        peers.objectManager = &objectManager;
        peers.cameraManager = &cameraManager;
        objectManager.connectManagers(peers);
    }

    SceneX& scene() { return *sceneManager.getDocumentScene(); }
    // What the managers announced since the last call, delivered now.
    std::vector<ChangeNotice> announced() {
        sceneManager.changes().deliver();
        return std::exchange(heard.heard, {});
    }
    // Whether they announced the kind about the member (null: about no member in particular).
    static bool has(const std::vector<ChangeNotice>& notices, ChangeKind kind,
                    const SceneMember* member = nullptr) {
        return std::any_of(notices.begin(), notices.end(), [&](const ChangeNotice& n) {
            return n.kind == kind && n.member == member;
        });
    }
    // Tests of a program without a track manager.
    void dropTrackManager() { sceneServices.tracks = nullptr; }
    // What the panels edit: the document's editing state.
    EditingState& editing() { return sceneManager.editingState(); }
    // The editing panels open (or closed), as in the program with its panels made.
    void openEditingPanels(std::initializer_list<EditingPanel> panels, bool open = true) {
        for (EditingPanel panel : panels)
            editing().setOpen(panel, open);
    }
    void openAllEditingPanels(bool open = true) {
        openEditingPanels({EditingPanel::materialEditor, EditingPanel::materialDocks,
                           EditingPanel::materialSplits},
                          open);
    }

    // Members of the document; a null parent is the root.
    ObjectP* addPrimitive(const char* name, DAGNode* parent = nullptr, int type = 4) {
        auto* object = new ObjectP(&scene(), name);
        object->setPrimitiveType(type);
        place(object, parent);
        return object;
    }
    ObjectP* addNull(const char* name, DAGNode* parent = nullptr, int nullType = ObjectP::kNull3D) {
        ObjectP* object = ObjectP::createNullObject(&scene(), name, nullType);
        place(object, parent);
        return object;
    }
    Group* addGroup(const char* name, DAGNode* parent = nullptr) {
        auto* group = new Group(&scene(), name);
        place(group, parent);
        return group;
    }
    // An extruded object with a style of its own (a copy of the document's default style).
    ObjectX* addExtruded(const char* name, DAGNode* parent = nullptr) {
        auto* object = new ObjectX(&scene(), name);
        const std::string styleName = std::string(name) + "-style";
        auto* base = static_cast<ObjectXStyle*>(
            scene().findMember(kMemberTypeObjectXStyle, kDefaultStyleName));
        if (base) new ObjectXStyle(&scene(), styleName.c_str(), *base);
        object->setStyle(styleName.c_str());
        place(object, parent);
        return object;
    }
    // A text block of `count` characters named "<text> Block", its text-block null "<text>" and
    // one extruded character object per index in `indices` (named "<text>_<index>"), under the
    // null.
    struct Text {
        TextBlock* block;
        ObjectP* null;
        std::vector<ObjectX*> characters;
    };
    Text addText(const char* text, int count, std::initializer_list<int> indices,
                 DAGNode* parent = nullptr) {
        Text made;
        made.block = new TextBlock(&scene(), text);
        made.block->setOfficialNameAndName(text);
        for (int i = 0; i < count; ++i)
            made.block->addChar();
        made.null = addNull(text, parent, ObjectP::kNullTextBlock);
        for (int index : indices) {
            const std::string name = std::string(text) + "_" + std::to_string(index);
            const std::string face = name + "-face";
            new ProfileT(&scene(), face.c_str(), made.block, index);
            ObjectX* character = addExtruded(name.c_str(), made.null);
            character->setFace(face.c_str());
            made.characters.push_back(character);
        }
        return made;
    }

    // The selection becomes the members, in order, as a user's clicks would make it (no
    // expansion); then the manager's cache is brought up to date when asked.
    void select(std::initializer_list<SceneMember*> members) {
        scene().clearSelection(true);
        for (SceneMember* member : members)
            scene().addToSelection(member, 1, false);
    }
    std::vector<std::string> selectedNames() {
        std::vector<std::string> names;
        for (SceneMember* member : scene().getSelectionList())
            names.emplace_back(member->getName());
        return names;
    }
    // The names nextSelectedObject walks, from a fresh cursor to its end.
    std::vector<std::string> walkedNames() {
        std::vector<std::string> names;
        int cursor = 0;
        while (Object* object = objectManager.nextSelectedObject(cursor))
            names.emplace_back(object->getName());
        return names;
    }

    DocumentProgram program;
    OrvikSceneManager sceneManager;
    OrvikTrackManager trackManager;
    OrvikCameraManager cameraManager;
    OrvikObjectManager objectManager;
    // The managers as they reach each other; a test adds the swatch managers it makes.
    ManagerSet peers;
    FixtureSceneManagerServices sceneServices;
    FixtureAnimationServices animationServices;
    RecordingManagerServices managers;
    ScopedService<SceneManagerServices> installedSceneServices{sceneServices};
    ScopedService<AnimationServices> installedAnimationServices{animationServices};
    ScopedService<ManagerServices> installedManagers{managers};
    ChangeNoticeRecorder heard{sceneManager.changes()};

  private:
    void place(DAGNode* node, DAGNode* parent) {
        node->linkParent(parent ? parent : scene().getRoot());
    }
};

}  // namespace manager_fixture
