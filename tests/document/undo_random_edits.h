#pragma once
// Random edits of a rich scene, each recorded before it is made as the program's commands record
// theirs: moves, renames, styles, materials, lights, cameras, text, tracks, creations,
// duplicates and deletes. The undo tests and the undo benchmark run them from a seed.

#include <random>
#include <string>
#include <vector>

#include "animation/anim_track.h"
#include "core/scene_x.h"
#include "core/undo_actions.h"
#include "document/member_copier.h"
#include "document/undo_snapshots.h"
#include "materials/material_x.h"
#include "objects/cameras/camera.h"
#include "objects/cameras/light.h"
#include "objects/extrusion/object_x_style.h"
#include "objects/primitives/object_p.h"
#include "text/text_block.h"
#include "text/text_char.h"

namespace undotest {

class RandomEditor {
  public:
    // The kinds of edit, in the order edit() draws them from.
    static constexpr const char* kKinds[] = {"move",   "rename", "style",     "material",
                                             "light",  "camera", "text",      "track",
                                             "create", "duplicate", "delete"};
    static constexpr int kKindCount = int(sizeof kKinds / sizeof kKinds[0]);

    RandomEditor(SceneX& scene, uint64_t seed) : scene_(scene), random_(seed) {}

    // One edit; its name (an edit that found nothing to do records nothing).
    std::string edit() {
        const int kind = below(kKindCount);
        ++drawn_[size_t(kind)];
        switch (kind) {
            case 0: return move();
            case 1: return rename();
            case 2: return changeStyle();
            case 3: return changeMaterial();
            case 4: return changeLight();
            case 5: return changeCamera();
            case 6: return editText();
            case 7: return editTracks();
            case 8: return create();
            case 9: return duplicate();
            default: return deleteObject();
        }
    }

    // How often each kind was drawn, in the order of kKinds.
    const std::vector<int>& drawn() const { return drawn_; }

  private:
    int below(int n) { return int(random_() % uint64_t(n)); }
    double value() { return double(int(random_() % 2001) - 1000) / 8.0; }
    std::string fresh(const char* stem) { return std::string(stem) + " " + std::to_string(++made_); }

    std::vector<SceneMember*> membersOf(int type) const {
        std::vector<SceneMember*> members;
        for (int i = 0; i < scene_.getMemberCount(type); ++i)
            members.push_back(scene_.getMember(type, i));
        return members;
    }

    template <typename Class>
    Class* pick(int type) {
        std::vector<Class*> found;
        for (SceneMember* member : membersOf(type))
            if (auto* of = dynamic_cast<Class*>(member)) found.push_back(of);
        return found.empty() ? nullptr : found[size_t(below(int(found.size())))];
    }

    // A primitive that nothing hangs under.
    ObjectP* pickLeafPrimitive() {
        std::vector<ObjectP*> found;
        for (SceneMember* member : membersOf(kMemberTypeObject))
            if (auto* p = dynamic_cast<ObjectP*>(member); p && p->countChildren(false) == 0)
                found.push_back(p);
        return found.empty() ? nullptr : found[size_t(below(int(found.size())))];
    }

    std::string move() {
        auto* object = pick<Object>(kMemberTypeObject);
        if (!object) return "nothing to move";
        recordUndoForMember(object, false, undoactions::kMove);
        object->getTransform().setTranslate({value(), value(), value()});
        return std::string("move ") + object->getName();
    }

    std::string rename() {
        SceneMember* member = below(2) ? static_cast<SceneMember*>(pick<Object>(kMemberTypeObject))
                                       : pick<LightX>(kMemberTypeLight);
        if (!member) return "nothing to rename";
        const std::string old = member->getName();
        const std::string name = fresh("Renamed");
        recordRenameUndo(scene_, old.c_str(), name.c_str(), undoactions::kRename);
        member->setName(name.c_str());
        return "rename " + old;
    }

    std::string changeStyle() {
        auto* style = pick<ObjectXStyle>(kMemberTypeObjectXStyle);
        if (!style) return "no style";
        recordUndoForMember(style, false, undoactions::kApplyObjectStyle);
        style->setHeadCapType((style->getHeadCapType() + 1 + below(3)) % 4);
        style->setDepth(1 + below(40));
        return std::string("style ") + style->getName();
    }

    std::string changeMaterial() {
        auto* material = pick<MaterialX>(kMemberTypeMaterial);
        if (!material) return "no material";
        recordUndoForMember(material, false, undoactions::kApplyMaterial);
        const float rgba[4] = {float(below(256)) / 255, float(below(256)) / 255, 0.5f, 1};
        material->setColor(rgba);
        return std::string("material ") + material->getName();
    }

    std::string changeLight() {
        auto* light = pick<LightX>(kMemberTypeLight);
        if (!light) return "no light";
        recordUndoForMember(light, false, undoactions::kApplyLight);
        light->setShadowDarkness(double(below(101)) / 100);
        light->getTransform().setTranslate({value(), value(), value()});
        return std::string("light ") + light->getName();
    }

    std::string changeCamera() {
        auto* camera = pick<CameraX>(kMemberTypeCamera);
        if (!camera) return "no camera";
        recordUndoForMember(camera, false, undoactions::kLens);
        camera->setProjection(below(2));
        camera->setDistance(1 + below(500));
        return std::string("camera ") + camera->getName();
    }

    std::string editText() {
        // The text of a block: its editor companion is the window's working copy.
        auto* block = pick<TextBlock>(kMemberTypeTextBlock);
        if (!block || block->findObjectBlock()) return "no text";
        recordUndoForMember(block, false, undoactions::kEditText);
        if (block->getCharCount() > 1 && below(2)) {
            block->removeChar(below(block->getCharCount()));
        } else {
            TextChar* character = block->addChar();
            character->Char = 'a' + below(26);
        }
        return std::string("text ") + block->getName();
    }

    // A track added, or one taken away, as the timeline's track commands do.
    std::string editTracks() {
        recordStructureUndo(scene_, true, undoactions::kDuplicateTrack);
        if (auto* track = pick<AnimTrack>(kMemberTypeTrack); track && below(2)) {
            const std::string name = track->getName();
            delete track;
            return "delete track " + name;
        }
        const std::string name = fresh("Track");
        new AnimTrack(&scene_, name.c_str(), AnimTrack::kObjectTrack);
        return "add track " + name;
    }

    std::string create() {
        recordSceneUndo(scene_, true, undoactions::kCreateObject);
        const std::string name = fresh("Made");
        if (below(2))
            ObjectP::createSphereObject(&scene_, name.c_str(), 1 + below(9));
        else
            ObjectP::createCubeObject(&scene_, name.c_str(), 1, 1 + below(5), 2);
        return "create " + name;
    }

    std::string duplicate() {
        ObjectP* source = pickLeafPrimitive();
        if (!source) return "nothing to duplicate";
        recordSceneUndo(scene_, true, undoactions::kDuplicate);
        copyMember(scene_, *source, kCopyCopy, fresh("Copy").c_str());
        return std::string("duplicate ") + source->getName();
    }

    std::string deleteObject() {
        ObjectP* doomed = pickLeafPrimitive();
        if (!doomed) return "nothing to delete";
        recordStructureUndo(scene_, true, undoactions::kDelete);
        const std::string name = doomed->getName();
        delete doomed;
        return "delete " + name;
    }

    SceneX& scene_;
    std::mt19937_64 random_;
    std::vector<int> drawn_ = std::vector<int>(size_t(kKindCount), 0);
    int made_ = 0;
};

}  // namespace undotest
