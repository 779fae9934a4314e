#pragma once
// The selection frame of the vector drawing view: the box around what is selected, with its eight
// scale handles, its pivot and its rotate handle, and the arithmetic of dragging them. The box
// lives in its own frame space; `transform` takes frame space to outline space (row vectors: a
// point p maps to p x M), so a frame turned with a rotated outline stays snug around it.
//
// Everything here is plain arithmetic on the frame as it was at the press and the pointer now:
// a drag step never builds on the previous step, so rounding does not pile up and a drag that
// comes back to its press point gives the press state back.

#include <span>

#include "core/matrix4.h"
#include "core/vectors.h"
#include "render/transform_box_geometry.h"

// What a press grabbed of the frame (the hit record's part codes).
namespace frameparts {
inline constexpr int kNone = 0;
// The corners, named as the user sees them (outline y up).
inline constexpr int kTopLeft = 1, kTopRight = 2, kBottomLeft = 3, kBottomRight = 4;
inline constexpr int kTopMiddle = 5, kRightMiddle = 6, kLeftMiddle = 7, kBottomMiddle = 8;
inline constexpr int kInside = 9, kPivot = 10, kRotate = 11;
inline bool isScaleHandle(int part) { return part >= kTopLeft && part <= kBottomMiddle; }
inline bool isCorner(int part) { return part >= kTopLeft && part <= kBottomRight; }
}  // namespace frameparts

struct SelectionFrame {
    // Handle squares reach kHandlePixels from their centre (one more is the grab tolerance); the
    // rotate handle sits kRotatePixels above the middle of the top edge.
    static constexpr double kHandlePixels = transformbox::kHandlePixels;
    static constexpr double kGrabPixels = kHandlePixels + 1.0;
    static constexpr double kRotatePixels = transformbox::kRotateRadiusPixels;

    Matrix4 transform;
    // The centre of rotation and of Alt-scaling, in outline space (z 0).
    Vector3 pivot{0.0, 0.0, 0.0};
    // Frame space: 0 = (min x, min y), 1 = (max x, min y), 2 = (min x, max y), 3 = (max x, max y).
    Vector2 corners[4] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
    double width = 0.0, height = 0.0;
    bool shown = false;

    // A frame-space point in outline space.
    Vector2 toOutline(const Vector2& framePoint) const;
    Vector2 cornerInOutline(int i) const { return toOutline(corners[i]); }
    // Where handle part (1 to 8) sits in outline space.
    Vector2 handleInOutline(int part) const;
    // The rotate handle's centre in outline space, for a view of pixelSize units per pixel.
    Vector2 rotateHandleInOutline(double pixelSize) const;
    // The box's centre in outline space.
    Vector2 centreInOutline() const;
    // Both sides longer than 1e-5: only such a frame offers scale handles.
    bool hasArea() const { return width > 1e-5 && height > 1e-5; }
};

// The frame around points given in outline space. With a turn (degrees, about z) the box is
// taken in axes turned by it about the centre of the points' plain box, so that it hugs an
// outline rotated by that much. An empty list gives a frame that is not shown.
SelectionFrame frameAroundPoints(std::span<const Vector2> points, double turnDegrees);

// The frame part under the outline point p (frameparts), for a view of pixelSize outline units
// per pixel; 0 when the frame is not shown or nothing of it is there. Handles come first, then the
// pivot, the rotate handle, the inside and the strip just above the top edge (both move).
int hitFramePart(const SelectionFrame& frame, const Vector2& p, double pixelSize);

// The angle in degrees from the ray pivot->from to the ray pivot->to (anticlockwise positive, in
// (-360, 360)); with snap, the nearest multiple of 45 as the grab rule has it (truncated toward
// zero after adding 22.5). 0 when either ray has no length.
double frameRotationDegrees(const Vector2& pivot, const Vector2& from, const Vector2& to, bool snap);

// One drag step of a frame part. atPress is the frame when the press grabbed it; the matrix
// returned maps as the drag asks: scale (parts 1 to 8) and move (9) in frame space, to be
// applied before atPress.transform, rotation (11) in outline space about the press pivot, to be
// applied after it. Shift keeps a corner drag's proportions (both factors the larger one); Alt
// scales about the pivot instead of the opposite side. The identity for the pivot (10) and any
// other part, and when the frame's transform cannot be inverted. turnDegrees gets the rotation
// (0 unless rotating).
Matrix4 frameDragMatrix(int part, const SelectionFrame& atPress, const Vector2& pressWorld,
                        const Vector2& currentWorld, bool shift, bool alt, double* turnDegrees);

// The whole map of a drag step from the frame space of atPress to outline space: the drag
// matrix before the frame's transform, or after it for a rotation.
Matrix4 frameAppliedMatrix(int part, const Matrix4& drag, const SelectionFrame& atPress);
