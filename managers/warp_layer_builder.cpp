#include "managers/warp_layer_builder.h"

#include <cmath>
#include <cstdio>

#include "core/bounds3d.h"
#include "core/dag_node.h"
#include "core/matrix_ops.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "core/transform.h"
#include "dynamics/warp_evaluation.h"
#include "geometry/packed_obj_db.h"
#include "materials/image_map.h"
#include "materials/material_x.h"
#include "materials/texture_sampler.h"
#include "objects/primitives/object_p.h"
#include "objects/primitives/primitive_meshes.h"
#include "objects/warps/warp_instance.h"
#include "objects/warps/warp_unit.h"
#include "platform/bitmap.h"

namespace {

using namespace warplayer;

constexpr int kRenderingSolid = 0, kRenderingSolidWithLines = 1;
constexpr int kLinesNone = 3;
constexpr int kShadingAbsolute = 0, kShadingShaded = 1, kShadingHighlights = 2;

ObjectP* findPlane(SceneX& scene, const char* name) {
    return ObjectP::fromMember(scene.findMember(kMemberTypeObject, name));
}

MaterialX* findOrMakeMaterial(SceneX& scene, const char* name) {
    if (auto* m = dynamic_cast<MaterialX*>(scene.findMember(kMemberTypeMaterial, name))) return m;
    return new MaterialX(&scene, name);
}

void findOrMakeImageMap(SceneX& scene, const std::string& name) {
    if (scene.findMember(kMemberTypeImageMap, name.c_str())) return;
    auto* map = new ImageMap(&scene, name.c_str());
    map->setImagePath(name.c_str());
    map->setThumbnail(nullptr);
}

void setColor(MaterialX& material, const ColorF& c) {
    const float rgba[4] = {c[0], c[1], c[2], c[3]};
    material.setColor(rgba);
}

ColorF colorOf(const NearColorF& c) {
    return {c[0], c[1], c[2], c[3]};
}

// The layer transform of the plane: its origin and translation put the plane's own extents
// (left and bottom from its lower left corner) where the layer's centre and position say.
Transform layerTransform(const WarpUnit& layer, const ObjectP& plane) {
    Transform t("trs", "xyz");
    const double ox = layer.SizeLeft - plane.getPrimVal1() / 2;
    const double oy = layer.SizeBottom - plane.getPrimVal2() / 2;
    t.setOrigin({ox + layer.TransCenter[0], oy + layer.TransCenter[1], layer.TransCenter[2]});
    t.setTranslate({layer.TransPos[0] - ox, layer.TransPos[1] - oy, layer.TransPos[2]});
    t.setRotate({layer.TransRot[0], layer.TransRot[1], layer.TransRot[2]});
    t.setRotateOrder(layer.forceXyzOrder ? "XYZ" : layer.getRotOrder());
    t.setScale({layer.TransScale[0], layer.TransScale[1], layer.TransScale[2]});
    return t;
}

// The front material's style and colour by the rendering style and the lines shown.
void applyRenderingStyle(MaterialX& front, const WarpUnit& layer) {
    if (layer.RenderingStyle == kRenderingSolid) {
        front.setStyle(MaterialX::kStandard);
        setColor(front, colorOf(layer.FillColor));
    }
    if (layer.LinesVisible == kLinesNone) {
        if (layer.RenderingStyle == kRenderingSolidWithLines) front.setStyle(MaterialX::kStandard);
        setColor(front, colorOf(layer.FillColor));
    }
}

// Every vertex of the warped plane where the same vertex of the reference plane is.
void copyPositions(PackedObjDB& to, const PackedObjDB& from) {
    if (to.vertices.count() != from.vertices.count()) return;
    for (int i = 0; i < to.vertices.count(); ++i) {
        to.vertices[i].x = from.vertices[i].x;
        to.vertices[i].y = from.vertices[i].y;
        to.vertices[i].z = from.vertices[i].z;
    }
}

ObjectP* createSizedPrimitive(ObjectP* o, double width, double height, double preview,
                              double render) {
    o->setPrimVal1(width);
    o->setPrimVal2(height);
    o->setSmoothnessPreview(preview);
    o->setSmoothnessRender(render);
    return o;
}

}  // namespace

std::string warpMediaMapName(const char* media, int layerId) {
    char name[256];
    std::snprintf(name, sizeof name, "%s%s%d", "|ExtMap", media, layerId);
    return name;
}

double warpStepForDetail(double level) {
    static constexpr double kSteps[10] = {10.0,     1.0,       0.1,       0.04,      1.0 / 45,
                                          1.0 / 95, 1.0 / 195, 1.0 / 295, 1.0 / 395, 1.0 / 495};
    const double whole = std::trunc(level);
    if (!(whole >= 1 && whole <= 10)) return kSteps[0];
    return kSteps[int(whole) - 1];
}

