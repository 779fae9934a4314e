// Pictures as objects: each image file becomes a flat vector object (a rectangular face, no depth)
// of the picture's proportions, with a material of its own whose colour shows the picture through
// a new image map. One file, or every image of a folder, as the folder lists them.

#include <algorithm>
#include <string>
#include <vector>

#include "core/a_path.h"
#include "core/folders.h"
#include "core/scene.h"
#include "core/scene_x.h"
#include "core/undo_actions.h"
#include "document/document_dialogs.h"
#include "document/editing_state.h"
#include "document/swatch_style.h"
#include "document/undo_snapshots.h"
#include "managers/manager_services.h"
#include "managers/orvik_object_manager.h"
#include "materials/image_map.h"
#include "materials/material_channel.h"
#include "materials/material_x.h"
#include "materials/shader_block.h"
#include "materials/shader_image.h"
#include "objects/extrusion/object_x.h"
#include "platform/bitmap.h"
#include "toolkit/dialogs/vq_file_dialogs.h"

namespace {

// The file kinds offered for one image: image files, then PNG, Targa, JPEG, JPEG 2000, BMP and
// TIFF (movies are not read as pictures here).
constexpr int kImageFileTypes[] = {1, 10, 7, 8, 11, 9, 13};
// The name of a fresh member of the scene from its base name.
std::string uniqueName(SceneX& scene, const char* base) {
    char name[Scene::kNameBufferSize] = {};
    makeUniqueSceneName(&scene, base, name);
    return name;
}

// The Material Editor's material, the template of the new materials when asked for; none when
// the editor holds nothing.
MaterialX* materialEditorMaterial() {
    EditingState* editing = documentEditingState();
    OrvikMaterialStyle* swatch = editing ? editing->editedMaterial() : nullptr;
    return swatch ? swatch->getMaterial() : nullptr;
}

}  // namespace

ImagePlaneSize imagePlaneSize(int width, int height) {
    if (width < 1 || height < 1) return {};
    constexpr double kLongSide = 200.0;
    if (width >= height) return {kLongSide, double(int(kLongSide * height / width))};
    return {double(int(kLongSide * width / height)), kLongSide};
}

void OrvikObjectManager::importImageObject(bool folder, bool useTemplate) {
    std::vector<std::string> paths;
    vqFileSpec chosen;
    const bool picked = folder ? chosen.chooseFolder(kImageFolderTitle, true)
                               : chosen.chooseFileOfTypes(int(std::size(kImageFileTypes)),
                                                          kImageFileTypes, kImageFilePrompt,
                                                          kImageFileTitle);
    if (picked && folder) {
        for (const std::string& name : listFolderEntryNames(APath(chosen.path)))
            paths.push_back(std::string(chosen.path) + "/" + name);
    } else if (picked) {
        paths.emplace_back(chosen.path);
    }
    if (picked && !useTemplate) {
        const int answer =
            documentDialogs().askThreeButtonQuestion(kImageTemplateQuestion, "Yes", "No", "Cancel", "");
        if (answer == 3) return;
        useTemplate = answer == 1;
    }
    importImageFiles(paths, useTemplate);
}

std::vector<ObjectX*> OrvikObjectManager::importImageFiles(const std::vector<std::string>& paths,
                                                            bool useTemplate) {
    std::vector<ObjectX*> made;
    SceneX* document = documentScene();
    PtrArray<Object*> planes(0, 10);
    if (document && !paths.empty()) {
        recordSceneUndo(*document, true, undoactions::kImportImageObject);
        MaterialX* materialTemplate = useTemplate ? materialEditorMaterial() : nullptr;
        for (const std::string& path : paths) {
            const size_t slash = path.rfind('/');
            const std::string fileName = slash == std::string::npos ? path : path.substr(slash + 1);
            // Hidden entries (and the folder's own "." and "..") are never read.
            if (fileName.empty() || fileName[0] == '.') continue;

            const std::string materialName = uniqueName(*document, "ImageMaterial.1");
            auto* material = materialTemplate
                                 ? new MaterialX(document, materialName.c_str(), *materialTemplate)
                                 : new MaterialX(document, materialName.c_str());
            if (!materialTemplate) material->setStyle(MaterialX::kStandard);
            auto* map = new ImageMap(document, uniqueName(*document, "ImageMap.1").c_str());
            map->setImagePath(path.c_str());
            map->setThumbnail(nullptr);
            int width = 0, height = 0;
            map->getImageSize(width, height, false);
            if (width < 1 || height < 1) {
                delete map;
                delete material;
                continue;
            }
            const ImagePlaneSize size = imagePlaneSize(width, height);
            ShaderBlock* layer = material->colorChannel()->getImageLayer(true);
            if (auto* shader = layer ? dynamic_cast<ShaderImage*>(layer->getColorShader()) : nullptr)
                shader->setImageMap(NameRef(document->getNameTable(), map->getName()));

            ObjectX* plane = createExtrudedObject(false, document, true, false, false, false, true,
                                                  size.width, size.height);
            if (!plane) continue;
            plane->setName(uniqueName(*document, "Image.1").c_str());
            plane->setUpdateFlag(3);
            plane->setPartMaterial(0, material->getName(), 0);
            planes.append(plane);
            made.push_back(plane);
        }
        updateSelection(true);
    }
    rebuildFragments(planes, false);
    return made;
}
