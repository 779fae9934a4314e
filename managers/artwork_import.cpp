// The object manager's artwork import: vector artwork read by the artwork reader (io/ai_parser.h)
// becomes extruded objects, one per path or layer with its own style, or one object whose face
// cycles through the layers' outlines; and the operations that keep such objects tied to their
// files: reloading from the files (relocating moved ones), replacing the file behind an object,
// and replacing an object's face by a file's outline.
//
// The reader leaves its profiles in the scene for the caller: an outline no object came to use
// is deleted again here, so that a file that yields nothing leaves the document as it was.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "animation/current_scene_animation.h"
#include "animation/orvik_track_manager.h"
#include "core/a_file.h"
#include "core/a_path.h"
#include "core/bounds3d.h"
#include "core/busy_cursor.h"
#include "core/dag_node.h"
#include "core/errors.h"
#include "core/file_kind.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "core/transform.h"
#include "core/undo_actions.h"
#include "core/user_messages.h"
#include "document/document_dialogs.h"
#include "document/scene_naming.h"
#include "document/undo_snapshots.h"
#include "geometry/packed_obj_db.h"
#include "io/ai_parser.h"
#include "managers/document_changes.h"
#include "managers/manager_services.h"
#include "managers/new_object_target.h"
#include "managers/orvik_object_manager.h"
#include "materials/material_x.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "objects/primitives/object_p.h"
#include "profiles/input_profile2.h"
#include "profiles/profile_i.h"
#include "profiles/profile_m.h"
#include "profiles/profile_property.h"
#include "toolkit/window/vq_loops.h"

namespace {

constexpr const char* kLayerCycleBase = "Layer Cycle ";
constexpr const char* kTempSceneName = "TempReplaceScene";

constexpr const char* kNoUsablePaths = "\rThere were no usable vector paths in this file.";
constexpr const char* kLayerGone =
    "\rThe original layer is no longer available.\rCheck to see if it is now invisible or has "
    "been renamed.";
constexpr const char* kLocateFile = "\rPlease locate the file: %s";
constexpr const char* kLocateArtwork = "\rPlease locate Adobe Illustrator file: %s";

constexpr int kNothingSelected = 203;
constexpr int kSeveralSelected = 202;
constexpr int kWrongKind = 204;
constexpr int kLayerMissing = 205;
constexpr int kNoUsableFace = 207;

// How the artwork painted a path (Profile::getPaintKind).
constexpr int kStrokedOnly = 0;
constexpr int kFilledOnly = 1;
constexpr int kFilledAndStroked = 2;

// The flattening that decides whether a path can become an object.
constexpr double kFlattenTolerance = 1.5;

// The reader hands over a layer's (or the whole file's) profile even when it kept no path in it:
// such an outline is no usable path.
bool hasPaths(ProfileI* profile) {
    InputProfile2* outline = profile ? profile->getOutline() : nullptr;
    return outline && outline->getCompositeCount() > 0;
}

// The outline's offset applied and kept with it (a reload moves the new outline the same way).
void moveOutline(Profile& profile, const Vector2& offset) {
    InputProfile2* outline = profile.getOutline();
    if (!outline) return;
    outline->translate(offset[0], offset[1]);
    outline->originalOffset = offset;
    profile.markOutlineChanged();
}

// Every outline moved by one offset so that their common 2D box is centred on the origin: the
// outlines keep their places relative to each other.
void centreOutlines(const AIParser::RecordList& records) {
    double box[4] = {1e20, -1e20, 1e20, -1e20};
    for (const auto& record : records) {
        if (!record->profile) continue;
        double own[4];
        record->profile->get2DBounds(own);
        box[0] = std::min(box[0], own[0]);
        box[1] = std::max(box[1], own[1]);
        box[2] = std::min(box[2], own[2]);
        box[3] = std::max(box[3], own[3]);
    }
    const Vector2 offset = {-(box[0] + box[1]) * 0.5, -(box[2] + box[3]) * 0.5};
    for (const auto& record : records)
        if (record->profile) moveOutline(*record->profile, offset);
}

// A name for a new member: the base when no member bears it, else the base made unique.
void takeFreeName(Scene& scene, const char* base, char* name) {
    const size_t length = strnlen(base, Scene::kNameBufferSize - 1);
    std::memcpy(name, base, length);
    name[length] = '\0';
    if (sceneHasName(&scene, name, true)) makeUniqueSceneName(&scene, base, name);
}

// The materials made from the artwork's colours. One material per distinct colour of the import
// (the reader's palette keeps it), so that paths of one colour share it; a path whose colour is
// inherited takes the material of the last path that set one.
class ArtworkMaterials {
  public:
    ArtworkMaterials(AIParser& parser, SceneX& scene) : parser_(parser), scene_(scene) {}