ObjectP* createWarpPlane(SceneX& scene, const char* name, double left, double right, double top,
                         double bottom, double previewSmoothness, double renderSmoothness) {
    const double width = left + right, height = top + bottom;
    return createSizedPrimitive(ObjectP::createPlaneObject(&scene, name, width, height, 0), width,
                                height, previewSmoothness, renderSmoothness);
}

ObjectP* createWarpFloor(SceneX& scene, const char* name, double left, double right, double top,
                         double bottom, double previewSmoothness, double renderSmoothness) {
    const double width = left + right, height = top + bottom;
    return createSizedPrimitive(ObjectP::createFloorObject(&scene, name, width, height, 0), width,
                                height, previewSmoothness, renderSmoothness);
}

ObjectP* createWarpCylinder(SceneX& scene, const char* name, double previewSmoothness,
                            double renderSmoothness) {
    ObjectP* o = createSizedPrimitive(ObjectP::createCylinderObject(&scene, name, 2, 20), 2, 20,
                                      previewSmoothness, renderSmoothness);
    o->setPrimVal3(2);
    return o;
}

int displaceByTexture(PackedObjDB& mesh, const TextureSampler& sampler, double scale, double offset,
                      int channel) {
    if (scale == 0) return 0;
    const double w = sampler.getWidth(), h = sampler.getHeight();
    for (PackedVertex& v : mesh.vertices) {
        float c[4] = {0, 0, 0, 0};
        const double s = v.u * w, t = v.v * h;
        sampler.sample(s, t, s, t, c);
        double value = 0;
        if (channel == 0)
            value = (c[0] + c[1] + c[2]) * 0.33333334f;
        else if (channel >= 1 && channel <= 4)
            value = c[channel - 1];
        v.z = float(v.z + value * scale + offset);
    }
    return 0;
}

namespace {

// The planes, made afresh when one is missing or the layer's geometry changed. False when one
// could not be made.
bool makePlanes(SceneX& scene, WarpUnit& layer, double preview, double render, ObjectP*& plane,
                ObjectP*& reference) {
    reference = findPlane(scene, kReferenceName);
    plane = findPlane(scene, kPlaneName);
    if (!reference || !plane || layer.geometryDirty) {
        delete reference;
        reference = createWarpPlane(scene, kReferenceName, layer.SizeLeft, layer.SizeRight,
                                    layer.SizeTop, layer.SizeBottom, preview, render);
        reference->setFlag(DAGNode::kVisible, false);
        delete plane;
        plane = createWarpPlane(scene, kPlaneName, layer.SizeLeft, layer.SizeRight, layer.SizeTop,
                                layer.SizeBottom, preview, render);
        layer.geometryDirty = 0;
    }
    return reference && plane;
}

// The front material, and the media it shows.
MaterialX& setUpFrontMaterial(SceneX& scene, WarpUnit& layer, ObjectP& plane, int layerId) {
    MaterialX& front = *findOrMakeMaterial(scene, kFrontMaterialName);
    front.resetToDefaults();
    setColor(front, colorOf(layer.LineUColor));
    front.setReflectivity(layer.Reflectivity);
    applyRenderingStyle(front, layer);
    front.setSpecular(0, 0);
    if (layer.RenderingStyle == kRenderingSolid) front.setStyle(MaterialX::kAbsolute);
    layer.planeAspect = (layer.SizeLeft + layer.SizeRight) / (layer.SizeTop + layer.SizeBottom);
    if (layer.hasFrontMedia) findOrMakeImageMap(scene, warpMediaMapName(kFrontMedia, layerId));
    front.setTransparency(layer.hasFrontMedia && layer.RenderingStyle == kRenderingSolid
                              ? 1.0 - layer.FillColor[3]
                              : 0.0);
    plane.setPartMaterial(0, kFrontMaterialName, 0);
    return front;
}

// The back material starts as a copy of the front one; back media make the plane two-sided.
MaterialX& setUpBackMaterial(SceneX& scene, const WarpUnit& layer, ObjectP& plane,
                             const MaterialX& front, int layerId) {
    MaterialX& back = *findOrMakeMaterial(scene, kBackMaterialName);
    back.copyFrom(front);
    plane.setStateFlag(Object::kStateTwoPasses, layer.hasBackMedia != 0);
    if (layer.hasBackMedia) findOrMakeImageMap(scene, warpMediaMapName(kBackMedia, layerId));
    plane.setPartMaterial(0, kBackMaterialName, 1);
    return back;
}

// The shading, which the back material follows; a draft shows both white.
void applyShading(const WarpUnit& layer, MaterialX& front, MaterialX& back, bool draft) {
    applyRenderingStyle(front, layer);
    switch (layer.RenderingShading) {
        case kShadingAbsolute:
            front.setSpecular(0, 0);
            if (layer.RenderingStyle == kRenderingSolid) front.setStyle(MaterialX::kAbsolute);
            break;
        case kShadingShaded:
            front.setSpecular(0, 0);
            break;
        case kShadingHighlights:
            front.setSpecular(layer.SpecularSharpness, layer.SpecularBrightness);
            break;
        default:
            break;
    }
    back.setStyle(front.getStyle());
    float rgba[4];
    front.getColor(rgba);
    back.setColor(rgba);
    double sharpness = 0, brightness = 0;
    front.getSpecular(sharpness, brightness, true);
    back.setSpecular(sharpness, brightness);
    if (draft) {
        const float white[4] = {1, 1, 1, 1};
        front.setColor(white);
        back.setColor(white);
    }
}

// The shadow plane, made afresh each time it is asked for.
void makeShadowPlane(SceneX& scene, const WarpUnit& layer, double preview, double render) {
    delete findPlane(scene, kShadowName);
    if (!layer.shadowEnabled) return;
    const double halfWidth = layer.shadowWidth / 2.0, halfHeight = layer.shadowHeight / 2.0;
    ObjectP* shadow = createWarpPlane(scene, kShadowName, halfWidth, halfWidth, halfHeight,
                                      halfHeight, preview, render);
    shadow->getTransform() = layer.shadowTransform;
    MaterialX& catcher = *findOrMakeMaterial(scene, kShadowMaterialName);
    catcher.resetToDefaults();
    catcher.setStyle(MaterialX::kShadowCatcher);
    shadow->setPartMaterial(0, kShadowMaterialName, 0);
}

// The warped plane starts from the reference, displaced by the media when asked, then each warp
// in turn. False without meshes.
bool warpThePlane(WarpUnit& layer, ObjectP& plane, ObjectP& reference, bool draft) {
    const int quality = draft ? kQualityPreview : kQualityRender;
    PackedObjDB* warped = plane.getDynamicGeometry(quality, nullptr);
    PackedObjDB* unwarped = reference.getDynamicGeometry(quality, nullptr);
    if (!warped || !unwarped) return false;
    copyPositions(*warped, *unwarped);
    if (layer.displaceFromMedia && layer.displacementSampler) {
        displaceByTexture(*unwarped, *layer.displacementSampler, layer.Displacement,
                          layer.DisplacementOffset, layer.DisplacementChannel);
        copyPositions(*warped, *unwarped);
        layer.geometryDirty = 1;  // the next build starts from an undisplaced reference
    }
    Matrix4Array elementMatrices(0, 10);
    const Matrix4 identity;
    for (int i = 0; i < 3; ++i) {
        const WarpInstance& warp = layer.instance(i);
        if (warp.style == kWarpNone) continue;
        applyWarp(layer, warp, *warped, *unwarped, elementMatrices, identity, identity, nullptr);
    }
    warped->computeVertexNormals(180.0, true);
    plane.markGeometryChanged();
    return true;
}

}  // namespace

