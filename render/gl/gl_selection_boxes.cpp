#include "render/gl/gl_selection_boxes.h"

#include <GL/gl.h>

#include "core/scene.h"
#include "core/timeline_playback.h"
#include "objects/base/object.h"
#include "objects/base/object_services.h"
#include "render/gl/gl_curve_drawing.h"
#include "render/gl/gl_draw_list.h"
#include "render/gl/gl_text_labels.h"
#include "render/transform_box_geometry.h"
#include "render/view_render_params.h"
#include "text/text_block.h"

namespace {

using transformbox::FlatBox;
using transformbox::HandleSquare;

const ColorF kPanelTitle{0.0f, 0.0f, 0.0f, 0.6f};
const ColorF kPanelSeparator{0.337f, 0.337f, 0.337f, 0.6f};
const ColorF kPanelBody{0.168f, 0.168f, 0.168f, 0.6f};
constexpr double kKnobLift = 0.07;
constexpr double kCheckboxSize = 0.77 * 16;

// displayColors entries of the selection marks.
constexpr int kOutlinePathColor = 0, kSelectedColor = 2, kFirstSelectedColor = 3,
              kBelowSelectionColor = 5, kParticleColor = 12, kTrackColor = 30, kKnobColor = 31;
constexpr int kSpringColor = kFirstSelectedColor;

void setBoxColor(const ColorF& c) {
    glColor3f(c[0], c[1], c[2]);
}

void sendVertex(const Vector3& v) {
    glVertex3d(v[0], v[1], v[2]);
}

template <size_t N>
void sendPoints(GLenum mode, const std::array<Vector3, N>& points) {
    glBegin(mode);
    for (const Vector3& p : points) sendVertex(p);
    glEnd();
}

void sendSquare(const HandleSquare& s) {
    glVertex3d(s.left, s.bottom, s.z);
    glVertex3d(s.right, s.bottom, s.z);
    glVertex3d(s.right, s.top, s.z);
    glVertex3d(s.left, s.top, s.z);
}

void fillPanelBox(const Bounds3D& box, const ColorF& c) {
    glColor4f(c[0], c[1], c[2], c[3]);
    glBegin(GL_QUADS);
    glVertex3d(box.minX, box.minY, 0);
    glVertex3d(box.maxX, box.minY, 0);
    glVertex3d(box.maxX, box.maxY, 0);
    glVertex3d(box.minX, box.maxY, 0);
    glEnd();
}

// While the animation plays the boxes would flicker along with every frame: they stay away,
// unless the view asks for the selection highlight regardless.
bool hiddenWhilePlaying(const ViewRenderParams& params) {
    return !params.selectionFlag1 && timelinePlayback().isPlaying();
}

// The first selected node above the object, stopping below the scene's root.
bool hasSelectedAncestor(const Object& object) {
    for (const DAGNode* parent = object.getParent(); parent && !parent->isRoot();
         parent = parent->getParent())
        if (parent->isSelected()) return true;
    return false;
}

bool isUnlinkedBlock(const TextBlock* block) {
    return block && block->IsLinked == TextBlock::kNotLinked;
}

bool isLinkedBlock(const TextBlock* block) {
    return block && !isUnlinkedBlock(block);
}

// How a text block's members are boxed: a linked block's null frames the whole block, its
// letters take no box of their own when the block is boxed through its selected null.
enum class BoxMode { ordinary, block, none };

BoxMode boxModeOf(Object& object, bool ancestorSelected) {
    if (object.isTextBlockNull())
        return isLinkedBlock(getObjectTextBlock(&object)) ? BoxMode::block : BoxMode::ordinary;
    const DAGNode* parent = object.getParent();
    if (ancestorSelected && parent && parent->isTextBlockNull() &&
        isLinkedBlock(getObjectTextBlock(&object)))
        return BoxMode::none;
    return BoxMode::ordinary;
}

Bounds3D boxOf(Object& object, BoxMode mode, const ViewRenderParams& params) {
    Bounds3D box;
    if (mode == BoxMode::block)
        object.computeSubtreeBounds(box, 0, false);
    else if (params.identityPlacement)
        box = object.getBounds(0);
    else
        object.computeBounds(box, 0);
    return box;
}

void drawShapePanel(const ViewRenderParams& params, double h) {
    using namespace transformbox;
    glEnable(GL_BLEND);
    const double p = params.orthoPixelSize;
    const Vector3 offset{params.auxInt1 * p, params.auxInt2 * p, 0.0};
    const auto moved = [&offset](Vector3 v) {
        return Vector3{v[0] + offset[0], v[1] + offset[1], v[2]};
    };
    Bounds3D title, separator, body;
    getShapePanelRects(params, title, separator, body);
    fillPanelBox(title, kPanelTitle);
    fillPanelBox(separator, kPanelSeparator);
    fillPanelBox(body, kPanelBody);
    const AString* labels[] = {&params.auxText1, &params.auxText2, &params.auxText3,
                               &params.auxText4};
    int lastRow = 0;
    for (int k = 1; k <= kSliderCount; ++k) {
        if (!hasShapeSlider(params, k)) continue;
        Vector3 start, end, knob, label;
        getShapePanelPoint(start, k, params, 0.0, false);
        getShapePanelPoint(end, k, params, 1.0, false);
        getShapePanelPoint(knob, k, params, shapeSliderValue(params, k), false);
        getShapePanelPoint(label, k, params, 0.0, true);
        knob[2] += kKnobLift;
        drawShapeSliderRow(params, h, *labels[k - 1], moved(label), moved(start), moved(end),
                           moved(knob));
        lastRow = k;
    }
    if (params.auxFlag5) {
        Vector3 q;
        getShapePanelPoint(q, lastRow + 1, params, 0.0, true);
        drawShapeCheckboxRow(params, h, AString(" Convert To Paths"), moved(q),
                             params.auxFlag6 != 0);
    }
    glDisable(GL_BLEND);
}

void drawFlatBox(const ViewRenderParams& params, const std::array<Vector3, 8>& corners,
                 const Vector3& pivot, double turn) {
    const double p = params.orthoPixelSize;
    const FlatBox box = transformbox::flatBoxOf(corners, pivot, turn, p);
    glLineWidth(2);
    sendPoints(GL_LINE_LOOP, box.outline);
    glColor3f(1, 0, 0);
    glBegin(GL_QUADS);
    for (size_t i = 0; i < 7; ++i) sendSquare(box.handles[i]);
    glEnd();
    sendPoints(GL_LINE_STRIP, box.rotateBase);
    sendPoints(GL_LINE_STRIP, box.rotateArc);
    glBegin(GL_QUADS);
    sendSquare(box.handles[7]);
    glEnd();
    sendPoints(GL_LINES, box.pivotCross);
    if (transformbox::hasShapePanel(params))
        drawShapePanel(params, transformbox::kHandlePixels * p);
    glLineWidth(1);
}

}  // namespace

