#include "document/swatch_library.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "core/a_file.h"
#include "core/a_file_io.h"
#include "core/a_path.h"
#include "core/busy_cursor.h"
#include "core/folders.h"
#include "core/keyboard_state.h"
#include "core/name_ref.h"
#include "core/scene_x.h"
#include "core/user_messages.h"
#include "document/library_paths.h"
#include "document/member_copier.h"
#include "document/missing_pictures.h"
#include "document/scene_manager_services.h"
#include "document/swatch_file_names.h"
#include "document/swatch_library_services.h"
#include "document/swatch_style.h"
#include "materials/material_x.h"
#include "objects/cameras/light.h"
#include "objects/extrusion/object_x_style.h"
#include "platform/folders.h"
#include "platform/temp_file.h"

namespace swatch_files {

constexpr SwatchLibraryKind kKinds[] = {
    {"Material Swatches", ".vqm", "_Material Swatches.idx", "Material", "- Materials (%d)\r", 50,
     50},
    {"Object Style Swatches", ".vqs", "_Object Style Swatches.idx", "Object Style",
     "- Object Styles (%d)\r", 64, 73},
    {"Light Swatches", ".vql", "_Light Swatches.idx", "Light", "- Lighting (%d)\r", 50, 50},
    {"Lighting Style Swatches", ".vqi", "_Lighting Style Swatches.idx", "Lighting Style",
     "- Lighting Styles (%d)\r", 110, 73},
};

// An index line longer than this continues as the next name.
constexpr int kMaxIndexLine = 255;
// Folder entries are looked at up to this many bytes of their name.
constexpr int kMaxEntryName = 255;
// The saves' scratch files start with '.', so that the folder scan never takes them for swatches.
constexpr const char* kScratchPrefix = ".tolbrent-swatch-";

// Whether the text names one file inside its folder: index lines come from a file anyone may
// edit, and a '/' or ".." would reach outside the library, a line break would split the line.
bool namesFileInFolder(const char* name) {
    if (!name || !*name || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
        return false;
    return std::strpbrk(name, "/\r\n") == nullptr;
}

// The file name, less the kind's extension, of a swatch of the name (swatch_file_names.h).
std::string fileStemOf(const SwatchLibraryKind& kind, const char* name) {
    return swatchFileStem(name, std::strlen(kind.extension));
}

// The path of a file in the kind's folder; empty when the library folder does not exist.
APath libraryFilePath(const SwatchLibraryKind& kind, const char* fileName) {
    APath path;
    makeLibraryPath(kSwatchLibraryFolder, kind.subfolder, fileName, &path);
    return path;
}

// The file of a stem the index or the folder gave; empty when the stem names no file in it.
APath stemFilePath(const SwatchLibraryKind& kind, const std::string& stem) {
    if (!namesFileInFolder(stem.c_str())) return APath();
    return libraryFilePath(kind, (stem + kind.extension).c_str());
}

// The file a swatch of the name is kept in.
APath swatchFilePath(const SwatchLibraryKind& kind, const char* name) {
    return stemFilePath(kind, fileStemOf(kind, name));
}

int errnoOr(int fallback) {
    return errno != 0 ? errno : fallback;
}

// Writes the file through a scratch file beside it renamed into place, so the file that was there
// stays whole when the write fails. 0, or the reason's errno.
template <typename Write>
int writeBeside(const APath& destination, Write write) {
    errno = 0;
    platform::TempFile temp = platform::TempFile::beside(destination.c_str(), kScratchPrefix);
    if (!temp.isValid()) return errnoOr(EACCES);
    {
        AFile file(temp.path().c_str());
        if (file.openReadWrite() != 0) return errnoOr(EACCES);
        errno = 0;
        const bool written = write(file);
        const int error = errno;
        file.close();
        if (!written) return error != 0 ? error : EIO;
    }
    errno = 0;
    return temp.replace(destination.c_str()) == 0 ? 0 : errnoOr(EIO);
}

int writeSwatchFile(OrvikStyle& swatch, const APath& path) {
    return writeBeside(path, [&](AFile& file) {
        AFileIO io(nullptr);
        io.attachOutputFile(&file);
        const int result = swatch.writeCommands(io);
        return result == 0 && io.flush() == 0 && !io.hasWriteError();
    });
}

int writeIndexFile(const std::string& lines, const APath& path) {
    return writeBeside(path, [&](AFile& file) {
        return file.write(lines.data(), int(lines.size())) == int(lines.size());
    });
}

// The first failure of a save, told to the user once at its end.
struct SaveFailure {
    APath path;
    int error = 0;

    void note(const APath& where, int reason) {
        if (error != 0 || reason == 0) return;
        path = where;
        error = reason;
    }
    int report(const SwatchLibraryKind& kind) const {
        if (error == 0) return 0;
        char text[APath::kBufferSize + 256];
        std::snprintf(text, sizeof text, "\rUnable to save the %s swatch library:\r%s\r\r%s",
                      kind.kindText, path.c_str(), std::strerror(error));
        showMessage(text);
        return -1;
    }
};

// The library folder's "Tolbrent Swatches" made when it is missing, so that a new installation's
// swatches are kept. False when there is no library folder.
bool makeSwatchFolder() {
    APath folder;
    makeLibraryPath(kSwatchLibraryFolder, nullptr, nullptr, &folder);
    if (folder.isEmpty()) return false;
    folder.createFolder(nullptr);
    return true;
}

// The name a swatch is listed under, its member's (lighting styles: its style scene's); null when
// it has no member of its kind.
const char* listedName(SwatchKind kind, OrvikStyle& swatch) {
    SceneMember* member = nullptr;
    switch (kind) {
        case SwatchKind::material:
            if (auto* s = dynamic_cast<OrvikMaterialStyle*>(&swatch)) member = s->getMaterial();
            break;
        case SwatchKind::objectStyle:
            if (auto* s = dynamic_cast<OrvikObjectStyle*>(&swatch)) member = s->getStyleMember();
            break;
        case SwatchKind::light:
            if (auto* s = dynamic_cast<OrvikLightStyle*>(&swatch)) member = s->getLight();
            break;
        case SwatchKind::lightingStyle:
            if (auto* s = dynamic_cast<OrvikLightingStyle*>(&swatch))
                return s->getStyleScene() ? s->getStyleScene()->getSceneName() : nullptr;
            break;
    }
    return member ? member->getName() : nullptr;
}

bool isPlaced(const OrvikStyle& swatch) {
    return swatch.getBinRow() >= 0;
}

int countPlaced(const SwatchLibraryList& list) {
    int placed = 0;
    for (int i = 0; i < list.count(); ++i)
        if (OrvikStyle* swatch = list.at(i); swatch && isPlaced(*swatch)) ++placed;
    return placed;
}

// ---------------------------------------------------------------------------- loading one file

int memberTypeOf(SwatchKind kind) {
    switch (kind) {
        case SwatchKind::material:
            return kMemberTypeMaterial;
        case SwatchKind::objectStyle:
            return kMemberTypeObjectXStyle;
        case SwatchKind::light:
            return kMemberTypeLight;
        case SwatchKind::lightingStyle:
            break;
    }
    return -1;
}

std::unique_ptr<OrvikStyle> makeReader(SwatchKind kind, SceneX& scratch) {
    switch (kind) {
        case SwatchKind::material:
            return std::make_unique<OrvikMaterialStyle>(&scratch);
        case SwatchKind::objectStyle:
            return std::make_unique<OrvikObjectStyle>(&scratch);
        case SwatchKind::light:
            return std::make_unique<OrvikLightStyle>(&scratch);
        case SwatchKind::lightingStyle:
            return std::make_unique<OrvikLightingStyle>(&scratch, nullptr);
    }
    return nullptr;
}

// Runs the file's lines on the reader one command at a time, showing each message; false at the
// first command that fails.
bool readSwatchLines(AFile& file, OrvikStyle& reader) {
    AFileIO io(&reader);
    if (io.attachInputFile(&file) != 0) return false;
    while (io.hasInput() && io.targetDepth() >= 1) {
        const int result = io.runOneCommand();
        if (io.hasError()) showMessage(io.errorText());
        if (result == -3) break;
        if (result != 0) return false;
    }
    return true;
}

// A new swatch of the kind made from the reader under the name and mode, handed to the list and
// moved to its front.
void createSwatch(SwatchKind kind, SwatchLibraryList& list, SceneX& owner, OrvikStyle& reader,
                  const char* name, int copyMode) {
    std::unique_ptr<OrvikStyle> swatch;
    switch (kind) {
        case SwatchKind::material:
            swatch = std::make_unique<OrvikMaterialStyle>(
                &owner, static_cast<OrvikMaterialStyle&>(reader), name, copyMode);
            break;
        case SwatchKind::objectStyle:
            swatch = std::make_unique<OrvikObjectStyle>(
                &owner, static_cast<OrvikObjectStyle&>(reader), name, copyMode);
            break;
        case SwatchKind::light:
            swatch = std::make_unique<OrvikLightStyle>(
                &owner, static_cast<OrvikLightStyle&>(reader), name, copyMode);
            break;
        case SwatchKind::lightingStyle:
            swatch = std::make_unique<OrvikLightingStyle>(
                &owner, static_cast<OrvikLightingStyle&>(reader), name, copyMode);
            break;
    }
    // A swatch whose member could not be copied would name nothing: it is not listed.
    if (kind != SwatchKind::lightingStyle && !swatch->getMember()) return;
    OrvikStyle* added = swatch.get();
    if (!swatchLibraryServices().addSwatch(kind, added, OrvikStyle::kUnplaced,
                                          OrvikStyle::kUnplaced))
        return;  // no list took it: it goes with `swatch`
    swatch.release();
    list.moveToFront(added);
}

// The member takes a unique variant of its name, so that the name is free for a library swatch.
void renameAway(SceneX& scene, SceneMember& member) {
    char name[Scene::kNameBufferSize];
    std::snprintf(name, sizeof name, "%s", member.getName());
    scene.makeUniqueName(name);
    member.setName(name);
}

// What a loaded swatch is matched against: its kind's list, the owner scene, the reader holding
// the loaded member under the index name.
struct LoadedSwatch {
    SwatchKind kind;
    SwatchLibraryList& list;
    SceneX& owner;
    OrvikStyle& reader;
    const char* name;
    bool matchExisting;

    OrvikStyle* swatchNamed(const char* text) const {
        return swatchLibraryServices().findSwatch(kind, text);
    }
    void create(int copyMode) const { createSwatch(kind, list, owner, reader, name, copyMode); }
    // Creation when nothing of the name stands in the way: shared, or kept apart from the library
    // when a project's swatches are being matched.
    void createNew() const { create(matchExisting ? kCopyDuplicate : kCopyShare); }
};

// Materials and object styles: `equal` is the swatch of the document member equal to the loaded
// one (matching only), `documentMember` the document member bearing the index name. In order: a
// placed equal swatch is the file's; a free name takes a new swatch; a member of another kind, or
// of other settings, steps aside for it; an equal member keeps or gets its swatch. 1 when an
// existing swatch counted as the file's.
template <typename Member>
int matchDocumentMember(const LoadedSwatch& loaded, Member& member, OrvikStyle* equal,
                        SceneMember* documentMember, bool reuseUnplacedEqual) {
    SwatchLibraryList& list = loaded.list;
    if (equal && isPlaced(*equal)) {
        list.moveToFront(equal);
        return 1;
    }
    if (!documentMember) {
        loaded.createNew();
        return 0;
    }
    auto* documentKind = dynamic_cast<Member*>(documentMember);
    if (!documentKind) {
        renameAway(loaded.owner, *documentMember);
        loaded.createNew();
        return 0;
    }
    if (member.isEqual(*documentKind)) {
        if (OrvikStyle* own = loaded.swatchNamed(documentKind->getName())) {
            list.moveToFront(own);
        } else {
            loaded.create(kCopyShare);
        }
        return 0;
    }
    if (reuseUnplacedEqual && equal) {
        list.moveToFront(equal);
        return 0;
    }
    renameAway(loaded.owner, *documentKind);
    loaded.createNew();
    return 0;
}

int matchMaterial(const LoadedSwatch& loaded) {
    MaterialX* material = static_cast<OrvikMaterialStyle&>(loaded.reader).getMaterial();
    if (!material) return 0;
    OrvikStyle* equal = nullptr;
    if (loaded.matchExisting)
        if (MaterialX* same = findMatchingMaterial(*material))
            equal = loaded.swatchNamed(same->getName());
    return matchDocumentMember(loaded, *material, equal, loaded.owner.findMemberByName(loaded.name),
                               true);
}

int matchObjectStyle(const LoadedSwatch& loaded) {
    ObjectXStyle* style = static_cast<OrvikObjectStyle&>(loaded.reader).getStyleMember();
    if (!style) return 0;
    OrvikStyle* equal = nullptr;
    SceneMember* documentMember = nullptr;
    if (loaded.matchExisting) {
        if (ObjectXStyle* same = findMatchingObjectXStyle(*style))
            equal = loaded.swatchNamed(same->getName());
        documentMember = loaded.owner.findMemberByName(loaded.name);
    }
    return matchDocumentMember(loaded, *style, equal, documentMember, false);
}

int matchLight(const LoadedSwatch& loaded) {
    LightX* light = static_cast<OrvikLightStyle&>(loaded.reader).getLight();
    if (!light) return 0;
    SceneMember* binMember =
        loaded.matchExisting ? loaded.owner.findMemberByName(loaded.name) : nullptr;
    if (!binMember) {
        loaded.create(kCopyDuplicate);
        return 0;
    }
    LightX* binLight = LightX::fromMember(binMember);
    if (binLight && light->isEqual(*binLight)) {
        if (OrvikStyle* own = loaded.swatchNamed(loaded.name)) {
            loaded.list.moveToFront(own);
        } else {
            loaded.create(kCopyShare);
        }
        return 1;
    }
    renameAway(loaded.owner, *binMember);
    loaded.create(kCopyDuplicate);
    return 0;
}

// Whether two lighting styles hold equal lights in the same order.
bool holdSameLights(OrvikStyle& a, OrvikStyle& b) {
    auto* first = dynamic_cast<OrvikLightingStyle*>(&a);
    auto* second = dynamic_cast<OrvikLightingStyle*>(&b);
    SceneX* one = first ? first->getStyleScene() : nullptr;
    SceneX* other = second ? second->getStyleScene() : nullptr;
    if (!one || !other) return one == other;
    const int count = one->getMemberCount(kMemberTypeLight);
    if (count != other->getMemberCount(kMemberTypeLight)) return false;
    for (int i = 0; i < count; ++i) {
        LightX* light = LightX::fromMember(one->getMember(kMemberTypeLight, i));
        LightX* twin = LightX::fromMember(other->getMember(kMemberTypeLight, i));
        if (!light || !twin || !light->isEqual(*twin)) return false;
    }
    return true;
}

int matchLightingStyle(const LoadedSwatch& loaded) {
    if (loaded.matchExisting)
        if (SceneMember* member = loaded.owner.findMemberByName(loaded.name))
            renameAway(loaded.owner, *member);
    if (OrvikStyle* own = loaded.swatchNamed(loaded.name)) {
        if (!loaded.matchExisting || holdSameLights(*own, loaded.reader)) {
            loaded.list.moveToFront(own);
            return 1;
        }
        // A project's lighting style of the library's name but with other lights steps aside, as
        // the other kinds' members do, so that saving it does not overwrite the library's file.
        char name[Scene::kNameBufferSize];
        std::snprintf(name, sizeof name, "%s", own->getName());
        loaded.owner.makeUniqueName(name);
        own->setName(name, sizeof name);
    }
    loaded.create(kCopyShare);
    return 0;
}

void reportUnloadable(const SwatchLibraryKind& kind, const char* name) {
    char text[Scene::kNameBufferSize + 64];
    std::snprintf(text, sizeof text, "\rUnable to load %s swatch: %s%s", kind.kindText, name,
                  kind.extension);
    showMessage(text);
}

// The name a loaded swatch takes: the one its file holds when the file is the one that name is
// kept in (a name no file name can hold comes back whole), else the file's own name, so that a
// file renamed by hand, or one written before stand-ins, names its swatch as it always did.
std::string loadedSwatchName(const SwatchLibraryKind& kind, const std::string& stem,
                             const char* stored) {
    if (stored && *stored && fileStemOf(kind, stored) == stem) return stored;
    return stem;
}

// Reads the swatch file of the stem (an index line or a folder entry) and matches it against the
// list. 1 when an existing swatch counted as the file's, else 0.
int loadSwatchFile(SwatchKind kind, SwatchLibraryList& list, SceneX& owner, const char* stem,
                   bool matchExisting) {
    const SwatchLibraryKind& info = swatchLibraryKind(kind);
    const APath path = stemFilePath(info, stem);
    if (path.isEmpty()) return 0;
    AFile file(path);
    if (file.openRead() != 0) return 0;

    SceneX scratch(stem);
    // Declared after the scene: the reader holds a handle into its name table.
    std::unique_ptr<OrvikStyle> reader = makeReader(kind, scratch);
    const int memberType = memberTypeOf(kind);
    const int before = memberType >= 0 ? scratch.getMemberCount(memberType) : 0;
    const bool read = readSwatchLines(file, *reader);
    file.close();

    SceneMember* member = memberType >= 0 ? scratch.getMember(memberType, before) : nullptr;
    const bool present = memberType >= 0
                             ? member != nullptr
                             : static_cast<OrvikLightingStyle&>(*reader).getStyleScene() != nullptr;
    if (!present) reportUnloadable(info, stem);
    if (!read || !present) return 0;
    // A lighting style's name is its reader's: the one its file holds, if any.
    const std::string name =
        loadedSwatchName(info, stem, member ? member->getName() : reader->getName());
    if (member) {
        if (name != member->getName()) member->setName(name.c_str());
        reader->setMemberRef(NameRef(scratch.getNameTable(), member->getName()), nullptr);
    }
    const LoadedSwatch loaded{kind, list, owner, *reader, name.c_str(), matchExisting};
    switch (kind) {
        case SwatchKind::material:
            return matchMaterial(loaded);
        case SwatchKind::objectStyle:
            return matchObjectStyle(loaded);
        case SwatchKind::light:
            return matchLight(loaded);
        case SwatchKind::lightingStyle:
            return matchLightingStyle(loaded);
    }
    return 0;
}

}  // namespace swatch_files

const SwatchLibraryKind& swatchLibraryKind(SwatchKind kind) {
    return swatch_files::kKinds[int(kind)];
}

// ---------------------------------------------------------------------------- the index

int readSwatchIndex(const char* folder, const char* subfolder, const char* indexName,
                    const char* extension, std::vector<AString>& names) {
    names.clear();
    APath indexPath;
    makeLibraryPath(folder, subfolder, indexName, &indexPath);
    if (!indexPath.isEmpty()) {
        AFile index(indexPath);
        if (index.openRead() == 0) {
            char line[swatch_files::kMaxIndexLine + 1];
            while (index.readLine(line, swatch_files::kMaxIndexLine) > 0)
                names.emplace_back(line);
        }
    }

    APath library;
    makeLibraryPath(folder, subfolder, nullptr, &library);
    if (library.isEmpty()) return 0;
    const size_t extensionLength = std::strlen(extension);
    for (const std::string& entryName : listFolderEntryNames(library)) {
        char name[swatch_files::kMaxEntryName + 1];
        std::snprintf(name, sizeof name, "%s", entryName.c_str());
        const size_t length = std::strlen(name);
        if (name[0] == '.' || std::strcmp(name, indexName) == 0) continue;
        if (length <= extensionLength || std::strcmp(name + length - extensionLength, extension))
            continue;
        name[length - extensionLength] = '\0';
        if (!OrvikSceneManager::isStringInArray(names, name)) names.emplace_back(name);
    }
    return 0;
}

// ---------------------------------------------------------------------------- saving

int saveSwatchLibrary(SwatchKind kind, OrvikStyle* only, bool indexOnly) {
    SwatchLibraryList* list = swatchLibraryServices().swatchLibraryList(kind);
    if (!list) return 0;
    const SwatchLibraryKind& info = swatchLibraryKind(kind);
    swatch_files::SaveFailure failure;
    const bool folderExists = swatch_files::makeSwatchFolder();
    const APath indexPath = swatch_files::libraryFilePath(info, info.indexName);
    if (!folderExists || indexPath.isEmpty()) {
        failure.note(APath(kSwatchLibraryFolder), ENOENT);
        return failure.report(info);
    }

    std::string index;
    for (int i = 0; i < list->count(); ++i) {
        OrvikStyle* swatch = list->at(i);
        if (!swatch || !swatch_files::isPlaced(*swatch)) continue;
        const std::string stem =
            swatch_files::fileStemOf(info, swatch_files::listedName(kind, *swatch));
        const APath path = swatch_files::stemFilePath(info, stem);
        if (path.isEmpty()) continue;
        if (!indexOnly && (!only || swatch == only))
            failure.note(path, swatch_files::writeSwatchFile(*swatch, path));
        index += stem;
        index += '\n';
    }
    // After a swatch file failed, the index that was there is kept: it matches the files.
    if (failure.error == 0) failure.note(indexPath, swatch_files::writeIndexFile(index, indexPath));
    return failure.report(info);
}

// ---------------------------------------------------------------------------- loading

int loadSwatchLibrary(OrvikSceneManager& manager, SwatchKind kind, int* newCount, bool clearFirst,
                      bool matchExisting) {
    if (newCount) *newCount = 0;
    SwatchLibraryList* list = swatchLibraryServices().swatchLibraryList(kind);
    SceneX* owner =
        kind == SwatchKind::light ? manager.getLightBinScene() : manager.getDocumentScene();
    if (!list || !owner) return 0;

    BusyCursor cursor(true);
    if (clearFirst) swatchLibraryServices().emptySwatchList(kind);
    const int placedBefore = swatch_files::countPlaced(*list);
    const SwatchLibraryKind& info = swatchLibraryKind(kind);
    std::vector<AString> names;
    readSwatchIndex(kSwatchLibraryFolder, info.subfolder, info.indexName, info.extension, names);

    // From the last name to the first: each goes to the front, so the list ends in index order.
    int existing = 0;
    for (int i = int(names.size()) - 1; i >= 0; --i) {
        if (i % 5 == 0) cursor.advance();
        existing += swatch_files::loadSwatchFile(kind, *list, *owner, names[size_t(i)].c_str(),
                                                 matchExisting);
    }
    list->packBinPositions();

    bool reRendered = false;
    for (int i = 0; i < list->count(); ++i) {
        bool rendered = false;
        if (OrvikStyle* swatch = list->at(i))
            swatch->getThumbnail(info.thumbnailWidth, info.thumbnailHeight, &rendered);
        reRendered = reRendered || rendered;
    }
    if (reRendered) saveSwatchLibrary(kind, nullptr, false);
    if (newCount) *newCount = placedBefore - existing;

    manager.changes().announce(ChangeKind::swatches);
    if (kind == SwatchKind::material) owner->purgeUnusedMembers(1, true);
    return 0;
}

int loadAllSwatchLibraries(OrvikSceneManager& manager, bool clearFirst) {
    if (heldKeys() == HeldKeys{.shift = true, .control = true}) return 0;
    for (SwatchKind kind : {SwatchKind::objectStyle, SwatchKind::material, SwatchKind::light,
                            SwatchKind::lightingStyle})
        loadSwatchLibrary(manager, kind, nullptr, clearFirst, false);
    bool missing = false;
    manager.checkSceneImageFiles(manager.getDocumentScene(), manager.missingPictures().locator(),
                                 &missing, true, 0, false);
    if (missing) manager.saveAllSwatchLibraries();
    return 0;
}

int mergeProjectSwatches(OrvikSceneManager& manager) {
    if (keyboardState().shiftDown()) return 0;
    std::string report = "\rNew swatches have been found and added:\r";
    BusyCursor cursor(true);
    bool merged = false;
    bool found = false;
    for (SwatchKind kind : {SwatchKind::material, SwatchKind::objectStyle, SwatchKind::light,
                            SwatchKind::lightingStyle}) {
        SwatchLibraryList* list = swatchLibraryServices().swatchLibraryList(kind);
        if (!list || swatch_files::countPlaced(*list) == 0) continue;
        for (int i = 0; i < list->count(); ++i)
            if (OrvikStyle* swatch = list->at(i); swatch && swatch_files::isPlaced(*swatch))
                swatch->setThumbnailStale(true);
        merged = true;
        int count = 0;
        loadSwatchLibrary(manager, kind, &count, false, true);
        cursor.advance();
        saveSwatchLibrary(kind, nullptr, false);
        cursor.advance();
        if (count <= 0) continue;
        char line[64];
        std::snprintf(line, sizeof line, swatchLibraryKind(kind).reportLine, count);
        report += line;
        found = true;
    }
    if (!merged) return 0;
    if (found) showMessage(report.c_str());
    manager.saveAllSwatchLibraries();
    return 0;
}

// ---------------------------------------------------------------------------- single files

int deleteSwatchFile(SwatchKind kind, const OrvikStyle& swatch) {
    const APath path = swatch_files::swatchFilePath(swatchLibraryKind(kind), swatch.getName());
    // Only a file: a folder of the name is never the swatch's.
    if (!path.isEmpty() && !platform::isFolder(path.c_str())) path.remove();
    return 0;
}

int renameSwatchFile(SwatchKind kind, const char* oldName, const char* newName) {
    const SwatchLibraryKind& info = swatchLibraryKind(kind);
    const APath from = swatch_files::swatchFilePath(info, oldName);
    // A file moved keeps the name it holds, so only a name that is its own file name can be
    // given this way; a swatch of any other name is saved under its stand-in.
    if (!isPlainSwatchFileName(newName, std::strlen(info.extension))) return -1;
    const APath to = swatch_files::swatchFilePath(info, newName);
    if (from.isEmpty() || to.isEmpty()) return -1;
    return from.moveTo(to);
}

bool swatchFileExists(SwatchKind kind, const char* name) {
    const APath path = swatch_files::swatchFilePath(swatchLibraryKind(kind), name);
    if (path.isEmpty()) return false;
    AFile file(path);
    return file.openRead() == 0;
}
