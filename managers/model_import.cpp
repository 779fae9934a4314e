// The object manager's road for 3D models: the Import 3D Model command (the file chosen, read by
// the reader of its extension's type, the new objects selected, centred, scaled and put on a
// track), and the two re-imports of the Object Controls panel: replacing an imported mesh
// object's model, and reloading it from its (possibly moved) file.
//
// The type of a file is decided by its extension alone, whatever filter the dialog showed. Types
// are read by the readers this program has: its own object files, and the model formats of the
// format table (io/model_file_formats.h); the rest fail as types without a reader, naming their
// tag in the failure message.

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "animation/current_scene_animation.h"
#include "animation/orvik_track_manager.h"
#include "core/a_path.h"
#include "core/busy_cursor.h"
#include "core/dag_node.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "core/transform.h"
#include "core/undo_actions.h"
#include "core/user_messages.h"
#include "document/document_dialogs.h"
#include "document/node_pivots.h"
#include "document/object_file.h"
#include "document/undo_snapshots.h"
#include "geometry/packed_obj_db.h"
#include "io/model_file_formats.h"
#include "managers/manager_services.h"
#include "managers/new_object_target.h"
#include "managers/orvik_object_manager.h"
#include "objects/primitives/object_p.h"
#include "toolkit/window/vq_loops.h"

namespace {

constexpr int kUnknownExtension = 204;
constexpr int kNoPrimaryObject = 203;
constexpr int kSeveralObjects = 202;
constexpr int kNotAnImportedMesh = 204;
constexpr int kNoUsableObject = 207;
constexpr int kNoReader = -1;

constexpr int kNoObjectsStringId = 257;
constexpr int kImportFailedStringId = 258;
// The texts of the two strings, should the string table not hold them.
constexpr const char* kNoObjectsText =
    "\rNo valid objects were found in this file.\rPerhaps the wrong format was selected,\ror the "
    "file is of an unsupported version.";
constexpr const char* kImportFailedText =
    "\rThis %s file was unable to be imported.\rPerhaps the wrong format was selected,\ror the "
    "file is of an unsupported version.";
constexpr const char* kUnknownExtensionText =
    "\rUnable to open file with extension: %s\r\rBe sure to select the correct file type\rin the "
    "import dialog.\r";
constexpr const char* kDialogPrompt = "Select 3D Object to Import";

// The extensions in the order they are compared, with their import types.
struct ExtensionType {
    const char* extension;
    int type;
};
constexpr ExtensionType kExtensionTypes[] = {
    {".vqo", ObjectP::kFileOwn}, {".obj", ObjectP::kFileObj}, {".fac", ObjectP::kFileFact},
    {".c4d", ObjectP::kFileC4D}, {".dxf", ObjectP::kFileDxf}, {".lwo", ObjectP::kFileLwo},
    {".3ds", ObjectP::kFile3ds}, {".fbx", ObjectP::kFileFbx},
};

// The tag of each import type with a reader in the program's design; the rest are "Unknown".
constexpr const char* kTypeTags[] = {"VQO", "FACT", "C4D", "OBJ", "DXF", "LWO", "3DS"};

const char* typeTag(int type) {
    return type >= 0 && type < int(std::size(kTypeTags)) ? kTypeTags[type] : "Unknown";
}

// The extension of the path's file name with its dot ("" without one), its first four characters
// lower-cased.
void fileExtension(const APath& path, char* out, int size) {
    char name[APath::kBufferSize];
    path.getFileName(name, sizeof name);
    const char* dot = std::strrchr(name, '.');
    std::snprintf(out, size_t(size), "%s", dot ? dot : "");
    for (int i = 0; i < 4 && out[i]; ++i)
        out[i] = char(std::tolower(static_cast<unsigned char>(out[i])));
}

int importTypeOfExtension(const char* extension) {
    for (const ExtensionType& entry : kExtensionTypes)
        if (std::strcmp(extension, entry.extension) == 0) return entry.type;
    return -1;
}

const char* uiText(int id, const char* fallback) {
    const char* text = managerServices().uiString(id);
    return text ? text : fallback;
}

void showFormatted(const char* format, const char* argument) {
    char text[APath::kBufferSize + 256];
    std::snprintf(text, sizeof text, format, argument);
    showMessage(text);
}

bool isImportedMesh(const SceneMember* member) {
    const auto* object = dynamic_cast<const ObjectP*>(member);
    return object && object->getObjectKind() == Object::kKindPrimitive;
}

// A mesh read without texture coordinates gets spherical ones. By the time the reader hands the
// object over, its mesh has been built (pivot centred on its box), and a build marks every mesh
// as having texture coordinates and normals: the mark no longer tells. What tells is the
// coordinates themselves, all zero when the file gave none (nor is a mapping that puts every
// vertex on one texel any use). The spherical mapping is asked with the mark cleared, and the
// mark put back.
bool hasNoTexCoords(const PackedObjDB& mesh) {
    for (const PackedVertex& vertex : mesh.vertices)
        if (vertex.u != 0.0f || vertex.v != 0.0f) return false;
    return true;
}

void giveSphericalTexCoords(ObjectP& object) {
    PackedObjDB& mesh = object.getCustomMesh();
    if (!hasNoTexCoords(mesh)) return;
    const int flags = mesh.flags;
    mesh.flags &= ~PackedObjDB::kHasNormals;
    object.generateSphericalTexCoords();
    mesh.flags |= flags;
}

// The program's own object files, merged into the root's scene under the root.
int readOwnObjectFile(const APath& path, DAGNode& root, PtrArray<Object*>& created) {
    auto* scene = dynamic_cast<SceneX*>(root.getScene());
    if (!scene) return kNoReader;
    return importObjectFileInto(*scene, path.c_str(),
                                NameRef(scene->getNameTable(), root.getName()), created);
}

// The model formats through the format table: those without a reader there fail as such.
int readModelFile(int type, const APath& path, DAGNode& root, PtrArray<Object*>& created) {
    const ModelFileFormat* format = findModelFileFormatByType(type);
    if (!format || !format->importer) return kNoReader;
    return format->importer(path.c_str(), &root, created);
}

// The transform edit's threshold: components closer than this to the member's own stay as they
// are.
constexpr double kEditTolerance = 0.001;

// Scales each new member about the world origin: its scale and its pivot's distance from the
// origin grow by the factor, as the numeric transform edit would apply a fresh transform (which
// also resets a rotation). Applied without an undo state of its own: the import's whole-scene
// state takes all of it back with one undo.
void scaleAboutOrigin(OrvikObjectManager& manager, const PtrArray<Object*>& members,
                      float factor) {
    for (Object* member : members) {
        const Transform& current = member->getTransform();
        Transform scaled("trs", "xyz");
        Vector3 scale = current.getScale();
        Vector3 pivot = getNodeWorldPivot(*member);
        OrvikObjectManager::ChangedAxes changed;
        for (size_t axis = 0; axis < 3; ++axis) {
            const double grownPivot = pivot[axis] * factor;
            changed.position[axis] = std::fabs(grownPivot - pivot[axis]) > kEditTolerance;
            changed.rotation[axis] = std::fabs(current.getRotate()[axis]) > kEditTolerance;
            changed.scale[axis] = std::fabs(scale[axis] * factor - scale[axis]) > kEditTolerance;
            pivot[axis] = grownPivot;
            scale[axis] *= factor;
        }
        scaled.setScale(scale);
        scaled.setTranslate(pivot);
        if (changed.any()) manager.applyTransformComponents(*member, scaled, changed);
    }
}

// The new objects go on the target row's track, or on a new track when none is offered. A forced
// new track is made by the track manager's own placement of new objects (one track each while
// Shift is held); an empty track made beforehand would be left over beside it.
void placeOnTrack(OrvikTrackManager& tracks, SceneX& document, const PtrArray<Object*>& created,
                  NewObjectTarget target, int objectCountBefore, bool forceNewTrack) {
    if (target.row < 0 && !forceNewTrack) {
        const PtrArray<DAGNode*> none{0, 10};
        tracks.createTrack(kNewObjectTrackName, none, 0, true, true, true, false, -1, true);
        target.row = getTrackCount(&document) - 1;
    }
    if (forceNewTrack || target.row < 0) {
        tracks.addTrackForNewObjects(objectCountBefore, vqIsShiftKeyDown());
        return;
    }
    PtrArray<DAGNode*> nodes{0, 10};
    for (Object* member : created)
        nodes.append(member);
    tracks.moveNodesToTrack(target.row, nodes, target.parent, true, false);
}

}  // namespace