    // Colours the style's parts as the path was painted.
    void apply(const AIProfileRecord& record, int paintKind, ObjectXStyle& style) {
        if (paintKind == kFilledOnly || paintKind == kFilledAndStroked) {
            if (const char* fill = pick(record.fillUnchanged, record.fillColor, lastFill_)) {
                style.setPartMaterial(0, fill, 1);
                style.setFrontMtlIdx(0);
                style.setBackMtlIdx(0);
            }
        }
        const int strokePart = paintKind == kStrokedOnly ? 0 : 1;
        if (paintKind == kStrokedOnly || paintKind == kFilledAndStroked) {
            if (const char* stroke = pick(record.strokeUnchanged, record.strokeColor, lastStroke_)) {
                style.setPartMaterial(strokePart, stroke, 1);
                MtlIntervalArray whole(0, 1);
                whole.append(MtlInterval(0.0, 1.0, strokePart));
                style.setPerimProperty(-1, whole);
            }
        }
    }

    // The materials made so far (deleted again when the import keeps nothing).
    const std::vector<MaterialX*>& made() const { return made_; }

  private:
    // The material of the colour, or the last one for an inherited colour (null when there is
    // none yet); the name it answers becomes the last one.
    const char* pick(uint8_t inherited, const AIColor& color, std::string& last) {
        if (inherited) return last.empty() ? nullptr : last.c_str();
        AIColorRecord* entry = parser_.registerColor(color);
        auto* material = static_cast<MaterialX*>(entry->userData);
        if (!material) {
            char name[Scene::kNameBufferSize];
            takeFreeName(scene_, entry->name, name);
            material = new MaterialX(&scene_, name);
            const float rgba[4] = {color.red, color.green, color.blue, color.alpha};
            material->setColor(rgba);
            entry->userData = material;
            made_.push_back(material);
        }
        last = material->getName();
        return last.c_str();
    }