bool buildWarpLayer(SceneX& scene, WarpUnit& layer, bool draft, int layerId) {
    // The table gives the step between subdivisions; an object's smoothness counts segments, so
    // the planes take its inverse (level 3: a step of 0.1, ten segments a side).
    const double preview = 1.0 / warpStepForDetail(layer.DraftGeometryDivisions);
    const double render = 1.0 / warpStepForDetail(layer.BestGeometryDivisions);
    ObjectP* plane = nullptr;
    ObjectP* reference = nullptr;
    if (!makePlanes(scene, layer, preview, render, plane, reference)) return false;
    const Transform placement = layerTransform(layer, *plane);
    plane->getTransform() = placement;
    plane->setStateFlag(Object::kStateCullFront, layer.CullFront != 0);
    plane->setStateFlag(Object::kStateCullBack, layer.CullBack != 0);

    MaterialX& front = setUpFrontMaterial(scene, layer, *plane, layerId);
    MaterialX& back = setUpBackMaterial(scene, layer, *plane, front, layerId);
    // Draft textures are the draft build's; the final build drops them.
    if (!draft) {
        layer.setFrontMediaSampler(nullptr);
        layer.setBackMediaSampler(nullptr);
    }
    applyShading(layer, front, back, draft);
    if (layer.hasReflectionMedia)
        findOrMakeImageMap(scene, warpMediaMapName(kReflectionMedia, layerId));
    makeShadowPlane(scene, layer, preview, render);

    if (!warpThePlane(layer, *plane, *reference, draft)) return false;
    plane->getTransform() = placement;
    return true;
}

Vector3 getWarpLayerCenter(SceneX& scene, const Transform& transform) {
    ObjectP* plane = findPlane(scene, kPlaneName);
    if (!plane) return {0.0, 0.0, 0.0};
    plane->getTransform() = transform;
    Bounds3D box;
    plane->getWorldBoundsAt(box, kQualityRender);
    return boxCenter(box);
}
