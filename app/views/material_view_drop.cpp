#include "app/views/material_view_drop.h"

#include "core/member_types.h"
#include "core/name_ref.h"
#include "core/ptr_array.h"
#include "core/scene_x.h"
#include "core/vq_rect.h"
#include "document/swatch_style.h"
#include "document/view_point_picking.h"
#include "managers/document_tracks.h"
#include "managers/manager_services.h"
#include "managers/orvik_material_manager.h"
#include "managers/orvik_object_manager.h"
#include "objects/base/object.h"
#include "objects/cameras/camera.h"

namespace {

constexpr const char* kDropCameraName = "dflt_cam";

}  // namespace

void dropMaterialOnView(OrvikMaterialManager& materials, const ViewRenderParams& params,
                        OrvikMaterialStyle& swatch, const vqRect& viewRect,
                        const vqPoint& dropPoint, bool keep, Camera* camera,
                        const NameRefArray* pickList) {
    SceneX* document = documentScene();
    OrvikObjectManager* objects = materials.managers().objectManager;
    if (!document || !objects) return;
    if (!camera)
        camera = dynamic_cast<Camera*>(document->findMember(kMemberTypeCamera, kDropCameraName));

    bool applied = false;
    PtrArray<Object*> changed;
    {
        const OrvikMaterialManager::DroppedMaterial given(materials, swatch, keep);
        Object* hit = nullptr;
        const int part =
            camera ? pickPartOfObjectAt(params, *camera, viewRect.width(), viewRect.height(),
                                        dropPoint.x, dropPoint.y, hit, pickList)
                   : -1;
        if (hit && part >= 0) {
            const NameRef material(document->getNameTable(), given.name());
            int cursor = 0;
            SceneMember* unit = hit->getSelectableUnit();
            if (unit && unit->isSelected() && objects->nextSelectedObject(cursor)) {
                const int ownerPart = OrvikObjectManager::mapPartIndexToOwner(hit, part);
                applied = objects->applyMaterialToSelectedParts(ownerPart, material, true, true);
                for (SceneMember* member : document->getSelectionList())
                    if (auto* object = dynamic_cast<Object*>(member)) changed.append(object);
            } else {
                applied = objects->applyMaterialToObjectPart(hit, part, material);
                changed.append(hit);
            }
        }
        objects->updateSelection(false);
    }
    if (applied) updateDocumentTracksForObjects(changed);
}