void drawSpringSystemGL(const ViewRenderParams& params, Object& object) {
    const AttachedSimulation* simulation = object.getSpringSystem();
    SimulationDisplay shown;
    if (!simulation || !simulation->describeForDisplay(shown)) return;
    glPointSize(5);
    glBegin(GL_POINTS);
    for (size_t i = 0; i < shown.particles.size(); ++i) {
        if (shown.pinned[i])
            glColor3f(0, 0, 1);
        else
            setBoxColor(params.displayColors[kParticleColor]);
        sendVertex(shown.particles[i]);
    }
    glEnd();
    setBoxColor(params.displayColors[kSpringColor]);
    glLineWidth(1);
    glBegin(GL_LINES);
    const int count = int(shown.particles.size());
    for (const std::array<int32_t, 2>& spring : shown.springs) {
        if (spring[0] < 0 || spring[1] < 0 || spring[0] >= count || spring[1] >= count) continue;
        sendVertex(shown.particles[size_t(spring[0])]);
        sendVertex(shown.particles[size_t(spring[1])]);
    }
    glEnd();
}

void drawSelectionBox(Object& object, const ViewRenderParams& params) {
    if (params.draw2D) return;
    if (object.hasStateFlag(Object::kStateCullFront) && object.hasStateFlag(Object::kStateCullBack))
        return;
    if (params.finalQuality && !object.isDisplayed()) return;
    const bool ancestorSelected = hasSelectedAncestor(object);
    if (!object.isSelected() && !ancestorSelected) return;
    const BoxMode mode = boxModeOf(object, ancestorSelected);
    if (mode == BoxMode::none) return;
    const bool standalone = object.hasStateFlag(Object::kStateStandalone);
    // The parts of a cluster that moves as one take no box of their own below its selection.
    if (ancestorSelected && mode == BoxMode::ordinary && !standalone) return;
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    glPushMatrix();
    // The particles are world positions: drawn before the object's placement.
    drawSpringSystemGL(params, object);
    if (mode != BoxMode::block && !params.identityPlacement)
        glMultMatrixd(object.getWorldMatrix().m.data());
    glDisable(GL_LIGHTING);
    const int color = ancestorSelected        ? kBelowSelectionColor
                      : object.isFirstSelected() ? kFirstSelectedColor
                                                 : kSelectedColor;
    setBoxColor(params.displayColors[size_t(color)]);
    Bounds3D box = boxOf(object, mode, params);
    Vector3 centre = boxCenter(box);
    if (isNullPrimitive(object) && mode == BoxMode::ordinary) {
        const Vector3 o = object.getTransform().getOrigin();
        box = Bounds3D({box.minX + o[0], box.minY + o[1], box.minZ + o[2]},
                       {box.maxX + o[0], box.maxY + o[1], box.maxZ + o[2]});
        centre = {centre[0] + o[0], centre[1] + o[1], centre[2] + o[2]};
    }
    if (!box.isEmpty()) drawBoundsBox(params, box, centre, nullptr);
    glPopMatrix();
}