// ---------------------------------------------------------------- choosing and reading

int OrvikObjectManager::askObjectFileToImport(APath* pathOut, int* typeOut) {
    ImportOptions& options = importOptions();
    DocumentDialogs::ModelImportChoice choice;
    choice.prompt = kDialogPrompt;
    choice.typeCode = options.lastImportType;
    choice.scale = options.scale;
    choice.moveToCenter = options.moveToCenter;
    if (!documentDialogs().chooseModelFileToImport(choice)) return kImportCancelled;
    options.scale = choice.scale;
    options.moveToCenter = choice.moveToCenter;
    const APath path(choice.path.c_str());
    char extension[APath::kBufferSize];
    fileExtension(path, extension, sizeof extension);
    const int type = importTypeOfExtension(extension);
    if (type < 0) {
        showFormatted(kUnknownExtensionText, extension);
        return kUnknownExtension;
    }
    options.lastImportType = type;
    if (typeOut) *typeOut = type;
    if (pathOut) *pathOut = path;
    return 0;
}

int OrvikObjectManager::readObjectFile(int type, char* tag, const APath& path, DAGNode* root,
                                       PtrArray<Object*>& created) {
    if (tag) std::snprintf(tag, kImportTagSize, "%s", typeTag(type));
    int result = kNoReader;
    if (root && type == ObjectP::kFileOwn)
        result = readOwnObjectFile(path, *root, created);
    else if (root && type >= 0 && type < ObjectP::kFileFbx)
        result = readModelFile(type, path, *root, created);
    // Whatever the result: every mesh the reader made gets texture coordinates.
    for (Object* member : created)
        if (isImportedMesh(member)) giveSphericalTexCoords(*static_cast<ObjectP*>(member));
    return result;
}

