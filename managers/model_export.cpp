// The object manager's Export 3D Model command: the file and options asked with the export
// dialog, the type chosen by the file's extension, the objects gathered (all, selected or
// visible ones, without the top-level nodes on which the tracks hang), the export scale applied
// for the time of the write, and the writer of the type: the program's own
// object file, or a model format of the format table (io/model_file_formats.h).

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/a_path.h"
#include "core/busy_cursor.h"
#include "core/dag_node.h"
#include "core/matrix_ops.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "core/transform.h"
#include "document/document_dialogs.h"
#include "document/object_file.h"
#include "io/model_file_formats.h"
#include "managers/manager_services.h"
#include "managers/orvik_object_manager.h"
#include "objects/base/object.h"
#include "objects/primitives/object_p.h"

namespace {

constexpr int kNoWriter = -1;
constexpr const char* kExportDialogPrompt = "Export 3D Objects to:";

// The extensions in the order they are compared (exactly, letter case counting), with their
// export types.
struct ExportExtensionType {
    const char* extension;
    int type;
};
constexpr ExportExtensionType kExportExtensionTypes[] = {
    {".vqo", ObjectP::kFileOwn}, {".obj", ObjectP::kFileObj}, {".fac", ObjectP::kFileFact},
    {".c4d", ObjectP::kFileC4D}, {".dxf", ObjectP::kFileDxf}, {".lwo", ObjectP::kFileLwo},
    {".3ds", ObjectP::kFile3ds}, {".fbx", ObjectP::kFileFbx},
};

int exportTypeOfPath(const char* path) {
    char name[APath::kBufferSize];
    APath(path).getFileName(name, sizeof name);
    const char* dot = std::strrchr(name, '.');
    if (!dot) return -1;
    for (const ExportExtensionType& entry : kExportExtensionTypes)
        if (std::strcmp(dot, entry.extension) == 0) return entry.type;
    return -1;
}

// The candidates of the scope in index order, less the top-level nodes and, for the visible
// scope, those hidden themselves or by an ancestor.
PtrArray<Object*> gatherObjects(SceneX& document, int scope) {
    PtrArray<Object*> list{0, 10};
    DAGNode* root = document.getRoot();
    const int count = scope == 1 ? document.getSelectionCount()
                                 : document.getMemberCount(kMemberTypeObject);
    for (int i = 0; i < count; ++i) {
        SceneMember* member = scope == 1 ? document.getSelected(i)
                                         : document.getMember(kMemberTypeObject, i);
        Object* object = Object::fromMember(member);
        if (!object) continue;
        if (scope == 2 && !object->isVisibleInTree()) continue;
        if (object->getParent() == root) continue;
        list.append(object);
    }
    return list;
}

// The export scale for the time of the write. A world matrix here starts below the root (the
// root's own transform is not part of it), so the scale is applied where the objects' chains
// start: each top-level node above a gathered object gets its matrix times the scale about the
// world origin, and its transform back as it was when the object goes.
class ScaledTopLevel {
  public:
    ScaledTopLevel(const PtrArray<Object*>& objects, DAGNode* root, float factor) {
        if (factor == 1.0f) return;
        const Matrix4 scale = makeScaleMatrix(factor, factor, factor);
        for (Object* object : objects) {
            DAGNode* top = object;
            while (top->getParent() && top->getParent() != root)
                top = top->getParent();
            if (std::find(nodes_.begin(), nodes_.end(), top) != nodes_.end()) continue;
            nodes_.push_back(top);
            kept_.push_back(top->getTransform());
            top->getTransform().setMatrix(multiplyMatrices(top->getTransform().getMatrix(), scale));
        }
    }
    ~ScaledTopLevel() {
        for (size_t i = 0; i < nodes_.size(); ++i)
            nodes_[i]->getTransform() = kept_[i];
        Transform::noteChange();
    }
    ScaledTopLevel(const ScaledTopLevel&) = delete;
    ScaledTopLevel& operator=(const ScaledTopLevel&) = delete;

  private:
    std::vector<DAGNode*> nodes_;
    std::vector<Transform> kept_;
};

}  // namespace

int OrvikObjectManager::exportObjects() {
    SceneX* document = documentScene();
    if (!document) return kNoWriter;
    ExportOptions& options = exportOptions_;
    DocumentDialogs::ModelExportChoice choice;
    choice.prompt = kExportDialogPrompt;
    choice.typeCode = options.typeCode;
    choice.scope = options.scope;
    choice.quality = options.quality;
    choice.bakeTransforms = options.bakeTransforms;
    choice.scale = options.scale;
    choice.draftWording = appTrackManager() != nullptr;
    if (!documentDialogs().chooseModelFileToExport(choice)) return 0;
    options.scope = choice.scope;
    options.quality = choice.quality;
    options.bakeTransforms = choice.bakeTransforms;
    options.scale = choice.scale;
    return exportObjectsTo(*document, choice.path.c_str());
}

int OrvikObjectManager::exportObjectsTo(SceneX& document, const char* path) {
    const int type = exportTypeOfPath(path);
    if (type < 0) return kNoWriter;
    exportOptions_.typeCode = type;
    BusyCursor busy(true, true);
    PtrArray<Object*> list = gatherObjects(document, exportOptions_.scope);
    if (list.count() == 0) return kNothingToExport;
    ScaledTopLevel scaled(list, document.getRoot(), exportOptions_.scale);
    if (type == ObjectP::kFileOwn) return exportObjectFile(path, list);
    if (type == ObjectP::kFileFbx) return kNoWriter;
    ModelExportOptions writer;
    writer.quality = exportOptions_.quality == 1 ? kQualityPreview : kQualityRender;
    writer.bake = exportOptions_.bakeTransforms;
    writer.hardShadingAngle = getDefaultHardShadingAngle();
    return exportModelFile(path, list, writer);
}
