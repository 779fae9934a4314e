#include "render/gl/gl_draw_list.h"

#include <cmath>
#include <functional>

#include "core/matrix_ops.h"
#include "materials/material_stack.h"
#include "materials/material_x.h"
#include "objects/base/object.h"
#include "objects/cameras/camera.h"
#include "objects/extrusion/object_x.h"
#include "objects/groups/object_c.h"
#include "objects/primitives/object_p.h"
#include "profiles/profile.h"
#include "render/gl/gl_layer_setup.h"
#include "render/gl/gl_programs.h"
#include "render/view_render_params.h"

namespace {

// True at the first of the object's front working stacks that meets the rule.
bool anyFrontStack(Object& object, const std::function<bool(const MaterialStack&)>& rule) {
    const MaterialStackArray* stacks = object.getStyleMaterialStacks(Object::kFront);
    const int parts = stacks ? stacks->count() : 0;
    for (int part = 0; part < parts; ++part) {
        const MaterialStack* stack = object.getWorkingMaterialStack(part, Object::kFront);
        if (stack && rule(*stack)) return true;
    }
    return false;
}

// Some active layer's material lets what lies behind show through.
bool hasTransparency(const MaterialStack& stack) {
    for (int i = 0; i < stack.getItemCount(); ++i) {
        const MaterialStackItem* item = stack.getItem(i);
        const auto* m =
            item && item->active ? dynamic_cast<MaterialX*>(item->getMaterial()) : nullptr;
        bool refracts = false;
        if (m && m->hasTransparency(false, refracts)) return true;
    }
    return false;
}

bool isAnimatedCycleFace(Object& object) {
    auto* extruded = dynamic_cast<ObjectX*>(&object);
    const Profile* face = extruded ? extruded->getFace() : nullptr;
    return face && face->getProfileKind() == Profile::kKindCycle;
}

Bounds3D drawBox(Object& object, const ViewRenderParams& params, int level) {
    if (params.identityPlacement) return object.getBounds(level);
    Bounds3D box;
    object.getWorldBoundsAt(box, level);
    return box;
}

double eyeDistance(Object& object, const ViewRenderParams& params) {
    const Bounds3D box =
        drawBox(object, params, params.finalQuality ? kQualityRender : kQualityPreview);
    const Vector3 centre = {(box.minX + box.maxX) / 2, (box.minY + box.maxY) / 2,
                            (box.minZ + box.maxZ) / 2};
    const Vector3& eye = params.eyePosition;
    const double dx = eye[0] - centre[0], dy = eye[1] - centre[1], dz = eye[2] - centre[2];
    const double squared = dx * dx + dy * dy + dz * dz;
    return squared > 0.0 ? std::sqrt(squared) : 0.0;
}

// A pass list while it is filled: indexes with their distances, kept in increasing distance.
struct SortedPass {
    IntArray indexes;
    DoubleArray distances;

    void insert(int index, double distance, bool byDistance) {
        int at = distances.count();
        if (byDistance) {
            for (int i = 0; i < distances.count(); ++i)
                if (distances[i] > distance) {
                    at = i;
                    break;
                }
        }
        indexes.insertAfter(index, at - 1);
        distances.insertAfter(byDistance ? distance : 0.0, at - 1);
    }
};

}  // namespace

bool isNullPrimitive(const Object& object) {
    return object.getObjectKind() == Object::kKindPrimitive && object.isNullObject();
}

void collectDrawObjects(Object* object, DrawList* a, DrawList* b, DrawList* c) {
    if (!object) return;
    auto add = [&](Object* o) {
        for (DrawList* list : {a, b, c})
            if (list) list->append(o);
    };
    if (auto* cluster = dynamic_cast<ObjectC*>(object)) {
        const NameRefArray& members = cluster->getMembers();
        for (const NameRef& member : members)
            if (Object* o = Object::fromMember(member.getValueAs<SceneMember>())) add(o);
    }
    add(object);
}

bool isOutsideView(Camera& camera, Object& object, const ViewRenderParams& params, int levelA,
                   int levelB) {
    if (isAnimatedCycleFace(object)) {
        // The cycle's current face decides the box; asking for it brings the geometry up to date.
        Bounds3D unused;
        object.getWorldBoundsAt(unused, levelA);
    }
    Bounds3D box = params.identityPlacement ? object.getBounds(levelB) : Bounds3D();
    if (!params.identityPlacement) object.getWorldBounds(box, levelB);
    box.extend(transformPoint(object.getWorldMatrix(), object.getTransform().getOrigin()));
    if (camera.intersectsFrustum(box)) return false;
    return !object.isTextBlockNull();
}

bool usesLineStyles(Object& object) {
    return anyFrontStack(object, [](const MaterialStack& s) {
        return s.usesMaterialStyle(MaterialX::kWireframe) ||
               s.usesMaterialStyle(MaterialX::kHiddenLine);
    });
}

bool usesCartoonStyle(Object& object) {
    return anyFrontStack(object, [](const MaterialStack& s) {
        return s.usesMaterialStyle(MaterialX::kCartoon);
    });
}

bool needsDepthPrepass(Object& object, const ViewRenderParams& params) {
    return anyFrontStack(object, [&](const MaterialStack& s) {
        return (params.finalQuality && s.usesMaterialStyle(MaterialX::kMatte)) ||
               s.usesMaterialStyle(MaterialX::kHiddenLine);
    });
}

bool isSeeThrough(Object& object, const ViewRenderParams& params) {
    const bool faded = layerVisibility(object, params) < 1.0;
    return anyFrontStack(object,
                         [&](const MaterialStack& s) { return faded || hasTransparency(s); });
}

bool needsBlendPass(Object& object, const ViewRenderParams& params) {
    const bool faded = layerVisibility(object, params) < 1.0;
    const bool shaders = isShaderShadingEnabled(params);
    return anyFrontStack(object, [&](const MaterialStack& s) {
        const bool catcher = s.usesMaterialStyle(MaterialX::kShadowCatcher);
        if (catcher && shaders) return true;
        return (faded || hasTransparency(s)) && !catcher && !s.usesMaterialStyle(MaterialX::kMatte);
    });
}

void sortDrawPasses(const DrawList& list, IntArray& depthPass, IntArray& opaquePass,
                    IntArray& blendPass, Scene* /*scene*/, const ViewRenderParams& params) {
    depthPass.setCount(0);
    opaquePass.setCount(0);
    blendPass.setCount(0);
    const bool byDistance = !params.draw2D;
    const bool shaders = isShaderShadingEnabled(params);
    SortedPass p, q, r;
    for (int i = 0; i < list.count(); ++i) {
        Object& object = *list[i];
        if (shaders && isNullPrimitive(object)) continue;
        const double d = byDistance ? eyeDistance(object, params) : 0.0;
        if (params.depthOnly || needsDepthPrepass(object, params)) p.insert(i, d, byDistance);
        if (!params.depthOnly) {
            q.insert(i, d, byDistance);
            if (needsBlendPass(object, params)) r.insert(i, d, byDistance);
        }
    }
    depthPass.appendAll(p.indexes.data(), p.indexes.count());
    opaquePass.appendAll(q.indexes.data(), q.indexes.count());
    for (int i = r.indexes.count() - 1; i >= 0; --i)
        blendPass.append(r.indexes[i]);
}
