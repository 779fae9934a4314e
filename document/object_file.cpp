// Object files: the writer works on a private copy of the objects' scene cut down to the chosen
// objects and what they use; the reader fills a private scene and merges it into the document.

#include "document/object_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/a_file.h"
#include "core/a_file_io.h"
#include "core/busy_cursor.h"
#include "core/dag_node.h"
#include "core/scene_x.h"
#include "core/user_messages.h"
#include "document/member_copier.h"
#include "document/missing_pictures.h"
#include "document/scene_manager.h"
#include "document/scene_manager_services.h"
#include "geometry/packed_obj_db.h"
#include "objects/base/object.h"
#include "objects/extrusion/object_x.h"
#include "platform/temp_file.h"
#include "text/text_block.h"

namespace {

// The reader advances the busy cursor once every this many commands.
constexpr int kCommandsPerCursorFrame = 10;
// Messages of the keyword dispatch are shown cut to a name buffer.
constexpr int kCommandMessageSize = 256;

std::vector<SceneMember*> membersOfType(const Scene& scene, int type) {
    std::vector<SceneMember*> members;
    for (int i = 0; i < scene.getMemberCount(type); ++i)
        members.push_back(scene.getMember(type, i));
    return members;
}

// ------------------------------------------------------------------------ writing

// Text characters come out of the list and every character object of their blocks goes in, in
// the scene's order: a text is always written whole.
void completeTexts(ObjectPointerList& objects) {
    if (objects.isEmpty()) return;
    std::vector<TextBlock*> blocks;
    for (int i = objects.count() - 1; i >= 0; --i) {
        TextBlock* block = nullptr;
        if (!isTextObject(objects[i], &block)) continue;
        objects.remove(i);
        if (block && std::find(blocks.begin(), blocks.end(), block) == blocks.end())
            blocks.push_back(block);
    }
    for (TextBlock* block : blocks) {
        SceneMemberList characters;
        block->collectObjects(characters);
        for (SceneMember* member : characters)
            if (auto* object = dynamic_cast<Object*>(member)) objects.append(object);
    }
}

// Cuts the private scene down to the objects of those names and what they use. Texts arrive
// whole (completeTexts), so a text block either keeps all its characters or none of them: the
// blocks no kept object shows go (an object block takes its editor companion with it).
void keepOnlyObjects(SceneX& scene, const std::unordered_set<std::string>& names) {
    for (SceneMember* object : membersOfType(scene, kMemberTypeObject))
        if (scene.containsMember(object) && !names.count(object->getName())) delete object;

    std::unordered_set<const TextBlock*> shown;
    for (SceneMember* object : membersOfType(scene, kMemberTypeObject))
        if (const TextBlock* block = getObjectTextBlock(object)) shown.insert(block);
    for (SceneMember* member : membersOfType(scene, kMemberTypeTextBlock)) {
        if (!scene.containsMember(member)) continue;
        auto* block = TextBlock::fromMember(member);
        const bool isEditor = block && block->findObjectBlock();
        if (block && !isEditor && !shown.count(block)) delete block;
    }
    scene.purgeUnusedMembers(1, false);
}

// The members of the objects' scene that the objects need, written into the open file.
int writeObjectMembers(SceneX& source, const ObjectPointerList& objects, AFile& file) {
    std::unordered_set<std::string> names;
    for (Object* object : objects)
        names.insert(object->getName());
    SceneX cutDown;
    copyMembersToScene(cutDown, source, nullptr, nullptr, false);
    keepOnlyObjects(cutDown, names);

    AFileIO io(nullptr);
    io.attachOutputFile(&file);
    int result = cutDown.writeMembers(io);
    if (io.flush() != 0 || io.hasWriteError()) result = -1;
    return result;
}

// ------------------------------------------------------------------------ reading

// Shows the dispatch's message for the command just run, cut to a name buffer.
void showCommandMessage(const CommandIO& io) {
    if (!io.hasError()) return;
    const char* message = io.errorText();
    char text[kCommandMessageSize];
    const size_t length = std::min(std::strlen(message), sizeof text - 1);
    std::memcpy(text, message, length);
    text[length] = '\0';
    showMessage(text);
}

// Reads the member blocks of the open file into the scene. 0 when the file was read to its end
// outside any block; -3 when it ended inside a command or a block; otherwise the failing
// command's result.
int readObjectMembers(SceneX& scene, AFile& file) {
    AFileIO io(&scene);
    io.attachInputFile(&file);
    const int depth = io.targetDepth();
    if (io.pushTarget(&scene) != 0) return -1;
    BusyCursor cursor(true);
    int result = 0;
    for (int count = 0; io.targetDepth() > depth && io.hasInput(); ++count) {
        if (count % kCommandsPerCursorFrame == 0) cursor.advance();
        result = io.runOneCommand();
        showCommandMessage(io);
        if (result != 0) break;
    }
    // The end of the input met inside a command, or a block left open above the scene (every
    // complete block pops itself): the file was cut.
    if (result == 0 && io.targetDepth() > depth + 1) result = -3;
    if (result == 0) scene.finishLoading();
    return result;
}

void reportCutFile(const char* path) {
    char text[1400];
    std::snprintf(text, sizeof text, kObjectFileCutMessage, path);
    showMessage(text);
}

// A new object under the parent. Without a parent of the document it still goes under the
// root: an object linked to no node would be out of the scene's tree.
void placeNewObject(Object& object, SceneX& document, const NameRef& parent) {
    object.setParent(parent);
    if (!object.getParent()) object.linkParent(document.getRootNode());
}

// A mesh that brings its own normals keeps them; the rest are smoothed with the default angle.
// An extruded object's preview always carries the normals its builder computed, and its angle
// shapes its geometry, so it is never taken for a mesh with normals of its own.
void settleHardShading(Object& object) {
    PackedObjDB* preview = object.getDynamicGeometry(0, nullptr);
    if (!preview) return;
    const bool extruded = dynamic_cast<ObjectX*>(&object) != nullptr;
    if (!extruded && (preview->flags & PackedObjDB::kHasNormals)) {
        object.setHardShadingAngle(-1.0, false);
    } else {
        object.setHardShadingAngle(getDefaultHardShadingAngle(), true);
    }
}

// Places and settles every object from index `first` on, by name: an object may be deleted
// (and made anew under its name) while another is settled, so no pointer is held across that.
void settleNewObjects(SceneX& document, int first, const NameRef& parent) {
    std::vector<std::string> names;
    for (int i = first; i < document.getMemberCount(kMemberTypeObject); ++i)
        names.emplace_back(document.getMember(kMemberTypeObject, i)->getName());
    auto objectNamed = [&document](const std::string& name) {
        return dynamic_cast<Object*>(document.findMember(kMemberTypeObject, name.c_str()));
    };
    for (const std::string& name : names)
        if (Object* object = objectNamed(name)) placeNewObject(*object, document, parent);
    for (const std::string& name : names)
        if (Object* object = objectNamed(name)) settleHardShading(*object);
}

// A member the file left without a name (its name line damaged) could be neither placed nor found
// again once merged: it takes its class's name, made free in both scenes as a merge makes names.
void nameNamelessMembers(SceneX& incoming, SceneX& document) {
    for (int type = 0; type < kMemberTypeCount; ++type) {
        for (int i = 0; i < incoming.getMemberCount(type); ++i) {
            SceneMember* member = incoming.getMember(type, i);
            if (member->getName()[0] != '\0') continue;
            char name[Scene::kNameBufferSize];
            std::snprintf(name, sizeof name, "%s", member->getClassName());
            incoming.makeUniqueNameAcross(&document, name);
            member->setName(name);
        }
    }
}

SceneX* importTargetDocument() {
    OrvikSceneManager* manager = sceneManagerServices().sceneManager();
    return manager ? manager->getDocumentScene() : nullptr;
}

}  // namespace