    AIParser& parser_;
    SceneX& scene_;
    std::string lastFill_, lastStroke_;
    std::vector<MaterialX*> made_;
};

bool hasPreviewGeometry(ObjectX& object) {
    const PackedObjDB* mesh = object.getDynamicGeometry(0, nullptr);
    return mesh && mesh->getFaceCount() > 0 && mesh->getVertexCount() > 0;
}

void centrePivotOnBounds(DAGNode& node) {
    Bounds3D box;
    node.computeBounds(box, 0);
    node.getTransform().setOrigin(
        {(box.minX + box.maxX) * 0.5, (box.minY + box.maxY) * 0.5, (box.minZ + box.maxZ) * 0.5});
}

// One path's object: the record's outline as its face and a copy of the template style named
// after it. Null (nothing left of the object or its style) when the outline does not flatten or,
// unless the object is to face a layer cycle, when it builds no geometry.
ObjectX* makePathObject(SceneX& scene, AIProfileRecord& record, ObjectXStyle& templateStyle,
                        bool layerCycle, ArtworkMaterials* materials) {
    if (sceneHasName(&scene, record.name, true)) scene.makeUniqueName(record.name);
    auto object = std::make_unique<ObjectX>(&scene, record.name);
    object->linkParent(scene.getRoot());
    ProfileI& outline = *record.profile;
    if (!layerCycle && !outline.getFlattenedWith(true, false, false, kFlattenTolerance,
                                                 object->getHardShadingAngle()))
        return nullptr;

    char base[Scene::kNameBufferSize + 8];
    std::snprintf(base, sizeof base, "%s-style", object->getName());
    char styleName[Scene::kNameBufferSize];
    takeFreeName(scene, base, styleName);
    auto style = std::make_unique<ObjectXStyle>(&scene, styleName, templateStyle);
    const int paintKind = outline.getPaintKind();
    if (paintKind == kStrokedOnly) {
        style->setPartFlag(false, ObjectXStyle::kFrontPart | ObjectXStyle::kBackPart);
        style->setPartFlag(true, ObjectXStyle::kPerimPart | ObjectXStyle::kHolePart);
    }
    object->setStyle(style->getName());
    object->setFace(outline.getName());
    if (materials) materials->apply(record, paintKind, *style);
    if (!layerCycle && !hasPreviewGeometry(*object)) return nullptr;

    style.release();
    centrePivotOnBounds(*object);
    return object.release();
}

// The profiles of the records that no object came to use leave the scene.
void deleteUnusedOutlines(const AIParser::RecordList& records, const std::vector<bool>& used) {
    for (size_t i = 0; i < records.size(); ++i)
        if (!used[i]) delete records[i]->profile;
}

// The row a new object joins and the node it goes after, as the track manager offers them.
struct ArtworkTarget {
    int row = -1;
    DAGNode* parent = nullptr;
};

// The new objects go on the track of the target row, or on a new "Object Track.1" when none was
// offered; asked for a new track, the track manager gives them one (one each with Shift held).
void placeOnTrack(OrvikTrackManager& tracks, const PtrArray<DAGNode*>& objects,
                  ArtworkTarget target, int firstObject, bool newTrack) {
    if (!newTrack && target.row < 0) {
        PtrArray<DAGNode*> none(0, 1);
        tracks.createTrack(kNewObjectTrackName, none, 0, true, true, true, false, -1, true);
        target.row = getSceneTrackCount() - 1;
    }
    if (newTrack || target.row < 0) {
        tracks.addTrackForNewObjects(firstObject, vqIsShiftKeyDown());
        return;
    }
    tracks.moveNodesToTrack(target.row, objects, target.parent, true, false);
}

// The file at the path can be read.
bool canOpen(const char* path) {
    AFile file(path);
    return file.openRead() == 0;
}

// The user asked where a file went: the chosen path into path, false when cancelled.
bool locateFile(const char* format, int fileKind, APath& path) {
    char fileName[APath::kBufferSize];
    path.getFileName(fileName, sizeof fileName);
    char prompt[APath::kBufferSize + 64];
    std::snprintf(prompt, sizeof prompt, format, fileName);
    std::string chosen;
    if (!documentDialogs().chooseFileOfKind(fileKind, prompt, chosen)) return false;
    path = APath(chosen.c_str());
    return true;
}

// The stored path of a mesh imported from a file; empty for other objects of kind 1 (primitives
// and fragments were never read from a file).
APath meshSourcePath(Object& object) {
    ObjectP* mesh = ObjectP::fromMember(&object);
    return mesh ? mesh->getFilename() : APath();
}

bool isArtworkFace(const Profile* face) {
    return face && (face->getProfileKind() == Profile::kKindFile ||
                    face->getProfileKind() == Profile::kKindCycle);
}

}  // namespace

// ---------------------------------------------------------------- building the objects

