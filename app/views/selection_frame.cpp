#include "app/views/selection_frame.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/matrix_ops.h"

namespace {

constexpr double kFrameDegreesPerRadian = 57.2957786667;

struct Box {
    double minX = std::numeric_limits<double>::infinity();
    double minY = std::numeric_limits<double>::infinity();
    double maxX = -std::numeric_limits<double>::infinity();
    double maxY = -std::numeric_limits<double>::infinity();
    void add(const Vector2& p) {
        minX = std::min(minX, p[0]);
        minY = std::min(minY, p[1]);
        maxX = std::max(maxX, p[0]);
        maxY = std::max(maxY, p[1]);
    }
    bool isEmpty() const { return !(maxX >= minX && maxY >= minY); }
};

Matrix4 turnAbout(double degrees, const Vector2& centre) {
    return multiplyMatrices(
        multiplyMatrices(makeTranslationMatrix(-centre[0], -centre[1], 0.0),
                         makeEulerRotationMatrix(0.0, 0.0, degrees)),
        makeTranslationMatrix(centre[0], centre[1], 0.0));
}

bool within(double a, double b, double tolerance) { return std::abs(a - b) <= tolerance; }

// The frame-space point of an outline point; false when the frame cannot be inverted.
bool toFrameSpace(const SelectionFrame& frame, const Vector2& p, Vector2& out) {
    int result = 0;
    const Matrix4 inverse = invertMatrix(frame.transform, &result);
    if (result != 0) return false;
    out = transformPoint2D(inverse, p[0], p[1]);
    return true;
}

// The scale factors and the fixed point of a handle drag, by the handle (see frameDragMatrix).
void handleScale(int part, const SelectionFrame& f, const Vector2& local, double& sx, double& sy,
                 Vector2& anchor) {
    // A side without length cannot be stretched: its factor stays 1 rather than dividing by 0.
    const double fx = f.width > 0.0 ? local[0] / f.width : 0.0;
    const double fy = f.height > 0.0 ? local[1] / f.height : 0.0;
    const Vector2 c0 = f.corners[0], c1 = f.corners[1], c2 = f.corners[2];
    sx = sy = 1.0;
    switch (part) {
        case frameparts::kTopLeft: sx = 1 - fx, sy = 1 + fy, anchor = {c1[0], c1[1]}; break;
        case frameparts::kTopRight: sx = 1 + fx, sy = 1 + fy, anchor = {c0[0], c0[1]}; break;
        case frameparts::kBottomLeft: sx = 1 - fx, sy = 1 - fy, anchor = {c1[0], c2[1]}; break;
        case frameparts::kBottomRight: sx = 1 + fx, sy = 1 - fy, anchor = {c0[0], c2[1]}; break;
        case frameparts::kTopMiddle: sy = 1 + fy, anchor = {0.0, c0[1]}; break;
        case frameparts::kRightMiddle: sx = 1 + fx, anchor = {c0[0], 0.0}; break;
        case frameparts::kLeftMiddle: sx = 1 - fx, anchor = {c1[0], 0.0}; break;
        default: sy = 1 - fy, anchor = {0.0, c2[1]}; break;
    }
}

}  // namespace

Vector2 SelectionFrame::toOutline(const Vector2& framePoint) const {
    return transformPoint2D(transform, framePoint[0], framePoint[1]);
}

Vector2 SelectionFrame::handleInOutline(int part) const {
    const auto middle = [this](int a, int b) {
        return toOutline({(corners[a][0] + corners[b][0]) / 2, (corners[a][1] + corners[b][1]) / 2});
    };
    switch (part) {
        case frameparts::kTopLeft: return cornerInOutline(2);
        case frameparts::kTopRight: return cornerInOutline(3);
        case frameparts::kBottomLeft: return cornerInOutline(0);
        case frameparts::kBottomRight: return cornerInOutline(1);
        case frameparts::kTopMiddle: return middle(3, 2);
        case frameparts::kLeftMiddle: return middle(0, 2);
        case frameparts::kRightMiddle: return middle(1, 3);
        default: return middle(1, 0);
    }
}

Vector2 SelectionFrame::rotateHandleInOutline(double pixelSize) const {
    // The handle keeps its distance in pixels above the top edge however the frame is scaled:
    // the offset is measured in outline units along the frame's own up direction.
    const Vector2 top = handleInOutline(frameparts::kTopMiddle);
    const Vector3 up = transformVector(transform, {0.0, 1.0, 0.0});
    const double length = std::hypot(up[0], up[1]);
    if (!(length > 0.0)) return top;
    const double reach = kRotatePixels * pixelSize / length;
    return {top[0] + up[0] * reach, top[1] + up[1] * reach};
}

Vector2 SelectionFrame::centreInOutline() const {
    return toOutline({(corners[0][0] + corners[3][0]) / 2, (corners[0][1] + corners[3][1]) / 2});
}

SelectionFrame frameAroundPoints(std::span<const Vector2> points, double turnDegrees) {
    SelectionFrame frame;
    Box plain;
    for (const Vector2& p : points) plain.add(p);
    if (plain.isEmpty()) return frame;
    Box box = plain;
    if (turnDegrees != 0.0) {
        frame.transform = turnAbout(turnDegrees, {(plain.minX + plain.maxX) / 2,
                                                  (plain.minY + plain.maxY) / 2});
        const Matrix4 back = invertMatrix(frame.transform);
        box = Box{};
        for (const Vector2& p : points) box.add(transformPoint2D(back, p[0], p[1]));
    }
    frame.corners[0] = {box.minX, box.minY};
    frame.corners[1] = {box.maxX, box.minY};
    frame.corners[2] = {box.minX, box.maxY};
    frame.corners[3] = {box.maxX, box.maxY};
    frame.width = box.maxX - box.minX;
    frame.height = box.maxY - box.minY;
    const Vector2 centre = frame.centreInOutline();
    frame.pivot = {centre[0], centre[1], 0.0};
    frame.shown = true;
    return frame;
}