int exportObjectFile(const char* path, ObjectPointerList objects) {
    BusyCursor cursor(true);
    if (!path || !path[0]) return -1;
    const std::string destination(path);
    platform::TempFile temp = platform::TempFile::beside(destination, ".tolbrent-objects-");
    if (!temp.isValid()) return -1;
    int result = 0;
    {
        AFile file(temp.path().c_str());
        if (file.openReadWrite() != 0) return -1;
        completeTexts(objects);
        auto* source = objects.isEmpty() ? nullptr : dynamic_cast<SceneX*>(objects[0]->getScene());
        if (source) result = writeObjectMembers(*source, objects, file);
        file.close();
    }
    if (result != 0) return result;
    return temp.replace(destination) == 0 ? 0 : -1;
}

int importObjectFile(const char* path, const NameRef& parent, ObjectPointerList& newObjects) {
    SceneX* document = importTargetDocument();
    if (!document) return -1;
    return importObjectFileInto(*document, path, parent, newObjects);
}

int importObjectFileInto(SceneX& receiving, const char* path, const NameRef& parent,
                         ObjectPointerList& newObjects) {
    SceneX* document = &receiving;
    if (!path) return -1;
    AFile file(path);
    if (file.openRead() != 0) return -1;

    SceneX incoming;
    const int result = readObjectMembers(incoming, file);
    file.close();
    if (result == -3) reportCutFile(path);
    if (result != 0) return result;

    checkSceneImageFiles(&incoming, findMissingImage, nullptr, true, 0, false);
    nameNamelessMembers(incoming, *document);
    const int before = document->getMemberCount(kMemberTypeObject);
    copyMembersToScene(*document, incoming, mergeChoiceRename, nullptr, false);

    settleNewObjects(*document, before, parent);
    // Only now are the new objects the ones that stay: settling a cluster lays its members out
    // again, deleting and remaking those made before it (the remade ones come at the end).
    for (int i = before; i < document->getMemberCount(kMemberTypeObject); ++i)
        if (auto* object = dynamic_cast<Object*>(document->getMember(kMemberTypeObject, i)))
            newObjects.append(object);
    return 0;
}

int mergeChoiceRename(SceneMember*, SceneMember*) {
    return kMergeRenameNew;
}
