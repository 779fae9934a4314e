#include "render/gl/gl_object_drawing.h"
#include "render/gl/gl_draw_list.h"
#include "render/gl/gl_frame_state.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <vector>

#include "core/matrix_ops.h"
#include "core/scene.h"
#include "geometry/packed_obj_db.h"
#include "materials/material_stack.h"
#include "materials/material_x.h"
#include "objects/base/object_ports.h"
#include "objects/extrusion/object_x.h"
#include "profiles/profile.h"
#include "render/gl/gl_curve_drawing.h"
#include "render/gl/gl_entry_points.h"
#include "render/gl/gl_programs.h"
#include "render/render_services.h"
#include "render/view_render_params.h"

namespace {

constexpr GLushort kGhostLineStipple = 0xAAAA;
constexpr float kSelectionShade = 0.75f;

enum WireColour : int { kWire = 1, kSelected = 2, kPrimarySelected = 3, kChildOfSelection = 5 };

// ------------------------------------------------------------------ stipple masks

// A mask whose rows repeat the 32-bit values with their period.
StippleMask maskOfRows(std::initializer_list<uint32_t> period) {
    StippleMask mask{};
    const int n = int(period.size());
    for (int row = 0; row < 32; ++row) {
        const uint32_t v = *(period.begin() + row % n);
        for (int b = 0; b < 4; ++b)
            mask[row * 4 + b] = uint8_t(v >> (24 - 8 * b));
    }
    return mask;
}

StippleMask sparseMask() {
    StippleMask mask{};
    const uint32_t rows[4] = {0x80000000u, 0x00800000u, 0x00008000u, 0x00000080u};
    for (int k = 0; k < 4; ++k)
        for (int b = 0; b < 4; ++b)
            mask[(8 * k) * 4 + b] = uint8_t(rows[k] >> (24 - 8 * b));
    return mask;
}

// ------------------------------------------------------------------ object tests

bool hasState(Object& object, uint32_t bits) {
    return (object.getStateFlags() & bits) == bits;
}

// A parent below the scene's root is selected.
bool isChildOfSelection(Object& object) {
    for (DAGNode* parent = object.getParent(); parent && !parent->isRoot();
         parent = parent->getParent())
        if (parent->isSelected()) return true;
    return false;
}

// Hidden objects are drawn only when the view asks for them; null primitives never.
bool isDrawn(Object& object, const ViewRenderParams& params) {
    if (isNullPrimitive(object)) return false;
    if (params.drawHiddenObjects) return true;
    if (!object.isVisibleInTree()) return false;
    for (DAGNode* parent = object.getParent();
         parent && parent->getMemberType() == kMemberTypeObject; parent = parent->getParent())
        if (!parent->isVisibleInTree()) return false;
    return true;
}

// The visibility the walk tests layers with.
double walkVisibility(Object& object, const ViewRenderParams& params, int pass) {
    if (params.draw2D)
        return object.isSelected() ? params.ghostOpacitySelected : params.ghostOpacityUnselected;
    if (params.finalQuality && pass != kDepthPrepass) return object.getOpacity();
    return 1.0;
}

int qualityOf(const ViewRenderParams& params) {
    if (params.draw2D) return kQualityPreview2D;
    return params.finalQuality ? kQualityRender : kQualityPreview;
}

// The colour the object's wires and outlines take, by its selection.
ColorF wireColour(Object& object, const ViewRenderParams& params) {
    const auto& colours = params.displayColors;
    const auto shaded = [](const ColorF& c) {
        return ColorF{kSelectionShade * c[0], kSelectionShade * c[1], kSelectionShade * c[2], 1};
    };
    if (!params.selectionFlag2 && !params.selectionFlag1) return colours[kWire];
    if (isChildOfSelection(object)) return shaded(colours[kChildOfSelection]);
    if (object.isSelected())
        return shaded(colours[object.isFirstSelected() ? kPrimarySelected : kSelected]);
    return colours[kWire];
}

// The index of the object in a list of names, or -1.
int indexInList(Object& object, const NameRefArray& list) {
    for (int i = 0; i < list.count(); ++i)
        if (list[i].getValue() == static_cast<SceneMember*>(&object)) return i;
    return -1;
}

uint8_t entryByte(const ByteArray& bytes, const NameRefArray& list, int index) {
    return bytes.count() == list.count() ? bytes[index] : 0;
}

void enablePolygonStipple(const StippleMask& mask) {
    glPolygonStipple(mask.data());
    glEnable(GL_POLYGON_STIPPLE);
}

// ------------------------------------------------------------------ placement and stipples

void placeObject(Object& object, const ViewRenderParams& params, int index) {
    glPushMatrix();
    Matrix4 placement;
    if (!params.identityPlacement)
        placement = object.getWorldMatrix();
    else if (params.draw2D)
        placement = makeTranslationMatrix(0, 0, -index);
    glMultMatrixd(placement.m.data());
}

void setLighting(const ViewRenderParams& params) {
    if (params.displayMode == 0) {
        glDisable(GL_LIGHTING);
    } else {
        glEnable(GL_LIGHTING);
        glShadeModel(GL_SMOOTH);
    }
}

// The fade of an animated visibility, in the views only. True when a stipple was set.
bool applyFadeStipple(Object& object, const ViewRenderParams& params) {
    const double fade = object.getOpacity();
    if (params.identityPlacement || params.noFadeStipple || params.finalQuality || !(fade < 1.0))
        return false;
    enablePolygonStipple(fadeStipple(fade));
    return true;
}

// Objects outside a soloed track stand as ghosts in the views.
bool applyTrackGhost(Object& object, const ViewRenderParams& params,
                     const GLFrameSoloState& solo) {
    RenderServices& services = renderServices();
    if (!services.hasTrackManager() || params.finalQuality || !solo.anySolo ||
        services.nodeSoloState(object) != 1)
        return false;
    enablePolygonStipple(ghostStipple());
    return true;
}

// The ghost rules: the track's solo state without an object list, the second list with one. The
// entry byte of the object's list entry, 0 when it has none.
uint8_t applyGhostRules(Object& object, const ViewRenderParams& params,
                        const GLFrameSoloState& solo, bool& stippled) {
    if (params.objectList.isEmpty()) {
        stippled |= applyTrackGhost(object, params, solo);
        return 0;
    }
    const int ghost = indexInList(object, params.ghostList);
    if (ghost >= 0) {
        enablePolygonStipple(ghostStipple());
        glEnable(GL_LINE_STIPPLE);
        glLineStipple(1, kGhostLineStipple);
        stippled = true;
        return entryByte(params.ghostListFlags, params.ghostList, ghost);
    }
    if (params.draw2D && object.getObjectKind() == Object::kKindExtruded) {
        const int entry = indexInList(object, params.objectList);
        if (entry >= 0) return entryByte(params.objectListFlags, params.objectList, entry);
    }
    return 0;
}

void stippleOff() {
    glDisable(GL_POLYGON_STIPPLE);
    glDisable(GL_LINE_STIPPLE);
}

void setInterleavedArrays(const PackedObjDB& mesh) {
    glColor4f(1, 1, 1, 1);
    glInterleavedArrays(GL_T2F_N3F_V3F, sizeof(PackedVertex), mesh.vertices.data());
}

void disableClientArrays() {
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

const GLuint* groupIndexes(const PackedObjDB& mesh, const PackedElement& group) {
    return reinterpret_cast<const GLuint*>(mesh.corners.data() + group.first);
}

// The outline display: every face group as a loop in the wire colour.
void drawOutlineLoops(const PackedObjDB& mesh, const ColorF& colour) {
    glColor4f(colour[0], colour[1], colour[2], colour[3]);
    for (const PackedElement& group : mesh.elements)
        glDrawElements(GL_LINE_LOOP, group.count, GL_UNSIGNED_INT, groupIndexes(mesh, group));
    glDrawCounts().faceGroups += mesh.elements.count();
    glDrawCounts().drawCalls += mesh.elements.count();
}

// An extruded object in 2D drawing: its outline, and when selected its points and handles.
void drawFlatOutline(Object& object, const ViewRenderParams& params, uint8_t entry) {
    auto* extruded = dynamic_cast<ObjectX*>(&object);
    if (!extruded) return;
    const bool lighting = glIsEnabled(GL_LIGHTING), blending = glIsEnabled(GL_BLEND);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    Profile* profile = extruded->getOutlineProfile();
    const ProfileGeometry* flattened = extruded->getFlattenedOutline(true, false);
    const bool selected = object.isSelected();
    glLineWidth(selected ? 2.0f : 1.0f);
    const double opacity = selected ? params.ghostOpacitySelected : params.ghostOpacityUnselected;
    InputProfile2* outline = profile ? profile->getOutline() : nullptr;
    if (profile)
        drawProfileOutline(outline, flattened, params, opacity, selected,
                           selected && object.isFirstSelected(), isChildOfSelection(object));
    if (!params.finalQuality) stippleOff();
    if (entry == 0 && params.showCurveHandles && selected && profile) {
        glDisable(GL_BLEND);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        drawCurvePoints(object.getScene(), params, outline, params.hideCurveHandles != 0);
        glDisable(GL_BLEND);
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_LIGHTING);
        disableTextureTargets();
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        drawCurveHandles(object.getScene(), params, outline, false);
    }
    glLineWidth(1.0f);
    if (blending) glEnable(GL_BLEND);
    if (lighting) glEnable(GL_LIGHTING);
}

// ------------------------------------------------------------------ the walk

// A segment of a wireframe: both ends carry the normal of its first vertex.
void addSegment(const PackedObjDB& mesh, int from, int to) {
    const int n = mesh.vertices.count();
    if (from < 0 || from >= n || to < 0 || to >= n) return;
    const PackedVertex& a = mesh.vertices[from];
    const PackedVertex& b = mesh.vertices[to];
    glNormal3f(a.nx, a.ny, a.nz);
    glVertex3f(a.x, a.y, a.z);
    glVertex3f(b.x, b.y, b.z);
}

// The group's corners as a closed loop of segments.
void addClosedLoop(const PackedObjDB& mesh, const PackedElement& group) {
    const int* corners = mesh.corners.data() + group.first;
    for (int i = 0; i < group.count; ++i)
        addSegment(mesh, corners[(i + group.count - 1) % group.count], corners[i]);
}

// Lines of a Wireframe or HiddenLine group: its edge list when it has one, else its loop.
void drawGroupLines(Object& object, const Object::DisplayGeometry& geometry,
                    const PackedElement& group, const MaterialX& material, bool loopWithoutList,
                    const ViewRenderParams& params) {
    const PackedObjDB& mesh = *geometry.drawMesh;
    glLineWidth(float(material.getLineWidth()));
    // The wire of a deformed object follows its dynamic geometry.
    object.getDynamicGeometry(qualityOf(params), nullptr);
    glBegin(GL_LINES);
    const auto* edges = geometry.getElementOutline(group.extra);
    if (group.extra == -1 || (!edges && loopWithoutList)) {
        addClosedLoop(mesh, group);
    } else if (edges) {
        for (const auto& edge : *edges)
            addSegment(mesh, edge[0], edge[1]);
    }
    glEnd();
    glLineWidth(1.0f);
}

// The HiddenLine fill of the depth pre-pass, pushed back behind the lines.
void drawHiddenFill(const PackedObjDB& mesh, const PackedElement& group,
                    const MaterialX& material) {
    const bool fill = material.getUseHiddenFillMaterial();
    if (fill) {
        glDisable(GL_LIGHTING);
        const ColorF& c = material.hiddenFillColor();
        glColor4f(c[0], c[1], c[2], c[3]);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    } else {
        glColor4f(1, 1, 1, 1);
    }
    glPolygonOffset(1.0f, 2.0f);
    glEnable(GL_POLYGON_OFFSET_FILL);
    drawFaceGroup(mesh, group.kind, group.count, groupIndexes(mesh, group));
    glDisable(GL_POLYGON_OFFSET_FILL);
    if (fill) glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
}

// The polygons of consecutive face groups of one layer, gathered as triangle fans (as OpenGL
// draws a polygon) and drawn with one call where each group would take its own.
class FaceBatch {
  public:
    void add(const PackedObjDB& mesh, const PackedElement& group) {
        const int* corners = mesh.corners.data() + group.first;
        for (int i = 1; i + 1 < group.count; ++i)
            for (int corner : {corners[0], corners[i], corners[i + 1]})
                indexes_.push_back(GLuint(corner));
        ++groups_;
    }
    // Draws what was gathered; called before anything changes the drawing state.
    void flush() {
        GLDrawCounts& counts = glDrawCounts();
        if (!indexes_.empty()) {
            glDrawElements(GL_TRIANGLES, GLsizei(indexes_.size()), GL_UNSIGNED_INT,
                           indexes_.data());
            ++counts.drawCalls;
        }
        counts.faceGroups += groups_;
        groups_ = 0;
        indexes_.clear();
    }

