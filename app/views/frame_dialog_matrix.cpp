#include "app/views/frame_dialog_matrix.h"

#include <cmath>
#include <numbers>

#include "core/matrix_ops.h"

namespace {

constexpr double kDegreesToRadians = std::numbers::pi / 180.0;

Matrix4 turnAboutZ(double degrees) {
    return makeAxisAngleMatrix(Vector3{0.0, 0.0, 1.0}, degrees * kDegreesToRadians);
}

}  // namespace

double matrixTurnDegrees(const Matrix4& m) {
    return std::atan2(m.at(0, 1), m.at(0, 0)) / kDegreesToRadians;
}

Matrix4 frameDialogMatrix(const FrameDialogEntry& entry, const Vector2& pivot,
                          double frameTurnDegrees, double* turnDegrees) {
    const Matrix4 toPivot = makeTranslationMatrix(-pivot[0], -pivot[1], 0.0);
    const Matrix4 fromPivot = makeTranslationMatrix(pivot[0], pivot[1], 0.0);
    const double turn = entry.rotateOn ? -entry.rotateDegrees : 0.0;
    // Turn about the pivot.
    Matrix4 m = multiplyMatrices(multiplyMatrices(toPivot, turnAboutZ(turn)), fromPivot);
    if (entry.scaleOn) {
        // Scale along the frame's axes as they stand after the turn.
        const double axes = matrixTurnDegrees(m) + frameTurnDegrees;
        Matrix4 scale = multiplyMatrices(toPivot, turnAboutZ(-axes));
        scale = multiplyMatrices(scale, makeScaleMatrix(entry.scale[0], entry.scale[1], 1.0));
        scale = multiplyMatrices(scale, turnAboutZ(axes));
        m = multiplyMatrices(m, multiplyMatrices(scale, fromPivot));
    }
    if (entry.translateOn)
        m = multiplyMatrices(m, makeTranslationMatrix(entry.translate[0], entry.translate[1], 0.0));
    if (turnDegrees) *turnDegrees = turn;
    return m;
}
