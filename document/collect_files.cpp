// Collect Files: a self-contained copy of the open project. The project is saved, every outside
// file its scene uses is copied into the "Tolbrent Files" folder of a folder the user chooses, a
// copy of the project that refers to those copies is written beside it, and the project saved at
// the start is opened again, so the open document keeps the paths and members it had.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/a_path.h"
#include "core/busy_cursor.h"
#include "core/file_kind.h"
#include "core/folders.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "core/user_messages.h"
#include "document/document_dialogs.h"
#include "document/project_file.h"
#include "document/scene_manager.h"
#include "materials/image_file.h"
#include "materials/material_channel.h"
#include "materials/material_x.h"
#include "materials/shader_block.h"
#include "materials/shader_image.h"
#include "objects/base/object.h"
#include "platform/folders.h"

namespace {

constexpr const char* kNeverSaved = "You must save your scene before Collecting Files.";
constexpr const char* kFolderPrompt = "Collect Files Into A Folder";
constexpr const char* kFilesFolderName = "Tolbrent Files";
constexpr const char* kCopyFailed = "Collection failed.\r\rUnable to copy the file: ";
constexpr const char* kProjectCopyFailed = "Error while saving the scene file.\r\rCollection failed.";
constexpr const char* kCollected = "Files were successfully collected in the folder:\r";
constexpr const char* kExternalMapsLeft =
    "\r\rThis project has external map references that were not collected.";

// One outside file the scene refers to: its path as the member holds it, and how the member is
// made to refer to the copy instead.
struct ReferencedFile {
    std::string path;
    std::function<void(const char*)> referTo;
};

// The folder proposed for a project: its file name without the extension (cut only where the
// fourth character from the end is the dot, as in "logo.vqa"), then " Folder", beside the project.
std::string proposedFolder(const std::string& projectPath) {
    const size_t slash = projectPath.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : projectPath.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? projectPath : projectPath.substr(slash + 1);
    if (name.size() >= 4 && name[name.size() - 4] == '.') name.resize(name.size() - 4);
    return folder + name + " Folder";
}

// The pictures of the image files in use, in the scene's order.
void addPictures(SceneX& scene, std::vector<ReferencedFile>& files) {
    for (int i = 0; i < scene.getMemberCount(kMemberTypeImageFile); ++i) {
        auto* picture = dynamic_cast<ImageFile*>(scene.getMember(kMemberTypeImageFile, i));
        if (!picture || !picture->isInUse()) continue;
        files.push_back({picture->getPath().c_str(),
                         [picture](const char* path) { picture->setPath(path); }});
    }
}

// The materials the objects' stacks refer to, front then back, each once in the order first met.
std::vector<MaterialX*> materialsOfObjects(SceneX& scene) {
    std::vector<MaterialX*> materials;
    for (int i = 0; i < scene.getMemberCount(kMemberTypeObject); ++i) {
        auto* object = dynamic_cast<Object*>(scene.getMember(kMemberTypeObject, i));
        if (!object) continue;
        for (int side : {int(Object::kFront), int(Object::kBack)}) {
            for (const NameRef& ref : object->collectReferencedMembers(side)) {
                auto* material = dynamic_cast<MaterialX*>(static_cast<SceneMember*>(ref.getValue()));
                if (material && std::find(materials.begin(), materials.end(), material) == materials.end())
                    materials.push_back(material);
            }
        }
    }
    return materials;
}

// The pictures of the image shaders of those materials: every channel's layers, each layer's
// colour shader then its alpha shader.
void addShaderPictures(SceneX& scene, std::vector<ReferencedFile>& files) {
    for (MaterialX* material : materialsOfObjects(scene)) {
        for (int c = 0; c < MaterialX::kChannelCount; ++c) {
            const MaterialChannel* channel = material->getChannel(c);
            if (!channel) continue;
            for (int l = 0; l < channel->getLayerCount(); ++l) {
                const ShaderBlock* layer = channel->getLayer(l);
                if (!layer) continue;
                for (Shader* shader : {layer->getColorShader(), layer->getAlphaShader()}) {
                    auto* image = dynamic_cast<ShaderImage*>(shader);
                    if (!image) continue;
                    files.push_back({image->getImagePath().c_str(),
                                     [image](const char* path) { image->setImagePath(path); }});
                }
            }
        }
    }
}

std::vector<ReferencedFile> referencedFiles(OrvikSceneManager& manager, SceneX& scene) {
    std::vector<ReferencedFile> files;
    addPictures(scene, files);
    addShaderPictures(scene, files);
    if (!manager.textVariableFile.isEmpty())
        files.push_back({manager.textVariableFile.c_str(),
                         [&manager](const char* path) { manager.textVariableFile = path; }});
    return files;
}

}  // namespace

int OrvikSceneManager::collectFiles(ProjectFileChoice& projectFile) {
    BusyCursor cursor(true);
    if (projectFile.path.empty()) {
        showMessage(kNeverSaved);
        return -1;
    }
    // The save captures the window layout first, as every save does; a failure has been shown.
    saveProjectAs(projectFile, false, false);
    const std::string projectPath = projectFile.path;

    DocumentDialogs::SaveChoice choice;
    choice.kinds = {kFileKindAllFiles};
    choice.prompt = kFolderPrompt;
    choice.proposedName = proposedFolder(projectPath);
    if (!documentDialogs().chooseFileToSave(choice) || choice.path.empty()) return -1;
    const std::string folder = choice.path;
    platform::makeFolders(folder);

    // The open project again as it was saved, whatever the collection did to its scene.
    auto reopen = [&] {
        ProjectOpenOptions options;
        options.refreshViews = true;
        options.skipStartupSwatchScan = true;
        options.loadSwatchLibraries = true;
        options.releaseTextures = true;
        options.quiet = false;
        openProject(projectPath.c_str(), options);
    };

    SceneX* scene = getDocumentScene();
    if (!scene) return -1;
    scene->purgeUnusedMembers(1, false);
    scene->updateMemberLinks(1, true);

    const std::string filesFolder = folder + "/" + kFilesFolderName;
    bool externalMapsLeft = false;
    for (const ReferencedFile& file : referencedFiles(*this, *scene)) {
        cursor.advance();
        platform::makeFolders(filesFolder);
        const std::string name = fileNameOfPath(file.path.c_str()).c_str();
        if (name.empty()) continue;
        if (name[0] == '|') {
            externalMapsLeft = true;
            continue;
        }
        const std::string target = filesFolder + "/" + name;
        if (!copyFile(APath(file.path.c_str()), APath(target.c_str()))) {
            showMessage((std::string(kCopyFailed) + file.path).c_str());
            reopen();
            return -1;
        }
        file.referTo(target.c_str());
    }

    const std::string copyPath = folder + "/" + fileNameOfPath(projectPath.c_str()).c_str();
    if (writeProjectCopy(copyPath.c_str()) != 0) {
        showMessage(kProjectCopyFailed);
    } else {
        showMessage((kCollected + folder + (externalMapsLeft ? kExternalMapsLeft : "")).c_str());
    }
    reopen();
    return 0;
}