int OrvikObjectManager::buildObjectsFromArtwork(const char* path, bool openAsLayers,
                                                bool layerCycle, bool useColors,
                                                bool dismantleGroups, bool centre,
                                                PtrArray<DAGNode*>* newObjects) {
    SceneX* scene = documentScene();
    if (!scene) return -1;
    // Asked for before the file is read, so that a document without it is left as it was.
    ObjectXStyle* templateStyle = findObjectXStyle(*scene, kObjectTemplateStyleName);
    if (!templateStyle) throwAllocationFailure();
    AIParser parser(scene);
    parser.setPath(path ? path : "");
    parser.importFile(openAsLayers, nullptr, false, dismantleGroups);
    const AIParser::RecordList& records = parser.getPaths();
    if (centre) centreOutlines(records);

    ArtworkMaterials materials(parser, *scene);
    std::vector<bool> used(records.size(), false);
    ObjectX* first = nullptr;
    for (size_t i = 0; i < records.size(); ++i) {
        AIProfileRecord& record = *records[i];
        if (!hasPaths(record.profile)) continue;
        ObjectX* object = makePathObject(*scene, record, *templateStyle, layerCycle,
                                         useColors ? &materials : nullptr);
        if (!object) continue;
        used[i] = true;
        if (newObjects) newObjects->append(object);
        if (!first) {
            first = object;
            scene->selectOnly(object, true);
        } else {
            scene->toggleSelection(object, true);
        }
        if (layerCycle) break;
    }

    if (!first) {
        deleteUnusedOutlines(records, used);
        for (MaterialX* material : materials.made())
            delete material;
        showMessage(kNoUsablePaths);
        return -1;
    }
    if (!layerCycle) {
        deleteUnusedOutlines(records, used);
        return 0;
    }
    char cycleName[Scene::kNameBufferSize];
    makeUniqueSceneName(scene, kLayerCycleBase, cycleName);
    auto* cycle = new ProfileM(scene, cycleName);
    for (const auto& record : records)
        if (record->profile) cycle->addProfile(record->profile);
    // The cycle's ports switch to the profile of the current frame, so that it shows at once.
    cycle->connectPorts();
    first->setFace(cycle->getName());
    return 0;
}

// ---------------------------------------------------------------- the import

int OrvikObjectManager::askIllustratorFileToOpen(char* path, bool* openAsLayers,
                                                 bool* layerCycle, bool* useColors,
                                                 bool* dismantleGroups, bool* moveToCenter,
                                                 bool noOptions, platform::Win* owner) {
    DocumentDialogs::ArtworkOpenChoice choice;
    choice.optionsLocked = noOptions;
    choice.owner = owner;
    // Each option the caller keeps goes in as it is and comes back as the user left it.
    const auto in = [](const bool* option, bool& field) {
        if (option) field = *option;
    };
    const auto out = [](bool* option, bool field) {
        if (option) *option = field;
    };
    in(openAsLayers, choice.openAsLayers);
    in(layerCycle, choice.layerCycle);
    in(useColors, choice.useColors);
    in(dismantleGroups, choice.dismantleGroups);
    in(moveToCenter, choice.moveToCenter);
    if (!documentDialogs().chooseArtworkFile(choice)) return kImportCancelled;
    if (path) std::snprintf(path, kArtworkPathSize, "%s", choice.path.c_str());
    if (noOptions) return 0;
    out(openAsLayers, choice.openAsLayers);
    out(layerCycle, choice.layerCycle);
    out(useColors, choice.useColors);
    out(dismantleGroups, choice.dismantleGroups);
    out(moveToCenter, choice.moveToCenter);
    return 0;
}