// ---------------------------------------------------------------- the import

int OrvikObjectManager::importObjectFile(SceneX* target, APath* pathOut, int* typeOut,
                                         bool forceNewTrack) {
    SceneX* document = documentScene();
    if (!document) return kNoReader;
    // Before the dialog: a cancelled import leaves this state too, as the command always did.
    recordSceneUndo(*document, true, undoactions::kImportModel);
    const int objectCountBefore = document->getMemberCount(kMemberTypeObject);
    APath path;
    int type = -1;
    const int chosen = askObjectFileToImport(&path, &type);
    NewObjectTarget row;
    if (OrvikTrackManager* tracks = appTrackManager())
        tracks->findTargetRowForNewObject(&row.row, &row.parent, false, true);
    if (chosen != 0) return chosen;

    if (pathOut) *pathOut = path;
    BusyCursor busy(true, true);
    document->clearSelection(true);
    primary_ = nullptr;
    primaryStyle_ = nullptr;

    PtrArray<Object*> created{0, 10};
    char tag[kImportTagSize] = {};
    SceneX* receiving = target ? target : document;
    const int result = readObjectFile(type, tag, path, receiving->getRoot(), created);
    if (typeOut) *typeOut = type;
    if (result != 0) {
        showFormatted(uiText(kImportFailedStringId, kImportFailedText), tag);
        return result;
    }
    if (created.isEmpty()) {
        showMessage(uiText(kNoObjectsStringId, kNoObjectsText));
        return -1;
    }

    const ImportOptions& options = importOptions();
    if (!target) {
        document->clearSelection(true);
        for (Object* member : created) {
            // An own object file's meshes keep the file type their file gave them.
            if (type != ObjectP::kFileOwn && isImportedMesh(member))
                static_cast<ObjectP*>(member)->setFileTypeCode(type);
            document->addToSelection(member, 1, true, true);
        }
        if (options.moveToCenter) moveSelectionToCenter(false);
    }
    if (options.scale != 1.0f) scaleAboutOrigin(*this, created, options.scale);
    if (target) return 0;

    if (OrvikTrackManager* tracks = appTrackManager())
        placeOnTrack(*tracks, *document, created, row, objectCountBefore, forceNewTrack);
    linkTextBlocks();
    refreshAfterEdit(true, true);
    refreshAfterObjectsAdded(false, false);
    updateSelection(false);
    return 0;
}

// ---------------------------------------------------------------- replacing and reloading

int OrvikObjectManager::adoptImportedMesh(SceneX* source, ObjectP* object) {
    SceneMember* first = source ? source->getMember(kMemberTypeObject, 0) : nullptr;
    if (!object || !isImportedMesh(first)) return kNoUsableObject;
    object->copyGeometryFrom(*static_cast<ObjectP*>(first));
    return 0;
}

int OrvikObjectManager::replaceImportedModel() {
    Object* primary = getPrimaryObject();
    if (!primary) return kNoPrimaryObject;
    if (countSelectedObjects() > 1) return kSeveralObjects;
    if (!isImportedMesh(primary)) return kNotAnImportedMesh;
    auto* object = static_cast<ObjectP*>(primary);
    SceneX* document = documentScene();

    auto temporary = std::make_unique<SceneX>();
    APath path;
    int type = -1;
    int result = importObjectFile(temporary.get(), &path, &type, false);
    if (result == 0) {
        recordUndoForMember(object, false, undoactions::kReplaceModel);
        document->clearSelection(true);
        result = adoptImportedMesh(temporary.get(), object);
        if (result == 0) {
            object->setFileTypeCode(type);
            object->setFilename(path);
            object->setOrigName(temporary->getMember(kMemberTypeObject, 0)->getName());
            document->addToSelection(object, 1, true, true);
        }
    }
    updateSelection(false);
    return result;
}

int OrvikObjectManager::reloadImportedMesh(SceneX** cache, APath* path, ObjectP* object) {
    if (!cache || !path || !object) return -1;
    // Several objects of one file are read once: the cache is named after the file it holds.
    const APath& stored = object->getFilename();
    if (!*cache || !(stored == (*cache)->getSceneName())) {
        delete *cache;
        *cache = new SceneX();
        (*cache)->setSceneName(stored.c_str());
        PtrArray<Object*> created{0, 10};
        char tag[kImportTagSize] = {};
        readObjectFile(object->getFileTypeCode(), tag, *path, (*cache)->getRoot(), created);
    }
    SceneMember* found = (*cache)->findMember(kMemberTypeObject, object->getOrigName());
    if (!isImportedMesh(found)) return -1;
    recordUndoForMember(object, false, undoactions::kReloadModel);
    object->copyGeometryFrom(*static_cast<ObjectP*>(found));
    return 0;
}