  private:
    std::vector<GLuint> indexes_;
    long groups_ = 0;
};

void drawGroupByStyle(Object& object, const Object::DisplayGeometry& geometry,
                      const PackedElement& group, const MaterialX& material, int pass,
                      const ViewRenderParams& params, FaceBatch& batch) {
    const PackedObjDB& mesh = *geometry.drawMesh;
    const bool shaders = isShaderShadingEnabled(params);
    switch (material.getStyle()) {
        case MaterialX::kMatte:
            disableTextureTargets();
            // A hold-out leaves depth, not colour, in output.
            if (params.finalQuality && pass != kDepthPrepass) return;
            break;
        case MaterialX::kShadowCatcher:
            if (!shaders) {
                disableTextureTargets();
                if (params.finalQuality) return;
            }
            break;
        case MaterialX::kWireframe:
            batch.flush();
            drawGroupLines(object, geometry, group, material, false, params);
            return;
        case MaterialX::kHiddenLine:
            batch.flush();
            if (pass == kDepthPrepass)
                drawHiddenFill(mesh, group, material);
            else
                drawGroupLines(object, geometry, group, material, true, params);
            return;
        default:
            break;
    }
    batch.add(mesh, group);
}

// Consecutive groups of one layer share its set-up; the textures of a program style still want
// their mipmapped filter on every unit they may sit on.
void refreshProgramFilters(const MaterialX& material, const ViewRenderParams& params) {
    const int style = material.getStyle();
    const bool programStyle = style == MaterialX::kStandard || style == MaterialX::kAbsolute ||
                              style == MaterialX::kFresnel || style == MaterialX::kShadowCatcher;
    if (!programStyle || !isShaderShadingEnabled(params)) return;
    const GLEntryPoints& e = glEntryPoints();
    if (!e.activeTextureARB) return;
    for (int unit : {0, 1, 2, 5, 6, 7}) {
        e.activeTextureARB(GL_TEXTURE0_ARB + unit);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    }
    e.activeTextureARB(GL_TEXTURE0_ARB);
}

int layerCount(Object& object) {
    int layers = 1;
    for (int side : {Object::kFront, Object::kBack}) {
        const MaterialStackArray* stacks = object.getStyleMaterialStacks(side);
        if (!stacks) continue;
        for (const MaterialStack& stack : *stacks)
            layers = std::max(layers, stack.getItemCount());
    }
    return layers;
}

}  // namespace

