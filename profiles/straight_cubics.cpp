// A straight curve as a Bezier curve whose every segment is a straight cubic.

#include "profiles/straight_cubics.h"

#include <utility>

#include "profiles/cubic_math.h"

void makeStraightCubics(Curve2& curve) {
    PtrArray<Curve2Point> cubicPts;
    const PtrArray<Curve2Point>& pts = curve.points();
    for (int j = 0; j < pts.count(); ++j) {
        if (j > 0) {
            const CubicPiece line = cubic::line(pts[j - 1].position(), pts[j].position());
            for (int k = 1; k <= 2; ++k) {
                Curve2Point h(line[k][0], line[k][1]);
                h.pType = Curve2Point::HANDLE_FIXED;
                cubicPts.append(h);
            }
        }
        cubicPts.append(pts[j]);
    }
    curve.points() = std::move(cubicPts);
    curve.setType(Curve2::Bezier);
}