int OrvikObjectManager::importIllustratorObject(bool presetLayers, bool forceCentre,
                                                platform::Win* owner, bool forceNewTrack) {
    SceneX* document = documentScene();
    if (!document) return -1;
    recordSceneUndo(*document, true, undoactions::kImportArtwork);
    ArtworkTarget target;
    OrvikTrackManager* tracks = appTrackManager();
    if (tracks) tracks->findTargetRowForNewObject(&target.row, &target.parent, false, true);
    const int firstObject = document->getMemberCount(kMemberTypeObject);

    char path[kArtworkPathSize] = {};
    bool openAsLayers = presetLayers, layerCycle = presetLayers;
    bool useColors = false, dismantleGroups = false, moveToCenter = true;
    if (askIllustratorFileToOpen(path, &openAsLayers, &layerCycle, &useColors, &dismantleGroups,
                                 &moveToCenter, false, owner) != 0)
        return kImportCancelled;
    BusyCursor busy(true, false);
    document->clearSelection(true);
    primary_ = nullptr;
    primaryStyle_ = nullptr;

    PtrArray<DAGNode*> objects(0, 10);
    if (buildObjectsFromArtwork(path, openAsLayers, layerCycle, useColors, dismantleGroups,
                                moveToCenter || forceCentre, &objects) != 0)
        return -1;
    refreshAfterObjectsAdded(false, false);
    if (tracks) placeOnTrack(*tracks, objects, target, firstObject, forceNewTrack);
    refreshAfterEdit(true, true);
    refreshAfterObjectsAdded(false, false);
    updateSelection(false);
    return 0;
}

// ---------------------------------------------------------------- reloading from the files

int OrvikObjectManager::reloadFromSourceFiles() {
    Object* primary = getPrimaryObject();
    if (!primary) return kNothingSelected;
    ObjectX* primaryExtruded = ObjectX::fromMember(primary);
    if (primary->getObjectKind() != Object::kKindPrimitive &&
        !(primaryExtruded && primaryExtruded->getFace()))
        return kWrongKind;

    SceneX* cache = nullptr;
    int result = kWrongKind;
    int reloaded = 0;
    int cursor = 0;
    while (Object* object = nextSelectedObject(cursor)) {
        int one = -1;
        if (object->getObjectKind() == Object::kKindPrimitive) {
            APath path = meshSourcePath(*object);
            if (path.isEmpty()) continue;
            if (!canOpen(path.c_str()) && !locateFile(kLocateFile, kFileKindAllFiles, path))
                continue;
            one = reloadImportedMesh(&cache, &path, ObjectP::fromMember(object));
        } else if (ObjectX* extruded = ObjectX::fromMember(object)) {
            Profile* face = extruded->getFace();
            auto* cycle = dynamic_cast<ProfileM*>(face);
            auto* outline = dynamic_cast<ProfileI*>(face);
            const char* stored = cycle ? cycle->getCurrentFilename()
                                 : outline && outline->getLayer()[0] ? outline->getFilename().c_str()
                                                                     : nullptr;
            if (!stored) continue;
            APath path(stored);
            if (!canOpen(path.c_str()) &&
                !locateFile(kLocateArtwork, kFileKindIllustrator, path))
                continue;
            if (cycle) {
                cycle->setCurrentFilename(path.c_str());
                one = reloadLayerCycle(path.c_str(), cycle);
            } else {
                outline->setFilename(path.c_str());
                one = reloadIllustratorOutline(path.c_str(), extruded, outline->getLayer());
            }
        } else {
            continue;
        }
        result = one;
        if (one == 0) ++reloaded;
    }
    delete cache;
    if (reloaded == 0) return kWrongKind;
    announceDocumentChange(ChangeKind::appearance);
    updateSelection(false);
    return result;
}

int OrvikObjectManager::reloadIllustratorOutline(const char* path, ObjectX* object,
                                                 const char* layerName) {
    Profile* face = object ? object->getFace() : nullptr;
    InputProfile2* faceOutline = face ? face->getOutline() : nullptr;
    if (!faceOutline) return kWrongKind;
    SceneX temporary(kTempSceneName);
    AIParser parser(&temporary);
    parser.setPath(path ? path : "");
    parser.importFile(true, layerName ? layerName : "", false, false);
    const AIParser::RecordList& records = parser.getPaths();
    if (records.empty()) {
        showMessage(kLayerGone);
        return kLayerMissing;
    }
    InputProfile2* fresh = hasPaths(records[0]->profile) ? records[0]->profile->getOutline() : nullptr;
    if (!fresh) {
        showMessage(kNoUsablePaths);
        return kLayerMissing;
    }
    recordUndoForMember(object, false, undoactions::kReloadArtwork);
    fresh->originalOffset = faceOutline->originalOffset;
    fresh->translate(fresh->originalOffset[0], fresh->originalOffset[1]);
    *faceOutline = *fresh;
    faceOutline->normalizeBezierPoints();
    face->refresh();
    return 0;
}