// ---------------------------------------------------------------------- public operations

GLDrawCounts& glDrawCounts() {
    static GLDrawCounts counts;
    return counts;
}


const StippleMask& fadeStipple(double visibility) {
    static const StippleMask none = sparseMask();
    static const StippleMask quarter = maskOfRows({0x88888888u, 0, 0, 0});
    static const StippleMask half = maskOfRows({0, 0x22222222u, 0, 0x88888888u});
    static const StippleMask threeQuarters = maskOfRows({0x55555555u, 0, 0xAAAAAAAAu, 0});
    static const StippleMask most = maskOfRows({0xAAAAAAAAu, 0x55555555u});
    if (visibility <= 0.0) return none;
    if (visibility < 0.25) return quarter;
    if (visibility < 0.5) return half;
    if (visibility < 0.75) return threeQuarters;
    return most;
}

const StippleMask& ghostStipple() {
    static const StippleMask ghost =
        maskOfRows({0x11111111u, 0x22222222u, 0x44444444u, 0x88888888u});
    return ghost;
}

void drawFaceGroup(const PackedObjDB& /*mesh*/, int groupKind, int count, const uint32_t* indexes) {
    const GLenum mode = groupKind == kElementPolyline ? GL_LINE_LOOP : GL_POLYGON;
    glDrawElements(mode, count, GL_UNSIGNED_INT, indexes);
    ++glDrawCounts().faceGroups;
    ++glDrawCounts().drawCalls;
}