int hitFramePart(const SelectionFrame& frame, const Vector2& p, double pixelSize) {
    if (!frame.shown || !(pixelSize > 0.0)) return frameparts::kNone;
    const double tol = SelectionFrame::kGrabPixels * pixelSize;
    if (frame.hasArea()) {
        for (int part : {frameparts::kTopLeft, frameparts::kTopRight, frameparts::kBottomLeft,
                         frameparts::kBottomRight, frameparts::kTopMiddle, frameparts::kLeftMiddle,
                         frameparts::kRightMiddle, frameparts::kBottomMiddle}) {
            const Vector2 h = frame.handleInOutline(part);
            if (within(p[0], h[0], tol) && within(p[1], h[1], tol)) return part;
        }
    }
    if (within(p[0], frame.pivot[0], 2 * tol) && within(p[1], frame.pivot[1], 2 * tol))
        return frameparts::kPivot;
    const Vector2 knob = frame.rotateHandleInOutline(pixelSize);
    if (within(p[0], knob[0], tol) && within(p[1], knob[1], tol)) return frameparts::kRotate;
    Vector2 local;
    if (!toFrameSpace(frame, p, local)) return frameparts::kNone;
    const Vector2 c0 = frame.corners[0], c1 = frame.corners[1], c2 = frame.corners[2];
    if (c0[0] <= local[0] && local[0] <= c1[0] && c0[1] <= local[1] && local[1] <= c2[1])
        return frameparts::kInside;
    // A strip above the top edge's middle also moves, so that a thin frame can still be grabbed.
    const Vector3 ax = transformVector(frame.transform, {1.0, 0.0, 0.0});
    const Vector3 ay = transformVector(frame.transform, {0.0, 1.0, 0.0});
    const double sx = std::hypot(ax[0], ax[1]), sy = std::hypot(ay[0], ay[1]);
    const double reach = (SelectionFrame::kRotatePixels + 2.0) * pixelSize;
    const double isx = sx > 0.0 ? 1.0 / sx : 0.0, isy = sy > 0.0 ? 1.0 / sy : 0.0;
    const double middle = (c0[0] + c1[0]) / 2;
    if (within(local[0], middle, reach * isx) && c2[1] <= local[1] &&
        local[1] <= c2[1] + reach * 0.5 * isy)
        return frameparts::kInside;
    return frameparts::kNone;
}

double frameRotationDegrees(const Vector2& pivot, const Vector2& from, const Vector2& to, bool snap) {
    const double ax = from[0] - pivot[0], ay = from[1] - pivot[1];
    const double bx = to[0] - pivot[0], by = to[1] - pivot[1];
    if ((ax == 0.0 && ay == 0.0) || (bx == 0.0 && by == 0.0)) return 0.0;
    double angle = (std::atan2(by, bx) - std::atan2(ay, ax)) * kFrameDegreesPerRadian;
    if (snap) angle = 45.0 * std::trunc((angle + 22.5) / 45.0);
    return angle;
}

Matrix4 frameDragMatrix(int part, const SelectionFrame& atPress, const Vector2& pressWorld,
                        const Vector2& currentWorld, bool shift, bool alt, double* turnDegrees) {
    if (turnDegrees) *turnDegrees = 0.0;
    Vector2 pressLocal, currentLocal, pivotLocal;
    const Vector2 pivot{atPress.pivot[0], atPress.pivot[1]};
    if (!toFrameSpace(atPress, pressWorld, pressLocal) ||
        !toFrameSpace(atPress, currentWorld, currentLocal) ||
        !toFrameSpace(atPress, pivot, pivotLocal))
        return Matrix4();
    const Vector2 local{currentLocal[0] - pressLocal[0], currentLocal[1] - pressLocal[1]};
    if (frameparts::isScaleHandle(part)) {
        double sx = 1.0, sy = 1.0;
        Vector2 anchor;
        handleScale(part, atPress, local, sx, sy, anchor);
        if (shift && frameparts::isCorner(part)) sx = sy = std::max(sx, sy);
        if (alt) anchor = pivotLocal;
        return multiplyMatrices(
            multiplyMatrices(makeTranslationMatrix(-anchor[0], -anchor[1], 0.0),
                             makeScaleMatrix(sx, sy, 1.0)),
            makeTranslationMatrix(anchor[0], anchor[1], 0.0));
    }
    if (part == frameparts::kInside) return makeTranslationMatrix(local[0], local[1], 0.0);
    if (part == frameparts::kRotate) {
        const double angle = frameRotationDegrees(pivot, pressWorld, currentWorld, shift);
        if (turnDegrees) *turnDegrees = angle;
        return turnAbout(angle, pivot);
    }
    return Matrix4();
}

Matrix4 frameAppliedMatrix(int part, const Matrix4& drag, const SelectionFrame& atPress) {
    return part == frameparts::kRotate ? multiplyMatrices(atPress.transform, drag)
                                       : multiplyMatrices(drag, atPress.transform);
}
