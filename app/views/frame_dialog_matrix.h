#pragma once
// The movement the Transform dialog gives the vector view's selection, as one outline-space
// matrix (row vectors: a point p maps to p x M). The turn and the scale act about the frame's
// pivot; the turn is the dialog's rotation negated (the dialog counts clockwise, the outline
// counter-clockwise); the scale acts along the frame's own axes once turned (so a turned frame
// stretches along its turned sides), and the move comes last. A group that is off does nothing.

#include "core/matrix4.h"
#include "core/vectors.h"

struct FrameDialogEntry {
    bool translateOn = false, rotateOn = false, scaleOn = false;
    Vector2 translate{0.0, 0.0};
    double rotateDegrees = 0.0;
    Vector2 scale{1.0, 1.0};  // factors (the dialog's percent over 100)
};

// The matrix, and in turnDegrees (when given) the turn it lays on the selection.
Matrix4 frameDialogMatrix(const FrameDialogEntry& entry, const Vector2& pivot,
                          double frameTurnDegrees, double* turnDegrees);

// The turn about z of a matrix's linear part, in degrees counter-clockwise.
double matrixTurnDegrees(const Matrix4& m);