void drawObjectLayersGL(const ViewRenderParams& params, Object& object,
                        const Object::DisplayGeometry& geometry, int pass, int groupKind,
                        LayerSetupRecord& record, LayerCallback callback) {
    if (!geometry.drawMesh) return;
    const PackedObjDB& mesh = *geometry.drawMesh;
    const double visibility = walkVisibility(object, params, pass);
    const bool suppressed = params.draw2D && params.displayMode == 0;

    const uint32_t flags = object.getStateFlags();
    const bool twoSides = flags & Object::kStateTwoPasses;
    const bool hideFront = flags & Object::kStateCullFront;
    const bool hideBack = flags & Object::kStateCullBack;
    const bool culling = twoSides || hideFront || hideBack;
    if (culling) glEnable(GL_CULL_FACE);

    const MaterialStackItem* previous = nullptr;
    bool filtersRefreshed = false;
    FaceBatch batch;
    const int layers = layerCount(object);
    for (int side = 0; side < (twoSides ? 2 : 1); ++side) {
        batch.flush();
        if ((twoSides && side == 1) || hideFront) glCullFace(GL_FRONT);
        if ((twoSides && side == 0) || hideBack) glCullFace(GL_BACK);
        if ((side == 0 && hideFront) || (side == 1 && hideBack)) continue;
        const int stackSide = side == 0 ? Object::kFront : Object::kBack;
        for (int layer = 0; layer < layers; ++layer) {
            bool draw = false;
            for (const PackedElement& group : mesh.elements) {
                if (group.kind != groupKind) continue;
                MaterialStack* stack = object.getWorkingMaterialStack(group.part, stackSide);
                MaterialStackItem* item = stack ? stack->getItem(layer) : nullptr;
                const auto* material =
                    item && item->active ? dynamic_cast<MaterialX*>(item->getMaterial()) : nullptr;
                if (!material) continue;
                // The opaque pass leaves see-through layers to the blended pass.
                if (pass == kOpaquePass &&
                    (visibility < 1.0 || material->getTransparency(true) > 0.0))
                    continue;
                if (item != previous) {
                    batch.flush();
                    draw = callback(object, *item, record);
                    ++glDrawCounts().layerSetups;
                    filtersRefreshed = false;
                } else if (!filtersRefreshed) {
                    // The same filter for the rest of the run: once is enough.
                    refreshProgramFilters(*material, params);
                    filtersRefreshed = true;
                }
                previous = item;
                if (draw && !suppressed)
                    drawGroupByStyle(object, geometry, group, *material, pass, params, batch);
            }
        }
    }
    batch.flush();
    // The next object culls by its own flags.
    if (culling) glDisable(GL_CULL_FACE);
}