void drawPathTransformBox(Scene*, const ViewRenderParams& params) {
    if (!params.show2DOutlinePaths || params.hideCurveHandles) return;
    glDisable(GL_LIGHTING);
    setBoxColor(params.displayColors[kOutlinePathColor]);
    std::array<Vector3, 8> corners;
    for (size_t i = 0; i < 8; ++i)
        corners[i] = {params.pathParameters[3 * i], params.pathParameters[3 * i + 1],
                      params.pathParameters[3 * i + 2]};
    const Vector3 pivot{params.pathParameters[24], params.pathParameters[25],
                        params.pathParameters[26]};
    drawTransformBox(params, corners, pivot, &params.pathMatrix);
}

void drawBoundsBox(const ViewRenderParams& params, const Bounds3D& box, const Vector3& centre,
                   const Matrix4* placement) {
    if (hiddenWhilePlaying(params)) return;
    drawTransformBox(params, transformbox::boxCornersNumbered(box), centre, placement);
}

void drawTransformBox(const ViewRenderParams& params, const std::array<Vector3, 8>& corners,
                      const Vector3& pivot, const Matrix4* placement) {
    if (hiddenWhilePlaying(params)) return;
    const double turn = transformbox::placementTurnDegrees(placement);
    const std::array<Vector3, 8> c =
        transformbox::placeBoxCorners(corners, placement, params.draw2D != 0);
    if (params.draw2D) {
        drawFlatBox(params, c, pivot, turn);
        return;
    }
    sendPoints(GL_LINE_LOOP, std::array<Vector3, 4>{c[0], c[1], c[3], c[2]});
    sendPoints(GL_LINE_LOOP, std::array<Vector3, 4>{c[4], c[5], c[7], c[6]});
    sendPoints(GL_LINES, std::array<Vector3, 8>{c[0], c[4], c[1], c[5], c[2], c[6], c[3], c[7]});
}

void drawShapeSliderRow(const ViewRenderParams& params, double h, const AString& label,
                        const Vector3& labelPoint, const Vector3& start, const Vector3& end,
                        const Vector3& knob) {
    drawWorldLabel(params, label, labelPoint[0], labelPoint[1], labelPoint[2], false, nullptr,
                   nullptr, 1.0);
    setBoxColor(params.displayColors[kTrackColor]);
    glBegin(GL_QUADS);
    glVertex3d(start[0], start[1] - h / 4, start[2]);
    glVertex3d(start[0], start[1] + h / 4, start[2]);
    glVertex3d(end[0], end[1] + h / 4, end[2]);
    glVertex3d(end[0], end[1] - h / 4, end[2]);
    glEnd();
    setBoxColor(params.displayColors[kKnobColor]);
    drawFilledDisc(knob[0], knob[1], float(transformbox::kKnobPixels * params.orthoPixelSize),
                   knob[2]);
}

void drawShapeCheckboxRow(const ViewRenderParams& params, double, const AString& label,
                          const Vector3& q, bool ticked) {
    const double p = params.orthoPixelSize;
    drawWorldLabel(params, label, q[0] + 16 * p, q[1], q[2], false, nullptr, nullptr, 1.0);
    const double b = kCheckboxSize * p;
    const std::array<Vector3, 5> box{Vector3{q[0], q[1] + 0.3 * b, q[2]},
                                     Vector3{q[0] + b, q[1] + 0.3 * b, q[2]},
                                     Vector3{q[0] + b, q[1] + 1.3 * b, q[2]},
                                     Vector3{q[0], q[1] + 1.3 * b, q[2]},
                                     Vector3{q[0], q[1] + 0.3 * b, q[2]}};
    if (ticked) {
        setBoxColor(params.displayColors[kKnobColor]);
        glBegin(GL_QUADS);
        for (size_t i = 0; i < 4; ++i) sendVertex(box[i]);
        glEnd();
    }
    setBoxColor(params.displayColors[kTrackColor]);
    glLineWidth(2);
    sendPoints(GL_LINE_LOOP, box);
    glLineWidth(1);
}
