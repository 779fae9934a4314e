// Whole-path operations on the selection and the stroke helpers: see profiles/outline_arrange.h.

#include "profiles/outline_arrange.h"

#include "core/matrix_ops.h"
#include "geometry/bounds2d.h"
#include "geometry/vector_helpers.h"
#include "profiles/composite_curve2.h"
#include "profiles/input_profile2.h"

namespace {

// The box of the selected paths (handles included, as they are drawn); empty when none.
Bounds2D selectedBounds(const InputProfile2& outline) {
    Bounds2D box;
    for (const CompositeCurve2& c : outline.composites()) {
        if (c.selected) c.extendBounds(box, false);
    }
    return box;
}

}  // namespace

int duplicateSelectedComposites(InputProfile2& outline) {
    // Only the paths there at the start: the copies are appended behind them.
    const int count = outline.getCompositeCount();
    int copies = 0;
    for (int i = 0; i < count; ++i) {
        if (!outline.getComposite(i)->selected) continue;
        CompositeCurve2 copy = *outline.getComposite(i);
        copy.deselectAllPoints();
        outline.appendComposite(copy);
        ++copies;
    }
    return copies;
}

bool flipSelectedComposites(InputProfile2& outline, FlipDirection direction) {
    const Bounds2D box = selectedBounds(outline);
    if (box.isEmpty()) return false;
    const bool leftToRight = direction == FlipDirection::LeftToRight;
    const double cx = leftToRight ? 0.5 * (box.minX + box.maxX) : 0.0;
    const double cy = leftToRight ? 0.0 : 0.5 * (box.minY + box.maxY);
    const Matrix4 mirror =
        multiplyMatrices(multiplyMatrices(makeTranslationMatrix(-cx, -cy, 0.0),
                                          makeScaleMatrix(leftToRight ? -1.0 : 1.0,
                                                          leftToRight ? 1.0 : -1.0, 1.0)),
                         makeTranslationMatrix(cx, cy, 0.0));
    for (CompositeCurve2& c : outline.composites()) {
        if (!c.selected) continue;
        c.transform(mirror, false, true);
        for (Curve2& curve : c.curves())
            curve.updateLength();
    }
    return true;
}

bool alignSelectedComposites(InputProfile2& outline, AlignLine line) {
    const Bounds2D all = selectedBounds(outline);
    if (all.isEmpty()) return false;
    bool moved = false;
    for (CompositeCurve2& c : outline.composites()) {
        if (!c.selected) continue;
        Bounds2D own;
        c.extendBounds(own, false);
        if (own.isEmpty()) continue;
        double dx = 0.0, dy = 0.0;
        switch (line) {
            case AlignLine::Left: dx = all.minX - own.minX; break;
            case AlignLine::Right: dx = all.maxX - own.maxX; break;
            case AlignLine::Bottom: dy = all.minY - own.minY; break;
            case AlignLine::Top: dy = all.maxY - own.maxY; break;
            case AlignLine::CentreX:
                dx = 0.5 * (all.minX + all.maxX) - 0.5 * (own.minX + own.maxX);
                break;
            case AlignLine::CentreY:
                dy = 0.5 * (all.minY + all.maxY) - 0.5 * (own.minY + own.maxY);
                break;
        }
        if (dx == 0.0 && dy == 0.0) continue;
        c.offset(dx, dy);
        moved = true;
    }
    return moved;
}

void thinStroke(Vector2Array& stroke, double scale, double smoothness) {
    const int n = stroke.count();
    if (n < 2) return;
    const double reach = scale * ((1.0 - smoothness) * 20.0 + 1.0);
    const double threshold = reach * reach;
    Vector2 reference = stroke[n - 1];
    for (int i = n - 2; i >= 1; --i) {
        const Vector2 d = subtractVectors2(stroke[i], reference);
        if (dotVector2(d, d) >= threshold) {
            reference = stroke[i];
        } else {
            stroke.remove(i);
        }
    }
}

bool sharesShapeType(const PtrArray<CompositeCurve2*>& paths) {
    if (paths.count() == 0) return false;
    const int32_t type = paths[0]->shapeType;
    for (const CompositeCurve2* p : paths) {
        if (!p->isParametric() || p->shapeType != type) return false;
    }
    return true;
}