void drawObjectGL(Object& object, const ViewRenderParams& params, int index, const float* ambient,
                  int pass, uint8_t* mark, const GLFrameSoloState& solo) {
    if (hasState(object, Object::kStateCullFront | Object::kStateCullBack)) return;
    if (params.finalQuality && !object.isDisplayed()) return;
    const Object::DisplayGeometry* geometry = object.getDisplayGeometry(qualityOf(params), nullptr);
    if (!geometry || !geometry->drawMesh) return;

    placeObject(object, params, index);
    const ColorF wire = wireColour(object, params);
    glColor3f(wire[0], wire[1], wire[2]);
    const bool drawn = isDrawn(object, params);
    if (drawn) {
        setLighting(params);
        bool stippled = applyFadeStipple(object, params);
        const uint8_t entry = applyGhostRules(object, params, solo, stippled);
        setInterleavedArrays(*geometry->drawMesh);
        if (params.displayMode != 0) {
            LayerSetupRecord record{&params, ambient, false};
            drawObjectLayersGL(params, object, *geometry, pass, kElementFace, record,
                               pass == kDepthPrepass ? acceptLayer : setupLayerGL);
            if (mark && pass != kDepthPrepass) *mark = (*mark || record.reflectionPass) ? 1 : 0;
        }
        if (!params.draw2D && params.displayMode == 0) drawOutlineLoops(*geometry->drawMesh, wire);
        if (params.draw2D)
            drawFlatOutline(object, params, entry);
        else if (!params.finalQuality && stippled)
            stippleOff();
        disableClientArrays();
    }
    glPopMatrix();
    glDisable(GL_LIGHTING);
    disableTextureTargets();
}

