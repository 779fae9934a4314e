#include "app/swatches/dock_texture_mapping.h"

#include <algorithm>

#include "core/bounds3d.h"
#include "core/matrix_ops.h"
#include "core/member_types.h"
#include "materials/material_mapping.h"
#include "objects/base/object.h"

namespace {

bool isNull(const Object* object) {
    return !object || object->isNullPrimitive();
}

bool isSelectedIn(const std::vector<Object*>& selection, const DAGNode* node) {
    return std::find(selection.begin(), selection.end(), node) != selection.end();
}

// The object a selected object counts as: a fragment whose parent is selected counts as that
// parent.
const Object* countedAs(const std::vector<Object*>& selection, const Object* object) {
    if (!object->hasStateFlag(Object::kStateIsFragment)) return object;
    const auto* parent = dynamic_cast<const Object*>(object->getParent());
    return parent && isSelectedIn(selection, parent) ? parent : object;
}

// The box of the box's midpoints and the style's projection-plane size over it.
struct Projection {
    Vector3 centre{0.0, 0.0, 0.0};
    int width = 0;
    int height = 0;
};

Projection projectionOver(const Bounds3D& box, int style) {
    const double sides[6] = {box.minX, box.maxX, box.minY, box.maxY, box.minZ, box.maxZ};
    Projection out;
    out.centre = {0.5 * (box.minX + box.maxX), 0.5 * (box.minY + box.maxY),
                  0.5 * (box.minZ + box.maxZ)};
    getMappingExtent(style, sides, out.width, out.height);
    return out;
}

// The union of the world boxes of the selected objects that show.
Bounds3D spreadBox(const std::vector<Object*>& selection) {
    Bounds3D all;
    for (Object* object : selection) {
        if (isNull(object) || !object->isShownGivenFragments()) continue;
        Bounds3D box;
        object->getWorldBounds(box, kQualityPreview);
        if (box.isEmpty()) continue;
        all.extend({box.minX, box.minY, box.minZ});
        all.extend({box.maxX, box.maxY, box.maxZ});
    }
    return all;
}

// The object's own geometry box (its selected parent's for a fragment).
Bounds3D ownBox(const std::vector<Object*>& selection, Object& object) {
    Object* boxed = const_cast<Object*>(countedAs(selection, &object));
    Bounds3D box;
    boxed->computeGeometryBounds(box, kQualityPreview);
    return box;
}

// The projection's width and height stretched so that the part's texture keeps its
// proportions: r = (w / h) / (texture w / texture h).
void fitToTexture(Object& object, int part, const Projection& p, MaterialStackItem& layer) {
    int tw = 1, th = 1;
    object.getPartImageSize(part, tw, th, true);
    const double w = p.width, h = p.height;
    if (w <= 0 || h <= 0) {
        // No projection plane (UV, UVP, Spherical, Camera): the sizes mean nothing.
        layer.applyWidth = 0;
        layer.applyHeight = 0;
        return;
    }
    const double r = (w / h) / (double(tw) / double(th));
    layer.applyWidth = r < 1 ? w / r : w;
    layer.applyHeight = r < 1 ? h : h * r;
}

// The Camera style's placement: the object seen from the camera, and the lens in the centre.
void placeFromCamera(Object& object, const MappingCamera& camera, MaterialStackItem& layer) {
    layer.applySpread = 1;
    layer.applyObjectMatrix = multiplyMatrices(object.getWorldMatrix(), invertMatrix(camera.world));
    layer.applyCenter = camera.perspective
                            ? Vector3{camera.lens / camera.aperture, camera.aspect, 1.0}
                            : Vector3{1.0 / camera.orthoWidth, camera.aspect, 0.0};
}

}  // namespace

DockMappingSettings dockMappingOf(const MaterialStackItem& layer) {
    return {layer.mappingStyle, layer.getTextureTransform(), layer.tilingStyle, layer.tilingX,
            layer.tilingY};
}

void storeStackMapping(MaterialStackItem& layer, const DockMappingSettings& settings) {
    layer.mappingStyle = settings.mappingStyle;
    layer.setTextureTransform(settings.transform);
    layer.tilingStyle = settings.tilingStyle;
    layer.tilingX = std::max(1.0, settings.tilingX);
    layer.tilingY = std::max(1.0, settings.tilingY);
}

std::vector<DockLayer> layersWearingDockMaterial(Object& object, int dockPart) {
    std::vector<DockLayer> out;
    MaterialStackArray* stacks = object.getMaterialStacks(Object::kFront);
    if (!stacks || dockPart < 0 || dockPart >= stacks->count()) return out;
    const MaterialStackItem* dockLayer = (*stacks)[dockPart].getItem(0);
    if (!dockLayer) return out;
    const SceneMember* material = dockLayer->getMaterial();
    for (int part = 0; part < stacks->count(); ++part) {
        MaterialStackItem* first = (*stacks)[part].getItem(0);
        if (first && first->getMaterial() == material) out.push_back({part, first});
    }
    return out;
}

void storeDockMapping(const std::vector<Object*>& selection, int dockPart,
                      const DockMappingSettings& settings) {
    for (Object* object : selection) {
        if (!object) continue;
        const std::vector<DockLayer> layers = layersWearingDockMaterial(*object, dockPart);
        for (const DockLayer& at : layers)
            storeStackMapping(*at.layer, settings);
        if (!layers.empty()) object->syncMaterialStacks();
    }
}

bool isOneFragmentedObject(const std::vector<Object*>& selection) {
    const Object* reference = nullptr;
    for (const Object* object : selection) {
        if (isNull(object)) continue;
        const Object* counted = countedAs(selection, object);
        if (!reference) reference = counted;
        const bool fragmentOrWhole = object->hasStateFlag(Object::kStateIsFragment) ||
                                     object->hasStateFlag(Object::kStateHasFragments);
        if (counted != reference || !fragmentOrWhole) return false;
    }
    return reference != nullptr;
}

bool asksToSpread(const std::vector<Object*>& selection, int mappingStyle) {
    const auto objects = std::count_if(selection.begin(), selection.end(),
                                       [](const Object* o) { return !isNull(o); });
    return objects > 1 && mappingStyle != kMappingUV && mappingStyle != kMappingUVP;
}

void applyMappingStyle(const std::vector<Object*>& selection, int dockPart, int mappingStyle,
                       bool spread, const MappingCamera* camera) {
    const Projection whole =
        spread ? projectionOver(spreadBox(selection), mappingStyle) : Projection{};
    for (Object* object : selection) {
        if (isNull(object)) continue;
        const Projection own =
            spread ? whole : projectionOver(ownBox(selection, *object), mappingStyle);
        const std::vector<DockLayer> layers = layersWearingDockMaterial(*object, dockPart);
        for (const DockLayer& at : layers) {
            MaterialStackItem& layer = *at.layer;
            layer.applySpread = spread ? 1 : 0;
            layer.mappingStyle = mappingStyle;
            fitToTexture(*object, at.part, own, layer);
            if (mappingStyle == kMappingCamera && camera) {
                placeFromCamera(*object, *camera, layer);
                continue;
            }
            layer.applyObjectMatrix = object->getWorldMatrix();
            layer.applyCenter = own.centre;
        }
        if (!layers.empty()) object->syncMaterialStacks();
    }
}