int OrvikObjectManager::reloadLayerCycle(const char* path, ProfileM* cycle) {
    auto* scene = cycle ? static_cast<SceneX*>(cycle->getScene()) : nullptr;
    if (!scene) return kWrongKind;
    AIParser parser(scene);
    parser.setPath(path ? path : "");
    parser.importFile(true, nullptr, false, false);
    const AIParser::RecordList& records = parser.getPaths();
    if (records.empty() || !hasPaths(records[0]->profile)) {
        deleteUnusedOutlines(records, std::vector<bool>(records.size(), false));
        showMessage(kNoUsablePaths);
        return kLayerMissing;
    }
    recordUndoForMember(cycle, false, undoactions::kReloadArtwork);
    cycle->clearProfiles();
    for (const auto& record : records)
        if (record->profile) cycle->addProfile(record->profile);
    cycle->connectPorts();
    if (InputProfile2* outline = cycle->getOutline()) outline->normalizeBezierPoints();
    cycle->refresh();
    return 0;
}

// ---------------------------------------------------------------- replacing the file

int OrvikObjectManager::replaceFaceFromIllustratorFile(const char* path, ObjectX* object) {
    auto* scene = object ? static_cast<SceneX*>(object->getScene()) : nullptr;
    if (!scene) return kWrongKind;
    AIParser parser(scene);
    parser.setPath(path ? path : "");
    parser.importFile(false, nullptr, true, false);
    // One outline is asked for; should the reader make more, only the first is kept.
    const AIParser::RecordList& records = parser.getPaths();
    std::vector<bool> used(records.size(), false);
    ProfileI* face = nullptr;
    for (size_t i = 0; i < records.size() && !face; ++i)
        if (hasPaths(records[i]->profile)) {
            face = records[i]->profile;
            used[i] = true;
        }
    deleteUnusedOutlines(records, used);
    if (!face) {
        showMessage(kNoUsablePaths);
        return kNoUsableFace;
    }
    recordUndoForMember(object, false, undoactions::kReplaceFace);
    if (auto* old = dynamic_cast<ProfileI*>(object->getFace())) face->setLayer(old->getLayer());
    object->setFace(face->getName());
    return 0;
}

int OrvikObjectManager::replaceIllustratorFile() {
    Object* primary = getPrimaryObject();
    if (!primary) return kNothingSelected;
    if (countSelectedObjects() > 1) return kSeveralSelected;
    ObjectX* extruded = ObjectX::fromMember(primary);
    Profile* face = extruded ? extruded->getFace() : nullptr;
    if (!isArtworkFace(face)) return kWrongKind;

    char path[kArtworkPathSize] = {};
    bool openAsLayers = false, layerCycle = false, useColors = false, dismantleGroups = false,
         moveToCenter = true;
    if (askIllustratorFileToOpen(path, &openAsLayers, &layerCycle, &useColors, &dismantleGroups,
                                 &moveToCenter, true, nullptr) != 0)
        return kImportCancelled;
    if (auto* cycle = dynamic_cast<ProfileM*>(face)) return reloadLayerCycle(path, cycle);
    // The face is replaced by a new profile, so an unchanged face means the file gave none.
    const auto before = reinterpret_cast<uintptr_t>(face);
    replaceFaceArtwork(path);
    return reinterpret_cast<uintptr_t>(extruded->getFace()) != before ? 0 : kNoUsableFace;
}