void drawReflectionPassGL(const Object::DisplayGeometry& geometry, Object& object,
                          const ViewRenderParams& params) {
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glPushAttrib(GL_CURRENT_BIT | GL_DEPTH_BUFFER_BIT | GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT |
                 GL_TEXTURE_BIT);
    // Only where the opaque pass left this very surface: the same placement, the same depth.
    glDepthFunc(GL_EQUAL);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    disableTextureTargets();
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    LayerSetupRecord record{&params, nullptr, false};
    drawObjectLayersGL(params, object, geometry, kReflectionPass, kElementFace, record,
                       setupReflectionLayerGL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glPopAttrib();
    glBindTexture(GL_TEXTURE_2D, GLuint(bound));
}

void drawObjectReflectionGL(Object& object, const ViewRenderParams& params, int index,
                            const float* ambient, const GLFrameSoloState& solo) {
    (void)ambient;  // the reflection adds light of its own
    if (hasState(object, Object::kStateCullFront | Object::kStateCullBack)) return;
    if (params.finalQuality && !object.isDisplayed()) return;
    placeObject(object, params, index);
    setLighting(params);
    bool stippled = applyFadeStipple(object, params);
    stippled |= applyTrackGhost(object, params, solo);
    const Object::DisplayGeometry* geometry = object.getDisplayGeometry(qualityOf(params), nullptr);
    if ((params.drawHiddenObjects || object.isVisibleInTree()) && geometry && geometry->drawMesh) {
        setInterleavedArrays(*geometry->drawMesh);
        if (params.displayMode != 0) drawReflectionPassGL(*geometry, object, params);
        disableClientArrays();
    }
    if (!params.finalQuality && stippled) glDisable(GL_POLYGON_STIPPLE);
    glPopMatrix();
    glDisable(GL_LIGHTING);
    disableTextureTargets();
}
